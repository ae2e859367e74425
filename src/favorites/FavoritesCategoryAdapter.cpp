/*
 * Serves the categories as the rows of a flat list model. A rebuild passes through two lists: the
 * names are collected from the logic handler into m_pending, then copied inside a model reset into
 * m_models, the list the view reads. Choosing a tab marks its row here and hands the category to
 * the logic handler, which filters the quotes again.
 */
#include "FavoritesCategoryAdapter.h"

#include "CommonVariables.h"
#include "FavoritesLogicHandler.h"

namespace favorites {

FavoritesCategoryAdapter::FavoritesCategoryAdapter(FavoritesLogicHandler& favoritesLogicHandler,
                                                   QObject* parent)
    : QAbstractListModel(parent)
    , m_favoritesLogicHandler(favoritesLogicHandler)
{
}

CategoryItemModel FavoritesCategoryAdapter::CreateNewModel(const QString& titleName)
{
    // A rebuilt list starts with the default category active. That agrees with the logic handler,
    // whose ShowCategories makes it the current category before it asks for the rebuild.
    return {titleName, titleName == core::CommonVariables::DefaultCategory};
}

void FavoritesCategoryAdapter::OnItemCountChangeRequested()
{
    m_pending.clear();
    const QStringList names = m_favoritesLogicHandler.myQuoteCategories();
    for (const QString& name : names)
        m_pending.append(CreateNewModel(name));
    CustomResetItems(int(m_pending.size()));
}

void FavoritesCategoryAdapter::Cleanup()
{
    m_pending.clear();
    CustomResetItems(0);
}

void FavoritesCategoryAdapter::CustomResetItems(int newCount)
{
    beginResetModel();
    m_models = m_pending.mid(0, newCount);
    endResetModel();
}

void FavoritesCategoryAdapter::ToggleToThisElement(const QString& categoryName)
{
    // Each row is rewritten, so the earlier tab loses its mark in the same pass. A name that
    // matches no row leaves no tab active.
    for (CategoryItemModel& model : m_models)
        model.isActive = model.title == categoryName;
    // The category has to be set first, because ShowFavoritesPerCategory filters by the current
    // one.
    m_favoritesLogicHandler.SetCurrentCategory(categoryName);
    m_favoritesLogicHandler.ShowFavoritesPerCategory();
    if (!m_models.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_models.size()) - 1),
                           {IsActiveRole, LabelColorRole});
}

int FavoritesCategoryAdapter::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children in a flat list.
    return parent.isValid() ? 0 : int(m_models.size());
}

QVariant FavoritesCategoryAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_models.size())
        return {};
    const CategoryItemModel& model = m_models.at(index.row());
    switch (role) {
    case TitleRole:
        return model.title;
    case IsActiveRole:
        return model.isActive;
    case LabelColorRole:
        return model.isActive ? ActiveColor : InactiveColor;
    default:
        return {};
    }
}

QHash<int, QByteArray> FavoritesCategoryAdapter::roleNames() const
{
    return {{TitleRole, "title"}, {IsActiveRole, "isActive"}, {LabelColorRole, "labelColor"}};
}

void FavoritesCategoryAdapter::setViewInitialized(bool initialized)
{
    if (initialized == m_viewInitialized)
        return;
    m_viewInitialized = initialized;
    Q_EMIT viewInitializedChanged();
}

} // namespace favorites
