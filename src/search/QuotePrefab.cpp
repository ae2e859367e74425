/*
 * Runs one search result row: its heart color, its sideways move and the category picker beneath
 * it. A heart tap enters at OpenCategories, which either changes the favorites at once or builds a
 * picker and slides the row. CloseExpand slides it back, then CloseExpandEnd marks it closed and a
 * task frees the picker at the end of the frame. The adapter supplies the clock, the favorites and
 * the other rows, so without one most calls do nothing.
 */
#include "QuotePrefab.h"

#include "CommonVariables.h"
#include "SearchAdapter.h"
#include "SearchCategoryPrefab.h"
#include "platform/QtColor.h"

namespace search {

using core::CommonVariables;
using platform::ToQColor;

QuotePrefab::QuotePrefab(QObject* parent) : QObject(parent)
{
}

QuotePrefab::~QuotePrefab()
{
    // The adapter keeps plain pointers to its rows, so this one must leave the list before it
    // dies. The QPointer is null if the adapter went first.
    if (m_adapter)
        m_adapter->UnregisterRow(this);
}

void QuotePrefab::setAdapter(SearchAdapter* adapter)
{
    if (adapter == m_adapter)
        return;
    if (m_adapter)
        m_adapter->UnregisterRow(this);
    m_adapter = adapter;
    if (m_adapter)
        m_adapter->RegisterRow(this);
    // The heart depends on both the adapter and the quote, so each setter resolves it again and
    // the layout may set them in either order. Without an adapter it is white.
    resolveHeart();
    Q_EMIT adapterChanged();
}

void QuotePrefab::setQuoteName(const QString& quote)
{
    if (quote == m_quoteName)
        return;
    m_quoteName = quote;
    Q_EMIT quoteNameChanged();
    resolveHeart();
}

void QuotePrefab::resolveHeart()
{
    const bool favorite = m_adapter && m_adapter->Favorites().CheckThisForFavorite(m_quoteName);
    ChangeFavoriteIconColor(
        ToQColor(favorite ? CommonVariables::AppColor : CommonVariables::WhiteColor));
}

void QuotePrefab::setOffset(double offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    Q_EMIT offsetChanged();
}

void QuotePrefab::OnEnable()
{
    // The moves stop before the offset is reset, or a running one could push the recycled row away
    // from 0 again. The flags are cleared by hand because a close cut short may not have reached
    // CloseExpandEnd, and a leftover isExpanding would block every later CloseExpand.
    if (m_adapter)
        m_adapter->Clock().Tweens().StopAll(this);
    m_tasks.StopAll();
    destroyPicker();
    setOffset(0.0);
    categoriesIsOpen = false;
    isExpanding = false;
    resolveHeart();
    Q_EMIT pickerChanged();
}

void QuotePrefab::OnDisable()
{
    if (m_adapter)
        m_adapter->Clock().Tweens().StopAll(this);
}

void QuotePrefab::OpenCategories()
{
    if (!m_adapter)
        return;
    if (categoriesIsOpen) {
        CloseExpand();
        return;
    }
    CheckForOtherOpenExpand();
    favorites::FavoritesLogicHandler& flh = m_adapter->Favorites();
    const QString q = m_quoteName;
    if (flh.HeartTapFor(q) != favorites::FavoritesLogicHandler::HeartTap::PickCategory) {
        // Out of the favorites, or into "General", the only category.
        flh.TryFavorite(q, CommonVariables::DefaultCategory);
        resolveHeart();
        return;
    }
    engine::FrameClock& clock = m_adapter->Clock();
    // A picker closed a moment ago may still be waiting for the end of its frame, so it is dropped
    // before the new one takes its place.
    destroyPicker();
    m_pickerShift = 0.0;
    m_picker = new favorites::HomeCategories(
        flh, clock,
        [&flh, &clock, this](favorites::HomeCategories& strip) {
            return new SearchCategoryPrefab(flh, clock, strip, *this);
        },
        this);
    m_picker->UpdateData();
    // The move is relative: from rest at 0 the row ends at -840.
    clock.Tweens().MoveBy(this, "offset", OpenDistance, MoveSeconds).SetEase(u"easeInOutExpo");
    categoriesIsOpen = true;
    Q_EMIT pickerChanged();
    Q_EMIT offsetChanged();
}

void QuotePrefab::CheckForOtherOpenExpand()
{
    if (!m_adapter)
        return;
    const QList<QuotePrefab*> rows = m_adapter->Rows();
    // A row already closing still counts as open here, but its isExpanding flag makes the second
    // CloseExpand return at once.
    for (QuotePrefab* row : rows) {
        if (row != this && row->categoriesIsOpen)
            row->CloseExpand();
    }
}

void QuotePrefab::ChangeFavoriteIconColor(const QColor& color)
{
    if (color == m_heartColor)
        return;
    m_heartColor = color;
    Q_EMIT heartColorChanged();
}

void QuotePrefab::CloseExpand()
{
    if (isExpanding || !m_adapter)
        return;
    isExpanding = true;
    engine::FrameClock& clock = m_adapter->Clock();
    if (m_picker) {
        const double from = m_pickerShift;
        // The picker drifts from 935 to 985 while the row returns. This tween belongs to the
        // picker, not the row, so the StopAll(this) below leaves it running and destroyPicker is
        // what stops it.
        clock.Tweens()
            .Value(m_picker, from, from + PickerCloseDistance, PickerCloseSeconds)
            .SetEase(u"easeInOutExpo")
            .OnUpdateValue([this](double v) {
                m_pickerShift = v;
                Q_EMIT offsetChanged();
            });
    }
    // The opening move may still be under way and would compete with the closing one. Stopped at
    // -300, for example, the row then moves by 300 and rests at 0.
    clock.Tweens().StopAll(this);
    // Back by exactly the offset, in layout units, so the row rests at 0 at any window size.
    clock.Tweens()
        .MoveBy(this, "offset", -m_offset, MoveSeconds)
        .SetEase(u"easeInOutExpo")
        .OnComplete([this] { CloseExpandEnd(); });
}

void QuotePrefab::CloseIfOpen()
{
    if (categoriesIsOpen)
        CloseExpand();
}

void QuotePrefab::CloseExpandEnd()
{
    if (m_picker)
        m_tasks.Start(DestroyAfterAnimation(m_picker));
    categoriesIsOpen = false;
    isExpanding = false;
    Q_EMIT pickerChanged();
}

// The weak pointer tells whether the picker is already gone after the wait. If the row has opened
// another picker meanwhile, only the old one is deleted and the new one stays.
engine::Task QuotePrefab::DestroyAfterAnimation(QPointer<favorites::HomeCategories> obj)
{
    co_await m_adapter->Clock().WaitEndOfFrame();
    if (obj && obj == m_picker)
        destroyPicker();
    else if (obj)
        obj->deleteLater();
}

void QuotePrefab::destroyPicker()
{
    if (!m_picker)
        return;
    // The member is cleared before the signals, so a layout that reads `picker` in response gets
    // null.
    favorites::HomeCategories* picker = m_picker;
    m_picker = nullptr;
    m_pickerShift = 0.0;
    // The layout lets go of the picker before its buttons go.
    Q_EMIT pickerChanged();
    // pickerX has no signal of its own; it is announced through offsetChanged.
    Q_EMIT offsetChanged();
    if (m_adapter)
        m_adapter->Clock().Tweens().StopAll(picker);
    picker->Clearfix();
    picker->setParent(nullptr);
    // Deletion is deferred, so a call still running in the picker or its buttons can return first.
    picker->deleteLater();
}

void QuotePrefab::AssignQuote()
{
    if (m_adapter)
        m_adapter->AssignQuote(m_quoteName);
}

void QuotePrefab::SelectCategory(int row)
{
    if (!m_picker)
        return;
    if (auto* button = qobject_cast<SearchCategoryPrefab*>(m_picker->Item(row)))
        button->SelectCategory();
}

} // namespace search
