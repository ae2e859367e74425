#pragma once

#include "Database.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// Threads that own one database connection each, so that database work never blocks the I/O
// threads. A job runs on whichever worker is free; a lost connection is reopened for the next.
class DatabaseWorkers {
public:
    using Job = std::function<void(Database&)>;

    // onJob, when given, learns how long each job took (in seconds), on the worker's thread.
    DatabaseWorkers(const DatabaseConfig& config, int count,
                    std::function<void(double)> onJob = {});
    ~DatabaseWorkers();
    DatabaseWorkers(const DatabaseWorkers&) = delete;
    DatabaseWorkers& operator=(const DatabaseWorkers&) = delete;

    void Post(Job job);
    // Runs every job already posted, then ends the threads.
    void Stop();

private:
    void Run();

    DatabaseConfig m_config;
    std::function<void(double)> m_onJob;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace server
