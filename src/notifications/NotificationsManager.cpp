/*
 * Turns the notification settings into a list of delivery times, gives each time still ahead a
 * random quote and passes it to the platform's notification service. Start() holds the service's
 * changes, cancels the old plan and commits the new one after a delay; SourceQuotesChanged() does
 * the same again at once when the quotes in use change. ScheduleNotifications() does the planning
 * for both, with times from GetScheduleList() and quotes from QuotesOf(). Without a service
 * nothing is scheduled.
 */
#include "NotificationsManager.h"

#include "DateHelper.h"
#include "LimiterHandler.h"

#include <cmath>

Q_LOGGING_CATEGORY(lcNotifications, "tovi.notifications")

namespace notifications {

using core::DateTime;
using core::DateTimeKind;
using core::LimiterHandler;

NotificationsManager::NotificationsManager(Services services, QObject* parent)
    : QObject(parent)
    , m_manager(services.manager)
    , m_quotes(services.quotes)
    , m_settings(services.settings)
    , m_clock(services.clock)
    , m_random(services.random)
    , m_quotesOf(std::move(services.quotesOf))
    , m_now(std::move(services.now))
{
    setObjectName(QStringLiteral("NotificationsManager"));
    if (m_manager)
        connect(m_manager, &platform::Notifications::notificationTapped, this,
                &NotificationsManager::onTapped);
}

platform::NotificationChannel NotificationsManager::QuotesChannel()
{
    platform::NotificationChannel channel;
    // OnNotificationStart() and onTapped() recognise a quote notification by this id.
    channel.Id = ChannelQuotes;
    channel.Name = QStringLiteral("Alerts");
    channel.Description = QStringLiteral("Quotes notifications");
    channel.Importance = 4;
    channel.ShowsBadge = true;
    channel.EnableLights = false;
    channel.EnableVibration = true;
    channel.HighPriority = true;
    channel.LockScreenVisibility = 1;
    return channel;
}

void NotificationsManager::Start()
{
    if (!m_manager)
        return;
    // Has to come before the cancel, which would otherwise take effect at once and leave nothing
    // scheduled during the delay.
    HoldPlan();
    m_manager->RegisterChannel(QuotesChannel());
    CancelScheduledNotifications();
    OnNotificationStart();
    m_clock.Delay(this, PlanDelaySeconds, [this] {
        StartSchedule();
        // Commits even when StartSchedule() planned nothing, so that switching notifications off
        // still removes the old plan.
        CommitPlan();
        // From here on SourceQuotesChanged() may plan again; until then the coming plan reads the
        // current quotes anyway.
        m_startPlanned = true;
    });
}

void NotificationsManager::OnNotificationStart()
{
    if (!m_manager)
        return;
    const std::optional<platform::TappedNotification> opened = m_manager->OpenedFromNotification();
    if (opened && opened->Channel == ChannelQuotes)
        pressedNotificationContent = opened->Text;
}

void NotificationsManager::StartSchedule()
{
    if (!m_settings.ScheduledNotification)
        return;
    const QDate today = m_now().Date();
    // Only the time of day of the stored values counts. Putting both on today's date makes their
    // difference the length of the daily window.
    auto todayAt = [today](DateTime stored) {
        return DateTime::FromDateAndTime(today, stored.TimeOfDay(), stored.Kind());
    };
    ScheduleNotifications(todayAt(m_settings.StartingTime), todayAt(m_settings.EndingTime),
                          m_settings.QuotesPerDay, m_settings.Days);
}

void NotificationsManager::ScheduleNotifications(DateTime fromDate, DateTime toDate,
                                                 int quotesNumber,
                                                 const QList<core::WeekendDays>& weekDays)
{
    // Cancels before the checks below, so a setting of no quotes or no days ends with an empty
    // plan and not with the old one.
    CancelScheduledNotifications();
    if (!m_manager || quotesNumber < 1 || weekDays.isEmpty())
        return;
    const QList<DateTime> planned = GetScheduleList(fromDate, toDate, quotesNumber, weekDays);
    const core::QuoteSource source = m_settings.Source();
    const ownquotes::QuotePool pool = QuotesOf(source);
    QStringList quotes = pool.quotes;
    // Kept whole, before quotes are taken out below, for SourceQuotesChanged() to compare with.
    m_plannedFrom = pool.quotes;
    // The favorites and the own quotes are few, chosen by the user to see again: once each has
    // served, they serve anew (the last one not first again), so that the days chosen still
    // get their quotes.
    const bool serveAgain = source != core::QuoteSource::All && !pool.fellBack;
    const DateTime now = m_now();

    QList<DateTime> kept;
    for (DateTime time : planned) {
        // When today is a chosen day, its earlier times have passed: at 15:00, a time of 12:00 is
        // dropped and one of 18:00 stays.
        if (time.Ticks() >= now.Ticks())
            kept.append(time);
    }
    if (quotes.isEmpty() && !kept.isEmpty()) {
        qCDebug(lcNotifications).noquote() << "[!] No quotes to schedule notifications with";
        return;
    }
    int scheduled = 0;
    QString last;
    for (DateTime time : kept) {
        // Each quote of the list serves once per plan: a plan with more times than quotes ends
        // early.
        if (quotes.isEmpty() && serveAgain) {
            // If C was served last of A, B and C, the next round draws from A and B only, and C
            // can return in the round after. A single quote has to repeat.
            quotes = pool.quotes;
            if (quotes.size() > 1)
                quotes.removeOne(last);
        }
        // Reached when the quotes may not repeat: 5 quotes for 8 times fill the first 5 in list
        // order, which goes week by week and, within a week, by the order of the chosen days.
        if (quotes.isEmpty())
            break;
        const int index = m_random.Range(0, int(quotes.size()));
        last = quotes.at(index);
        SendNotification(Title, last, time, std::nullopt, false, ChannelQuotes, SmallIcon,
                         LargeIcon);
        quotes.removeAt(index);
        ++scheduled;
    }
    qCDebug(lcNotifications).noquote()
        << QStringLiteral("[#] Successfully scheduled %1 notifications for %2 weeks")
               .arg(scheduled)
               .arg(LimiterHandler::WEEKS_FOR_NOTIFICATION_SCHEDULE);
}

QList<DateTime>
NotificationsManager::GetScheduleList(DateTime fromDate, DateTime toDate, int quotesNumber,
                                      const QList<core::WeekendDays>& weekDays) const
{
    const double windowMs =
        double(toDate.Ticks() - fromDate.Ticks()) / double(DateTime::TicksPerMillisecond);
    // Dividing by one more than the number of quotes leaves a step free at both ends of the
    // window. From 8:00 to 20:00 with 3 quotes the step is 180 minutes, giving 11:00, 14:00 and
    // 17:00.
    const double step = windowMs / double(quotesNumber + 1);

    const DateTime now = m_now();
    QList<DateTime> days;
    for (core::WeekendDays day : weekDays)
        days.append(DateHelper::GetNextWeekday(now, DateHelper::ToDayOfWeek(day)));

    QList<DateTime> baseTimes;
    for (DateTime day : days) {
        for (int i = 1; i <= quotesNumber; ++i) {
            const DateTime t =
                fromDate.AddTicks(std::llround(step * i * double(DateTime::TicksPerMillisecond)));
            // Only the clock time is taken from the window, in whole seconds; the date comes from
            // the chosen day.
            const QTime clock = t.TimeOfDay();
            baseTimes.append(DateTime::FromDateAndTime(
                day.Date(), QTime(clock.hour(), clock.minute(), clock.second()),
                DateTimeKind::Unspecified));
        }
    }

    QList<DateTime> result;
    for (int week = 0; week < LimiterHandler::WEEKS_FOR_NOTIFICATION_SCHEDULE; ++week) {
        // Each week gets its own random shift, so the weeks differ. The shift stays under half a
        // step, 90 minutes in the example above, so neighbouring times keep their order and stay
        // inside the window.
        for (DateTime base : baseTimes)
            result.append(DateHelper::RandomizeDate(base, step, m_random)
                              .AddTicks(qint64(7) * week * DateTime::TicksPerDay));
    }
    return result;
}

void NotificationsManager::SendNotification(const QString& title, const QString& body,
                                            DateTime deliveryTime, std::optional<int> badgeNumber,
                                            bool reschedule, const QString& channelId,
                                            const QString& smallIcon, const QString& largeIcon)
{
    if (!m_manager)
        return;
    platform::Notification notification;
    notification.Title = title;
    notification.Body = body;
    notification.Channel = channelId.isEmpty() ? ChannelQuotes : channelId;
    notification.DeliveryTime = deliveryTime;
    notification.SmallIcon = smallIcon;
    notification.LargeIcon = largeIcon;
    notification.BadgeNumber = badgeNumber;
    notification.Reschedule = reschedule;
    m_manager->Schedule(notification);
}

// Clears every scheduled notification, whatever its channel. Between HoldPlan() and CommitPlan()
// the cancel waits with the other changes.
void NotificationsManager::CancelScheduledNotifications()
{
    if (m_manager)
        m_manager->CancelAllScheduled();
}

ownquotes::QuotePool NotificationsManager::QuotesOf(core::QuoteSource source) const
{
    if (m_quotesOf)
        return m_quotesOf(source);
    return {m_quotes.GetCacheList(), false};
}

void NotificationsManager::SourceQuotesChanged(core::QuoteSource changed)
{
    // A list equal to the one planned from is left alone, since planning again would only shuffle
    // the same quotes and times.
    if (!m_startPlanned || !m_settings.ScheduledNotification || m_settings.Source() != changed ||
        QuotesOf(changed).quotes == m_plannedFrom)
        return;
    HoldPlan();
    StartSchedule();
    if (CommitPlan())
        qCDebug(lcNotifications).noquote() << "[#] Planned again from the changed quotes";
}

void NotificationsManager::HoldPlan()
{
    if (m_manager)
        m_manager->HoldChanges();
}

bool NotificationsManager::CommitPlan()
{
    // Having no service counts as success, because there was nothing to store.
    return !m_manager || m_manager->CommitChanges();
}

void NotificationsManager::DropPlan()
{
    if (m_manager)
        m_manager->DropChanges();
}

// For taps while the app runs: the text goes out by signal and pressedNotificationContent stays as
// it is.
void NotificationsManager::onTapped(const platform::TappedNotification& tapped)
{
    if (tapped.Channel == ChannelQuotes && !tapped.Text.isEmpty())
        Q_EMIT quoteNotificationTapped(tapped.Text);
}

} // namespace notifications
