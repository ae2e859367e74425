#include "FrameDriver.h"

#include <algorithm>

namespace engine {

FrameDriver::FrameDriver(FrameClock& clock, double framesPerSecond, QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_frameSeconds(1.0 / framesPerSecond)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(int(1000.0 * m_frameSeconds));
    connect(&m_timer, &QTimer::timeout, this, &FrameDriver::tick);
    connect(&m_clock, &FrameClock::wakeRequested, this, &FrameDriver::wake);
    if (m_clock.HasWork())
        wake();
}

void FrameDriver::wake()
{
    if (m_timer.isActive())
        return;
    // After a sleep the next frame counts as one ordinary frame, so nothing jumps.
    m_sinceLastFrame.start();
    m_timer.start();
}

void FrameDriver::tick()
{
    const double elapsed = double(m_sinceLastFrame.nsecsElapsed()) / 1e9;
    m_sinceLastFrame.restart();
    // A stalled machine must not make animations skip to their end.
    m_clock.Advance(std::clamp(elapsed, 0.0, 0.1));
    if (!m_clock.HasWork())
        m_timer.stop();
}

} // namespace engine
