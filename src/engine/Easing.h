#pragma once

#include <QEasingCurve>
#include <QStringView>

namespace engine {

// The animation curves by the names the layouts use ("easeOutCubic", "easeInOutExpo", ...).
// An unknown name is linear.
QEasingCurve EasingByName(QStringView name);

} // namespace engine
