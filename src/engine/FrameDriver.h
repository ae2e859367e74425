#pragma once

#include "FrameClock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace engine {

// Ticks a FrameClock in real time at the display rate while it has work, and lets it sleep
// (no timer, no wake-ups) while it has none.
class FrameDriver : public QObject {
    Q_OBJECT

public:
    explicit FrameDriver(FrameClock& clock, double framesPerSecond = 60.0,
                         QObject* parent = nullptr);

private:
    void wake();
    void tick();

    FrameClock& m_clock;
    QTimer m_timer;
    QElapsedTimer m_sinceLastFrame;
    double m_frameSeconds;
};

} // namespace engine
