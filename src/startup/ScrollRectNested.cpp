/*
 * Compares the absolute motions of a starting drag; equal motions stay with this view, and
 * routeToParentChanged fires only when the stored route flips, in BeginDrag or in EndDrag's reset.
 */
#include "ScrollRectNested.h"

#include <cmath>

namespace startup {

bool ScrollRectNested::BeginDrag(double dx, double dy)
{
    const double across = std::abs(dx);
    const double along = std::abs(dy);
    const bool toParent = (!horizontal && across > along) || (!vertical && across < along);
    if (toParent != m_routeToParent) {
        m_routeToParent = toParent;
        Q_EMIT routeToParentChanged();
    }
    return toParent;
}

void ScrollRectNested::EndDrag()
{
    if (m_routeToParent) {
        m_routeToParent = false;
        Q_EMIT routeToParentChanged();
    }
}

} // namespace startup
