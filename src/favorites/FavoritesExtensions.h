#pragma once

#include "records/QuoteWithCategory.h"

#include <QList>
#include <QString>

namespace favorites {

// List operations on favorites. Texts and categories are compared ordinally: exact case,
// no folding of diacritics, no trimming.
class Extensions {
public:
    Extensions() = delete;

    // "wORK" -> "Work": the first UTF-16 unit upper-cased, the rest lower-cased, by the rules
    // of the device's language. `name` must not be empty.
    static QString FormatCategoryName(const QString& name);

    static bool ContainsQuote(const QList<core::QuoteWithCategory>& list, const QString& str);
    static void RemoveQuote(QList<core::QuoteWithCategory>& list, const QString& str);
    static void AddQuote(QList<core::QuoteWithCategory>& list, const QString& str,
                         const QString& categoryName);
    static QList<core::QuoteWithCategory> SelectFromCategory(
        const QList<core::QuoteWithCategory>& list, const QString& categoryName);
    static int CountFromCategory(const QList<core::QuoteWithCategory>& list,
                                 const QString& categoryName);
};

} // namespace favorites
