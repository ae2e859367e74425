#pragma once

#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "favorites/FavoritesLogicHandler.h"
#include "favorites/HomeCategories.h"

namespace search {

// One category button of a search result's picker: files the row's quote there.
class SearchCategoryPrefab : public favorites::CategoryPrefab {
    Q_OBJECT

public:
    static constexpr double CloseDelay = 0.2;

    SearchCategoryPrefab(favorites::FavoritesLogicHandler& flh, engine::FrameClock& clock,
                         favorites::HomeCategories& strip);

    void SelectCategory();

private:
    engine::Task SelectCategoryTask();

    favorites::FavoritesLogicHandler& flh;
    engine::FrameClock& m_clock;
    favorites::HomeCategories& m_strip;
    engine::TaskSet m_tasks;
};

} // namespace search
