#pragma once

#include "records/Notifications.h"
#include "records/QuoteWithCategory.h"

#include <QList>
#include <QStringList>

namespace ownquotes {

// The quotes the scheduled notifications and the tray's quote of the day draw from, in
// their stored form ("@" for a line break).
struct QuotePool {
    QStringList quotes;
    // The chosen source has no quote yet (no favorites, no own quotes): `quotes` are all of
    // them instead, so that the user is not left without any.
    bool fellBack = false;
};

struct PoolSources {
    const QStringList& list; // the stored list, as the server sent it
    const QStringList& own;
    const QList<core::QuoteWithCategory>& favorites;
    // The home page draws the own quotes too: then so does the source "all".
    bool includeOwn = true;
};

QuotePool PoolOf(core::QuoteSource source, const PoolSources& from);

// The quotes of `list` with the text of none of `own`, as the search compares texts: where
// the list has an own quote's text, the own quote stands for it. `list` itself when none is.
QStringList WithoutOwnTwins(const QStringList& list, const QStringList& own);

} // namespace ownquotes
