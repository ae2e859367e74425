/*
 * Holds the user's favorite quotes as one list, which Members passes to a visitor under its stored
 * name, for const and mutable objects alike.
 */
#pragma once

#include "records/QuoteWithCategory.h"

#include <QList>

namespace core {

struct FavoritesList {
    static constexpr QStringView ClassName = u"FavoritesList";

    QList<QuoteWithCategory> Quotes; // in the order they were added

    template <class Self, class Visitor>
    static void Members(Self& self, Visitor&& visit)
    {
        visit(u"Quotes", self.Quotes);
    }

    friend bool operator==(const FavoritesList&, const FavoritesList&) = default;
};

} // namespace core
