/*
 * Files the quote of the surrounding row under the tapped category. The task finds the row through
 * the parent chain, stores the favorite, and only after that succeeds colors the button and the
 * row's heart and closes the picker.
 */
#include "SearchCategoryPrefab.h"

#include "CommonVariables.h"
#include "QuotePrefab.h"
#include "platform/QtColor.h"

namespace search {

using core::CommonVariables;

SearchCategoryPrefab::SearchCategoryPrefab(favorites::FavoritesLogicHandler& flh,
                                           engine::FrameClock& clock,
                                           favorites::HomeCategories& strip)
    : favorites::CategoryPrefab(&strip)
    , flh(flh)
    , m_clock(clock)
    , m_strip(strip)
{
}

void SearchCategoryPrefab::SelectCategory()
{
    if (interactable())
        m_tasks.Start(SelectCategoryTask());
}

engine::Task SearchCategoryPrefab::SelectCategoryTask()
{
    favorites::DisableOtherButtonsPrefabs(m_strip.Items());
    QuotePrefab* row = Extensions::FindParentWithQuotePrefabComponent(this);
    if (!row) {
        co_await m_clock.WaitEndOfFrame();
        co_return;
    }
    const QString q = row->quoteName();
    // A quote that is already a favorite is not filed a second time.
    if (flh.CheckThisForFavorite(q))
        co_return;
    if (!flh.TryFavorite(q, categoryName()))
        co_return;
    const QColor accent = platform::ToQColor(CommonVariables::AppColor);
    SetColor(accent);
    row->ChangeFavoriteIconColor(accent);
    // The picker stays open for 0.2 s so that the new color can be seen before the row closes.
    co_await m_clock.WaitSeconds(CloseDelay);
    row->CloseIfOpen();
    co_await m_clock.WaitEndOfFrame();
}

} // namespace search
