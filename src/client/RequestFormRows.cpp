/*
 * Keeps the submission form as a flat list model in which each row is a kind and a text. The fixed
 * rows are filled in once; after that, Insert and RemoveKind change one row at a time and announce
 * just that row, so views need not rebuild the others.
 */
#include "RequestFormRows.h"

namespace client {

QStringList RequestFormRows::InitialRows()
{
    return {QStringLiteral("title"), QStringLiteral("fullName"), QStringLiteral("age"),
            QStringLiteral("email"), QStringLiteral("hashtag"),  QStringLiteral("instagram"),
            QStringLiteral("quote"), QStringLiteral("submit")};
}

RequestFormRows::RequestFormRows(QObject* parent) : QAbstractListModel(parent)
{
    for (const QString& kind : InitialRows())
        m_rows.append({kind, {}});
}

int RequestFormRows::rowCount(const QModelIndex& parent) const
{
    // In a flat list no row has children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RequestFormRows::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case TextRole:
        return row.text;
    }
    return {};
}

QHash<int, QByteArray> RequestFormRows::roleNames() const
{
    return {{KindRole, "kind"}, {TextRole, "text"}};
}

void RequestFormRows::Insert(int position, const QString& kind, const QString& text)
{
    // With 8 rows, position 12 becomes 8 and appends, and -1 becomes 0.
    position = std::clamp(position, 0, int(m_rows.size()));
    beginInsertRows({}, position, position);
    m_rows.insert(position, {kind, text});
    endInsertRows();
}

void RequestFormRows::RemoveKind(const QString& kind)
{
    const int row = IndexOf(kind);
    if (row < 0)
        return;
    // Views must hear of the removal before the list changes and again after it, or they fall out
    // of step.
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

int RequestFormRows::IndexOf(const QString& kind) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).kind == kind)
            return i;
    }
    return -1;
}

} // namespace client
