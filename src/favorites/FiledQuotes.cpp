/*
 * Stateless helpers that compare, format, edit and count filed quotes in the list they are given.
 * Saving, counters and signals are left to the caller.
 */
#include "FiledQuotes.h"

#include <QLocale>

namespace favorites {

QString FiledQuotes::FormatCategoryName(const QString& name)
{
    Q_ASSERT(!name.isEmpty());
    const QLocale locale;
    // Categories are matched exactly against names formatted here, so a change to this rule would
    // stop stored categories from being found.
    return locale.toUpper(name.left(1)) + locale.toLower(name.mid(1));
}

QString FiledQuotes::CanonicalQuote(const QString& quote)
{
    if (!quote.contains(u'@'))
        return quote;
    QString canonical = quote;
    return canonical.replace(u'@', u'\n');
}

bool FiledQuotes::SameQuote(QStringView a, QStringView b)
{
    // Both forms of a line break take one unit, so equal quotes have equal lengths. "A@B" and "A",
    // line feed, "B" differ at index 1, where both hold a break, and match; "A B" fails there.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y && !((x == u'@' || x == u'\n') && (y == u'@' || y == u'\n')))
            return false;
    }
    return true;
}

bool FiledQuotes::ContainsQuote(const QList<core::QuoteWithCategory>& list, const QString& str)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [&](const core::QuoteWithCategory& q) { return SameQuote(q.Text, str); });
}

void FiledQuotes::RemoveQuote(QList<core::QuoteWithCategory>& list, const QString& str)
{
    // Removes each matching entry, not just the first; without a match the list stays as it is.
    list.removeIf([&](const core::QuoteWithCategory& q) { return SameQuote(q.Text, str); });
}

void FiledQuotes::AddQuote(QList<core::QuoteWithCategory>& list, const QString& str,
                           const QString& categoryName)
{
    // Stores the text as given: the caller checks for duplicates and passes the canonical form.
    list.append(core::QuoteWithCategory{str, categoryName});
}

QList<core::QuoteWithCategory>
FiledQuotes::SelectFromCategory(const QList<core::QuoteWithCategory>& list,
                                const QString& categoryName)
{
    QList<core::QuoteWithCategory> selected;
    for (const core::QuoteWithCategory& q : list) {
        if (q.Category == categoryName)
            selected.append(q);
    }
    return selected;
}

int FiledQuotes::CountFromCategory(const QList<core::QuoteWithCategory>& list,
                                   const QString& categoryName)
{
    // Uses the same exact comparison as SelectFromCategory, so the count equals that list's size.
    return int(std::count_if(list.cbegin(), list.cend(), [&](const core::QuoteWithCategory& q) {
        return q.Category == categoryName;
    }));
}

} // namespace favorites
