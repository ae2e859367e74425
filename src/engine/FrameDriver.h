#pragma once

#include "FrameClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace engine {

// Ticks a FrameClock in real time at the display rate while it has work, and lets it sleep
// (no timer, no wake-ups) while it has none. When only delayed calls are pending (a check
// every half hour, say), it sleeps until the first is due instead of ticking idle frames;
// the time slept moves the clock on (FrameClock::Skip), and the first frame after a wake
// is an ordinary frame. A signal a task waits for brings the next frame forward, so the
// task answers at once.
class FrameDriver : public QObject {
    Q_OBJECT

public:
    // Nanoseconds of a monotonic clock; the driver's own by default.
    using TimeSource = std::function<qint64()>;

    explicit FrameDriver(FrameClock& clock, double framesPerSecond = 60.0,
                         QObject* parent = nullptr);
    FrameDriver(FrameClock& clock, TimeSource now, double framesPerSecond = 60.0,
                QObject* parent = nullptr);
    ~FrameDriver() override;

    bool Sleeping() const { return m_sleeping; }

private:
    void wake();
    void tickSoon();
    void tick();
    void sleepIfIdle();
    // Seconds since the last frame, or since the clock last took the time slept; restarts.
    double takeElapsed();
    double sleptSoFar();

    FrameClock& m_clock;
    TimeSource m_now;
    QTimer m_timer;
    QTimer m_sleep;
    qint64 m_lastNs = 0;
    double m_frameSeconds;
    bool m_sleeping = false;
};

} // namespace engine
