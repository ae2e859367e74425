#pragma once

#include <QObject>
#include <QPointF>

namespace home {

// Detects a horizontal swipe: fires while the finger still moves, in the first frame it is
// more than 250 layout units from where the press began, at most once per press. The
// distance is scaled with the window like every other: 250 pixels on a 1080-wide phone,
// not most of a narrow desktop window.
class SwipeTouch : public QObject {
    Q_OBJECT

public:
    static constexpr double Threshold = 250.0;
    // The threshold in pixels at the window's current size.
    static double ThresholdPixels();

    using QObject::QObject;

    bool IsEnabled = true;

    void PointerDown(QPointF position);
    void PointerMoved(QPointF position) { m_position = position; }
    void PointerUp() { m_held = false; }
    // Once per frame.
    void Update();
    QPointF SwipeDelta() const { return swipeDelta; }
    bool IsDragging() const { return isDragging; }

Q_SIGNALS:
    // The finger moved right.
    void SwipeLeftEvent();
    // The finger moved left.
    void SwipeRightEvent();
    // A press ended by its length, with or without an event.
    void pressEnded();

private:
    void reset();

    bool isDragging = false;
    QPointF startTouch;
    QPointF swipeDelta;
    QPointF m_position;
    bool m_held = false;
};

} // namespace home
