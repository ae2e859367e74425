/*
 * Serves the search results to the list view and keeps the register of live rows. A search fills
 * searchedQuotes, while the view reads only m_models, so the rows on screen do not change until
 * OnItemCountChangeRequested brings the new list in. A tapped row's quote goes out through
 * quoteChosen.
 */
#include "SearchAdapter.h"

#include "StringHelper.h"
#include "favorites/FiledQuotes.h"

#include <utility>

namespace search {

SearchAdapter::SearchAdapter(Services services, QObject* parent)
    : QAbstractListModel(parent)
    , m_favorites(services.favorites)
    , m_clock(services.clock)
{
}

// The rows let go of are freed on a helper thread: a long list of them takes a while.
void SearchAdapter::OnItemCountChangeRequested()
{
    beginResetModel();
    // searchedQuotes is copied, not moved, because the manager still reads it; the implicitly
    // shared list makes that cheap.
    StringHelper::ReleaseLater(std::exchange(m_models, searchedQuotes));
    endResetModel();
}

void SearchAdapter::Cleanup()
{
    beginResetModel();
    StringHelper::ReleaseLater(std::move(m_models));
    // A moved-from list has no promised content, so it is cleared to make rowCount 0 before the
    // reset ends.
    m_models.clear();
    endResetModel();
}

int SearchAdapter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_models.size());
}

QVariant SearchAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_models.size())
        return {};
    const QString& stored = m_models.at(index.row());
    if (role == TitleRole)
        return favorites::FiledQuotes::CanonicalQuote(stored);
    if (role == StoredTextRole)
        return stored;
    return {};
}

QHash<int, QByteArray> SearchAdapter::roleNames() const
{
    return {{TitleRole, "title"}, {StoredTextRole, "storedText"}};
}

void SearchAdapter::setViewInitialized(bool initialized)
{
    if (initialized == m_viewInitialized)
        return;
    m_viewInitialized = initialized;
    Q_EMIT viewInitializedChanged();
}

void SearchAdapter::RegisterRow(QuotePrefab* row)
{
    // A row is held at most once, which is why removing one entry is enough in UnregisterRow.
    if (!m_rows.contains(row))
        m_rows.append(row);
}

void SearchAdapter::UnregisterRow(QuotePrefab* row)
{
    m_rows.removeOne(row);
}

void SearchAdapter::AssignQuote(const QString& quote)
{
    Q_EMIT quoteChosen(quote);
}

} // namespace search
