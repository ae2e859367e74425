#pragma once

#include "ScheduledNotificationsFile.h"
#include "platform/Notifications.h"

#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// The app's side of the desktop notifications: what it schedules goes into the plan file,
// which the delivery agent (tovi-notifier) shows at its times, with the app running or not.
// Changes made within one turn of the event loop are written together, then the agent is
// started (it stays alone: a second agent leaves at once).
class DesktopNotifications : public Notifications {
    Q_OBJECT

public:
    struct Options {
        QString dataFolder;
        // The notification whose tap started the app, from its command line.
        std::optional<TappedNotification> openedFrom;
        // Starts the delivery agent; none in the agent itself and in tests.
        std::function<void()> startAgent;
    };

    explicit DesktopNotifications(Options options, QObject* parent = nullptr);
    ~DesktopNotifications() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    void CancelAllScheduled() override;
    void ShowNow(const Notification& notification) override;
    void Schedule(const Notification& notification) override;
    std::optional<TappedNotification> OpenedFromNotification() const override
    {
        return m_openedFrom;
    }

    // Writes what is pending now.
    bool Flush();
    // A notification of this app was tapped while it runs (handed over by a second start).
    void Tapped(const TappedNotification& notification);

    // The agent next to the app's executable, or on the PATH.
    static QString AgentPath();
    // Starts the agent for `dataFolder` (empty for the default folder), detached.
    static void StartAgent(const QString& dataFolder);

private:
    void change(std::function<void(ScheduledNotificationsFile::Plan&)> step);

    ScheduledNotificationsFile m_file;
    std::optional<TappedNotification> m_openedFrom;
    std::function<void()> m_startAgent;
    std::vector<std::function<void(ScheduledNotificationsFile::Plan&)>> m_pending;
    QTimer m_flush;
};

} // namespace platform
