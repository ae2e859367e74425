#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace search {

// A few threads kept for the search, so that a search neither starts threads of its own nor
// waits for them to start. A job is cut into numbered pieces; the helpers take pieces, and so
// does the thread that waits for the job, so a job ends as soon as its pieces are done even
// when a helper is slow to wake or busy with another job.
class WorkerPool {
public:
    // The pool every search shares: one helper for each processor but the caller's, at most
    // MostHelpers, started on first use. It may have none (a single processor, or no thread to
    // be had); then every job runs on its waiting thread.
    static WorkerPool& Shared();
    static constexpr unsigned MostHelpers = 7;

    explicit WorkerPool(unsigned helpers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned Helpers() const { return unsigned(m_threads.size()); }

    // A job running: `piece(i)` once for every i below its count, on whatever thread takes it.
    // `piece` must not throw.
    class Job {
    public:
        Job() = default;
        Job(Job&&) noexcept = default;
        Job& operator=(Job&& other) noexcept;
        Job(const Job&) = delete;
        Job& operator=(const Job&) = delete;
        ~Job() { Wait(); }

        // Runs one piece that nobody has taken yet on this thread; false when none is left.
        bool RunOne();
        // Runs the pieces nobody has taken yet on this thread, then waits for the others;
        // afterwards everything the pieces wrote can be read here. Nothing to do the second
        // time.
        void Wait();

    private:
        friend class WorkerPool;
        struct State;
        std::shared_ptr<State> m_state;
    };

    // Starts `count` pieces with up to `helpers` of the pool's helpers; returns at once.
    Job Start(std::size_t count, std::function<void(std::size_t)> piece, unsigned helpers);

    // Runs `work`, which must not throw, on a helper when there is one (nobody waits for it),
    // else here and now.
    void Post(std::function<void()> work);

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
    std::vector<std::jthread> m_threads;
};

} // namespace search
