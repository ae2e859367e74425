#pragma once

#include "FavoritesLogicHandler.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QAbstractListModel>
#include <QColor>

#include <functional>

namespace favorites {

// What a category item of a strip must offer.
class ICategoryPrefab {
public:
    virtual ~ICategoryPrefab() = default;
    virtual void SetText(const QString& str) = 0;
};

// One category button of a strip: the home strip's item, and the state every other strip's
// items share.
class CategoryPrefab : public QObject, public ICategoryPrefab {
    Q_OBJECT
    Q_PROPERTY(QString categoryName READ categoryName NOTIFY changed)
    Q_PROPERTY(QColor nameColor READ nameColor NOTIFY changed)
    Q_PROPERTY(bool interactable READ interactable NOTIFY changed)
    // The button the quote was just filed from.
    Q_PROPERTY(bool picked READ picked NOTIFY changed)

public:
    using QObject::QObject;

    void SetText(const QString& str) override
    {
        m_name = str;
        Q_EMIT changed();
    }
    QString categoryName() const { return m_name; }
    QColor nameColor() const { return m_color; }
    bool interactable() const { return m_interactable; }
    bool picked() const { return m_picked; }
    void SetColor(const QColor& color)
    {
        m_color = color;
        m_picked = false;
        Q_EMIT changed();
    }
    // Shows the button as the one picked, its name in `color`.
    void MarkPicked(const QColor& color)
    {
        m_color = color;
        m_picked = true;
        Q_EMIT changed();
    }
    void SetInteractable(bool on)
    {
        m_interactable = on;
        Q_EMIT changed();
    }

Q_SIGNALS:
    void changed();

private:
    QString m_name;
    QColor m_color = Qt::white;
    bool m_interactable = true;
    bool m_picked = false;
};

// Builds a strip of category items from the user's categories, one item per frame, and
// scrolls it to its right end after the last one. The item template decides what kind of
// button each item is (the home strip's own, or another strip's); the strip owns them.
class HomeCategories : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(double scrollPosition READ scrollPosition NOTIFY scrollPositionChanged)

public:
    enum Roles { ItemRole = Qt::UserRole + 1 };
    using ItemTemplate = std::function<CategoryPrefab*(HomeCategories& strip)>;

    HomeCategories(FavoritesLogicHandler& favorites, engine::FrameClock& clock,
                   QObject* parent = nullptr);
    HomeCategories(FavoritesLogicHandler& favorites, engine::FrameClock& clock,
                   ItemTemplate categoryPrefab, QObject* parent = nullptr);

    void UpdateData();
    void Clearfix();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    CategoryPrefab* Item(int row) const { return m_items.value(row); }
    const QList<CategoryPrefab*>& Items() const { return m_items; }
    // Normalized horizontal scroll position the strip should show: 1 is the right end.
    double scrollPosition() const { return m_scrollPosition; }

Q_SIGNALS:
    void scrollPositionChanged();

private:
    engine::Task InitializeCategoriesObjects();

    FavoritesLogicHandler& m_favorites;
    engine::FrameClock& m_clock;
    ItemTemplate m_categoryPrefab;
    engine::TaskSet m_tasks;
    QStringList myCategories;
    QList<CategoryPrefab*> m_items;
    double m_scrollPosition = 0.0;
};

// Makes every button of a strip inactive, the chosen one included.
void DisableOtherButtonsPrefabs(const QList<CategoryPrefab*>& strip);

} // namespace favorites
