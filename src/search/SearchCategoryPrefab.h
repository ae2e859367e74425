#pragma once

#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/HomeCategories.h"

#include <QPointer>

namespace search {

class QuotePrefab;

// One category button of a search result's picker: files the quote of the row it is handed
// there.
class SearchCategoryPrefab : public favorites::CategoryPrefab {
    Q_OBJECT

public:
    static constexpr double CloseDelay = 0.2;

    SearchCategoryPrefab(favorites::FavoritesLogicHandler& flh, engine::FrameClock& clock,
                         favorites::HomeCategories& strip, QuotePrefab& row);

    void SelectCategory();

private:
    engine::Task SelectCategoryTask();

    favorites::FavoritesLogicHandler& flh;
    engine::FrameClock& m_clock;
    favorites::HomeCategories& m_strip;
    // The row may go while the button waits to close it.
    QPointer<QuotePrefab> m_row;
    engine::TaskSet m_tasks;
};

} // namespace search
