#pragma once

#include "engine/FrameClock.h"

#include <QAbstractListModel>
#include <QColor>

namespace notifications {

// One wheel of the time picker: a looping list of values of which only the visible rows
// exist. The rows are recycled views (visibleRows + 1 of them, the extra one for a row cut
// by the edge), refilled as the wheel turns; the middle visible row is the selected value.
// `position` is the item index at the top edge of the viewport, fractional while turning.
class TimePickerAdapter : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int selectedValue READ SelectedValue NOTIFY OnSelectedValueChanged)
    Q_PROPERTY(int itemsCount READ itemsCount NOTIFY itemsCountChanged)
    Q_PROPERTY(int visibleRows READ visibleRows WRITE setVisibleRows NOTIFY itemsCountChanged)
    Q_PROPERTY(double position READ position NOTIFY positionChanged)
    Q_PROPERTY(double fraction READ fraction NOTIFY positionChanged)
    Q_PROPERTY(bool scrolling READ scrolling NOTIFY scrollingChanged)

public:
    enum Roles { TitleRole = Qt::UserRole + 1, ValueRole, SelectedRole, ColorRole };

    // The row parameters of the layout.
    struct Params {
        int startItemNumber = 0;
        int increment = 1;
        QColor selectedColor{0xD6, 0xAE, 0x5B};
        QColor nonSelectedColor{0x72, 0x72, 0x72};
    };

    static constexpr double StepSeconds = 0.15;
    static constexpr double SnapSeconds = 0.2;
    static constexpr double FlickSeconds = 0.45;
    static constexpr double FlickWindowSeconds = 0.1;

    TimePickerAdapter(engine::FrameClock& clock, Params params, QObject* parent = nullptr);

    static QString NormalizeTimeWithZero(int number);

    // Resets the list to `newCount` items, but to 4 when fewer than 5 are asked for.
    Q_INVOKABLE void ChangeItemsCountWithChecks(int newCount);
    void ResetItems(int count);
    // Turns the wheel so that `item`'s centre comes to the viewport's centre in `seconds`.
    void SmoothScrollTo(int item, double seconds);
    void CancelAnimations();
    // The user's ways of turning the wheel.
    Q_INVOKABLE void ScrollRows(int rows);
    Q_INVOKABLE void Drag(double rows);
    // A wheel let go while still moving carries on for a moment, then rests on a row.
    Q_INVOKABLE void Release();
    // Once per frame: picks the middle visible row, colours the rows, reports a change.
    void Update();

    // The visible rows, top to bottom, as item indices.
    QList<int> VisibleItems() const;
    int ValueOf(int item) const { return m_params.startItemNumber + m_params.increment * item; }
    int SelectedValue() const { return m_selectedValue; }
    // The value the wheel shows once its running turn ends.
    int SettledValue() const;

    int itemsCount() const { return m_count; }
    int visibleRows() const { return m_visibleRows; }
    void setVisibleRows(int rows);
    double position() const { return m_position; }
    double fraction() const;
    bool scrolling() const { return m_scrolling; }
    void SetPosition(double position);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void OnSelectedValueChanged(int value);
    void itemsCountChanged();
    void positionChanged();
    void scrollingChanged();

private:
    int itemAtRow(int row) const;
    double positionCentring(int item) const;
    // The visible row under the viewport's centre, the wheel `fraction` of a row on.
    int rowAtCentre(double fraction) const;
    void animateTo(double target, double seconds);
    void setScrolling(bool scrolling);

    engine::FrameClock& m_clock;
    Params m_params;
    int m_count = 0;
    int m_visibleRows = 5;
    double m_position = 0.0;
    double m_target = 0.0;
    bool m_scrolling = false;
    bool m_dragging = false;
    double m_lastDragTime = 0.0;
    double m_dragSpeed = 0.0; // rows per second
    int m_selectedValue = 0;
    int m_selectedRow = -1;
};

} // namespace notifications
