/*
 * Measures a press once per frame against its starting point and ends it when it is long enough.
 * The pointer methods only record state; Update decides and emits.
 */
#include "SwipeTouch.h"

#include "CommonVariables.h"

#include <QLineF>

#include <cmath>

namespace home {

void SwipeTouch::PointerDown(QPointF position)
{
    if (!IsEnabled)
        return;
    isDragging = true;
    startTouch = position;
    m_position = position;
    m_held = true;
}

void SwipeTouch::Update()
{
    if (!IsEnabled)
        return;
    swipeDelta = QPointF();
    if (isDragging && m_held)
        swipeDelta = m_position - startTouch;
    if (std::hypot(swipeDelta.x(), swipeDelta.y()) <= ThresholdPixels())
        return;
    // Copied because reset clears the member, and reset comes before the signals so this press
    // cannot fire again. A delta of (-300, 40) emits SwipeRightEvent; a mainly vertical or exactly
    // diagonal one emits only pressEnded.
    const QPointF delta = swipeDelta;
    reset();
    if (std::abs(delta.x()) > std::abs(delta.y())) {
        if (delta.x() < 0)
            Q_EMIT SwipeRightEvent();
        else
            Q_EMIT SwipeLeftEvent();
    }
    Q_EMIT pressEnded();
}

double SwipeTouch::ThresholdPixels()
{
    return Threshold * core::CommonVariables::ScreenRatio;
}

void SwipeTouch::reset()
{
    swipeDelta = QPointF();
    startTouch = QPointF();
    isDragging = false;
}

} // namespace home
