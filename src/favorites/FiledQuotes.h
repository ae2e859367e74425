#pragma once

#include "records/QuoteWithCategory.h"

#include <QList>
#include <QString>

namespace favorites {

// The operations on the list of filed quotes (favorites with their categories). Texts and
// categories are compared ordinally: exact case, no folding of diacritics, no trimming. A quote's
// line breaks are the one exception: the stored list writes them as "@" and the home page shows
// them as line feeds, and both are the same quote.
class FiledQuotes {
public:
    FiledQuotes() = delete;

    // The form a favorite is filed in: line breaks as line feeds, as the home page shows it.
    static QString CanonicalQuote(const QString& quote);
    // Equal texts once line breaks are written alike.
    static bool SameQuote(QStringView a, QStringView b);

    // "wORK" -> "Work": the first UTF-16 unit upper-cased, the rest lower-cased, by the rules
    // of the device's language. `name` must not be empty.
    static QString FormatCategoryName(const QString& name);

    static bool ContainsQuote(const QList<core::QuoteWithCategory>& list, const QString& str);
    static void RemoveQuote(QList<core::QuoteWithCategory>& list, const QString& str);
    static void AddQuote(QList<core::QuoteWithCategory>& list, const QString& str,
                         const QString& categoryName);
    static QList<core::QuoteWithCategory>
    SelectFromCategory(const QList<core::QuoteWithCategory>& list, const QString& categoryName);
    static int CountFromCategory(const QList<core::QuoteWithCategory>& list,
                                 const QString& categoryName);
};

} // namespace favorites
