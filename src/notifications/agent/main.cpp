// tovi-notifier: shows Tovi's scheduled notifications while the app is closed. Started by
// the app whenever it plans and at login; one runs per data folder.

#include "CommonVariables.h"
#include "DateTime.h"
#include "QuotesManager.h"
#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "notifications/NotificationsManager.h"
#include "platform/DataFolder.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/NotificationAgent.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>

namespace {

QString defaultAppPath()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tovi"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("tovi"));
    return found.isEmpty() ? QStringLiteral("tovi") : found;
}

// Plans the next two weeks from the stored settings and quotes, as the app does at start.
bool renewPlan(const QString& folder, const platform::NotificationAgent& agent)
{
    core::StoredFiles files(folder);
    auto settings = core::StoredFiles::Parse<core::PersonalData>(
        files.PathOf(core::CommonVariables::PersonalDataPathFile));
    auto quotes = core::StoredFiles::Parse<core::Quotes>(
        files.PathOf(core::CommonVariables::QuotesListPathFile));
    if (settings.status != core::StoredFiles::ReadStatus::Loaded ||
        quotes.status != core::StoredFiles::ReadStatus::Loaded)
        return false;
    core::QuotesManager cache;
    cache.InitCacheList(quotes.record.Value().List);
    const core::Notifications stored = settings.record.Value().Notifications;
    if (!stored.ScheduledNotification)
        return false;
    platform::DesktopNotifications service({folder, std::nullopt, {}});
    engine::FrameClock clock;
    engine::Random random;
    notifications::NotificationsManager manager(
        {.manager = &service,
         .quotes = cache,
         .settings = stored,
         .clock = clock,
         .random = random,
         .now = [&agent] {
             return core::DateTime::LocalFromUtc(
                 QDateTime::fromMSecsSinceEpoch(agent.NowMs(), Qt::UTC));
         }});
    service.RegisterChannel(notifications::NotificationsManager::QuotesChannel());
    manager.StartSchedule();
    return service.Flush();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tovi"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Arată notificările programate ale aplicației Tovi."));
    parser.addHelpOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"),
                               QStringLiteral("The app's files are in DIR."),
                               QStringLiteral("DIR"));
    QCommandLineOption app(QStringLiteral("app"),
                           QStringLiteral("Open PATH for a clicked notification."),
                           QStringLiteral("PATH"));
    QCommandLineOption now(QStringLiteral("now"),
                           QStringLiteral("Let the clock start at TIME (ISO 8601), for tests."),
                           QStringLiteral("TIME"));
    parser.addOptions({dataDir, app, now});
    parser.process(application);

    const core::Result<QString> dataFolder = platform::DataFolder(parser.value(dataDir));
    if (!dataFolder) {
        std::fprintf(stderr, "tovi-notifier: no data folder: %s\n",
                     qUtf8Printable(dataFolder.GetError().ToString()));
        return 1;
    }
    const QString folder = dataFolder.Value();
    qint64 offset = 0;
    if (parser.isSet(now)) {
        const QDateTime start = QDateTime::fromString(parser.value(now), Qt::ISODateWithMs);
        if (!start.isValid()) {
            qWarning("--now takes an ISO 8601 time");
            return 2;
        }
        offset = start.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    }

    platform::NotificationAgent* agentPointer = nullptr;
    platform::NotificationAgent agent(
        {folder, parser.isSet(dataDir) ? folder : QString(),
         parser.isSet(app) ? parser.value(app) : defaultAppPath(), offset,
         [&folder, &agentPointer] { return renewPlan(folder, *agentPointer); }});
    agentPointer = &agent;
    if (!agent.Start())
        return 0; // another agent serves this folder
    return QCoreApplication::exec();
}
