#pragma once

#include "engine/FrameClock.h"
#include "favorites/FavoritesLogicHandler.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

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
        // Shows the quote on the home page.
        std::function<void(const QString&)> assignQuote;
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
    void AssignQuote(const QString& quote) const;
    favorites::FavoritesLogicHandler& Favorites() const { return m_favorites; }
    engine::FrameClock& Clock() const { return m_clock; }

Q_SIGNALS:
    void viewInitializedChanged();

private:
    favorites::FavoritesLogicHandler& m_favorites;
    engine::FrameClock& m_clock;
    std::function<void(const QString&)> m_assignQuote;
    QStringList m_models;
    QList<QuotePrefab*> m_rows;
    bool m_viewInitialized = false;
};

} // namespace search
