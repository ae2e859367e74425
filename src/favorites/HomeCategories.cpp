/*
 * Turns the user's categories into item objects that a view reads through ItemRole. UpdateData
 * drops the old strip, takes the current names and starts a task that appends the items. Clearfix
 * also stops that task, so two builds never fill m_items at once.
 */
#include "HomeCategories.h"

namespace favorites {

HomeCategories::HomeCategories(FavoritesLogicHandler& favorites, engine::FrameClock& clock,
                               QObject* parent)
    : HomeCategories(
          favorites, clock, [](HomeCategories& strip) { return new CategoryPrefab(&strip); },
          parent)
{
}

HomeCategories::HomeCategories(FavoritesLogicHandler& favorites, engine::FrameClock& clock,
                               ItemTemplate categoryPrefab, QObject* parent)
    : QAbstractListModel(parent)
    , m_favorites(favorites)
    , m_clock(clock)
    , m_categoryPrefab(std::move(categoryPrefab))
{
}

void HomeCategories::UpdateData()
{
    Clearfix();
    myCategories = m_favorites.myQuoteCategories();
    if (!myCategories.isEmpty())
        m_tasks.Start(InitializeCategoriesObjects());
}

void HomeCategories::Clearfix()
{
    // Comes before the empty check because a build may still be waiting for its first frame with
    // no item added. Left running, it would fill the strip after the clearing.
    m_tasks.StopAll();
    if (m_items.isEmpty())
        return;
    beginResetModel();
    // Deleted inside the reset, so no view is told of rows whose items are gone.
    qDeleteAll(m_items);
    m_items.clear();
    endResetModel();
}

engine::Task HomeCategories::InitializeCategoriesObjects()
{
    // A copy of the names: a category added meanwhile waits for the next opening.
    const QStringList names = myCategories;
    for (const QString& name : names) {
        co_await m_clock.WaitEndOfFrame();
        CategoryPrefab* item = m_categoryPrefab(*this);
        item->SetText(name);
        // The new item's index is the present count, taken before the append because views must
        // hear of the insertion first.
        const int row = int(m_items.size());
        beginInsertRows({}, row, row);
        m_items.append(item);
        endInsertRows();
    }
    // Signalled even when the value was already 1, so a rebuilt strip scrolls to its end again.
    m_scrollPosition = 1.0;
    Q_EMIT scrollPositionChanged();
}

int HomeCategories::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant HomeCategories::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size() || role != ItemRole)
        return {};
    return QVariant::fromValue(m_items.at(index.row()));
}

QHash<int, QByteArray> HomeCategories::roleNames() const
{
    return {{ItemRole, "item"}};
}

void DisableOtherButtonsPrefabs(const QList<CategoryPrefab*>& strip)
{
    for (CategoryPrefab* item : strip)
        item->SetInteractable(false);
}

} // namespace favorites
