#pragma once

#include <QObject>

namespace home {

// Detects a press held for ClickDuration seconds; fires once, while the finger is down.
class LongClickButton : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    bool IsEnabled = true;
    double ClickDuration = 1.0;

    void PointerDown()
    {
        if (!IsEnabled)
            return;
        pressed = true;
        totalDownTime = 0.0;
    }
    void PointerUp() { pressed = false; }
    // Once per frame, with the frame's time.
    void Update(double deltaTime, bool held)
    {
        if (!IsEnabled || !pressed || !held)
            return;
        totalDownTime += deltaTime;
        // A hair of slack: sixty frames of 1/60 s add up to a little under one second.
        if (totalDownTime + 1e-9 >= ClickDuration) {
            pressed = false;
            Q_EMIT OnLongClick();
        }
    }
    bool Pressed() const { return pressed; }

Q_SIGNALS:
    void OnLongClick();

private:
    bool pressed = false;
    double totalDownTime = 0.0;
};

} // namespace home
