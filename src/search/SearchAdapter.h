#pragma once

#include "engine/FrameClock.h"
#include "favorites/FavoritesLogicHandler.h"

#include <QAbstractListModel>
#include <QStringList>

namespace search {

class QuotePrefab;

// The search result list: one row per quote found, in the stored list's order. Rows show
// the quote with real line breaks; the row objects (QuotePrefab) that the list view keeps
// alive register here, so that opening one row's picker can close another's.
class SearchAdapter : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool viewInitialized READ viewInitialized WRITE setViewInitialized NOTIFY
                   viewInitializedChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, StoredTextRole };

    struct Services {
        favorites::FavoritesLogicHandler& favorites;
        engine::FrameClock& clock;
    };

    explicit SearchAdapter(Services services, QObject* parent = nullptr);

    QStringList searchedQuotes;

    void OnItemCountChangeRequested();
    void Cleanup();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool viewInitialized() const { return m_viewInitialized; }
    void setViewInitialized(bool initialized);

    void RegisterRow(QuotePrefab* row);
    void UnregisterRow(QuotePrefab* row);
    // The rows alive now, in the order the list view made them.
    const QList<QuotePrefab*>& Rows() const { return m_rows; }
    // A row was tapped: says which quote the user chose (quoteChosen).
    void AssignQuote(const QString& quote);
    favorites::FavoritesLogicHandler& Favorites() const { return m_favorites; }
    engine::FrameClock& Clock() const { return m_clock; }

Q_SIGNALS:
    void viewInitializedChanged();
    // The user chose this quote (its stored text) from the results.
    void quoteChosen(const QString& quote);

private:
    favorites::FavoritesLogicHandler& m_favorites;
    engine::FrameClock& m_clock;
    QStringList m_models;
    QList<QuotePrefab*> m_rows;
    bool m_viewInitialized = false;
};

} // namespace search
