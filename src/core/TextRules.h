#pragma once

#include "Color.h"

#include <QString>

#include <optional>

namespace core {

// The rules for text that comes from a file or from the user: colours written in hexadecimal
// and e-mail addresses.
class TextRules {
public:
    TextRules() = delete;

    // "#RRGGBB" or "RRGGBBAA" (hash optional, any letter case) to a colour; six digits mean
    // full opacity. Text that is not hexadecimal has no colour.
    static std::optional<Color> ToColor(QStringView text);

    // The e-mail syntax rule of the submission form: an optional quoted display name, an
    // optional address in angle brackets, then one at sign with text on both sides. Nothing
    // else (dots, character classes, lengths) is checked.
    static bool IsValidMail(QStringView email);
};

} // namespace core
