#include "StringHelper.h"

#include <QStringMatcher>

#include <array>
#include <memory>

namespace search {

namespace {

// Every UTF-16 unit lower-cased and folded, looked up instead of computed: the search
// folds every character of every quote. Surrogates map to themselves (pairs are handled
// apart).
const std::array<char16_t, 0x10000>& foldTable()
{
    static const std::unique_ptr<std::array<char16_t, 0x10000>> table = [] {
        auto t = std::make_unique<std::array<char16_t, 0x10000>>();
        for (char32_t c = 0; c < 0x10000; ++c) {
            const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
            (*t)[c] = surrogate ? char16_t(c) : StringHelper::FoldUnit(char16_t(QChar::toLower(c)));
        }
        return t;
    }();
    return *table;
}

bool hasSurrogate(QStringView text)
{
    for (QChar c : text) {
        if (c.isSurrogate())
            return true;
    }
    return false;
}

} // namespace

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
    const std::array<char16_t, 0x10000>& table = foldTable();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t lower = QChar::toLower(QChar::surrogateToUcs4(c, in[i + 1]));
            dst[i] = QChar::highSurrogate(lower);
            dst[i + 1] = QChar::lowSurrogate(lower);
            ++i;
        } else {
            dst[i] = table[c];
        }
    }
}

QStringList StringHelper::SearchQuotes(const QStringList& quotes, const QString& loweredKeyword)
{
    const QString needle = NormalizeText(loweredKeyword);
    const qsizetype m = needle.size();
    QStringList found;
    if (m == 0)
        return quotes;
    const std::array<char16_t, 0x10000>& table = foldTable();
    const char16_t* pattern = reinterpret_cast<const char16_t*>(needle.utf16());
    const char16_t first = pattern[0];
    // Quotes are compared as they are read, without a folded copy. Letters outside the
    // first plane lower-case to letters outside it, so they matter only to a keyword that
    // holds some: then each quote is folded whole.
    const bool needleHasSurrogate = hasSurrogate(needle);
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    QString folded;
    for (const QString& quote : quotes) {
        const qsizetype n = quote.size();
        if (n < m)
            continue;
        const char16_t* text = reinterpret_cast<const char16_t*>(quote.utf16());
        if (needleHasSurrogate) {
            FoldLowered(quote, folded);
            if (matcher.indexIn(folded) >= 0)
                found.append(quote);
            continue;
        }
        for (qsizetype i = 0; i + m <= n; ++i) {
            if (table[text[i]] != first)
                continue;
            qsizetype k = 1;
            while (k < m && table[text[i + k]] == pattern[k])
                ++k;
            if (k == m) {
                found.append(quote);
                break;
            }
        }
    }
    return found;
}

} // namespace search
