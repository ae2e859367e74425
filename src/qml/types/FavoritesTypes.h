#pragma once

// The favorites and categories, and the home page's category strip.

#include "Foreign.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/FavoritesScope.h"
#include "favorites/HomeCategories.h"

TOVI_FOREIGN(favorites::FavoritesScope, FavoritesScope);
TOVI_FOREIGN(favorites::FavoritesLogicHandler, FavoritesLogicHandler);
TOVI_FOREIGN(favorites::HomeCategories, HomeCategories);
TOVI_FOREIGN(favorites::CategoryPrefab, CategoryPrefab);
