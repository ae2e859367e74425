#pragma once

#include "ScheduledNotificationsFile.h"
#include "WallClockTimer.h"

#include <QDate>
#include <QFileSystemWatcher>
#include <QHash>
#include <QLockFile>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QDBusServiceWatcher;

namespace platform {

// The delivery agent: shows each planned notification at its time through the desktop's
// notification server (freedesktop Notifications over D-Bus) while the app may be closed,
// and opens the app on the one the user clicks. One per data folder (a lock file); it
// sleeps until the next time and looks again when the plan file changes, the clock is set,
// the machine wakes or a notification server appears.
class NotificationAgent : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 LateLimitMs = 3'600'000;
    static constexpr qint64 RetryMs = 5 * 60'000;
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
    };

    explicit NotificationAgent(Options options, QObject* parent = nullptr);
    ~NotificationAgent() override;

    // False when another agent serves the folder already.
    bool Start();
    qint64 NowMs() const;

    // The body as the server shows it: "@" marks a line break; a server that reads markup
    // gets "&", "<" and ">" escaped.
    static QString BodyFor(const QString& stored, bool markup);

private:
    void check();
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

    Options m_options;
    ScheduledNotificationsFile m_file;
    QLockFile m_lock;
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
