#include "VersionManager.h"

#include "SharedState.h"

namespace client {

VersionManager::VersionManager(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
}

void VersionManager::Start()
{
    scheduleNext(FirstCheckSeconds);
}

void VersionManager::scheduleNext(double seconds)
{
    m_services.download.clock.Delay(this, seconds, [this] {
        scheduleNext(CheckEverySeconds);
        CheckForVersionUpdate();
    });
}

void VersionManager::CheckForVersionUpdate()
{
    // A check still running when the next falls due is left to finish; two downloads
    // never share one check's counts.
    if (!m_services.connectivity.IsConnected() || m_checking)
        return;
    m_tasks.Start(DownloadUpdates());
}

engine::Task VersionManager::DownloadUpdates()
{
    co_await m_services.download.clock.WaitUntil([this] { return !m_checking; });
    m_checking = true;
    // Cleared however the task ends, stopped included.
    struct Busy {
        VersionManager* owner;
        ~Busy()
        {
            owner->m_checking = false;
            Q_EMIT owner->checkFinished();
        }
    } busy{this};

    m_check = {};
    co_await Downloader::DownloadQuotesVersion(m_services.download, m_check);
    if (!m_check.newUpdates)
        co_return;
    co_await Downloader::DownloadQuotesList(m_services.download, m_check);
    // Announced only when the list in use really changed.
    if (m_check.listReplaced && m_services.notifications &&
        m_services.download.quotes.PersonalData.Notifications.NewQuotesNotification)
        sendUpdateNotification();
}

platform::NotificationChannel VersionManager::UpdateChannel()
{
    platform::NotificationChannel channel;
    channel.Id = ChannelQuotesUpdate;
    channel.Name = QStringLiteral("Updates");
    channel.Description = QStringLiteral("Quotes notification updates");
    channel.Importance = 4;
    channel.ShowsBadge = false;
    channel.EnableLights = false;
    channel.EnableVibration = false;
    channel.LockScreenVisibility = 0;
    return channel;
}

QString VersionManager::UpdateText(std::int32_t newQuotesCount)
{
    if (newQuotesCount > 0)
        return QStringLiteral("Au fost adăugate %1 citate noi.").arg(newQuotesCount);
    return QStringLiteral("Au fost făcute careva modificări prin citate.");
}

void VersionManager::sendUpdateNotification()
{
    m_services.notifications->RegisterChannel(UpdateChannel());
    platform::Notification notification;
    notification.Title = QStringLiteral("Tovi - actualizări");
    notification.Body = UpdateText(m_check.newQuotesCount);
    notification.Channel = ChannelQuotesUpdate;
    notification.SmallIcon = QStringLiteral("icon_small");
    notification.LargeIcon = QStringLiteral("icon_large");
    // Shown now rather than planned 5 s ahead: a re-plan of the quote notifications in
    // those seconds would cancel it with the rest.
    m_services.notifications->ShowNow(notification);
}

} // namespace client
