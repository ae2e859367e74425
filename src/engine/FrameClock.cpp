/*
 * Keeps time as a sum of frame steps and skipped time, and runs scheduled work in fixed phases of
 * each frame. Updates, delayed calls and coroutine waits sit in separate lists; a phase first
 * copies or takes out the entries it will run, so the code it runs may schedule more without
 * disturbing the loop. A wait is shared between the clock and the coroutine's awaiter, whose
 * destructor marks it dead. Adding to these lists emits a wake request for a sleeping driver.
 */
#include "FrameClock.h"

#include <algorithm>

namespace engine {

// A suspended coroutine and what it waits for.
struct FrameClock::Wait {
    WaitKind kind;
    std::coroutine_handle<> handle;
    quint64 registeredFrame = 0;
    // First frame whose last phase may resume an end-of-frame wait.
    quint64 endOfFrameTarget = 0;
    double wakeTime = 0.0;
    std::function<bool()> condition;
    bool signalled = false;
    bool alive = true; // false once the awaiting coroutine is gone
    QMetaObject::Connection connection;
};

FrameClock::FrameClock(QObject* parent) : QObject(parent)
{
}

FrameClock::~FrameClock()
{
    for (const auto& wait : m_waits)
        QObject::disconnect(wait->connection);
}

void FrameClock::Advance(double seconds)
{
    // Number and time move before the phases, so whatever falls due within this step runs in this
    // frame.
    ++m_frame;
    m_delta = seconds;
    m_time += seconds;
    m_phase = Phase::Updates;
    runUpdates(seconds);
    m_phase = Phase::Tasks;
    resumeReady(false);
    m_phase = Phase::Tweens;
    m_tweens.Step(seconds, m_frame);
    m_phase = Phase::Delays;
    runDelays();
    m_phase = Phase::EndOfFrame;
    resumeReady(true);
    m_phase = Phase::Idle;
}

double FrameClock::Now()
{
    // Asked only between frames: taking slept time inside one would shift m_time from one phase to
    // the next.
    if (m_phase == Phase::Idle && m_sleptSeconds)
        Skip(m_sleptSeconds());
    return m_time;
}

void FrameClock::Skip(double seconds)
{
    if (seconds > 0.0)
        m_time += seconds;
}

void FrameClock::SetSleepClock(std::function<double()> sleptSeconds)
{
    m_sleptSeconds = std::move(sleptSeconds);
}

void FrameClock::AdvanceBy(double seconds, double step)
{
    // Small slack so that 0.3 s in steps of 1/60 is 18 frames, not 19.
    for (double done = 0.0; done + 1e-9 < seconds; done += step)
        Advance(std::min(step, seconds - done));
}

bool FrameClock::HasWork() const
{
    return !m_updates.empty() || !m_delays.empty() || !m_waits.empty() || !m_tweens.Empty();
}

double FrameClock::IdleSecondsUntilDue() const
{
    if (m_delays.empty() || !m_updates.empty() || !m_waits.empty() || !m_tweens.Empty())
        return 0.0;
    // With calls due at 12.0 and 10.5 and the time at 10.0, the result is 0.5; an overdue call
    // gives 0.
    double due = m_delays.front().due;
    for (const DelayedCall& d : m_delays)
        due = std::min(due, d.due);
    return std::max(0.0, due - m_time);
}

int FrameClock::AddUpdate(QObject* owner, std::function<void(double)> update)
{
    const int id = m_nextUpdateId++;
    // The owner flag tells an update added without an owner from one whose owner has died, since
    // the QPointer is null in both cases.
    m_updates.push_back({id, owner, owner != nullptr, std::move(update), false});
    Q_EMIT wakeRequested();
    return id;
}

void FrameClock::RemoveUpdate(int id)
{
    std::erase_if(m_updates, [id](const Update& u) { return u.id == id; });
}

void FrameClock::CallNextFrame(QObject* owner, std::function<void()> call)
{
    m_updates.push_back({m_nextUpdateId++, owner, owner != nullptr,
                         [call = std::move(call)](double) { call(); }, true});
    Q_EMIT wakeRequested();
}

void FrameClock::Delay(QObject* owner, double seconds, std::function<void()> call)
{
    const double due = Now() + seconds;
    m_delays.push_back({owner, owner != nullptr, due, m_frame, std::move(call)});
    Q_EMIT wakeRequested();
}

void FrameClock::CancelDelays(QObject* owner)
{
    std::erase_if(m_delays, [owner](const DelayedCall& d) { return d.owner == owner; });
}

void FrameClock::runUpdates(double dt)
{
    // Updates may add or remove updates: run the ones present at the frame's start.
    const std::vector<Update> current = m_updates;
    // One-shot calls leave the list before they run, so one that schedules itself again is kept
    // for the next frame.
    std::erase_if(m_updates, [](const Update& u) { return u.once || (u.hasOwner && !u.owner); });
    for (const Update& update : current) {
        if (update.hasOwner && !update.owner)
            continue;
        // Skips an update that an earlier one in this pass removed. A one-shot has already left
        // the list, so its absence there means nothing.
        const bool stillThere =
            update.once || std::any_of(m_updates.begin(), m_updates.end(),
                                       [&](const Update& u) { return u.id == update.id; });
        if (stillThere)
            update.run(dt);
    }
}

void FrameClock::runDelays()
{
    std::vector<DelayedCall> due;
    std::erase_if(m_delays, [&](DelayedCall& d) {
        if (d.hasOwner && !d.owner)
            return true;
        // A call made during this frame waits for a later one even with a zero delay, so a call
        // that reschedules itself cannot run twice in a frame. The slack absorbs rounding in the
        // summed steps.
        if (d.createdFrame >= m_frame || d.due > m_time + 1e-9)
            return false;
        due.push_back(std::move(d));
        return true;
    });
    for (DelayedCall& d : due) {
        // An earlier call of this batch may have destroyed the owner.
        if (!d.hasOwner || d.owner)
            d.call();
    }
}

std::shared_ptr<FrameClock::Wait> FrameClock::makeWait(WaitKind kind)
{
    auto wait = std::make_shared<Wait>();
    wait->kind = kind;
    return wait;
}

void FrameClock::setConnection(Wait& wait, QMetaObject::Connection connection)
{
    wait.connection = std::move(connection);
}

void FrameClock::enqueue(const std::shared_ptr<Wait>& wait, std::coroutine_handle<> handle)
{
    wait->handle = handle;
    wait->registeredFrame = m_frame;
    // Inside a frame, before its end, the end of *this* frame is still to come.
    const bool endStillAhead = m_phase != Phase::Idle && m_phase != Phase::EndOfFrame;
    // Suspended in the task phase of frame 7, the target is 7; suspended in its last phase or
    // after it, the target is 8. A coroutine looping on this wait therefore resumes once per
    // frame.
    wait->endOfFrameTarget = endStillAhead ? m_frame : m_frame + 1;
    m_waits.push_back(wait);
    Q_EMIT wakeRequested();
}

void FrameClock::signalled(const std::weak_ptr<Wait>& weak)
{
    if (auto wait = weak.lock()) {
        wait->signalled = true;
        Q_EMIT wakeRequested();
        Q_EMIT frameWanted();
    }
}

void FrameClock::resumeReady(bool endOfFrame)
{
    std::vector<std::shared_ptr<Wait>> ready;
    std::erase_if(m_waits, [&](const std::shared_ptr<Wait>& wait) {
        if (!wait->alive)
            return true;
        bool go = false;
        if (endOfFrame) {
            go = wait->kind == WaitKind::EndOfFrame && wait->endOfFrameTarget <= m_frame;
        } else if (wait->kind != WaitKind::EndOfFrame) {
            // A wait registered during this frame's updates is held back until the next frame's
            // task phase.
            const bool later = wait->registeredFrame < m_frame;
            switch (wait->kind) {
            case WaitKind::NextFrame:
                go = later;
                break;
            case WaitKind::Seconds:
                go = later && m_time + 1e-9 >= wait->wakeTime;
                break;
            case WaitKind::Condition:
                go = later && wait->condition();
                break;
            case WaitKind::Signal:
                // Needs no later frame: the signal is connected when the wait is made, so it may
                // come even before the coroutine suspends, and the flag remembers it.
                go = wait->signalled;
                break;
            case WaitKind::EndOfFrame:
                break;
            }
        }
        if (go)
            ready.push_back(wait);
        return go;
    });
    for (const auto& wait : ready) {
        // A coroutine resumed before this one may have stopped it.
        if (wait->alive) {
            wait->alive = false;
            // The ready list keeps the wait alive here, while the resumed coroutine destroys its
            // awaiter and may suspend again on a new wait.
            wait->handle.resume();
        }
    }
}

FrameClock::Awaiter::Awaiter(FrameClock& clock, std::shared_ptr<Wait> wait)
    : m_clock(&clock)
    , m_wait(std::move(wait))
{
}

FrameClock::Awaiter::~Awaiter()
{
    // The coroutine is being destroyed while it waits: forget it.
    if (m_wait) {
        // The wait may already be in the ready batch of resumeReady, so the flag, checked there
        // before each resume, is what prevents resuming a destroyed coroutine. The list entry is
        // dropped on a later pass.
        m_wait->alive = false;
        QObject::disconnect(m_wait->connection);
    }
}

bool FrameClock::Awaiter::await_ready() const
{
    // A condition that already holds lets the coroutine go on without suspending; the other kinds
    // suspend even for zero seconds.
    if (m_wait->kind == WaitKind::Condition)
        return m_wait->condition();
    return false;
}

void FrameClock::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    m_clock->enqueue(m_wait, handle);
}

FrameClock::Awaiter FrameClock::WaitNextFrame()
{
    return Awaiter(*this, makeWait(WaitKind::NextFrame));
}

FrameClock::Awaiter FrameClock::WaitEndOfFrame()
{
    return Awaiter(*this, makeWait(WaitKind::EndOfFrame));
}

FrameClock::Awaiter FrameClock::WaitSeconds(double seconds)
{
    auto wait = makeWait(WaitKind::Seconds);
    // The wake time is fixed when the awaiter is made, not when it is awaited.
    wait->wakeTime = Now() + seconds;
    return Awaiter(*this, std::move(wait));
}

FrameClock::Awaiter FrameClock::WaitUntil(std::function<bool()> condition)
{
    auto wait = makeWait(WaitKind::Condition);
    wait->condition = std::move(condition);
    return Awaiter(*this, std::move(wait));
}

} // namespace engine
