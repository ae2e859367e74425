/*
 * Turns each change to the notification plan into a step, a function that edits the plan later,
 * and runs the waiting steps in call order inside one file update. Steps normally join the pending
 * list and start a timer that flushes them; while changes are held they gather in a second list,
 * which CommitChanges() appends to the first and DropChanges() empties. A flag beside each list
 * remembers whether a step adds something to show, and so whether Flush() starts the agent after
 * saving.
 */
#include "DesktopNotifications.h"

#include "NotificationAgent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#include <iterator>
#include <utility>

Q_LOGGING_CATEGORY(lcDesktopNotifications, "tovi.notifications.desktop")

namespace platform {

DesktopNotifications::DesktopNotifications(Options options, QObject* parent)
    : Notifications(parent)
    , m_file(options.dataFolder)
    , m_openedFrom(std::move(options.openedFrom))
    , m_startAgent(std::move(options.startAgent))
{
    // Fires once when control returns to the event loop, so three Schedule() calls in a row cost
    // one write.
    m_flush.setSingleShot(true);
    m_flush.setInterval(0);
    connect(&m_flush, &QTimer::timeout, this, &DesktopNotifications::Flush);
}

DesktopNotifications::~DesktopNotifications()
{
    // What is held was not finished: a run that ends before its new plan keeps the old one.
    Flush();
}

void DesktopNotifications::change(Step step, bool plans)
{
    // Held steps keep their own flag, so dropping them does not disturb what is already pending.
    if (m_holding) {
        m_held.push_back(std::move(step));
        m_heldPlans = m_heldPlans || plans;
        return;
    }
    m_pending.push_back(std::move(step));
    m_pendingPlans = m_pendingPlans || plans;
    m_flush.start();
}

void DesktopNotifications::HoldChanges()
{
    // Steps already pending are not held: the timer still writes them.
    m_holding = true;
}

bool DesktopNotifications::CommitChanges()
{
    m_holding = false;
    // Held steps go behind the pending ones, and the result of Flush() covers both.
    std::move(m_held.begin(), m_held.end(), std::back_inserter(m_pending));
    m_held.clear();
    m_pendingPlans = m_pendingPlans || std::exchange(m_heldPlans, false);
    return Flush();
}

void DesktopNotifications::DropChanges()
{
    m_holding = false;
    m_held.clear();
    m_heldPlans = false;
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel)
{
    // The channel is captured by value because the step runs after the caller's reference may have
    // ended. Removing before appending keeps one entry per id.
    change([channel](ScheduledNotificationsFile::Plan& plan) {
        plan.Channels.removeIf([&](const NotificationChannel& c) { return c.Id == channel.Id; });
        plan.Channels.append(channel);
    });
}

void DesktopNotifications::CancelAllScheduled()
{
    // What was shown at once counts as shown already, as on a phone.
    change([](ScheduledNotificationsFile::Plan& plan) {
        // Removes only what stands in the plan when this step runs, so notifications scheduled
        // after it in the same batch stay.
        plan.Entries.removeIf([](const auto& entry) { return !entry.Immediate; });
    });
}

void DesktopNotifications::ShowNow(const Notification& notification)
{
    // Taken at the call, not at the write, so time spent held counts towards the entry's age.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    change(
        [notification, now](ScheduledNotificationsFile::Plan& plan) {
            plan.Entries.append(ScheduledNotificationsFile::MakeEntry(notification, now, true));
        },
        true);
}

void DesktopNotifications::Schedule(const Notification& notification)
{
    const qint64 at = notification.DeliveryTime.ToQDateTime().toMSecsSinceEpoch();
    change(
        [notification, at](ScheduledNotificationsFile::Plan& plan) {
            plan.Entries.append(ScheduledNotificationsFile::MakeEntry(notification, at));
        },
        true);
}

bool DesktopNotifications::Flush()
{
    // Flush() is also called directly, by CommitChanges() and the destructor; the timer then has
    // nothing left to do.
    m_flush.stop();
    if (m_pending.empty())
        return true;
    // Both are emptied before the update, so a step runs in one flush only and is not queued again
    // when saving fails.
    auto steps = std::exchange(m_pending, {});
    const bool plans = std::exchange(m_pendingPlans, false);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const bool saved = m_file.Update([&](ScheduledNotificationsFile::Plan& plan) {
        for (const auto& step : steps)
            step(plan);
        // Notifications shown at once are done with after the hour the agent has for them.
        plan.Entries.removeIf([now](const auto& entry) {
            // With a limit of one hour, an entry shown at 10:00 goes in a write at 11:01;
            // scheduled entries stay, however old.
            return entry.Immediate && now - entry.AtUtcMs > NotificationAgent::LateLimitMs;
        });
    });
    if (!saved)
        qCWarning(lcDesktopNotifications).noquote()
            << "[!] Could not write the scheduled notifications to" << m_file.Path();
    // Without anything new to show there is nothing for an agent to do: one that runs sees
    // the change by itself.
    if (saved && plans && m_startAgent)
        m_startAgent();
    return saved;
}

void DesktopNotifications::Tapped(const TappedNotification& notification)
{
    // OpenedFromNotification() is unaffected: it keeps telling only what started this run.
    Q_EMIT notificationTapped(notification);
}

QString DesktopNotifications::AgentPath()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tovi-notifier"));
    // The agent beside the app wins over one on the PATH; an empty result means neither was found.
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QStandardPaths::findExecutable(QStringLiteral("tovi-notifier"));
}

void DesktopNotifications::StartAgent(const QString& dataFolder)
{
    const QString agent = AgentPath();
    if (agent.isEmpty()) {
        // Flush() may come here many times in a run, so the warning is given once per process.
        static bool told = false;
        if (!std::exchange(told, true))
            qCWarning(lcDesktopNotifications) << "[!] tovi-notifier is not installed: scheduled"
                                                 " notifications wait until it runs";
        return;
    }
    QStringList arguments;
    if (!dataFolder.isEmpty())
        arguments << QStringLiteral("--data-dir") << dataFolder;
    // Detached, so the agent lives on after the app ends.
    QProcess::startDetached(agent, arguments);
}

} // namespace platform
