/*
 * Fills in a category item at the end of the frame it is built in, and works out its width from
 * two inputs that arrive separately: the values set by the coroutine and the text width measured
 * by the layout. Either may come first, so both paths end in resolveWidth, which publishes nothing
 * until the values are set. A remove request recolours the border and goes to the manager.
 */
#include "CategoryEditPrefab.h"

#include "CategoriesManager.h"
#include "CommonVariables.h"
#include "platform/QtColor.h"

namespace favorites {

using core::CommonVariables;

CategoryEditPrefab::CategoryEditPrefab(CategoriesManager& manager, engine::FrameClock& clock,
                                       QString categoryName, int quotesCount, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_clock(clock)
    , m_categoryName(std::move(categoryName))
    , m_quotesCount(quotesCount)
    , m_borderColor(platform::ToQColor(CommonVariables::DarkColorBorder))
{
    m_tasks.Start(UpdatePrefabValues());
}

engine::Task CategoryEditPrefab::UpdatePrefabValues()
{
    co_await m_clock.WaitEndOfFrame();
    if (m_categoryName == CommonVariables::DefaultCategory) {
        m_removeShown = false;
        m_extraWidth = 0.0;
    }
    // The result is rich text, so a category name holding "<" or "&" has to be escaped to show as
    // typed.
    m_categoryInfo = m_categoryName.toHtmlEscaped() + GetFormattedCount(m_quotesCount);
    m_valuesSet = true;
    Q_EMIT valuesChanged();
    resolveWidth();
}

QString CategoryEditPrefab::GetFormattedCount(int count)
{
    // Two non-breaking spaces: rich text would fold two plain ones into one.
    return u"&nbsp;&nbsp;<font color=\"" + CommonVariables::HexAppColor + u"\">" +
           QString::number(count) + u"</font>";
}

void CategoryEditPrefab::SetPreferredTextWidth(double width)
{
    m_textWidth = width;
    resolveWidth();
}

void CategoryEditPrefab::resolveWidth()
{
    if (!m_valuesSet)
        return;
    // A text of 200 units gives 281 with the remove control and 201 without it; one of 900 with
    // the control is capped at 950.
    const double width = std::min(AdmisibleWidth, m_extraWidth + m_textWidth + 1.0);
    if (width == m_minimumWidth)
        return;
    m_minimumWidth = width;
    Q_EMIT widthChanged();
}

void CategoryEditPrefab::RemoveThis()
{
    ChangeBorderColor(platform::ToQColor(CommonVariables::AppColor));
    m_manager.RemoveThisCategory(this, m_categoryName);
}

void CategoryEditPrefab::ChangeBorderColor(const QColor& newColor)
{
    m_borderColor = newColor;
    Q_EMIT changed();
}

void CategoryEditPrefab::SetShown(bool shown)
{
    m_shown = shown;
    Q_EMIT changed();
}

} // namespace favorites
