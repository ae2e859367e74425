/*
 * Changes the shared favorites state in memory, writes it through the file manager, and puts the
 * earlier state back when the write of an edit fails. An edit's change signals go out once its
 * outcome is settled, so listeners read either the saved lists or the restored ones. For the
 * favorites page, the quotes of the current category are picked at once, while the two list models
 * are refilled by tasks that first wait for their views.
 */
#include "FavoritesLogicHandler.h"

#include "CommonVariables.h"
#include "FiledQuotes.h"

namespace favorites {

using core::CommonVariables;

FavoritesLogicHandler::FavoritesLogicHandler(core::FavoritesState& state, core::FileManager& files,
                                             engine::FrameClock& clock, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_files(files)
    , m_clock(clock)
{
    if (m_state.currentCategory.isNull())
        m_state.currentCategory = CommonVariables::DefaultCategory;
    Init();
}

void FavoritesLogicHandler::Init()
{
    m_tasks.Start(InitFavoritesPageData());
}

void FavoritesLogicHandler::Save()
{
    // No result pointer is passed, so a failed write is neither undone nor signalled here, unlike
    // in ToggleFavorite.
    m_tasks.Start(SaveFavoriteList());
}

engine::Task FavoritesLogicHandler::InitFavoritesPageData()
{
    // Both files are loaded before either signal, so a listener to the first one already finds the
    // categories in place.
    m_files.LoadFavoritesFile();
    m_files.LoadFavoritesCategories();
    Q_EMIT favoritesChanged();
    Q_EMIT categoriesChanged();
    co_await m_clock.WaitEndOfFrame();
}

engine::Task FavoritesLogicHandler::SaveFavoriteList(bool* saved)
{
    // The first step runs inside the call that starts the task: `saved` is still alive.
    const bool ok = m_files.SaveFavoritesFile();
    if (saved)
        *saved = ok;
    // `saved` must not be touched after this wait: ToggleFavorite passes the address of a local,
    // which is gone when the task resumes.
    co_await m_clock.WaitEndOfFrame();
}

bool FavoritesLogicHandler::CheckThisForFavorite(const QString& quote) const
{
    return FiledQuotes::ContainsQuote(m_state.favoriteTovis, quote);
}

FavoritesLogicHandler::HeartTap FavoritesLogicHandler::HeartTapFor(const QString& quote) const
{
    if (CheckThisForFavorite(quote))
        return HeartTap::Unfavorite;
    // The quote is not a favorite, so the number of categories decides: exactly one files it at
    // once, none or several lead to the picker.
    if (m_state.myQuoteCategories.size() == 1)
        return HeartTap::FileInDefault;
    return HeartTap::PickCategory;
}

FavoritesLogicHandler::Toggle FavoritesLogicHandler::ToggleFavorite(const QString& quote,
                                                                    const QString& category)
{
    const QList<core::QuoteWithCategory> before = m_state.favoriteTovis;
    bool added = false;
    // Matches by text whatever the category, with "@" and a line feed alike. If 2 of 5 favorites
    // differ only in how they write a line break, toggling either text removes both and leaves 3,
    // not 4.
    if (FiledQuotes::ContainsQuote(m_state.favoriteTovis, quote)) {
        FiledQuotes::RemoveQuote(m_state.favoriteTovis, quote);
    } else {
        // One form for every page, so a quote is one favorite with one heart everywhere.
        FiledQuotes::AddQuote(m_state.favoriteTovis, FiledQuotes::CanonicalQuote(quote), category);
        added = true;
    }
    // Counted from the list, so entries sharing a text (from an older file) keep it true.
    m_state.favoriteCount = int(m_state.favoriteTovis.size());
    // Stays false unless the write reports success. Start has run the write by the time it
    // returns, so the check below already has its answer.
    bool saved = false;
    m_tasks.Start(SaveFavoriteList(&saved));
    if (!saved) {
        m_state.favoriteTovis = before;
        m_state.favoriteCount = int(before.size());
        Q_EMIT favoritesChanged();
        Q_EMIT saveFailed();
        return Toggle::NotSaved;
    }
    Q_EMIT favoritesChanged();
    return added ? Toggle::Added : Toggle::Removed;
}

bool FavoritesLogicHandler::TryFavorite(const QString& quote, const QString& category)
{
    const Toggle toggle = ToggleFavorite(quote, category);
    // After a failed write the restored list answers: a failed removal gives true, a failed
    // addition false.
    return toggle == Toggle::Added || (toggle == Toggle::NotSaved && CheckThisForFavorite(quote));
}

bool FavoritesLogicHandler::TryAddCategory(const QString& name)
{
    // The formatted name is what gets compared and stored, so "wORK" is refused once "Work"
    // exists.
    const QString formatted = FiledQuotes::FormatCategoryName(name);
    if (formatted == CommonVariables::DefaultCategory ||
        m_state.myQuoteCategories.contains(formatted))
        return false;
    m_state.myQuoteCategories.append(formatted);
    if (!m_files.SaveFavoritesCategories()) {
        // Not kept in memory either: the category would vanish at the next start.
        m_state.myQuoteCategories.removeLast();
        return false;
    }
    Q_EMIT categoriesChanged();
    return true;
}

int FavoritesLogicHandler::TryRemoveCategory(const QString& name)
{
    const QString formatted = FiledQuotes::FormatCategoryName(name);
    const auto earlierCount = m_state.favoriteTovis.size();
    if (formatted == CommonVariables::DefaultCategory)
        return -1;
    QStringList categories = m_state.myQuoteCategories;
    // An unlisted name leaves the categories as they are, but favorites filed under it are still
    // dropped and counted.
    categories.removeOne(formatted);
    QList<core::QuoteWithCategory> kept;
    for (const core::QuoteWithCategory& q : m_state.favoriteTovis) {
        if (q.Category != formatted)
            kept.append(q);
    }
    if (!ReplaceFavorites(kept, categories))
        return -1;
    // With 10 favorites, 3 of them in the category, 7 are kept and 3 is returned.
    return int(earlierCount - kept.size());
}

bool FavoritesLogicHandler::ReplaceFavorites(const QList<core::QuoteWithCategory>& favorites,
                                             const QStringList& categories)
{
    const core::FavoritesState before = m_state;
    m_state.myQuoteCategories = categories;
    m_state.favoriteTovis = favorites;
    m_state.favoriteCount = int(favorites.size());
    // Both files or neither: a category gone from one file only would leave favorites under
    // a category without a tab, or a tab whose favorites are gone.
    if (!m_files.SaveFavoritesCategories()) {
        m_state = before;
        return false;
    }
    if (!m_files.SaveFavoritesFile()) {
        // Memory goes back first; the second save then replaces the new categories, which the save
        // above already put in their file.
        m_state = before;
        m_files.SaveFavoritesCategories();
        return false;
    }
    Q_EMIT categoriesChanged();
    Q_EMIT favoritesChanged();
    return true;
}

bool FavoritesLogicHandler::ContainsThisCategory(const QString& name) const
{
    return m_state.myQuoteCategories.contains(name);
}

int FavoritesLogicHandler::GetCategoryQuotesCount(const QString& name) const
{
    return FiledQuotes::CountFromCategory(m_state.favoriteTovis, name);
}

void FavoritesLogicHandler::SetCurrentCategory(const QString& categoryName)
{
    if (categoryName == m_state.currentCategory)
        return;
    // Only the name changes here; ShowFavoritesPerCategory has to run afterwards for the page to
    // list that category's quotes.
    m_state.currentCategory = categoryName;
    Q_EMIT currentCategoryChanged();
}

void FavoritesLogicHandler::InitializeFavoritesPage()
{
    // Must come first: it sets the current category back to the default, and
    // ShowFavoritesPerCategory selects by it.
    ShowCategories();
    ShowFavoritesPerCategory();
}

void FavoritesLogicHandler::ShowCategories()
{
    SetCurrentCategory(CommonVariables::DefaultCategory);
    m_pageTasks.Start(ShowCategories_IEnum());
}

void FavoritesLogicHandler::ShowFavoritesPerCategory()
{
    // A copy, counted for the label before the rows are rebuilt: 12 quotes read "12 CITATE". Later
    // heart taps change neither until this runs again.
    m_favoritesQuotesAdapter.favoriteQuotes =
        FiledQuotes::SelectFromCategory(m_state.favoriteTovis, m_state.currentCategory);
    m_favoriteCountText =
        QString::number(m_favoritesQuotesAdapter.favoriteQuotes.size()) + u" CITATE";
    Q_EMIT favoriteCountTextChanged();
    m_pageTasks.Start(ShowQuotes_IEnum());
}

engine::Task FavoritesLogicHandler::ShowCategories_IEnum()
{
    while (!m_favoritesCategoryAdapter.viewInitialized())
        co_await m_clock.WaitNextFrame();
    co_await m_clock.WaitSeconds(ListRebuildDelay);
    m_favoritesCategoryAdapter.Cleanup();
    m_favoritesCategoryAdapter.OnItemCountChangeRequested();
}

engine::Task FavoritesLogicHandler::ShowQuotes_IEnum()
{
    while (!m_favoritesQuotesAdapter.viewInitialized())
        co_await m_clock.WaitNextFrame();
    co_await m_clock.WaitSeconds(ListRebuildDelay);
    // Rows come from favoriteQuotes as it stands after both waits, so a category chosen in the
    // meantime shows its own quotes.
    m_favoritesQuotesAdapter.Cleanup();
    m_favoritesQuotesAdapter.OnItemCountChangeRequested();
}

} // namespace favorites
