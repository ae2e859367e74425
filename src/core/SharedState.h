#pragma once

#include "records/PersonalData.h"
#include "records/QuoteWithCategory.h"

#include <QStringList>

namespace core {

// The quote state that outlives the pages: the home page's view of the list and the one
// record of the user's settings. One instance per app, owned by the composition root.
struct QuoteState {
    QStringList UnseenQuotes;
    QString CurrentTovi; // the quote on the home page, with line feeds; null until one is set
    std::int32_t CurrentVersion = 0;
    DateTime LastQuoteUpdates;
    core::PersonalData PersonalData;
    // The user's own quotes as stored, oldest first; they join UnseenQuotes while
    // PersonalData.IncludeOwnQuotes is on.
    QStringList OwnQuotes;
};

// The favorites and the user's categories, as the favorites logic shares them.
struct FavoritesState {
    QList<QuoteWithCategory> favoriteTovis;
    std::int32_t favoriteCount = 0;
    QStringList myQuoteCategories;
    QString currentCategory;
};

} // namespace core
