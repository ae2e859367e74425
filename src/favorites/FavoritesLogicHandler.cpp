#include "FavoritesLogicHandler.h"

#include "CommonVariables.h"
#include "FavoritesExtensions.h"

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
    m_tasks.Start(SaveFavoriteList());
}

engine::Task FavoritesLogicHandler::InitFavoritesPageData()
{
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
    co_await m_clock.WaitEndOfFrame();
}

bool FavoritesLogicHandler::CheckThisForFavorite(const QString& quote) const
{
    return Extensions::ContainsQuote(m_state.favoriteTovis, quote);
}

FavoritesLogicHandler::Toggle FavoritesLogicHandler::ToggleFavorite(const QString& quote,
                                                                   const QString& category)
{
    const QList<core::QuoteWithCategory> before = m_state.favoriteTovis;
    bool added = false;
    if (Extensions::ContainsQuote(m_state.favoriteTovis, quote)) {
        Extensions::RemoveQuote(m_state.favoriteTovis, quote);
    } else {
        Extensions::AddQuote(m_state.favoriteTovis, quote, category);
        added = true;
    }
    // Counted from the list, so entries sharing a text (from an older file) keep it true.
    m_state.favoriteCount = int(m_state.favoriteTovis.size());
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
    return toggle == Toggle::Added || (toggle == Toggle::NotSaved && CheckThisForFavorite(quote));
}

bool FavoritesLogicHandler::TryAddCategory(const QString& name)
{
    const QString formatted = Extensions::FormatCategoryName(name);
    if (formatted == CommonVariables::DefaultCategory ||
        m_state.myQuoteCategories.contains(formatted))
        return false;
    m_state.myQuoteCategories.append(formatted);
    Q_EMIT categoriesChanged();
    return m_files.SaveFavoritesCategories();
}

int FavoritesLogicHandler::TryRemoveCategory(const QString& name)
{
    const QString formatted = Extensions::FormatCategoryName(name);
    const auto earlierCount = m_state.favoriteTovis.size();
    if (formatted == CommonVariables::DefaultCategory)
        return -1;
    m_state.myQuoteCategories.removeOne(formatted);
    QList<core::QuoteWithCategory> kept;
    for (const core::QuoteWithCategory& q : m_state.favoriteTovis) {
        if (q.Category != formatted)
            kept.append(q);
    }
    m_state.favoriteTovis = kept;
    m_state.favoriteCount = int(kept.size());
    Q_EMIT categoriesChanged();
    Q_EMIT favoritesChanged();
    const bool categoriesSaved = m_files.SaveFavoritesCategories();
    const bool favoritesSaved = m_files.SaveFavoritesFile();
    if (!categoriesSaved || !favoritesSaved)
        return -1;
    return int(earlierCount - kept.size());
}

bool FavoritesLogicHandler::ContainsThisCategory(const QString& name) const
{
    return m_state.myQuoteCategories.contains(name);
}

int FavoritesLogicHandler::GetCategoryQuotesCount(const QString& name) const
{
    return Extensions::CountFromCategory(m_state.favoriteTovis, name);
}

void FavoritesLogicHandler::SetCurrentCategory(const QString& categoryName)
{
    m_state.currentCategory = categoryName;
}

} // namespace favorites
