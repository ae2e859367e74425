#include "Extensions.h"

namespace core {

std::optional<Color> Extensions::ToColor(QStringView text)
{
    if (text.startsWith(u'#'))
        text = text.mid(1);
    QString digits = text.toString();
    // An opaque alpha brings six digits to the eight-digit layout, red in the top byte: "FF8000"
    // becomes FF8000FF and yields 1.0, about 0.5, 0.0 and 1.0.
    if (digits.size() == 6)
        digits += QStringLiteral("FF");
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // toUInt accepts a "0x" prefix and surrounding blanks; a colour text has neither.
    if (!ok || digits.size() > 8 || digits.contains(u'x', Qt::CaseInsensitive) ||
        digits.trimmed() != digits)
        return std::nullopt;
    return Color{static_cast<float>(value >> 24) / 255.0f,
                 static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                 static_cast<float>((value >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(value & 0xFF) / 255.0f};
}

} // namespace core
