/*
 * Runs numbered pieces of work on a fixed set of threads and on the thread that waits for them.
 * Start queues one shared state as many times as helpers are wanted; helpers and waiter then claim
 * piece numbers from the same atomic counter, so no piece runs twice. The last piece to end wakes
 * the waiter, and shared ownership keeps the state alive for a queue entry taken up after its job
 * is over.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <utility>

namespace search {

struct WorkerPool::Job::State {
    std::function<void(std::size_t)> piece;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    // Takes one piece; false when none is left.
    bool RunOne()
    {
        // The counter only hands out distinct numbers, so relaxed order is enough. With a count of
        // 3 the callers get 0, 1 and 2; a later one gets 3 or more and is turned away.
        const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count)
            return false;
        piece(i);
        // The release half makes the piece's writes visible to the acquire load of `done` in
        // Job::Wait.
        if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
            // Without the lock the notice could fall between the waiter's check of `done` and its
            // going to sleep, and be lost.
            const std::lock_guard lock(mutex);
            finished.notify_all();
        }
        return true;
    }
    // Takes pieces until none is left.
    void Drain()
    {
        while (RunOne()) {
        }
    }
};

// The jobs handed to the helpers, one entry for each helper a job may have. An entry whose
// job has ended meanwhile finds no piece left and costs nothing.
struct WorkerPool::Queue {
    std::mutex mutex;
    std::condition_variable work;
    std::deque<std::shared_ptr<Job::State>> jobs;
    bool stopping = false;

    void Serve()
    {
        for (;;) {
            std::shared_ptr<Job::State> job;
            {
                std::unique_lock lock(mutex);
                work.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (stopping)
                    return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // Outside the lock, so that other helpers can take entries meanwhile.
            job->Drain();
        }
    }
};

WorkerPool& WorkerPool::Shared()
{
    // Raising to 1 before subtracting keeps an unknown processor count of 0 from wrapping round: 0
    // and 1 give no helper, 4 gives 3, 16 gives 7.
    static WorkerPool pool(
        std::min(std::max(std::thread::hardware_concurrency(), 1u) - 1, MostHelpers));
    return pool;
}

WorkerPool::WorkerPool(unsigned helpers) : m_queue(std::make_shared<Queue>())
{
    m_threads.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            m_threads.emplace_back([queue = m_queue] { queue->Serve(); });
        } catch (const std::system_error&) { // fewer helpers, or none: the callers do the work
            break;
        }
    }
}

WorkerPool::~WorkerPool()
{
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->stopping = true;
    }
    m_queue->work.notify_all();
    m_threads.clear(); // joins them
}

WorkerPool::Job& WorkerPool::Job::operator=(Job&& other) noexcept
{
    if (this != &other) {
        // The old job's pieces may still use the caller's data, so they end before its state is
        // dropped.
        Wait();
        m_state = std::move(other.m_state);
    }
    return *this;
}

bool WorkerPool::Job::RunOne()
{
    return m_state && m_state->RunOne();
}

void WorkerPool::Job::Wait()
{
    if (!m_state)
        return;
    m_state->Drain();
    if (m_state->done.load(std::memory_order_acquire) != m_state->count) {
        std::unique_lock lock(m_state->mutex);
        m_state->finished.wait(lock, [this] {
            return m_state->done.load(std::memory_order_acquire) == m_state->count;
        });
    }
    // A helper that comes to the job late finds no piece and never calls this.
    m_state->piece = nullptr;
    m_state.reset();
}

WorkerPool::Job WorkerPool::Start(std::size_t count, std::function<void(std::size_t)> piece,
                                  unsigned helpers)
{
    Job job;
    job.m_state = std::make_shared<Job::State>();
    job.m_state->piece = std::move(piece);
    job.m_state->count = count;
    helpers = unsigned(std::min<std::size_t>({helpers, m_threads.size(), count}));
    // Nothing is queued then; the pieces run in the job's Wait or RunOne.
    if (helpers == 0)
        return job;
    {
        const std::lock_guard lock(m_queue->mutex);
        for (unsigned i = 0; i < helpers; ++i)
            m_queue->jobs.push_back(job.m_state);
    }
    if (helpers == 1)
        m_queue->work.notify_one();
    else
        m_queue->work.notify_all();
    return job;
}

void WorkerPool::Post(std::function<void()> work)
{
    if (m_threads.empty()) {
        work();
        return;
    }
    auto job = std::make_shared<Job::State>();
    job->piece = [work = std::move(work)](std::size_t) { work(); };
    job->count = 1;
    {
        const std::lock_guard lock(m_queue->mutex);
        m_queue->jobs.push_back(std::move(job));
    }
    m_queue->work.notify_one();
}

} // namespace search
