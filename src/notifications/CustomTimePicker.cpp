/*
 * Drives two number wheels and an opacity fade from a frame callback that is registered just while
 * the picker is active. Each frame moves the wheels first, then either advances the fade or writes
 * the time under the wheels to the shared date, so nothing is published during a fade.
 * ReturnCurrent ends the cycle: it fades out, reports the time and deactivates the picker.
 */
#include "CustomTimePicker.h"

#include "NotificationsManager.h"

#include <algorithm>

namespace notifications {

using core::DateTime;

CustomTimePicker::CustomTimePicker(Services services, bool autoInit, QObject* parent)
    : QObject(parent)
    , m_clock(services.clock)
    , m_sharedDate(services.sharedDate)
    , m_now(std::move(services.now))
    , _AutoInit(autoInit)
    , m_hour(services.clock, {}, this)
    , m_minute(services.clock, {}, this)
    , _AllAdapters{&m_hour, &m_minute}
{
    m_hour.setObjectName(QStringLiteral("Hour"));
    m_minute.setObjectName(QStringLiteral("Minute"));
    m_hour.ResetItems(24);
    m_minute.ResetItems(60);
}

CustomTimePicker::~CustomTimePicker()
{
    // The frame callback captures this, so it has to be unregistered before the members go.
    SetActive(false);
}

void CustomTimePicker::SetActive(bool active)
{
    // The update id doubles as the active flag, with 0 for inactive. Repeated calls therefore
    // neither register a second callback nor remove one twice.
    if (active == IsActive())
        return;
    if (!active) {
        m_clock.RemoveUpdate(m_updateId);
        m_updateId = 0;
        return;
    }
    m_updateId = m_clock.AddUpdate(this, [this](double) { onFrame(); });
    // Later activations stop here: they resume the frame work but leave the opacity as it was.
    if (m_created)
        return;
    m_created = true;
    setOpacity(0.0);
    startFade(0.0, 1.0);
    if (_AutoInit)
        m_tasks.Start(ExecuteAfter(0.2, [this] { AutoInit(); }));
}

// Starting a fade replaces the action of one still running, which is then not called.
void CustomTimePicker::startFade(double from, double to, std::function<void()> done)
{
    _AnimStart = from;
    _AnimEnd = to;
    _AnimStartTime = m_clock.Time();
    _ActionOnAnimDone = std::move(done);
    _Animating = true;
}

void CustomTimePicker::onFrame()
{
    for (TimePickerAdapter* adapter : _AllAdapters)
        adapter->Update();
    if (_Animating) {
        const double t =
            std::clamp((m_clock.Time() - _AnimStartTime) * (1.0 / ANIM_DURATION), 0.0, 1.0);
        // The fourth power makes the fade start slowly: halfway through, t is 0.5 and e is 0.0625.
        // It reaches 1 together with t, which ends the fade.
        const double e = t * t * t * t;
        setOpacity(_AnimStart + (_AnimEnd - _AnimStart) * e);
        if (e >= 1.0) {
            // The flag drops before the action runs, so the action may start another fade. The
            // action is called through a copy because ReturnCurrent's clears the member while it
            // is executing.
            _Animating = false;
            if (std::function<void()> action = _ActionOnAnimDone)
                action();
        }
        return;
    }
    if (std::optional<DateTime> date =
            dateOf(m_hour.SelectedValue(), m_minute.SelectedValue(), true))
        m_sharedDate = *date;
}

// Combines the wheel values with the current date. An hour outside 0 to 23 or a minute outside 0
// to 59 gives nullopt; the frame loop asks for a log line in that case, the getters do not.
std::optional<DateTime> CustomTimePicker::dateOf(int hour, int minute, bool logFailure) const
{
    const QTime time(hour, minute, 0);
    if (!time.isValid()) {
        if (logFailure)
            qCDebug(lcNotifications).noquote()
                << OutOfRangeError + u'\n' + QString::number(hour) + u',' + QString::number(minute);
        return std::nullopt;
    }
    return DateTime::FromDateAndTime(m_now().Date(), time, core::DateTimeKind::Unspecified);
}

std::optional<DateTime> CustomTimePicker::SelectedValue() const
{
    return dateOf(m_hour.SelectedValue(), m_minute.SelectedValue(), false);
}

std::optional<DateTime> CustomTimePicker::SettledValue() const
{
    return dateOf(m_hour.SettledValue(), m_minute.SettledValue(), false);
}

void CustomTimePicker::InitWithDate(const DateTime& dateTime)
{
    for (TimePickerAdapter* adapter : _AllAdapters)
        adapter->CancelAnimations();
    _DateToInitWith.reset();
    const QTime time = dateTime.TimeOfDay();
    m_minute.ResetItems(60);
    m_minute.SmoothScrollTo(time.minute(), SCROLL_DURATION2);
    m_hour.ResetItems(24);
    m_hour.SmoothScrollTo(time.hour(), SCROLL_DURATION3);
}

void CustomTimePicker::AutoInit()
{
    // A preset date wins over the current time. The local copy matters: InitWithDate takes a
    // reference and resets _DateToInitWith, so passing the member's own value would leave that
    // reference dangling.
    const DateTime date = _DateToInitWith.value_or(m_now());
    _DateToInitWith = date;
    InitWithDate(date);
}

void CustomTimePicker::ReturnCurrent()
{
    // Fading from the current opacity avoids a jump. The wheels are read when the fade ends, and
    // OnDateSelected goes out before removed.
    startFade(m_opacity, 0.0, [this] {
        _ActionOnAnimDone = {};
        if (std::optional<DateTime> date = SelectedValue())
            Q_EMIT OnDateSelected(*date);
        SetActive(false);
        Q_EMIT removed();
    });
}

engine::Task CustomTimePicker::ExecuteAfter(double seconds, std::function<void()> action)
{
    if (seconds > 0.0) {
        co_await m_clock.WaitNextFrame();
        co_await m_clock.WaitNextFrame();
    }
    co_await m_clock.WaitSeconds(seconds);
    action();
}

void CustomTimePicker::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    Q_EMIT opacityChanged();
}

} // namespace notifications
