// Runs on a private session bus (dbus-run-session): the delivery agent as its own process,
// this test as the desktop's notification server.

#include "../unit/notifications/NotificationsFixture.h"
#include "FakeNotificationServer.h"
#include "FileManager.h"
#include "StoredFiles.h"
#include "platform/desktop/AgentLock.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/NotificationAgent.h"
#include "platform/desktop/ScheduledNotificationsFile.h"
#include "platform/desktop/SingleInstance.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>

using namespace Qt::StringLiterals;
using platform::NotificationAgent;
using platform::ScheduledNotificationsFile;

namespace {

// Upper limit for the polling QTRY checks, which go on as soon as their condition holds, so a
// passing run does not spend these ten seconds.
constexpr int WaitMs = 10'000;

QString agentPath()
{
    // Unset gives an empty path, which is not executable, so initTestCase fails before any agent
    // is started.
    return QString::fromLocal8Bit(qgetenv("TOVI_NOTIFIER"));
}

// What the agent opens for a clicked notification: writes its arguments to a file.
QString writeFakeApp(const QString& folder)
{
    // Returns an empty path when the script cannot be written.
    const QString path = folder + QStringLiteral("/fake-app.sh");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The shell's printf repeats its format for each argument, so there is one argument per line.
    // Writing to opened.tmp and renaming it within the same folder means that once opened.txt
    // exists it is complete; the test polls for that file and reads it at once.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                 "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened.txt\"\n");
    // Closing writes the buffered text out, so the script is whole before anything can run it.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// The app, started with its output in a file of its own: it outlives the agent that opens
// it, whose output this test reads through pipes that close when the agent ends.
QString appWithItsOwnOutput(const QString& folder, const QString& app)
{
    const QString path = folder + QStringLiteral("/app.sh");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    // The exec replaces the shell with the app, and "$@" passes the agent's arguments on
    // unchanged, even those with spaces. Both output streams go to app.log beside the script.
    script.write("#!/bin/sh\nexec '" + app.toUtf8() +
                 "' \"$@\" > \"$(dirname \"$0\")/app.log\" 2>&1\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString iso(qint64 utcMs)
{
    // UTC with milliseconds, as in 1970-01-01T00:00:00.000Z for 0. The delivery test sets the
    // agent's clock 1500 ms before a quote, which whole seconds could not express.
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

// Settings as the app stores them with random quotes on: the agent shows the plan's quotes
// only then.
bool wantQuotes(const QString& folder, bool on = true)
{
    // Fields other than the switch keep their defaults, so a test that needs quotes per day or
    // chosen days writes its own settings afterwards.
    core::PersonalData data;
    data.Notifications.ScheduledNotification = on;
    return core::StoredFiles(folder).Write(core::CommonVariables::PersonalDataPathFile, data);
}

bool savePlan(const QString& folder, const QList<ScheduledNotificationsFile::Entry>& entries)
{
    // Only the entries are set; the plan's other fields, such as its channels, stay at their
    // defaults.
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = entries;
    return ScheduledNotificationsFile(folder).Save(plan);
}

// A session bus of another desktop session, for as long as it lives.
class OtherBus {
public:
    // Starts the daemon and reads the address it prints. Returns false when it does not start or
    // gives no address.
    bool Start()
    {
        // With --nofork the daemon stays this process's child, so End can stop it. The address
        // goes to standard output, descriptor 1, where it can be read.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForStarted(5000))
            return false;
        // Output can arrive in pieces, so this waits for a whole line. It also stops when nothing
        // comes for five seconds or the daemon ends; with nothing read, the address is then empty
        // and Start fails.
        while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(5000)) {
        }
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !address.isEmpty();
    }
    void End()
    {
        // May run twice, once from a test and again from the destructor. On a process that has
        // already ended, both calls return without effect.
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    ~OtherBus() { End(); }

    // Empty until Start succeeds. It must be filled before it goes to startAgent, which takes an
    // empty address to mean this test's own bus.
    QString address;

private:
    QProcess m_daemon;
};

// The text goes in as it is, in stored form where "@" stands for a line break. The channel is the
// one that the random quotes setting governs; a test for another channel changes it afterwards.
platform::Notification quote(const QString& text)
{
    platform::Notification n;
    n.Title = QStringLiteral("Tovi");
    n.Body = text;
    n.Channel = QStringLiteral("quotes_notification0");
    return n;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test, and around each data row
// where a matching _data slot exists. Each test therefore gets a new folder and a registered
// server, and leaves no agent running.
class DbusNotifierTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void planIsDeliveredAtItsTimeAndClickOpensTheApp();
    void lateTimesAreShownOnceOrDropped();
    void withoutAServerThePlanWaits();
    void clickReachesTheRunningApp();
    void aNewPlanIsSeenWhileRunning();
    void oneAgentPerFolder();
    void lastPlannedDayRenewsThePlan_data();
    void lastPlannedDayRenewsThePlan();
    void nothingToShowEndsAtOnce_data();
    void nothingToShowEndsAtOnce();
    void turningQuotesOffEndsTheAgent();
    void endsCleanly_data();
    void endsCleanly();
    void agentOfAnotherSessionGivesWay();
    void agentWhoseBusIsGoneEnds();

private:
    QProcess* startAgent(const QStringList& extra = {}, const QString& app = {},
                         const QString& busAddress = {});
    // Process id in the folder's lock file, or 0 when no holder can be read. Tests poll it to
    // learn that a certain agent has taken the folder.
    qint64 lockHolder() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    FakeNotificationServer m_server;
    // Owned here: startAgent adds each process, and cleanup ends and deletes it. Tests may
    // therefore return early on a failed check without leaking an agent.
    QList<QProcess*> m_agents;
};

void DbusNotifierTest::initTestCase()
{
    // A skip here skips every test in the class, so a machine without a session bus reports no
    // failures.
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus: run under dbus-run-session");
    QVERIFY2(QFileInfo(agentPath()).isExecutable(), "TOVI_NOTIFIER names the agent");
}

void DbusNotifierTest::init()
{
    // Replacing the pointer deletes the previous test's folder. Its agents were already ended in
    // cleanup, so none is still writing there.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(wantQuotes(m_folder->path()));
    // The server object lives through all tests, so what it recorded for the last one must go
    // before the counts are compared again.
    m_server.shown.clear();
    m_server.closed.clear();
    QVERIFY(m_server.Register());
}

void DbusNotifierTest::cleanup()
{
    for (QProcess* agent : std::as_const(m_agents)) {
        // What the agents said, for a test that failed.
        if (QTest::currentTestFailed())
            qWarning().noquote() << "agent" << agent->processId()
                                 << "said:" << agent->readAllStandardError();
        // Asks the agent to end and kills it if it has not done so after three seconds. The second
        // wait collects a killed process before it is deleted, and returns at once for one that
        // has already finished.
        agent->terminate();
        if (!agent->waitForFinished(3000))
            agent->kill();
        agent->waitForFinished(3000);
        delete agent;
    }
    // The pointers were just deleted; the next test must start with an empty list.
    m_agents.clear();
    m_server.Unregister();
}

QProcess* DbusNotifierTest::startAgent(const QStringList& extra, const QString& app,
                                       const QString& busAddress)
{
    auto* agent = new QProcess;
    // The agent's messages are read from standard error, so that stream is kept apart from
    // standard output.
    agent->setProcessChannelMode(QProcess::SeparateChannels);
    // Setting a process environment replaces the inherited one, so the address is put into a copy
    // of the whole current environment rather than passed alone.
    if (!busAddress.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        agent->setProcessEnvironment(environment);
    }
    // Without an app of its own, a test gets the fake one, written into its folder. The extra
    // arguments come last.
    agent->start(agentPath(), QStringList{QStringLiteral("--data-dir"), m_folder->path(),
                                          QStringLiteral("--app"),
                                          app.isEmpty() ? writeFakeApp(m_folder->path()) : app} +
                                  extra);
    // Once started, the process has its id, which callers compare with lockHolder().
    agent->waitForStarted(5000);
    m_agents.append(agent);
    return agent;
}

qint64 DbusNotifierTest::lockHolder() const
{
    const auto holder = platform::AgentLock::ReadHolder(
        QDir(m_folder->path()).filePath(QStringLiteral("notifier.lock")));
    return holder ? holder->Pid : 0;
}

void DbusNotifierTest::planIsDeliveredAtItsTimeAndClickOpensTheApp()
{
    // The app plans: the scheduler over the desktop service, on a hand-set clock.
    SchedulerFixture f(At(PlanningWednesday, 10, 0), 0);
    // Each quote carries what the agent has to convert: the stored line break "@", the markup
    // characters & < > and letters beyond ASCII.
    QStringList quotes;
    for (int i = 0; i < 12; ++i)
        quotes.append(QStringLiteral("Citatul %1@al doilea rând & <încă> unul").arg(i));
    f.cache.InitCacheList(quotes);
    {
        platform::DesktopNotifications service({m_folder->path(), std::nullopt, {}});
        notifications::NotificationsManager manager({.manager = &service,
                                                     .quotes = f.cache,
                                                     .settings = f.settings,
                                                     .clock = f.clock,
                                                     .random = f.random,
                                                     .now = [&f] { return f.nowValue; }});
        service.RegisterChannel(notifications::NotificationsManager::QuotesChannel());
        // Two quotes a day, between 9:00 and 18:00, on Mondays and Thursdays, planned from a
        // Wednesday at 10:00.
        manager.ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 2,
                                      {core::WeekendDays::Monday, core::WeekendDays::Thursday});
        // The plan is read back from the folder next, so it has to be written out first.
        QVERIFY(service.Flush());
    }
    const auto plan = ScheduledNotificationsFile(m_folder->path()).Load();
    // Eight entries are two quotes on each of four delivery days: the Mondays and Thursdays of two
    // weeks.
    QCOMPARE(plan.Entries.size(), 8);
    // Takes the earliest entry without relying on the order in the file. The size check above
    // ensures there is one to dereference.
    const auto first =
        *std::min_element(plan.Entries.begin(), plan.Entries.end(),
                          [](const auto& a, const auto& b) { return a.AtUtcMs < b.AtUtcMs; });

    // The app is closed; the agent's clock stands a second and a half before that time.
    startAgent({QStringLiteral("--now"), iso(first.AtUtcMs - 1500)});
    // 700 ms is less than the 1500 ms that remain on the agent's clock, so a notification by now
    // would be too early.
    QTest::qWait(700);
    QCOMPARE(m_server.shown.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    const FakeNotificationServer::Shown shown = m_server.shown.first();
    QCOMPARE(shown.summary, u"Tovi");
    QCOMPARE(shown.appName, u"Tovi");
    QCOMPARE(shown.icon, u"tovi");
    QVERIFY(shown.actions.contains(u"default"_s));
    QVERIFY(first.Content.Body.contains(u'@'));
    // Compares with the agent's own conversion; the next check spells out part of the result, so a
    // mistake inside BodyFor would not pass unnoticed.
    QCOMPARE(shown.body, NotificationAgent::BodyFor(first.Content.Body, true));
    QVERIFY(shown.body.contains(u"\nal doilea rând &amp; &lt;încă&gt; unul"_s));

    // A click opens the app on that quote, in its stored form.
    m_server.Click(shown.id);
    const QString opened = m_folder->path() + QStringLiteral("/opened.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened), WaitMs);
    QFile file(opened);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The order of the arguments counts. Splitting at line breaks is sound because the quote still
    // has its "@" and so fills a single line.
    QCOMPARE(
        QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("--notification-channel"),
                     QStringLiteral("quotes_notification0"), QStringLiteral("--notification-text"),
                     first.Content.Body, QStringLiteral("--data-dir"), m_folder->path()}));
    // The clicked notification is also closed, and no other.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.closed, QList<uint>{shown.id}, WaitMs);
}

void DbusNotifierTest::lateTimesAreShownOnceOrDropped()
{
    // The three entries stand two hours late, half an hour late and one hour ahead. Only the
    // middle one is to be shown: the first is over the one-hour limit and the last is not yet due.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = {
        ScheduledNotificationsFile::MakeEntry(quote(u"Două ore"_s), now - 7'200'000),
        ScheduledNotificationsFile::MakeEntry(quote(u"Jumătate de oră"_s), now - 1'800'000),
        ScheduledNotificationsFile::MakeEntry(quote(u"Peste o oră"_s), now + 3'600'000)};
    QVERIFY(file.Save(plan));

    QProcess* agent = startAgent();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    QCOMPARE(m_server.shown.first().body, u"Jumătate de oră");
    // Leaves time for a wrong second notification to turn up, since the poll above stops at the
    // first.
    QTest::qWait(300);
    QCOMPARE(m_server.shown.size(), 1);

    // Started again, once it has noted both late ones as handled, it does not show the late
    // one a second time. (A busy machine can take longer than the wait above to note them.)
    const auto handled = [this] {
        // A missing or unreadable state file counts as 0 handled entries, so the poll below simply
        // tries again.
        QFile state(QDir(m_folder->path()).filePath(platform::NotificationAgent::StateFileName));
        if (!state.open(QIODevice::ReadOnly))
            return qsizetype(0);
        return QJsonDocument::fromJson(state.readAll()).object().value(u"handled").toArray().size();
    };
    // Two are handled: the one shown and the one dropped. The entry an hour ahead is not among
    // them.
    QTRY_COMPARE_WITH_TIMEOUT(handled(), 2, WaitMs);
    // The first agent must be gone before the next starts, as a folder has one agent at a time.
    agent->terminate();
    QVERIFY(agent->waitForFinished(5000));
    startAgent();
    // That something does not happen cannot be polled for, so this is a fixed wait.
    QTest::qWait(800);
    QCOMPARE(m_server.shown.size(), 1);
}

void DbusNotifierTest::withoutAServerThePlanWaits()
{
    // init has registered the server; it must be off the bus before the agent starts and looks for
    // one.
    m_server.Unregister();
    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = {ScheduledNotificationsFile::MakeEntry(
        quote(u"Aștept"_s), QDateTime::currentMSecsSinceEpoch() - 60'000)};
    QVERIFY(file.Save(plan));

    QProcess* agent = startAgent();
    QByteArray errors;
    // Each read empties the pipe and the macro evaluates its condition repeatedly, so the pieces
    // are added up. Otherwise a message split over two reads, or already read once, would be
    // missed.
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += agent->readAllStandardError()).contains("[!] No desktop notification service"),
        WaitMs);
    QCOMPARE(errors.count("[!] No desktop notification service"), 1);
    // The entry is still in the plan: it is not used up while there is nobody to show it.
    QCOMPARE(file.Load().Entries.size(), 1);

    // A notification server turns up: the waiting one is shown.
    QVERIFY(m_server.Register());
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    QCOMPARE(m_server.shown.first().body, u"Aștept");
}

void DbusNotifierTest::clickReachesTheRunningApp()
{
    const QString app = QString::fromLocal8Bit(qgetenv("TOVI_APP"));
    if (!QFileInfo(app).isExecutable())
        QSKIP("TOVI_APP names the app");
    // This test stands for the running app: a second start hands its notification over.
    platform::SingleInstance running(m_folder->path());
    // Must be listening before the click, so that the app the agent starts finds an instance to
    // hand its notification to.
    QVERIFY(running.Listen());
    QList<std::optional<platform::TappedNotification>> handed;
    connect(&running, &platform::SingleInstance::activated, this,
            [&handed](const std::optional<platform::TappedNotification>& t) { handed.append(t); });

    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = {ScheduledNotificationsFile::MakeEntry(quote(u"Deschide-mă@pe mine"_s),
                                                          QDateTime::currentMSecsSinceEpoch())};
    QVERIFY(file.Save(plan));
    startAgent({}, appWithItsOwnOutput(m_folder->path(), app));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    m_server.Click(m_server.shown.first().id);
    QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, WaitMs);
    // The value is empty when a start brings no notification, so it is checked before it is read.
    QVERIFY(handed.first().has_value());
    QCOMPARE(handed.first()->Channel, u"quotes_notification0");
    // The "@" arrives as stored, having passed through the agent, the app's arguments and the
    // hand-over.
    QCOMPARE(handed.first()->Text, u"Deschide-mă@pe mine");
}

void DbusNotifierTest::aNewPlanIsSeenWhileRunning()
{
    // A quote 24 hours ahead (86,400,000 ms) gives the agent a reason to keep running without
    // showing anything during the test.
    QVERIFY(savePlan(m_folder->path(),
                     {ScheduledNotificationsFile::MakeEntry(
                         quote(u"Mâine"_s), QDateTime::currentMSecsSinceEpoch() + 86'400'000)}));
    QProcess* agent = startAgent();
    // Waits until the agent is up, so that the plan saved next reaches a running agent and not one
    // still to start.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), agent->processId(), WaitMs);
    // The running app plans a second ahead.
    platform::DesktopNotifications service({m_folder->path(), std::nullopt, {}});
    platform::Notification n = quote(u"Planificat acum"_s);
    n.DeliveryTime = core::DateTime::FromQDateTime(QDateTime::currentDateTime().addMSecs(1000),
                                                   core::DateTimeKind::Local);
    service.Schedule(n);
    QVERIFY(service.Flush());
    // 300 ms is well short of the second planned ahead, so the quote must not be there yet.
    QTest::qWait(300);
    QCOMPARE(m_server.shown.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    QCOMPARE(m_server.shown.first().body, u"Planificat acum");
}

void DbusNotifierTest::oneAgentPerFolder()
{
    QVERIFY(savePlan(m_folder->path(),
                     {ScheduledNotificationsFile::MakeEntry(
                         quote(u"Mâine"_s), QDateTime::currentMSecsSinceEpoch() + 86'400'000)}));
    QProcess* first = startAgent();
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), first->processId(), WaitMs);
    QProcess* second = startAgent();
    // The second agent leaves by itself with exit code 0: finding the folder taken is no error.
    // The first one goes on running.
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
}

void DbusNotifierTest::lastPlannedDayRenewsThePlan_data()
{
    // Each row gives the chosen source, whether favorites exist, and a pattern that every renewed
    // quote must match. In the favorites row the pattern has "@" where the stored favorite has a
    // line break: "Favoritul 1\n— Ion" is planned as "Favoritul 1@— Ion".
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("withFavorites");
    QTest::addColumn<QString>("drawnFrom");
    QTest::newRow("all") << int(core::QuoteSource::All) << true << u"^(Citat|Al meu) "_s;
    QTest::newRow("favorites") << int(core::QuoteSource::Favorites) << true
                               << u"^Favoritul \\d@— Ion$"_s;
    QTest::newRow("own quotes") << int(core::QuoteSource::OwnQuotes) << true << u"^Al meu "_s;
    // None yet: all the quotes instead.
    QTest::newRow("no favorites") << int(core::QuoteSource::Favorites) << false
                                  << u"^(Citat|Al meu) "_s;
}

void DbusNotifierTest::lastPlannedDayRenewsThePlan()
{
    QFETCH(int, source);
    QFETCH(bool, withFavorites);
    QFETCH(QString, drawnFrom);
    // Settings and quotes as the app left them.
    core::StoredFiles files(m_folder->path());
    core::PersonalData data;
    data.Notifications.QuotesSource = source;
    data.Notifications.ScheduledNotification = true;
    data.Notifications.QuotesPerDay = 2;
    data.Notifications.Days = {core::WeekendDays::Monday, core::WeekendDays::Wednesday,
                               core::WeekendDays::Friday};
    // Replaces the settings that init wrote.
    QVERIFY(files.Write(core::CommonVariables::PersonalDataPathFile, data));
    core::Quotes quotes;
    for (int i = 0; i < 30; ++i)
        quotes.List.append(QStringLiteral("Citat %1").arg(i));
    QVERIFY(files.Write(core::CommonVariables::QuotesListPathFile, quotes));
    QVERIFY(files.Write(core::CommonVariables::OwnQuotesPathFile,
                        core::OwnQuotes{{u"Al meu 1"_s, u"Al meu 2"_s, u"Al meu 3"_s}}));
    core::FavoritesList favorites;
    if (withFavorites)
        favorites.Quotes = {{u"Favoritul 1\n— Ion"_s, u"General"_s},
                            {u"Favoritul 2\n— Ion"_s, u"Muncă"_s}};
    // Written even when empty, so the "no favorites" row tests an empty list and not an absent
    // file.
    QVERIFY(files.Write(core::CommonVariables::FavoriteListPathFile, favorites));

    // The old plan's last quote is due later today: its last day has begun.
    const QDateTime noon(QDate::currentDate(), QTime(12, 0));
    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    // One quote at 13:00, an hour after the agent's clock starts.
    plan.Entries = {ScheduledNotificationsFile::MakeEntry(quote(u"Ultimul"_s),
                                                          noon.addSecs(3600).toMSecsSinceEpoch())};
    QVERIFY(file.Save(plan));

    // The clock is set to noon so that the result does not depend on when the test runs. Noon is
    // local time and is passed without an offset, unlike the UTC text from iso().
    startAgent({QStringLiteral("--now"), noon.toString(Qt::ISODate)});
    // Two quotes on three days a week make 12 in two weeks; 10 leaves room for a day that gives
    // none. The old plan with its single entry cannot satisfy this.
    QTRY_VERIFY_WITH_TIMEOUT(file.Load().Entries.size() >= 10, WaitMs);
    const auto renewed = file.Load();
    const QRegularExpression from(drawnFrom);
    // The old quote "Ultimul" matches none of the patterns, so this loop also proves that it was
    // replaced and not kept beside the new ones.
    for (const auto& entry : renewed.Entries) {
        QVERIFY2(from.match(entry.Content.Body).hasMatch(), qPrintable(entry.Content.Body));
        QCOMPARE(entry.Content.Channel, u"quotes_notification0");
        QVERIFY(entry.AtUtcMs >= noon.toMSecsSinceEpoch());
        QVERIFY(entry.AtUtcMs < noon.addDays(15).toMSecsSinceEpoch());
    }
    // The old plan was saved without channels, so this one was added by the renewal.
    QCOMPARE(renewed.Channels.size(), 1);
}

void DbusNotifierTest::nothingToShowEndsAtOnce_data()
{
    // A row is a setting, a channel and a due time relative to now. The numbers are wrapped in
    // qint64 because the type given to a row must match its column exactly.
    QTest::addColumn<bool>("randomQuotes");
    QTest::addColumn<QString>("channel");
    QTest::addColumn<qint64>("dueInMs");
    // The plan of an earlier "on", with the settings now off.
    QTest::newRow("random quotes off") << false << "quotes_notification0" << qint64(60'000);
    // Nothing to renew it with either: no quotes a day.
    QTest::newRow("only a quote more than an hour late")
        << true << "quotes_notification0" << qint64(-7'200'000);
    // With random quotes off, this row uses the other channel, so it is the age of the entry that
    // leaves nothing to show.
    QTest::newRow("a list update more than an hour old")
        << false << "quotes_notification1" << qint64(-7'200'000);
}

void DbusNotifierTest::nothingToShowEndsAtOnce()
{
    QFETCH(bool, randomQuotes);
    QFETCH(QString, channel);
    QFETCH(qint64, dueInMs);
    // Overrides the "on" that init stored. The number of quotes per day stays at its default.
    QVERIFY(wantQuotes(m_folder->path(), randomQuotes));
    platform::Notification n = quote(u"Nimic de arătat"_s);
    n.Channel = channel;
    QVERIFY(savePlan(m_folder->path(), {ScheduledNotificationsFile::MakeEntry(
                                           n, QDateTime::currentMSecsSinceEpoch() + dueInMs,
                                           channel != u"quotes_notification0")}));
    QProcess* agent = startAgent();
    // Nobody signals the agent here; it has to end by itself within five seconds.
    QVERIFY(agent->waitForFinished(5000));
    QCOMPARE(agent->exitStatus(), QProcess::NormalExit);
    QCOMPARE(agent->exitCode(), 0);
    QVERIFY(m_server.shown.isEmpty());

    // Started at login for a user who has never opened the app, it makes no folder.
    const QString none = m_folder->path() + u"/never-opened"_s;
    // Not started through startAgent, which would pass this test's existing folder. It is still
    // added to the list so that cleanup ends and deletes it.
    auto* login = new QProcess;
    m_agents.append(login);
    login->start(agentPath(), {QStringLiteral("--data-dir"), none});
    QVERIFY(login->waitForFinished(5000));
    QCOMPARE(login->exitCode(), 0);
    QVERIFY(!QFileInfo::exists(none));
}

void DbusNotifierTest::turningQuotesOffEndsTheAgent()
{
    QVERIFY(savePlan(m_folder->path(),
                     {ScheduledNotificationsFile::MakeEntry(
                         quote(u"Mâine"_s), QDateTime::currentMSecsSinceEpoch() + 86'400'000)}));
    QProcess* agent = startAgent();
    // The agent must be seen running first; otherwise its end could come from finding nothing to
    // show at the start, which is another test's case.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), agent->processId(), WaitMs);
    QCOMPARE(agent->state(), QProcess::Running);
    // The page stores the settings first; the plan is not even needed to see it.
    QVERIFY(wantQuotes(m_folder->path(), false));
    QVERIFY(agent->waitForFinished(WaitMs));
    QCOMPARE(agent->exitCode(), 0);
    QVERIFY(m_server.shown.isEmpty());
}

void DbusNotifierTest::endsCleanly_data()
{
    // The name of the signal to send, also looked for in the agent's log; empty means that the
    // folder is removed instead.
    QTest::addColumn<QString>("how");
    QTest::newRow("SIGTERM") << "SIGTERM";
    QTest::newRow("SIGHUP") << "SIGHUP";
    QTest::newRow("its data folder removed") << "";
}

void DbusNotifierTest::endsCleanly()
{
    QFETCH(QString, how);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The quote one second late is shown at once and tells the test that the agent is at work. The
    // one for tomorrow keeps it running until it is told to end.
    QVERIFY(savePlan(m_folder->path(),
                     {ScheduledNotificationsFile::MakeEntry(quote(u"Acum"_s), now - 1000),
                      ScheduledNotificationsFile::MakeEntry(quote(u"Mâine"_s), now + 86'400'000)}));
    QProcess* agent = startAgent();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    if (how.isEmpty())
        QVERIFY(QDir(m_folder->path()).removeRecursively());
    else
        ::kill(pid_t(agent->processId()), how == u"SIGHUP" ? SIGHUP : SIGTERM);
    QVERIFY(agent->waitForFinished(WaitMs));
    // A process killed by an unhandled signal would report CrashExit, so a normal exit shows that
    // the agent handled it.
    QCOMPARE(agent->exitStatus(), QProcess::NormalExit);
    QCOMPARE(agent->exitCode(), 0);
    if (how.isEmpty()) {
        // Nothing is made again where the folder was.
        QVERIFY(!QFileInfo::exists(m_folder->path()));
        return;
    }
    QVERIFY(
        agent->readAllStandardError().contains(QByteArray(QByteArray("Ending: ") + how.toUtf8())));
    // What it showed is noted, and the folder is free for the next agent, which shows it
    // no second time.
    QProcess* next = startAgent();
    // The new agent's id in the lock shows that the previous one has let go of the folder.
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), next->processId(), WaitMs);
    QCOMPARE(m_server.shown.size(), 1);
}

void DbusNotifierTest::agentOfAnotherSessionGivesWay()
{
    // Stands for a login session that ended while its agent stayed behind.
    OtherBus earlier;
    QVERIFY(earlier.Start());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The earlier session's bus has no notification server: its agent waits with the plan.
    QVERIFY(savePlan(
        m_folder->path(),
        {ScheduledNotificationsFile::MakeEntry(quote(u"Întârziat"_s), now - 60'000),
         ScheduledNotificationsFile::MakeEntry(quote(u"Peste o zi"_s), now + 86'400'000)}));
    QProcess* stale = startAgent({}, {}, earlier.address);
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), stale->processId(), WaitMs);
    QByteArray staleLog;
    // Waits until the earlier agent has tried and failed to show the late quote, so that the
    // take-over happens while it holds an undelivered one.
    QTRY_VERIFY_WITH_TIMEOUT(
        (staleLog += stale->readAllStandardError()).contains("No desktop notification service"),
        WaitMs);

    // An agent started in this session takes over and shows it here, once.
    QProcess* current = startAgent();
    // Here the agent already in place is the one to leave, unlike in oneAgentPerFolder, where both
    // are on the same bus and the newcomer leaves.
    QVERIFY(stale->waitForFinished(WaitMs));
    QCOMPARE(stale->exitStatus(), QProcess::NormalExit);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    QCOMPARE(m_server.shown.first().body, u"Întârziat");
    // No polling is needed: the quote has been shown, and the earlier agent has already ended.
    QCOMPARE(lockHolder(), current->processId());
    QCOMPARE(current->state(), QProcess::Running);
}

void DbusNotifierTest::agentWhoseBusIsGoneEnds()
{
    OtherBus earlier;
    QVERIFY(earlier.Start());
    QVERIFY(savePlan(m_folder->path(),
                     {ScheduledNotificationsFile::MakeEntry(
                         quote(u"Mâine"_s), QDateTime::currentMSecsSinceEpoch() + 86'400'000)}));
    QProcess* agent = startAgent({}, {}, earlier.address);
    QTRY_COMPARE_WITH_TIMEOUT(lockHolder(), agent->processId(), WaitMs);
    // Returns after the daemon has ended, or after five seconds. The agent's next quote is a day
    // away, so it must notice the lost connection without having anything to deliver.
    earlier.End();
    QVERIFY(agent->waitForFinished(WaitMs));
    QCOMPARE(agent->exitStatus(), QProcess::NormalExit);
    QCOMPARE(agent->exitCode(), 0);
    QVERIFY(agent->readAllStandardError().contains("the session bus is gone"));
}

// A main function with a core application only: the event loop serves the bus and the processes,
// and no display is needed.
QTEST_GUILESS_MAIN(DbusNotifierTest)
#include "tst_dbus_notifier.moc"
