/*
 * Names the favorites classes for QML, from the page scope and its adapters down to the single
 * category buttons. The search page depends on this list too: a result row's `picker` property is
 * a HomeCategories, and the search picker's buttons derive from CategoryPrefab. Removing either
 * line therefore reaches beyond the favorites pages.
 */
#pragma once

// The favorites and categories, the home page's category strip, the favorites page and the
// category page.

#include "Foreign.h"
#include "favorites/CategoriesManager.h"
#include "favorites/FavoritesBackup.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/FavoritesScope.h"
#include "favorites/HomeCategories.h"
#include "favorites/OwnQuotesManager.h"

TOVI_FOREIGN(favorites::FavoritesScope, FavoritesScope);
TOVI_FOREIGN(favorites::FavoritesLogicHandler, FavoritesLogicHandler);
TOVI_FOREIGN(favorites::HomeCategories, HomeCategories);
TOVI_FOREIGN(favorites::CategoryPrefab, CategoryPrefab);
TOVI_FOREIGN(favorites::FavoritesCategoryAdapter, FavoritesCategoryAdapter);
TOVI_FOREIGN(favorites::FavoritesQuotesAdapter, FavoritesQuotesAdapter);
TOVI_FOREIGN(favorites::CategoriesManager, CategoriesManager);
TOVI_FOREIGN(favorites::CategoryEditPrefab, CategoryEditPrefab);
TOVI_FOREIGN(favorites::AddCategoryPrefab, AddCategoryPrefab);
TOVI_FOREIGN(favorites::FavoritesBackup, FavoritesBackup);
TOVI_FOREIGN(favorites::OwnQuotesManager, OwnQuotesManager);
