#pragma once

#include "Color.h"

#include <QString>

#include <optional>

namespace core {

class Extensions {
public:
    Extensions() = delete;

    // "#RRGGBB" or "RRGGBBAA" (hash optional, any letter case) to a colour; six digits mean
    // full opacity. Text that is not hexadecimal has no colour.
    static std::optional<Color> ToColor(QStringView text);
};

} // namespace core
