/*
 * Holds a double-tap detector's settings and state: a first press arms doubleTapInitialized, a
 * second one in time raises OnDoubleTap, and a delay on the frame clock disarms it.
 */
#pragma once

#include "engine/FrameClock.h"

#include <QObject>

namespace home {

// Detects two presses within timeBetweenTaps seconds.
class DoubleClickButton : public QObject {
    Q_OBJECT

public:
    explicit DoubleClickButton(engine::FrameClock& clock, QObject* parent = nullptr)
        : QObject(parent)
        , m_clock(clock)
    {
    }

    bool IsEnabled = true;
    double timeBetweenTaps = 0.2;

    void PointerDown();
    // Forgets a waiting first tap.
    void Reset() { doubleTapInitialized = false; }
    bool Waiting() const { return doubleTapInitialized; }

Q_SIGNALS:
    void OnDoubleTap();

private:
    void SingleTap() { doubleTapInitialized = false; }

    engine::FrameClock& m_clock;
    // Clock time of the first press, meaningful only while doubleTapInitialized is set.
    double firstTapTime = 0.0;
    bool doubleTapInitialized = false;
};

} // namespace home
