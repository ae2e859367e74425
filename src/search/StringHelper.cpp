#include "StringHelper.h"

#include <QStringMatcher>

namespace search {

QString StringHelper::NormalizeText(const QString& text)
{
    QString folded = text;
    for (QChar& c : folded)
        c = QChar(FoldUnit(c.unicode()));
    return folded;
}

void StringHelper::FoldLowered(QStringView text, QString& out)
{
    out.resize(text.size());
    const char16_t* in = text.utf16();
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            dst[i] = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, in[i + 1]));
            dst[i] = QChar::highSurrogate(lower);
            dst[i + 1] = QChar::lowSurrogate(lower);
            ++i;
        } else {
            dst[i] = FoldUnit(char16_t(QChar::toLower(char32_t(c))));
        }
    }
}

QStringList StringHelper::SearchQuotes(const QStringList& quotes, const QString& loweredKeyword)
{
    const QString needle = NormalizeText(loweredKeyword);
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    QStringList found;
    QString folded;
    for (const QString& quote : quotes) {
        if (quote.size() < needle.size())
            continue;
        FoldLowered(quote, folded);
        if (matcher.indexIn(folded) >= 0)
            found.append(quote);
    }
    return found;
}

} // namespace search
