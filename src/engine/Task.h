#pragma once

#include <QLoggingCategory>

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcTasks)

namespace engine {

// A step-wise task: a coroutine whose first step runs at once, inside the call that starts
// it, and whose later steps run from the frame loop after each co_await on the FrameClock's
// waits (or on another Task). The Task object owns the coroutine: destroying it stops the
// task wherever it is, so a task kept as a member stops with its owner.
class Task {
    struct Awaiter;

public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        Awaiter* waiter = nullptr; // the co_await waiting for this task, if any
        bool done = false;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type();

        Task get_return_object()
        {
            return Task(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept
        {
            struct Resumer {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<>
                await_suspend(std::coroutine_handle<promise_type> h) noexcept
                {
                    promise_type& promise = h.promise();
                    promise.done = true;
                    return promise.continuation ? std::exchange(promise.continuation, {})
                                                : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Resumer{};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Task& operator=(Task&& other) noexcept
    {
        if (this != &other) {
            Stop();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Task() { Stop(); }

    bool Valid() const { return bool(m_handle); }
    bool Done() const { return !m_handle || m_handle.promise().done; }
    // Ends the task where it stands; a task waiting on this one is not resumed.
    void Stop()
    {
        if (m_handle)
            std::exchange(m_handle, {}).destroy();
    }

    // `co_await task` waits for it to end (at once if it already has).
    auto operator co_await() & noexcept { return Awaiter{m_handle}; }
    auto operator co_await() && noexcept { return Awaiter{m_handle}; }

private:
    struct Awaiter {
        std::coroutine_handle<promise_type> awaited;

        Awaiter(std::coroutine_handle<promise_type> handle) : awaited(handle) {}
        Awaiter(const Awaiter&) = delete;
        bool await_ready() const noexcept { return !awaited || awaited.promise().done; }
        void await_suspend(std::coroutine_handle<> waiting) noexcept
        {
            // A task has room for one waiter; a second one would never be resumed.
            Q_ASSERT(!awaited.promise().waiter);
            awaited.promise().continuation = waiting;
            awaited.promise().waiter = this;
        }
        void await_resume() noexcept { release(); }
        ~Awaiter() { release(); }

        // Called when the waiting coroutine goes on or is destroyed first.
        void release() noexcept
        {
            if (awaited) {
                awaited.promise().continuation = {};
                awaited.promise().waiter = nullptr;
                awaited = {};
            }
        }
    };

    explicit Task(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

    std::coroutine_handle<promise_type> m_handle;
};

inline Task::promise_type::~promise_type()
{
    // The awaited task is destroyed first: the waiting one will never be resumed by it.
    if (waiter)
        waiter->awaited = {};
}

// The tasks of one owner, stopped together when the owner stops them or is destroyed.
class TaskSet {
public:
    Task& Start(Task task)
    {
        std::erase_if(m_tasks, [](const Task& t) { return t.Done(); });
        return m_tasks.emplace_back(std::move(task));
    }
    void StopAll() { m_tasks.clear(); }
    bool Empty() const
    {
        for (const Task& task : m_tasks) {
            if (!task.Done())
                return false;
        }
        return true;
    }

private:
    std::vector<Task> m_tasks;
};

} // namespace engine
