/*
 * Turns hexadecimal text into a colour and checks mail syntax by cutting an entry down to its bare
 * address; both keep no state.
 */
#include "TextRules.h"

namespace core {

std::optional<Color> TextRules::ToColor(QStringView text)
{
    if (text.startsWith(u'#'))
        text = text.mid(1);
    QString digits = text.toString();
    // Alpha is the lowest byte, so "336699" becomes 336699FF: 0.2, 0.4, 0.6 and opacity 1.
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

bool TextRules::IsValidMail(QStringView email)
{
    QStringView s = email.trimmed();
    if (s.contains(u'"')) {
        if (s.indexOf(u'"') != 0 || s.size() <= 1 || s.indexOf(u'"', 1) < 0)
            return false;
        // Cutting after the last quote keeps an at sign or bracket in the display name out of the
        // checks below: "a@b" <c@d> leaves <c@d>.
        s = s.mid(s.lastIndexOf(u'"') + 1).trimmed();
    }
    if (const qsizetype open = s.indexOf(u'<'); open >= 0) {
        if (open == s.size() - 1)
            return false;
        const qsizetype close = s.indexOf(u'>', open + 1);
        if (close < 0)
            return false;
        s = s.mid(open + 1, close - open - 1).trimmed();
    }
    const qsizetype at = s.indexOf(u'@');
    // Rejects a missing at sign (-1), a leading one (0) and a second one.
    if (at <= 0 || s.indexOf(u'@', at + 1) >= 0)
        return false;
    return !s.first(at).trimmed().isEmpty() && !s.mid(at + 1).trimmed().isEmpty();
}

} // namespace core
