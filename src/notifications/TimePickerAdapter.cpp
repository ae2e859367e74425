/*
 * Models a looping wheel as a fixed set of rows whose contents are worked out from m_position, the
 * item index at the top edge. Dragging sets the position directly, while steps, releases and
 * SmoothScrollTo() go through animateTo(), whose tween feeds SetPosition() until the wheel rests.
 * The selection does not follow by itself: Update() must run each frame to read the row under the
 * centre and report a new value. SettledValue() looks ahead to the end of a running turn.
 */
#include "TimePickerAdapter.h"

#include <cmath>
#include <utility>

namespace notifications {

TimePickerAdapter::TimePickerAdapter(engine::FrameClock& clock, Params params, QObject* parent)
    : QAbstractListModel(parent)
    , m_clock(clock)
    , m_params(params)
{
}

// Pads only 0 to 9: 7 gives "07", while 12 and negative numbers stay as they are.
QString TimePickerAdapter::NormalizeTimeWithZero(int number)
{
    if (number >= 0 && number <= 9)
        return QLatin1Char('0') + QString::number(number);
    return QString::number(number);
}

void TimePickerAdapter::ChangeItemsCountWithChecks(int newCount)
{
    ResetItems(newCount < 5 ? 4 : newCount);
}

// The running turn is stopped first so that its tween cannot write an old position into the new
// list. An unchanged count keeps the position. Clearing the selected row makes the next Update()
// mark it again.
void TimePickerAdapter::ResetItems(int count)
{
    CancelAnimations();
    beginResetModel();
    if (count != m_count)
        m_position = 0.0;
    m_count = std::max(0, count);
    m_selectedRow = -1;
    endResetModel();
    Q_EMIT itemsCountChanged();
    Q_EMIT positionChanged();
}

// The model has one row more than is visible, so a new number needs a reset. The position stays,
// which moves another item to the centre: at position 5, item 7 with five rows but item 6 with
// three.
void TimePickerAdapter::setVisibleRows(int rows)
{
    rows = std::max(1, rows);
    if (rows == m_visibleRows)
        return;
    beginResetModel();
    m_visibleRows = rows;
    m_selectedRow = -1;
    endResetModel();
    Q_EMIT itemsCountChanged();
}

// With five rows, item 7 gives 7 + 0.5 - 2.5 = 5, so items 5 to 9 show and 7 is in the middle.
// Results can be negative; SetPosition() wraps them.
double TimePickerAdapter::positionCentring(int item) const
{
    // The item's centre at the viewport's centre.
    return item + 0.5 - m_visibleRows / 2.0;
}

void TimePickerAdapter::SmoothScrollTo(int item, double seconds)
{
    if (m_count <= 0)
        return;
    animateTo(positionCentring(item), seconds);
}

void TimePickerAdapter::animateTo(double target, double seconds)
{
    // Stopped directly and not through CancelAnimations(), so that a turn replacing another does
    // not report scrolling as ended in between.
    m_clock.Tweens().StopAll(this);
    // A looping wheel takes the short way round.
    if (m_count > 0)
        target -= m_count * std::round((target - m_position) / m_count);
    // May lie outside one lap: with 24 items, going from position 22 to 1 gives a target of 25,
    // three rows on instead of 21 back.
    m_target = target;
    setScrolling(true);
    m_clock.Tweens()
        .Value(this, m_position, target, seconds)
        .SetEase(u"easeOutCubic")
        .OnUpdateValue([this](double value) { SetPosition(value); })
        .OnComplete([this] {
            // Lands exactly on the target before the end of scrolling is reported.
            SetPosition(m_target);
            setScrolling(false);
        });
}

void TimePickerAdapter::CancelAnimations()
{
    m_clock.Tweens().StopAll(this);
    setScrolling(false);
}

void TimePickerAdapter::ScrollRows(int rows)
{
    if (m_count <= 0 || rows == 0)
        return;
    // From where a running turn is heading, so quick steps add up.
    const double from =
        m_scrolling ? m_target : std::round(m_position - positionCentring(0)) + positionCentring(0);
    // At rest the start is first put on a whole row: with five rows and position 5.3, round(7.3) -
    // 2 gives 5, so one step ends at 6.
    animateTo(from + rows, StepSeconds);
}

// The first call of a drag stops any running turn and has no speed yet. Further calls at the same
// clock time still move the wheel but leave the speed alone, which avoids dividing by zero.
void TimePickerAdapter::Drag(double rows)
{
    if (m_count <= 0)
        return;
    const double now = m_clock.Time();
    if (!m_dragging) {
        CancelAnimations();
        m_dragging = true;
        m_dragSpeed = 0.0;
    } else if (now > m_lastDragTime) {
        m_dragSpeed = rows / (now - m_lastDragTime);
    }
    m_lastDragTime = now;
    SetPosition(m_position + rows);
}

void TimePickerAdapter::Release()
{
    const bool wasDragging = std::exchange(m_dragging, false);
    if (m_count <= 0)
        return;
    // Held still before letting go: no flick.
    const double rowsPerSecond =
        wasDragging && m_clock.Time() - m_lastDragTime < FlickWindowSeconds ? m_dragSpeed : 0.0;
    // A flick carries on for a moment, then the wheel rests on a whole row.
    const double carried = m_position + std::clamp(rowsPerSecond, -40.0, 40.0) * 0.25;
    // With five rows, letting go at 5.2 with 12 rows per second carries to 8.2 and rests at 8. The
    // clamp limits the carry to 10 rows.
    const double rest = std::round(carried - positionCentring(0)) + positionCentring(0);
    animateTo(rest, std::abs(rowsPerSecond) > 1.0 ? FlickSeconds : SnapSeconds);
}

void TimePickerAdapter::SetPosition(double position)
{
    if (m_count > 0) {
        // Kept within one lap so the numbers never grow.
        const double lap = m_count;
        // Rounding down also wraps negative positions: with 24 items, -1 becomes 23 and 25 becomes
        // 1.
        position -= lap * std::floor(position / lap);
    }
    if (position == m_position)
        return;
    m_position = position;
    Q_EMIT positionChanged();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1));
}

int TimePickerAdapter::rowAtCentre(double fraction) const
{
    // Row r spans [r - fraction, r + 1 - fraction) rows from the top; on a boundary, the
    // lower row (as at rest with an even number of rows).
    return int(std::floor(m_visibleRows / 2.0 + fraction + 1e-9));
}

double TimePickerAdapter::fraction() const
{
    return m_position - std::floor(m_position);
}

// Wraps past the end: with 24 items and 22 at the top, row 4 shows item 2. A list shorter than the
// rows repeats its items. An empty wheel gives -1.
int TimePickerAdapter::itemAtRow(int row) const
{
    if (m_count <= 0)
        return -1;
    const int first = int(std::floor(m_position));
    return ((first + row) % m_count + m_count) % m_count;
}

QList<int> TimePickerAdapter::VisibleItems() const
{
    QList<int> items;
    if (m_count <= 0)
        return items;
    // A row cut by the edge counts as visible.
    const int rows = fraction() > 1e-9 ? m_visibleRows + 1 : m_visibleRows;
    for (int row = 0; row < rows; ++row)
        items.append(itemAtRow(row));
    return items;
}

int TimePickerAdapter::SettledValue() const
{
    if (!m_scrolling || m_count <= 0)
        return m_selectedValue;
    // The target is not wrapped, so the item is brought into the lap afterwards: a target of 25
    // with five rows gives 27, which is item 3 of 24. The small addition keeps a target just under
    // a whole number from counting as the row before.
    const double first = std::floor(m_target + 1e-9);
    const int item = int(first) + rowAtCentre(m_target - first);
    return ValueOf((item % m_count + m_count) % m_count);
}

void TimePickerAdapter::Update()
{
    const QList<int> visible = VisibleItems();
    if (visible.isEmpty())
        return;
    const int before = m_selectedValue;
    const int middle = std::min(rowAtCentre(fraction()), int(visible.size()) - 1);
    m_selectedValue = ValueOf(visible.at(middle));
    // Row and value change separately: while turning, the same row can come to hold another value.
    // The row is set before the signal because data() compares against it.
    if (middle != m_selectedRow) {
        m_selectedRow = middle;
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {SelectedRole, ColorRole});
    }
    if (m_selectedValue != before)
        Q_EMIT OnSelectedValueChanged(m_selectedValue);
}

// The extra row is there at rest too, so turning never inserts or removes rows.
int TimePickerAdapter::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() || m_count <= 0 ? 0 : m_visibleRows + 1;
}

QVariant TimePickerAdapter::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int item = itemAtRow(index.row());
    // Compared by row and not by item, so an item repeated in a short list is highlighted only in
    // the middle.
    const bool selected = index.row() == m_selectedRow;
    switch (role) {
    case TitleRole:
        return NormalizeTimeWithZero(ValueOf(item));
    case ValueRole:
        return ValueOf(item);
    case SelectedRole:
        return selected;
    case ColorRole:
        return selected ? m_params.selectedColor : m_params.nonSelectedColor;
    }
    return {};
}

QHash<int, QByteArray> TimePickerAdapter::roleNames() const
{
    return {{TitleRole, "title"},
            {ValueRole, "value"},
            {SelectedRole, "selected"},
            {ColorRole, "textColor"}};
}

void TimePickerAdapter::setScrolling(bool scrolling)
{
    if (scrolling == m_scrolling)
        return;
    m_scrolling = scrolling;
    Q_EMIT scrollingChanged();
}

} // namespace notifications
