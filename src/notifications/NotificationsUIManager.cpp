/*
 * Backs the notification settings page. A user's change goes into the members the page displays
 * and into the live record in PersonalData, then through store(), which saves the record together
 * with a new plan where one is given, or puts everything back. showStored() runs the other way,
 * from the record to the page, and therefore calls the refresh methods with `onEnable` true so
 * that showing never saves. Schedule() plans from the displayed texts, count and days, so these
 * must be set before store() runs. The time dialog edits one end of the daily window and goes
 * through the same path when confirmed.
 */
#include "NotificationsUIManager.h"

#include "CommonVariables.h"
#include "LimiterHandler.h"
#include "platform/QtColor.h"

namespace notifications {

using core::CommonVariables;
using core::DateTime;
using core::LimiterHandler;
using core::WeekendDays;

NotificationsUIManager::NotificationsUIManager(Services services, QObject* parent)
    : QObject(parent)
    , m_personalData(services.personalData)
    , m_fileManager(services.fileManager)
    , m_notifications(services.notifications)
    , m_clock(services.clock)
    , m_toast(services.toast)
    , m_now(services.now)
    , m_picker({.clock = services.clock, .sharedDate = customTimePickerDate, .now = services.now},
               false, this)
    , m_modal(services.clock, OpenSeconds, CloseSeconds)
{
    setObjectName(QStringLiteral("Notifications"));
    // Gives store() settings to go back to even if a change comes before the page has first been
    // shown.
    m_stored = m_personalData.Notifications;
}

// Seconds are dropped, so 09:05:40 becomes "09:05" and todayAt() turns that text back into
// 09:05:00.
QString NotificationsUIManager::TimeText(DateTime time)
{
    return time.TimeOfDay().toString(QStringLiteral("HH:mm"));
}

// The date is read from m_now on each call, so the same time gives another DateTime once midnight
// has passed.
DateTime NotificationsUIManager::todayAt(QTime time) const
{
    return DateTime::FromDateAndTime(m_now().Date(), time, core::DateTimeKind::Unspecified);
}

DateTime NotificationsUIManager::todayAt(const QString& timeText) const
{
    return todayAt(QTime::fromString(timeText, QStringLiteral("HH:mm")));
}

void NotificationsUIManager::InitiatePage()
{
    m_tasks.Start(initiate());
}

engine::Task NotificationsUIManager::initiate()
{
    co_await m_clock.WaitEndOfFrame();
    showStored();
    Q_EMIT scrollToTop();
}

// Also the last step of an undone change: store() puts the record back first, and this brings the
// page and m_stored in line with it.
void NotificationsUIManager::showStored()
{
    core::Notifications& settings = m_personalData.Notifications;
    m_stored = settings;
    // Setting the switches from the record runs none of their change operations.
    m_newQuotes = settings.NewQuotesNotification;
    m_randomQuotes = settings.ScheduledNotification;
    m_quotesNumber = settings.QuotesPerDay;
    setWindowTexts(TimeText(settings.StartingTime), TimeText(settings.EndingTime));
    // From here on the page edits the record's own list. Assigning a whole Notifications to the
    // record, as store() does when undoing, keeps this address valid.
    m_weekDays = &settings.Days;
    m_panelShown = m_randomQuotes;
    Q_EMIT switchesChanged();
    // True here and for RefreshIcons() is essential: false would save and plan again, and a
    // failing save would come back into this method through store().
    UpdateQuotesNumber(true);
    RefreshIcons(true);
    showSource();
}

void NotificationsUIManager::showSource()
{
    const core::QuoteSource source = m_personalData.Notifications.Source();
    m_quotesSource = int(source);
    m_sourceNotice.clear();
    // The pool is asked for only when a narrower source is chosen, since "all" has nothing to fall
    // back to.
    if (source != core::QuoteSource::All && m_notifications.QuotesOf(source).fellBack)
        m_sourceNotice =
            source == core::QuoteSource::Favorites ? NoFavoritesNotice : NoOwnQuotesNotice;
    Q_EMIT sourceChanged();
}

void NotificationsUIManager::SetQuotesSource(int source)
{
    // Choosing the source already shown ends here too, so it neither rewrites the file nor plans
    // again.
    if (source < int(core::QuoteSource::All) || source > int(core::QuoteSource::OwnQuotes) ||
        source == m_quotesSource)
        return;
    core::Notifications& settings = m_personalData.Notifications;
    settings.QuotesSource = source;
    showSource();
    // With random quotes off there is no plan to renew, so the new source is only saved.
    if (settings.ScheduledNotification)
        store([this] { Schedule(); });
    else
        store();
}

// Expects the record to be changed already. The plan is made while held, then the settings are
// saved, then the plan is committed. A failed save drops the held plan; a failed commit needs a
// second save, because the file already has the new settings by then.
bool NotificationsUIManager::store(const std::function<void()>& plan)
{
    core::Notifications& settings = m_personalData.Notifications;
    // The plan goes in only with the settings it is made from; the agent takes the settings
    // file's word on whether quotes are wanted at all.
    if (plan) {
        m_notifications.HoldPlan();
        plan();
    }
    if (m_fileManager.SavePersonalData()) {
        if (!plan || m_notifications.CommitPlan()) {
            m_stored = settings;
            return true;
        }
        // The plan in place is still the one of the settings before: so are they again. Should
        // even that fail, the page shows what the settings file holds.
        const core::Notifications changed = settings;
        settings = m_stored;
        if (!m_fileManager.SavePersonalData())
            settings = changed;
    } else {
        if (plan)
            m_notifications.DropPlan();
        settings = m_stored;
    }
    qCDebug(lcNotifications).noquote() << "[!] The notification settings could not be saved";
    // Also takes the record as the new m_stored, which matters when the second save failed and the
    // record kept the changed values.
    showStored();
    m_toast.Show(CommonVariables::Storage_SaveFailed);
    return false;
}

void NotificationsUIManager::Schedule()
{
    m_notifications.ScheduleNotifications(todayAt(m_fromDate), todayAt(m_toDate), m_quotesNumber,
                                          *m_weekDays);
}

void NotificationsUIManager::ToggleNewQuotesNotification(bool on)
{
    m_newQuotes = on;
    Q_EMIT switchesChanged();
    m_personalData.Notifications.NewQuotesNotification = on;
    store();
}

// Switching off is a plan as well: the cancelling happens while the plan is held, so a failed save
// does not lose the notifications already planned.
void NotificationsUIManager::ToggleRandomQuotes(bool on)
{
    m_randomQuotes = on;
    m_panelShown = on;
    Q_EMIT switchesChanged();
    m_personalData.Notifications.ScheduledNotification = on;
    store([this, on] {
        if (on)
            Schedule();
        else
            m_notifications.CancelScheduledNotifications();
    });
}

// At the limit nothing is changed, saved or planned; DecrementQuotesNumber() does the same at 0,
// which is itself an allowed count.
void NotificationsUIManager::IncrementQuotesNumber()
{
    if (m_quotesNumber >= LimiterHandler::MAX_NOTIFICATIONS_PER_DAY)
        return;
    ++m_quotesNumber;
    UpdateQuotesNumber(false);
}

void NotificationsUIManager::DecrementQuotesNumber()
{
    if (m_quotesNumber <= 0)
        return;
    --m_quotesNumber;
    UpdateQuotesNumber(false);
}

// With `onEnable` true only the text is refreshed; with false the count is also stored and the
// plan renewed.
void NotificationsUIManager::UpdateQuotesNumber(bool onEnable)
{
    m_quotesNumberText = QString::number(m_quotesNumber);
    Q_EMIT quotesNumberChanged();
    if (onEnable)
        return;
    m_personalData.Notifications.QuotesPerDay = m_quotesNumber;
    store([this] { Schedule(); });
}

// Removing takes out every copy of the day, while adding appends it, so the list is in the order
// of choosing and not of the week.
void NotificationsUIManager::ToggleDayOfWeek(int day)
{
    if (day < 0 || day >= LimiterHandler::MAX_NOTIFICATIONS_DAY_PER_WEEK)
        return;
    const auto value = WeekendDays(day);
    if (m_weekDays->contains(value))
        m_weekDays->removeAll(value);
    else if (m_weekDays->size() < LimiterHandler::MAX_NOTIFICATIONS_DAY_PER_WEEK)
        m_weekDays->append(value);
    RefreshIcons(false);
}

bool NotificationsUIManager::IsDayChosen(int day) const
{
    return m_weekDays->contains(WeekendDays(day));
}

QVariantList NotificationsUIManager::dayColors() const
{
    QVariantList colors;
    for (int day = 0; day < LimiterHandler::MAX_NOTIFICATIONS_DAY_PER_WEEK; ++day)
        colors.append(platform::ToQColor(IsDayChosen(day) ? CommonVariables::AppColor
                                                          : CommonVariables::DarkColorBorder));
    return colors;
}

void NotificationsUIManager::RefreshIcons(bool onEnable)
{
    Q_EMIT daysChanged();
    if (onEnable)
        return;
    // The lists differ only until showStored() has run, while m_weekDays still points to
    // m_ownDays; afterwards the toggle has already changed the record itself.
    if (&m_personalData.Notifications.Days != m_weekDays)
        m_personalData.Notifications.Days = *m_weekDays;
    store([this] { Schedule(); });
}

void NotificationsUIManager::setWindowTexts(const QString& from, const QString& to)
{
    m_fromDate = from;
    m_toDate = to;
    Q_EMIT windowChanged();
}

// An unknown type or a running fade leaves the dialog as it is. The type is remembered because
// ConfirmChangeTime() decides by it which end of the window to set.
void NotificationsUIManager::OpenChangeTimeModal(const QString& type)
{
    if (m_modal.fading())
        return;
    QString label;
    if (type == From)
        label = m_fromDate;
    else if (type == To)
        label = m_toDate;
    else
        return;
    m_typeDate = type;
    selectedDate = todayAt(label);
    Q_EMIT modalChanged();
    m_picker.SetActive(true);
    m_modal.Open([this] { m_picker.InitWithDate(selectedDate); });
}

void NotificationsUIManager::CloseChangeTimeModal()
{
    m_modal.Close([this] { m_picker.SetActive(false); });
}

// Keeps the start strictly before the end by moving the other end when the picked time reaches or
// passes it.
void NotificationsUIManager::ConfirmChangeTime()
{
    if (m_modal.fading())
        return;
    // While a wheel still turns, the time it comes to rest on is the one the user chose.
    const DateTime picked = m_picker.Turning()
                                ? m_picker.SettledValue().value_or(customTimePickerDate)
                                : customTimePickerDate;
    const QTime p = picked.TimeOfDay();
    core::Notifications& settings = m_personalData.Notifications;
    const QTime dayEnd = QTime::fromString(CommonVariables::Notifications_MaxTime, u"HH:mm");
    const QTime dayStart = QTime::fromString(CommonVariables::Notifications_MinTime, u"HH:mm");

    if (m_typeDate == From) {
        const QTime end = todayAt(m_toDate).TimeOfDay();
        if (!(p < end)) {
            if (p == dayEnd) {
                qCDebug(lcNotifications).noquote()
                    << "[!] Selected date must be lower then Max Time";
                return;
            }
            // With a window of 09:00 to 18:00, picking 19:10 as the start moves the end to 19:40.
            // From 23:30 on, adding 30 minutes would wrap past midnight to an earlier time, so the
            // end of the day is used instead.
            const QTime pushed = p >= QTime(23, 30) ? dayEnd : p.addSecs(PushMinutes * 60);
            m_toDate = TimeText(todayAt(pushed));
            settings.EndingTime = todayAt(pushed);
        }
        m_fromDate = TimeText(picked);
        settings.StartingTime = picked;
    } else if (m_typeDate == To) {
        const QTime start = todayAt(m_fromDate).TimeOfDay();
        if (!(start < p)) {
            // Nothing can come before the start of the day, so this pick is refused before any
            // text or setting is touched.
            if (p == dayStart) {
                qCDebug(lcNotifications).noquote()
                    << "[!] Selected date must be lower then Min Time";
                return;
            }
            // The mirror case: with a start of 09:00, picking 08:00 as the end moves the start to
            // 07:30. Before 00:30 the subtraction would wrap into the previous evening.
            const QTime pushed = p < QTime(0, 30) ? dayStart : p.addSecs(-PushMinutes * 60);
            m_fromDate = TimeText(todayAt(pushed));
            settings.StartingTime = todayAt(pushed);
        }
        m_toDate = TimeText(picked);
        settings.EndingTime = picked;
    } else {
        return;
    }
    // The texts are already new here because Schedule() reads them; if storing fails, showStored()
    // puts the old ones back.
    Q_EMIT windowChanged();
    // A change that could not be stored leaves the dialog open, as a refused one does.
    if (!store([this] { Schedule(); }))
        return;
    CloseChangeTimeModal();
}

} // namespace notifications
