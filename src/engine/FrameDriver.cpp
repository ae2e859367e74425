#include "FrameDriver.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {

namespace {
// Shorter waits are ticked through: a timer would not be more precise than the frames.
constexpr double MinSleepSeconds = 0.25;
// A stalled machine must not make animations skip to their end.
constexpr double MaxStepSeconds = 0.1;

FrameDriver::TimeSource steadyTime()
{
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return timer->nsecsElapsed(); };
}
} // namespace

FrameDriver::FrameDriver(FrameClock& clock, double framesPerSecond, QObject* parent)
    : FrameDriver(clock, steadyTime(), framesPerSecond, parent)
{
}

FrameDriver::FrameDriver(FrameClock& clock, TimeSource now, double framesPerSecond, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_now(std::move(now))
    , m_frameSeconds(1.0 / framesPerSecond)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(int(1000.0 * m_frameSeconds));
    m_sleep.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FrameDriver::tick);
    connect(&m_sleep, &QTimer::timeout, this, &FrameDriver::tick);
    connect(&m_clock, &FrameClock::wakeRequested, this, &FrameDriver::wake);
    connect(&m_clock, &FrameClock::frameWanted, this, &FrameDriver::tickSoon);
    m_clock.SetSleepClock([this] { return sleptSoFar(); });
    m_lastNs = m_now();
    if (m_clock.HasWork())
        wake();
}

FrameDriver::~FrameDriver()
{
    m_clock.SetSleepClock({});
}

double FrameDriver::takeElapsed()
{
    const qint64 now = m_now();
    const double elapsed = double(now - m_lastNs) / 1e9;
    m_lastNs = now;
    return std::max(0.0, elapsed);
}

double FrameDriver::sleptSoFar()
{
    return m_sleeping ? takeElapsed() : 0.0;
}

void FrameDriver::wake()
{
    if (m_sleeping) {
        // Wakes soon, outside the caller; the time slept still counts for the delayed calls.
        m_sleep.start(0);
        return;
    }
    if (m_timer.isActive())
        return;
    // After an idle stop the next frame counts as one ordinary frame, so nothing jumps.
    m_lastNs = m_now();
    m_timer.start();
}

void FrameDriver::tickSoon()
{
    // Once the caller has returned; the periodic timer keeps its rhythm, and a tick taken
    // early only makes that frame shorter.
    if (m_sleep.remainingTime() != 0) // not pending, or pending later
        m_sleep.start(0);
}

void FrameDriver::tick()
{
    double step = takeElapsed();
    if (m_sleeping) {
        // The sleep moves the clock on for the delayed calls it waited for, but the frame
        // that follows is an ordinary one: what starts moving now starts from its beginning.
        m_sleeping = false;
        m_clock.Skip(step);
        step = m_frameSeconds;
    }
    m_clock.Advance(std::clamp(step, 0.0, MaxStepSeconds));
    if (!m_clock.HasWork()) {
        m_timer.stop();
        return;
    }
    sleepIfIdle();
}

void FrameDriver::sleepIfIdle()
{
    const double idle = m_clock.IdleSecondsUntilDue();
    if (idle < MinSleepSeconds) {
        if (!m_timer.isActive())
            m_timer.start();
        return;
    }
    m_timer.stop();
    m_sleeping = true;
    m_sleep.start(int(std::ceil(idle * 1000.0)));
}

} // namespace engine
