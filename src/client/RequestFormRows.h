#pragma once

#include <QAbstractListModel>

namespace client {

// The rows of the submission form, top to bottom. Error and message rows come and go
// between the others; the rows around them stay, so an input keeps its focus.
class RequestFormRows : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { KindRole = Qt::UserRole + 1, TextRole };

    // The form's own rows; the title sits at 0, so the e-mail input is row 3 and what is
    // inserted at 4 stands right under it.
    static QStringList InitialRows();

    explicit RequestFormRows(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void Insert(int position, const QString& kind, const QString& text);
    // Removes the row of this kind, wherever it now stands.
    void RemoveKind(const QString& kind);
    int IndexOf(const QString& kind) const;
    QString KindAt(int row) const { return m_rows.at(row).kind; }
    int Count() const { return int(m_rows.size()); }

private:
    struct Row {
        QString kind;
        QString text;
    };
    QList<Row> m_rows;
};

} // namespace client
