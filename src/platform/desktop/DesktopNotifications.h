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
// Changes made within one turn of the event loop, or held together, are written together;
// when they planned something, the agent is started (it stays alone: a second agent in the
// same session leaves at once).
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
    void HoldChanges() override;
    bool CommitChanges() override;
    void DropChanges() override;

    // Writes what is pending now, apart from what is held.
    bool Flush();
    // A notification of this app was tapped while it runs (handed over by a second start).
    void Tapped(const TappedNotification& notification);

    // The agent next to the app's executable, or on the PATH.
    static QString AgentPath();
    // Starts the agent for `dataFolder` (empty for the default folder), detached.
    static void StartAgent(const QString& dataFolder);

private:
    using Step = std::function<void(ScheduledNotificationsFile::Plan&)>;
    // `plans`: the step adds a notification for the agent to show.
    void change(Step step, bool plans = false);

    ScheduledNotificationsFile m_file;
    std::optional<TappedNotification> m_openedFrom;
    std::function<void()> m_startAgent;
    std::vector<Step> m_pending;
    bool m_pendingPlans = false;
    std::vector<Step> m_held;
    bool m_heldPlans = false;
    bool m_holding = false;
    QTimer m_flush;
};

} // namespace platform
