/*
 * Files a row's quote into the tapped category, colors the button and the heart, and after 0.2
 * seconds asks the row to close. The strip's buttons are disabled first, so a second tap cannot
 * start another filing.
 */
#include "SearchCategoryPrefab.h"

#include "CommonVariables.h"
#include "QuotePrefab.h"
#include "platform/QtColor.h"

namespace search {

using core::CommonVariables;

SearchCategoryPrefab::SearchCategoryPrefab(favorites::FavoritesLogicHandler& flh,
                                           engine::FrameClock& clock,
                                           favorites::HomeCategories& strip, QuotePrefab& row)
    : favorites::CategoryPrefab(&strip)
    , flh(flh)
    , m_clock(clock)
    , m_strip(strip)
    , m_row(&row)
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
    if (!m_row) {
        co_await m_clock.WaitEndOfFrame();
        co_return;
    }
    const QString q = m_row->quoteName();
    // TryFavorite is also the call that takes a quote out of the favorites, so a quote already
    // filed must not reach it.
    if (flh.CheckThisForFavorite(q))
        co_return;
    if (!flh.TryFavorite(q, categoryName()))
        co_return;
    const QColor accent = platform::ToQColor(CommonVariables::AppColor);
    SetColor(accent);
    m_row->ChangeFavoriteIconColor(accent);
    co_await m_clock.WaitSeconds(CloseDelay);
    // The row may have been destroyed during the wait, hence the second test. One that has closed
    // meanwhile ignores the call.
    if (m_row)
        m_row->CloseIfOpen();
    co_await m_clock.WaitEndOfFrame();
}

} // namespace search
