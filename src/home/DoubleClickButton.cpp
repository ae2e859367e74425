#include "DoubleClickButton.h"

namespace home {

void DoubleClickButton::PointerDown()
{
    if (!IsEnabled)
        return;
    // Only the latest press's expiry counts: an older one would cut a later pair short.
    m_clock.CancelDelays(this);
    m_clock.Delay(this, timeBetweenTaps, [this] { SingleTap(); });
    if (doubleTapInitialized) {
        if (m_clock.Now() - firstTapTime < timeBetweenTaps) {
            doubleTapInitialized = false;
            Q_EMIT OnDoubleTap();
        }
        return;
    }
    doubleTapInitialized = true;
    firstTapTime = m_clock.Now();
}

} // namespace home
