#pragma once

#include "engine/FrameClock.h"

#include <QAbstractListModel>
#include <QColor>

namespace favorites {

class FavoritesLogicHandler;

// One tab of the favorites page.
struct CategoryItemModel {
    QString title;
    bool isActive = false;
};

// The favorites page's tabs, one per category; the chosen one drawn opaque, the others faded.
class FavoritesCategoryAdapter : public QAbstractListModel {
    Q_OBJECT
    // Set by the tab list once it exists: the rebuild waits for it.
    Q_PROPERTY(bool viewInitialized READ viewInitialized WRITE setViewInitialized NOTIFY
                   viewInitializedChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, IsActiveRole, LabelColorRole };
    static inline const QColor ActiveColor{255, 255, 255, 255};
    static inline const QColor InactiveColor = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.4f);

    explicit FavoritesCategoryAdapter(FavoritesLogicHandler& favoritesLogicHandler,
                                      QObject* parent = nullptr);

    Q_INVOKABLE void ToggleToThisElement(const QString& categoryName);
    void OnItemCountChangeRequested();
    void Cleanup();
    void CustomResetItems(int newCount);
    static CategoryItemModel CreateNewModel(const QString& titleName);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    const QList<CategoryItemModel>& Models() const { return m_models; }

    bool viewInitialized() const { return m_viewInitialized; }
    void setViewInitialized(bool initialized);

Q_SIGNALS:
    void viewInitializedChanged();

private:
    FavoritesLogicHandler& m_favoritesLogicHandler;
    QList<CategoryItemModel> m_models;
    QList<CategoryItemModel> m_pending;
    bool m_viewInitialized = false;
};

} // namespace favorites
