#pragma once

#include "FrameClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace engine {

// Ticks a FrameClock in real time at the display rate while it has work, and lets it sleep
// (no timer, no wake-ups) while it has none. When only delayed calls are pending (a check
// every half hour, say), it sleeps until the first is due instead of ticking idle frames.
// A signal a task waits for brings the next frame forward, so the task answers at once.
class FrameDriver : public QObject {
    Q_OBJECT

public:
    explicit FrameDriver(FrameClock& clock, double framesPerSecond = 60.0,
                         QObject* parent = nullptr);

private:
    void wake();
    void tickSoon();
    void tick();
    void sleepIfIdle();

    FrameClock& m_clock;
    QTimer m_timer;
    QTimer m_sleep;
    QElapsedTimer m_sinceLastFrame;
    double m_frameSeconds;
    bool m_sleeping = false;
};

} // namespace engine
