/*
 * Turns the favorites that the logic handler puts in favoriteQuotes into rows of text and heart
 * colour. Filling that list changes nothing on screen until OnItemCountChangeRequested rebuilds
 * the rows from it. A heart tap goes to the handler and then recolours just its own row, so an
 * unfiled quote stays visible and can be filed again until the next rebuild.
 */
#include "FavoritesQuotesAdapter.h"

#include "CommonVariables.h"
#include "FavoritesLogicHandler.h"
#include "FiledQuotes.h"
#include "platform/QtColor.h"

namespace favorites {

using core::CommonVariables;
using platform::ToQColor;

FavoritesQuotesAdapter::FavoritesQuotesAdapter(FavoritesLogicHandler& favoritesLogicHandler,
                                               QObject* parent)
    : QAbstractListModel(parent)
    , m_favoritesLogicHandler(favoritesLogicHandler)
{
}

ExampleItemModel FavoritesQuotesAdapter::CreateNewModel(const core::QuoteWithCategory& quote) const
{
    // Asked again for each row, because a favorite may have been removed between the filling of
    // favoriteQuotes and the delayed rebuild.
    const bool favorite = m_favoritesLogicHandler.CheckThisForFavorite(quote.Text);
    return {FiledQuotes::CanonicalQuote(quote.Text),
            ToQColor(favorite ? CommonVariables::AppColor : CommonVariables::WhiteColor)};
}

void FavoritesQuotesAdapter::OnItemCountChangeRequested()
{
    beginResetModel();
    m_models.clear();
    for (const core::QuoteWithCategory& quote : std::as_const(favoriteQuotes))
        m_models.append(CreateNewModel(quote));
    endResetModel();
}

void FavoritesQuotesAdapter::Cleanup()
{
    beginResetModel();
    m_models.clear();
    endResetModel();
}

void FavoritesQuotesAdapter::TryFavorite(int row)
{
    if (row < 0 || row >= m_models.size())
        return;
    // This reference is held while the handler emits its signals, so a listener must not rebuild
    // the rows directly from favoritesChanged.
    ExampleItemModel& model = m_models[row];
    // Refiling appends the quote to the favorites, so it moves to the end of its category at the
    // next rebuild.
    m_favoritesLogicHandler.TryFavorite(model.title, m_favoritesLogicHandler.currentCategory());
    // What the favorites now hold decides the heart, so a change that could not be saved and
    // was taken back does not show as done.
    const bool favorite = m_favoritesLogicHandler.CheckThisForFavorite(model.title);
    model.heartColor = ToQColor(favorite ? CommonVariables::AppColor : CommonVariables::WhiteColor);
    Q_EMIT dataChanged(index(row), index(row), {HeartColorRole});
}

void FavoritesQuotesAdapter::AssignQuote(int row)
{
    if (row >= 0 && row < m_models.size())
        Q_EMIT assignQuoteRequested(m_models.at(row).title);
}

int FavoritesQuotesAdapter::rowCount(const QModelIndex& parent) const
{
    // The list is flat: a row has no children.
    return parent.isValid() ? 0 : int(m_models.size());
}

QVariant FavoritesQuotesAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_models.size())
        return {};
    const ExampleItemModel& model = m_models.at(index.row());
    if (role == TitleRole)
        return model.title;
    if (role == HeartColorRole)
        return model.heartColor;
    return {};
}

QHash<int, QByteArray> FavoritesQuotesAdapter::roleNames() const
{
    return {{TitleRole, "title"}, {HeartColorRole, "heartColor"}};
}

void FavoritesQuotesAdapter::setViewInitialized(bool initialized)
{
    if (initialized == m_viewInitialized)
        return;
    // ShowQuotes_IEnum polls this flag each frame and holds back the rebuild until it is true.
    m_viewInitialized = initialized;
    Q_EMIT viewInitializedChanged();
}

} // namespace favorites
