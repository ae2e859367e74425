#include "AddCategoryPrefab.h"

#include "CategoriesManager.h"
#include "CommonVariables.h"
#include "FiledQuotes.h"
#include "LimiterHandler.h"
#include "platform/QtColor.h"
#include "platform/Toast.h"

#include <QTextBoundaryFinder>

namespace favorites {

using core::CommonVariables;
using platform::ToQColor;

AddCategoryPrefab::AddCategoryPrefab(CategoriesManager& manager, platform::Toast& toast,
                                     engine::FrameClock& clock, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_toast(toast)
{
    RefreshInputState();
    clock.Delay(this, InitDelay, [this] { InitPrefabValues(); });
}

void AddCategoryPrefab::InitPrefabValues()
{
    m_characterLimit = core::LimiterHandler::MAX_CHARS_IN_INPUTS;
    // Passes the present text through again, so anything entered before the limit was set is cut
    // to it now.
    setText(m_text);
    Q_EMIT stateChanged();
}

QString AddCategoryPrefab::CutAtCharacter(const QString& text, qsizetype limit)
{
    if (limit < 0 || text.size() <= limit)
        return text;
    // The last whole character that fits: an emoji's surrogate pair, a letter with its
    // combining comma, a flag stay whole or go whole.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    characters.setPosition(limit);
    if (!characters.isAtBoundary())
        characters.toPreviousBoundary();
    return text.left(std::max<qsizetype>(0, characters.position()));
}

void AddCategoryPrefab::setText(const QString& text)
{
    // The input holds at most the limit, whatever reaches it (typing, a paste, a test).
    const QString limited = CutAtCharacter(text, m_characterLimit);
    if (limited == m_text) {
        // The field may show more than was kept: it shows what was kept again.
        if (limited != text)
            Q_EMIT textChanged();
        return;
    }
    m_text = limited;
    RefreshInputState();
    Q_EMIT textChanged();
}

void AddCategoryPrefab::RefreshInputState()
{
    if (m_text.isEmpty()) {
        m_addIconColor = ToQColor(CommonVariables::InactiveColorText);
        m_borderColor = ToQColor(CommonVariables::InactiveColorBtn);
    } else {
        m_addIconColor = ToQColor(CommonVariables::AppColor);
        m_borderColor = ToQColor(CommonVariables::WhiteColor);
    }
    Q_EMIT stateChanged();
}

void AddCategoryPrefab::AddThis()
{
    if (m_text.size() < MinNameLength) {
        m_toast.Show(CommonVariables::Error_LessCharacters);
        return;
    }
    const QString name = FiledQuotes::FormatCategoryName(m_text);
    const CategoriesManager::AddOutcome outcome = m_manager.AddCategory(name);
    // Past this point this item may be gone: the manager drops it at the tenth category.
    platform::Toast& toast = m_toast;
    const bool full = m_manager.myCategories().size() >= core::LimiterHandler::MAX_CATEGORIES;
    if (outcome == CategoriesManager::AddOutcome::Added)
        setText(QString());
    if (full)
        m_manager.DestroyAddItem();
    if (outcome == CategoriesManager::AddOutcome::Exists)
        toast.Show(CommonVariables::Categories_AddExisting);
    else if (outcome == CategoriesManager::AddOutcome::NotSaved)
        toast.Show(CommonVariables::Storage_SaveFailed);
}

} // namespace favorites
