#pragma once

#include "AddCategoryPrefab.h"
#include "CategoryEditPrefab.h"
#include "FavoritesLogicHandler.h"
#include "engine/FadingOverlay.h"
#include "engine/FrameClock.h"
#include "platform/Toast.h"

#include <QObject>
#include <QPointer>

namespace favorites {

// The category page ("Categories"): an add item while there is room, one item per category
// with the number of its favorites, and a confirmation modal before a category and its
// favorites are removed.
class CategoriesManager : public QObject {
    Q_OBJECT
    // The add item, or null once there are MAX_CATEGORIES categories.
    Q_PROPERTY(favorites::AddCategoryPrefab* addItem READ addItem NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList categoryItems READ categoryItemsList NOTIFY itemsChanged)
    // The confirmation dialog.
    Q_PROPERTY(engine::FadingOverlay* modal READ modal CONSTANT)
    Q_PROPERTY(QString modalCategoryName READ modalCategoryName NOTIFY modalChanged)

public:
    static constexpr double OpenSeconds = 0.5;
    static constexpr double CloseSeconds = 0.3;

    struct Services {
        FavoritesLogicHandler& favorites;
        platform::Toast& toast;
        engine::FrameClock& clock;
    };

    explicit CategoriesManager(Services services, QObject* parent = nullptr);

    enum class AddOutcome { Added, Exists, NotSaved };

    Q_INVOKABLE void UpdateCategoriesList();
    bool AddThisCategory(const QString& categoryName);
    // The same, telling an existing name from a store that failed.
    AddOutcome AddCategory(const QString& categoryName);
    void RemoveThisCategory(CategoryEditPrefab* go, const QString& categoryName);
    Q_INVOKABLE void ConfirmRemoveThisCategory();
    Q_INVOKABLE void CancelRemoveThisCategory();
    void GenerateAddCategoryBtn();
    void GenerateCategoriesBtn();
    void TempAddPrefab();
    void Clearfix();
    Q_INVOKABLE void FixBorderColorDefault();
    void DestroyAddItem();

    const QStringList& myCategories() const { return m_favorites.State().myQuoteCategories; }
    bool isSwitching() const { return m_modal.fading(); }
    bool isClosing() const { return m_modal.closing(); }

    AddCategoryPrefab* addItem() const { return m_addItem; }
    QList<QObject*> categoryItems() const;
    QVariantList categoryItemsList() const;
    // The items in display order, the add item first when there is one.
    QList<QObject*> Children() const;
    CategoryEditPrefab* tempCategoryPrefab() const { return m_tempCategoryPrefab; }
    QString tempCategoryName() const { return m_tempCategoryName; }
    engine::FadingOverlay* modal() { return &m_modal; }
    bool modalShown() const { return m_modal.shown(); }
    double modalOpacity() const { return m_modal.opacity(); }
    QString modalCategoryName() const { return m_tempCategoryName; }

Q_SIGNALS:
    void itemsChanged();
    void modalChanged();

private:
    CategoryEditPrefab* makeItem(const QString& name);

    FavoritesLogicHandler& m_favorites;
    platform::Toast& m_toast;
    engine::FrameClock& m_clock;
    QPointer<AddCategoryPrefab> m_addItem;
    QList<CategoryEditPrefab*> m_items;
    QPointer<CategoryEditPrefab> m_tempCategoryPrefab;
    QString m_tempCategoryName;
    engine::FadingOverlay m_modal;
};

} // namespace favorites
