#pragma once

// The search page and its result rows.

#include "Foreign.h"
#include "search/QuotePrefab.h"
#include "search/SearchAdapter.h"
#include "search/SearchQuoteManager.h"
#include "search/SearchScope.h"

TOVI_FOREIGN(search::SearchScope, SearchScope);
TOVI_FOREIGN(search::SearchQuoteManager, SearchQuoteManager);
TOVI_FOREIGN(search::SearchAdapter, SearchAdapter);

// A result row's state lives with the row the list view makes and recycles, so the layout
// makes it.
struct QuotePrefabForeign {
    Q_GADGET
    QML_FOREIGN(search::QuotePrefab)
    QML_NAMED_ELEMENT(QuotePrefab)
};
