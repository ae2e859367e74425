#pragma once

#include "DateTime.h"
#include "TimePickerAdapter.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QObject>

#include <functional>
#include <optional>

namespace notifications {

// Two wheels, hours and minutes. Fades itself in when it first becomes active, turns the
// wheels to a time on request and, while active, publishes the time under the wheels once
// per frame into the shared time the settings page reads on confirm.
class CustomTimePicker : public QObject {
    Q_OBJECT
    Q_PROPERTY(notifications::TimePickerAdapter* hourAdapter READ hourAdapter CONSTANT)
    Q_PROPERTY(notifications::TimePickerAdapter* minuteAdapter READ minuteAdapter CONSTANT)
    Q_PROPERTY(double opacity READ opacity NOTIFY opacityChanged)

public:
    static constexpr double ANIM_DURATION = 0.25;
    static constexpr double SCROLL_DURATION2 = 0.35;
    static constexpr double SCROLL_DURATION3 = 0.5;
    static inline const QString OutOfRangeError = QStringLiteral(
        "Hour, Minute, and Second parameters describe an un-representable DateTime.");

    struct Services {
        engine::FrameClock& clock;
        // Where the time under the wheels goes.
        core::DateTime& sharedDate;
        std::function<core::DateTime()> now = &core::DateTime::Now;
    };

    CustomTimePicker(Services services, bool autoInit = false, QObject* parent = nullptr);
    ~CustomTimePicker() override;

    // The layout shows or hides the picker; the first showing counts as its creation.
    void SetActive(bool active);
    bool IsActive() const { return m_updateId != 0; }

    std::optional<core::DateTime> SelectedValue() const;
    // The time the wheels come to rest on, for a confirm while they still turn.
    std::optional<core::DateTime> SettledValue() const;
    Q_INVOKABLE void InitWithDate(const core::DateTime& dateTime);
    void AutoInit();
    Q_INVOKABLE void ReturnCurrent();
    engine::Task ExecuteAfter(double seconds, std::function<void()> action);

    TimePickerAdapter* hourAdapter() { return &m_hour; }
    TimePickerAdapter* minuteAdapter() { return &m_minute; }
    double opacity() const { return m_opacity; }
    bool Animating() const { return _Animating; }
    bool Turning() const { return m_hour.scrolling() || m_minute.scrolling(); }

    std::optional<core::DateTime> _DateToInitWith;

Q_SIGNALS:
    void OnDateSelected(const core::DateTime& date);
    void opacityChanged();
    // The picker took itself away after ReturnCurrent.
    void removed();

private:
    void onFrame();
    void startFade(double from, double to, std::function<void()> done = {});
    std::optional<core::DateTime> dateOf(int hour, int minute, bool logFailure) const;
    void setOpacity(double opacity);

    engine::FrameClock& m_clock;
    core::DateTime& m_sharedDate;
    std::function<core::DateTime()> m_now;
    bool _AutoInit;
    TimePickerAdapter m_hour;
    TimePickerAdapter m_minute;
    TimePickerAdapter* _AllAdapters[2];
    bool m_created = false;
    int m_updateId = 0;
    bool _Animating = false;
    double _AnimStart = 0.0;
    double _AnimEnd = 0.0;
    double _AnimStartTime = 0.0;
    std::function<void()> _ActionOnAnimDone;
    double m_opacity = 1.0;
    engine::TaskSet m_tasks;
};

} // namespace notifications
