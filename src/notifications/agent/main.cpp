// tovi-notifier: shows Tovi's scheduled notifications while the app is closed. Started by
// the app whenever it plans and at login; one runs per data folder, and only while there is
// something to show: with random quotes off it leaves at once, having read the settings.

#include "CommonVariables.h"
#include "DateTime.h"
#include "QuotesManager.h"
#include "StoredFiles.h"
#include "engine/FrameClock.h"
#include "engine/Random.h"
#include "notifications/NotificationsManager.h"
#include "ownquotes/QuotePool.h"
#include "platform/DataFolder.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/NotificationAgent.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGHUP (the session ending, or an agent of a new session taking over) are
// turned into an ordinary event, so that the agent ends cleanly between two of its steps.
class TerminationSignals {
public:
    explicit TerminationSignals(std::function<void(int)> received) : m_received(std::move(received))
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipe()) != 0)
            return;
        ::fcntl(pipe()[0], F_SETFL, O_NONBLOCK);
        ::fcntl(pipe()[1], F_SETFL, O_NONBLOCK);
        m_notifier = std::make_unique<QSocketNotifier>(pipe()[0], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            unsigned char signal = 0;
            while (::read(pipe()[0], &signal, 1) == 1)
                m_received(signal);
        });
        struct sigaction action {};
        action.sa_handler = &TerminationSignals::handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signal : {SIGTERM, SIGHUP, SIGINT})
            ::sigaction(signal, &action, nullptr);
    }

private:
    static int* pipe()
    {
        static int fds[2] = {-1, -1};
        return fds;
    }
    static void handle(int signal)
    {
        const auto byte = static_cast<unsigned char>(signal);
        [[maybe_unused]] const ssize_t written = ::write(pipe()[1], &byte, 1);
    }

    std::function<void(int)> m_received;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// Random quotes are on in the stored settings; settings that are missing or cannot be read
// want none, as a first start of the app would make them.
bool quotesWanted(const QString& folder)
{
    const auto settings = core::StoredFiles::Parse<core::PersonalData>(
        QDir(folder).filePath(core::CommonVariables::PersonalDataPathFile));
    return settings.status == core::StoredFiles::ReadStatus::Loaded &&
           settings.record.Value().Notifications.ScheduledNotification;
}

// Prefers the executable beside this program, then one on the search path. Failing both, the bare
// name is returned, so the result is never empty.
QString defaultAppPath()
{
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tovi"));
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QString found = QStandardPaths::findExecutable(QStringLiteral("tovi"));
    return found.isEmpty() ? QStringLiteral("tovi") : found;
}

// The record of a stored file, or its defaults (an empty list) when it is missing or cannot
// be read: the app puts a damaged one aside and starts it afresh.
template <class Record>
Record storedOr(const QDir& files, const QString& name)
{
    auto parsed = core::StoredFiles::Parse<Record>(files.filePath(name));
    return parsed.status == core::StoredFiles::ReadStatus::Loaded ? parsed.record.Value()
                                                                  : Record{};
}

// Plans the next two weeks from the stored settings and quotes, as the app does at start:
// the quotes of the source the settings choose, or all of them when it has none.
bool renewPlan(const QString& folder, const platform::NotificationAgent& agent)
{
    // Read by path: the agent never makes its folder again once it is gone.
    const QDir files(folder);
    auto settings = core::StoredFiles::Parse<core::PersonalData>(
        files.filePath(core::CommonVariables::PersonalDataPathFile));
    auto quotes = core::StoredFiles::Parse<core::Quotes>(
        files.filePath(core::CommonVariables::QuotesListPathFile));
    if (settings.status != core::StoredFiles::ReadStatus::Loaded ||
        quotes.status != core::StoredFiles::ReadStatus::Loaded)
        return false;
    core::QuotesManager cache;
    cache.InitCacheList(quotes.record.Value().List);
    const core::PersonalData& personal = settings.record.Value();
    const core::Notifications stored = personal.Notifications;
    if (!stored.ScheduledNotification)
        return false;
    // The own quotes join "all" as they join the home page's draw.
    const bool wantsOwn =
        stored.Source() == core::QuoteSource::OwnQuotes || personal.IncludeOwnQuotes;
    const QStringList own =
        wantsOwn ? storedOr<core::OwnQuotes>(files, core::CommonVariables::OwnQuotesPathFile).List
                 : QStringList();
    const QList<core::QuoteWithCategory> favorites =
        stored.Source() == core::QuoteSource::Favorites
            ? storedOr<core::FavoritesList>(files, core::CommonVariables::FavoriteListPathFile)
                  .Quotes
            : QList<core::QuoteWithCategory>();
    const QStringList list = cache.GetCacheList();
    platform::DesktopNotifications service({folder, std::nullopt, {}});
    engine::FrameClock clock;
    engine::Random random;
    notifications::NotificationsManager manager(
        {.manager = &service,
         .quotes = cache,
         .settings = stored,
         .clock = clock,
         .random = random,
         .quotesOf =
             [&](core::QuoteSource source) {
                 return ownquotes::PoolOf(source, {.list = list,
                                                   .own = own,
                                                   .favorites = favorites,
                                                   .includeOwn = personal.IncludeOwnQuotes});
             },
         .now =
             [&agent] {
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

    // A user who has never opened the app has no folder, and nothing planned: none is made.
    const QString folder = platform::DataFolderPath(parser.value(dataDir));
    if (!QFileInfo(folder).isDir())
        return 0;
    qint64 offset = 0;
    if (parser.isSet(now)) {
        const QDateTime start = QDateTime::fromString(parser.value(now), Qt::ISODateWithMs);
        if (!start.isValid()) {
            qWarning("--now takes an ISO 8601 time");
            return 2;
        }
        offset = start.toMSecsSinceEpoch() - QDateTime::currentMSecsSinceEpoch();
    }

    const qint64 startedAt = QDateTime::currentMSecsSinceEpoch() + offset;
    if (!quotesWanted(folder) &&
        !platform::NotificationAgent::HasShownAtOnceWaiting(folder, startedAt))
        return 0;
    if (!QDBusConnection::sessionBus().isConnected()) {
        std::fprintf(stderr, "tovi-notifier: no session bus, so nothing can be shown\n");
        return 0;
    }

    platform::NotificationAgent* agentPointer = nullptr;
    platform::NotificationAgent agent(
        {folder, parser.isSet(dataDir) ? folder : QString(),
         parser.isSet(app) ? parser.value(app) : defaultAppPath(), offset,
         [&folder, &agentPointer] { return renewPlan(folder, *agentPointer); },
         [&folder] { return quotesWanted(folder); }, platform::AgentSession::Current()});
    agentPointer = &agent;
    QObject::connect(&agent, &platform::NotificationAgent::finished, &application,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    const TerminationSignals termination([&agent](int signal) {
        agent.Stop(QString::fromLatin1(signal == SIGHUP   ? "SIGHUP"
                                       : signal == SIGINT ? "SIGINT"
                                                          : "SIGTERM"));
    });
    if (!agent.Start())
        return 0; // another agent serves this folder in this session
    return QCoreApplication::exec();
}
