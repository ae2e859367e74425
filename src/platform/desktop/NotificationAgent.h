#pragma once

#include "AgentLock.h"
#include "ScheduledNotificationsFile.h"
#include "WallClockTimer.h"

#include <QDate>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace platform {

// The delivery agent: shows each planned notification at its time through the desktop's
// notification server (freedesktop Notifications over D-Bus) while the app may be closed,
// and opens the app on the one the user clicks. One per data folder (a lock that names the
// session it serves); it sleeps until the next time and looks again when the plan or the
// settings change, the clock is set, the machine wakes or a notification server appears.
// It runs only while there is something to show: with nothing left it lets go of the folder
// and says it has finished, as it does when its folder or its session bus is gone.
class NotificationAgent : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 LateLimitMs = 3'600'000;
    static constexpr qint64 RetryMs = 5 * 60'000;
    // How long a shown notification may still be clicked once there is nothing else to do.
    static constexpr qint64 ClickWaitMs = 3'600'000;
    static inline const QString StateFileName = QStringLiteral("NotifierState.json");
    static inline const QString QuotesChannel = QStringLiteral("quotes_notification0");

    struct Options {
        QString dataFolder;
        // Handed to the app it opens, when the agent was given a folder of its own.
        QString dataFolderArgument;
        QString appPath;
        // Added to the real clock: tests set the agent's clock by hand.
        qint64 clockOffsetMs = 0;
        // Plans anew from the stored settings, when the plan's last day has begun; true
        // when it made a new plan.
        std::function<bool()> renew;
        // Whether the stored settings want random quotes: the plan's quotes are shown only
        // then. None shows every planned notification.
        std::function<bool()> quotesWanted;
        AgentSession session;
    };

    explicit NotificationAgent(Options options, QObject* parent = nullptr);
    ~NotificationAgent() override;

    // False when another agent serves the folder in this session, or the folder's lock
    // cannot be had.
    bool Start();
    // Ends at once (a signal asked it to): what it has shown is noted, the folder let go.
    void Stop(const QString& why);
    qint64 NowMs() const;

    // Whether the folder holds a notification shown at once (not a scheduled quote) that is
    // still within its hour: with random quotes off, the only thing worth starting for.
    static bool HasShownAtOnceWaiting(const QString& dataFolder, qint64 nowMs);

    // The body as the server shows it: "@" marks a line break; a server that reads markup
    // gets "&", "<" and ">" escaped.
    static QString BodyFor(const QString& stored, bool markup);

Q_SIGNALS:
    // It has let go of the folder and has nothing more to do.
    void finished();

private:
    bool serve();
    void check();
    bool counts(const ScheduledNotificationsFile::Entry& entry, bool quotesWanted) const;
    bool somethingToShow();
    void leaveWhenIdle();
    bool deliver(const ScheduledNotificationsFile::Entry& entry);
    void reportUnavailable(const QString& why);
    bool renewIfDue(const ScheduledNotificationsFile::Plan& plan);
    void loadState();
    void saveState() const;
    void openApp(const TappedNotification& tapped) const;
    void watchPlan();

    Q_SLOT void onActionInvoked(uint id, const QString& actionKey);
    Q_SLOT void onNotificationClosed(uint id, uint reason);
    Q_SLOT void onPrepareForSleep(bool sleeping);
    Q_SLOT void onBusDisconnected();

    Options m_options;
    ScheduledNotificationsFile m_file;
    AgentLock m_lock;
    bool m_finished = false;
    std::optional<qint64> m_lingerUntil;
    ScheduledNotificationsFile::Plan m_plan;
    QSet<QString> m_handled;
    QDate m_renewedOn;
    QHash<uint, TappedNotification> m_shown;
    std::optional<bool> m_markup;
    bool m_reportedUnavailable = false;
    bool m_checking = false;
    WallClockTimer m_timer;
    QFileSystemWatcher m_watcher;
    std::unique_ptr<QDBusServiceWatcher> m_serverWatcher;
};

} // namespace platform
