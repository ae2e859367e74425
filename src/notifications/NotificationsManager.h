#pragma once

#include "DateTime.h"
#include "QuotesManager.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "ownquotes/QuotePool.h"
#include "platform/Notifications.h"
#include "records/Notifications.h"

#include <QLoggingCategory>
#include <QObject>

#include <functional>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcNotifications)

namespace notifications {

// Plans two weeks of random-quote notifications at spread-out times on the chosen days, with
// quotes of the source the settings choose, and hands them to the device's notification
// service; remembers the quote of the notification
// that opened the app. One per app.
class NotificationsManager : public QObject {
    Q_OBJECT

public:
    static inline const QString ChannelQuotes = QStringLiteral("quotes_notification0");
    static inline const QString ChannelQuotesUpdate = QStringLiteral("quotes_notification1");
    static inline const QString Title = QStringLiteral("Tovi");
    static inline const QString SmallIcon = QStringLiteral("icon_small");
    static inline const QString LargeIcon = QStringLiteral("icon_large");
    static constexpr double PlanDelaySeconds = 2.0;

    struct Services {
        // None leaves the scheduler idle.
        platform::Notifications* manager;
        core::QuotesManager& quotes;
        const core::Notifications& settings;
        engine::FrameClock& clock;
        engine::Random& random;
        // The quotes of a source, or all of them when it has none; without it every source
        // is the cached list.
        std::function<ownquotes::QuotePool(core::QuoteSource)> quotesOf = {};
        std::function<core::DateTime()> now = &core::DateTime::Now;
    };

    explicit NotificationsManager(Services services, QObject* parent = nullptr);

    static platform::NotificationChannel QuotesChannel();

    // Registers the channel, cancels what is scheduled, reads the opening notification and
    // plans PlanDelaySeconds later. The cancel and the plan reach the service together, so a
    // run that ends sooner leaves the plan before it in place.
    void Start();
    void OnNotificationStart();
    void StartSchedule();
    void ScheduleNotifications(core::DateTime fromDate, core::DateTime toDate, int quotesNumber,
                               const QList<core::WeekendDays>& weekDays);
    QList<core::DateTime> GetScheduleList(core::DateTime fromDate, core::DateTime toDate,
                                          int quotesNumber,
                                          const QList<core::WeekendDays>& weekDays) const;
    void SendNotification(const QString& title, const QString& body, core::DateTime deliveryTime,
                          std::optional<int> badgeNumber, bool reschedule, const QString& channelId,
                          const QString& smallIcon, const QString& largeIcon);
    void CancelScheduledNotifications();
    // What a plan of `source` draws from.
    ownquotes::QuotePool QuotesOf(core::QuoteSource source) const;
    // The quotes of `changed` are others now (a favorite added, an own quote deleted): while
    // random quotes come from it, the plan is made again from them, as one change. Before the
    // start's plan, that plan takes them in.
    void SourceQuotesChanged(core::QuoteSource changed);

    // The plan changes made from here on reach the service as one change, at CommitPlan()
    // (false when it could not be stored, and then nothing of it was), or not at all.
    void HoldPlan();
    bool CommitPlan();
    void DropPlan();

    platform::Notifications* manager() const { return m_manager; }

    // The stored text of the quote notification that opened the app, until the home page
    // takes it.
    QString pressedNotificationContent;

Q_SIGNALS:
    // A quote notification was tapped while the app runs: the stored text of its quote.
    void quoteNotificationTapped(const QString& quote);

private:
    void onTapped(const platform::TappedNotification& tapped);

    platform::Notifications* m_manager;
    core::QuotesManager& m_quotes;
    const core::Notifications& m_settings;
    engine::FrameClock& m_clock;
    engine::Random& m_random;
    std::function<ownquotes::QuotePool(core::QuoteSource)> m_quotesOf;
    std::function<core::DateTime()> m_now;
    // The quotes the plan in place was drawn from, once the start has made it.
    QStringList m_plannedFrom;
    bool m_startPlanned = false;
};

} // namespace notifications
