#pragma once

#include "Color.h"

#include <QColor>

namespace platform {

// The app's colours as the UI toolkit takes them.
inline QColor ToQColor(const core::Color& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

} // namespace platform
