#pragma once

#include "records/QuoteWithCategory.h"

#include <QAbstractListModel>
#include <QColor>

namespace favorites {

class FavoritesLogicHandler;

// One quote row of the favorites page: the quote and the colour its heart shows.
struct ExampleItemModel {
    QString title;
    QColor heartColor;
};

// The favorites page's quote list: the favorites of the chosen tab, in the order they were
// filed. A heart tap unfiles or refiles the row's quote without rebuilding the list.
class FavoritesQuotesAdapter : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool viewInitialized READ viewInitialized WRITE setViewInitialized NOTIFY
                   viewInitializedChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, HeartColorRole };

    explicit FavoritesQuotesAdapter(FavoritesLogicHandler& favoritesLogicHandler,
                                    QObject* parent = nullptr);

    QList<core::QuoteWithCategory> favoriteQuotes;

    void OnItemCountChangeRequested();
    void Cleanup();
    ExampleItemModel CreateNewModel(const core::QuoteWithCategory& quote) const;

    // The row's heart: takes the quote out of the favorites, or files it again under the
    // shown category.
    Q_INVOKABLE void TryFavorite(int row);
    // The row's text: the quote is to be shown on the home page.
    Q_INVOKABLE void AssignQuote(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool viewInitialized() const { return m_viewInitialized; }
    void setViewInitialized(bool initialized);

Q_SIGNALS:
    void viewInitializedChanged();
    void assignQuoteRequested(const QString& quote);

private:
    FavoritesLogicHandler& m_favoritesLogicHandler;
    QList<ExampleItemModel> m_models;
    bool m_viewInitialized = false;
};

} // namespace favorites
