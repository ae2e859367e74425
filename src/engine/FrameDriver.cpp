#include "FrameDriver.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Shorter waits are ticked through: a timer would not be more precise than the frames.
constexpr double MinSleepSeconds = 0.25;
} // namespace

FrameDriver::FrameDriver(FrameClock& clock, double framesPerSecond, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_frameSeconds(1.0 / framesPerSecond)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(int(1000.0 * m_frameSeconds));
    m_sleep.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &FrameDriver::tick);
    connect(&m_sleep, &QTimer::timeout, this, &FrameDriver::tick);
    connect(&m_clock, &FrameClock::wakeRequested, this, &FrameDriver::wake);
    connect(&m_clock, &FrameClock::frameWanted, this, &FrameDriver::tickSoon);
    if (m_clock.HasWork())
        wake();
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
    m_sinceLastFrame.start();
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
    const double elapsed = double(m_sinceLastFrame.nsecsElapsed()) / 1e9;
    m_sinceLastFrame.restart();
    // A stalled machine must not make animations skip to their end; a sleep had none.
    const double step = m_sleeping ? elapsed : std::clamp(elapsed, 0.0, 0.1);
    m_sleeping = false;
    m_clock.Advance(step);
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
