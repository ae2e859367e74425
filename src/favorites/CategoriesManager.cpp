/*
 * Keeps the category page's items in step with the stored categories and carries out adding and
 * removing. AddCategory stores the name first and appends an item only if that worked. Removing
 * takes two calls: RemoveThisCategory remembers the item and its name and opens the modal, then
 * ConfirmRemoveThisCategory or CancelRemoveThisCategory finishes with what was remembered. Items
 * are children of the manager and are dropped with deleteLater, so the pointers to them are
 * cleared at once, before itemsChanged makes readers look again.
 */
#include "CategoriesManager.h"

#include "CommonVariables.h"
#include "LimiterHandler.h"
#include "platform/QtColor.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCategories, "tovi.categories")

namespace favorites {

using core::CommonVariables;
using core::LimiterHandler;
using platform::ToQColor;

CategoriesManager::CategoriesManager(Services services, QObject* parent)
    : QObject(parent)
    , m_favorites(services.favorites)
    , m_toast(services.toast)
    , m_clock(services.clock)
    , m_modal(m_clock, OpenSeconds, CloseSeconds)
{
    setObjectName(QStringLiteral("Categories"));
}

QList<QObject*> CategoriesManager::categoryItems() const
{
    return {m_items.cbegin(), m_items.cend()};
}

QVariantList CategoriesManager::categoryItemsList() const
{
    QVariantList list;
    for (CategoryEditPrefab* item : m_items)
        list.append(QVariant::fromValue(item));
    return list;
}

QList<QObject*> CategoriesManager::Children() const
{
    QList<QObject*> children;
    if (m_addItem)
        children.append(m_addItem.data());
    children.append(categoryItems());
    return children;
}

void CategoriesManager::UpdateCategoriesList()
{
    // Clearfix must come first: GenerateAddCategoryBtn does nothing while an add item is set, and
    // GenerateCategoriesBtn appends without looking for items already there.
    Clearfix();
    GenerateAddCategoryBtn();
    GenerateCategoriesBtn();
}

void CategoriesManager::Clearfix()
{
    // Later, as the layouts may still be drawing them in this frame.
    if (m_addItem)
        m_addItem->deleteLater();
    // Cleared by hand, since the QPointer turns null only when the deferred deletion happens, and
    // until then no new add item could be made.
    m_addItem = nullptr;
    for (CategoryEditPrefab* item : std::as_const(m_items))
        item->deleteLater();
    m_items.clear();
    Q_EMIT itemsChanged();
}

void CategoriesManager::GenerateAddCategoryBtn()
{
    if (m_addItem || myCategories().size() >= LimiterHandler::MAX_CATEGORIES)
        return;
    m_addItem = new AddCategoryPrefab(*this, m_toast, m_clock, this);
    Q_EMIT itemsChanged();
}

void CategoriesManager::DestroyAddItem()
{
    if (!m_addItem)
        return;
    // AddThis calls this from inside the add item itself, so the item must outlive the call.
    m_addItem->deleteLater();
    m_addItem = nullptr;
    Q_EMIT itemsChanged();
}

CategoryEditPrefab* CategoriesManager::makeItem(const QString& name)
{
    return new CategoryEditPrefab(*this, m_clock, name, m_favorites.GetCategoryQuotesCount(name),
                                  this);
}

void CategoriesManager::GenerateCategoriesBtn()
{
    for (const QString& name : myCategories())
        m_items.append(makeItem(name));
    Q_EMIT itemsChanged();
}

void CategoriesManager::TempAddPrefab()
{
    // Takes the last stored name as the new one, so it belongs right after a successful add;
    // constLast needs a list that is not empty.
    m_items.append(makeItem(myCategories().constLast()));
    Q_EMIT itemsChanged();
}

bool CategoriesManager::AddThisCategory(const QString& categoryName)
{
    return AddCategory(categoryName) == AddOutcome::Added;
}

CategoriesManager::AddOutcome CategoriesManager::AddCategory(const QString& categoryName)
{
    // An existing name is told apart from a store that failed, so a full disk is not
    // reported as a duplicate (and, as TryAddCategory takes a failed name back, adds nothing).
    const bool exists =
        categoryName.compare(CommonVariables::DefaultCategory, Qt::CaseInsensitive) == 0 ||
        m_favorites.ContainsThisCategory(categoryName);
    if (exists || !m_favorites.TryAddCategory(categoryName)) {
        if (exists || m_favorites.ContainsThisCategory(categoryName)) {
            qCDebug(lcCategories).noquote() << u"Category '" + categoryName + u"' already exists";
            return AddOutcome::Exists;
        }
        qCDebug(lcCategories).noquote() << u"[!] Category '" + categoryName + u"' was not saved";
        return AddOutcome::NotSaved;
    }
    TempAddPrefab();
    return AddOutcome::Added;
}

void CategoriesManager::RemoveThisCategory(CategoryEditPrefab* go, const QString& categoryName)
{
    m_tempCategoryPrefab = go;
    m_tempCategoryName = categoryName;
    // Sent before the modal opens, so the dialog has the new name by the time it appears.
    Q_EMIT modalChanged();
    m_modal.Open();
}

void CategoriesManager::ConfirmRemoveThisCategory()
{
    if (m_modal.fading())
        return;
    // A negative result means failure; 0 is a success, for a category without quotes.
    const int n = m_favorites.TryRemoveCategory(m_tempCategoryName);
    if (n < 0) {
        qCDebug(lcCategories) << "Something went wrong";
        // Nothing was removed; the user hears why instead of seeing nothing happen.
        m_toast.Show(CommonVariables::Storage_SaveFailed);
    } else {
        qCDebug(lcCategories).noquote()
            << QStringLiteral("[!] Successfuly deleted category '%1' with %2 quotes")
                   .arg(m_tempCategoryName)
                   .arg(n);
        if (CategoryEditPrefab* item = m_tempCategoryPrefab) {
            m_items.removeOne(item);
            item->deleteLater();
            // Without this the block after Close would still find the item, which lives until its
            // deferred deletion, and show it again.
            m_tempCategoryPrefab = nullptr;
            Q_EMIT itemsChanged();
        }
    }
    m_modal.Close();
    // Still set only when the removal failed: the item stays on the page, so it is shown again
    // with its normal border.
    if (CategoryEditPrefab* item = m_tempCategoryPrefab) {
        item->SetShown(true);
        item->ChangeBorderColor(ToQColor(CommonVariables::DarkColorBorder));
    }
    // Only the step down from a full list needs a new add item: with a limit of 10, that leaves 9.
    // After a failed removal at 9 the call finds the add item in place and returns.
    if (myCategories().size() == LimiterHandler::MAX_CATEGORIES - 1)
        GenerateAddCategoryBtn();
}

void CategoriesManager::CancelRemoveThisCategory()
{
    if (m_modal.fading())
        return;
    // The remembered name is left as it is, so the dialog keeps its text while it fades out.
    m_modal.Close();
    if (CategoryEditPrefab* item = m_tempCategoryPrefab)
        item->ChangeBorderColor(ToQColor(CommonVariables::DarkColorBorder));
}

void CategoriesManager::FixBorderColorDefault()
{
    const QList<QObject*> children = Children();
    for (qsizetype i = 1; i < children.size(); ++i) {
        if (auto* item = qobject_cast<CategoryEditPrefab*>(children.at(i)))
            item->ChangeBorderColor(ToQColor(CommonVariables::InactiveColorBtn));
    }
}

} // namespace favorites
