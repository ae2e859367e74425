#pragma once

#include "Downloader.h"
#include "platform/Notifications.h"

#include <QObject>

namespace client {

// The background check of the quote list: 5 s after it starts and then every half hour,
// while the device reports a connection, it asks the server's version and on a change
// downloads the whole list and announces it. One check runs at a time.
class VersionManager : public QObject {
    Q_OBJECT

public:
    static constexpr double FirstCheckSeconds = 5.0;
    static constexpr double CheckEverySeconds = 1800.0;
    static inline const QString ChannelQuotesUpdate = QStringLiteral("quotes_notification1");

    struct Services {
        Downloader::Services download;
        platform::Connectivity& connectivity;
        platform::Notifications* notifications; // none: no update notification
    };

    explicit VersionManager(Services services, QObject* parent = nullptr);

    // Sets up the repeating check.
    void Start();
    void CheckForVersionUpdate();
    // One whole check; a check already under way is waited for first.
    engine::Task DownloadUpdates();

    bool IsChecking() const { return m_checking; }
    bool newUpdates() const { return m_check.newUpdates; }
    std::int32_t newQuotesCount() const { return m_check.newQuotesCount; }
    bool listReplaced() const { return m_check.listReplaced; }
    bool checkFailed() const { return m_check.failed(); }
    CheckFailure failure() const { return m_check.failure; }
    // What the checker's downloads use, for the updates page's own look at the version.
    const Downloader::Services& downloadServices() const { return m_services.download; }

    static platform::NotificationChannel UpdateChannel();
    static QString UpdateText(std::int32_t newQuotesCount);

Q_SIGNALS:
    void checkFinished();

private:
    void scheduleNext(double seconds);
    void sendUpdateNotification();

    Services m_services;
    UpdateCheck m_check;
    bool m_checking = false;
    engine::TaskSet m_tasks;
};

} // namespace client
