#include "DatabaseWorkers.h"

#include "RequestLog.h"

#include <chrono>

namespace server {

DatabaseWorkers::DatabaseWorkers(const DatabaseConfig& config, int count,
                                 std::function<void(double)> onJob)
    : m_config(config)
    , m_onJob(std::move(onJob))
{
    for (int i = 0; i < count; ++i)
        m_threads.emplace_back([this] { Run(); });
}

DatabaseWorkers::~DatabaseWorkers()
{
    Stop();
}

void DatabaseWorkers::Post(Job job)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void DatabaseWorkers::Stop()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
    m_threads.clear();
}

void DatabaseWorkers::Run()
{
    Database db(m_config);
    bool open = false;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        const auto started = std::chrono::steady_clock::now();
        if (!open || db.ConnectionLost()) {
            open = db.Open();
            if (!open)
                RequestLog::Message("database: " + db.LastError().toStdString());
        }
        // A job on a closed connection fails its statements and answers its caller so.
        job(db);
        if (m_onJob)
            m_onJob(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
}

} // namespace server
