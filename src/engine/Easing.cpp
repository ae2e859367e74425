/*
 * Looks an easing curve up by name in a small fixed table, comparing exactly and with case, and
 * falls back to linear.
 */
#include "Easing.h"

#include <array>
#include <utility>

namespace engine {

QEasingCurve EasingByName(QStringView name)
{
    // The size is part of the type, so raise it when adding a curve.
    static constexpr std::array<std::pair<QStringView, QEasingCurve::Type>, 7> curves{{
        {u"linear", QEasingCurve::Linear},
        {u"easeOutCubic", QEasingCurve::OutCubic},
        {u"easeInOutExpo", QEasingCurve::InOutExpo},
        {u"easeInOutBack", QEasingCurve::InOutBack},
        {u"easeOutBack", QEasingCurve::OutBack},
        {u"easeOutQuad", QEasingCurve::OutQuad},
        {u"easeOutQuint", QEasingCurve::OutQuint},
    }};
    for (const auto& [curveName, type] : curves) {
        if (curveName == name)
            return QEasingCurve(type);
    }
    return QEasingCurve(QEasingCurve::Linear);
}

} // namespace engine
