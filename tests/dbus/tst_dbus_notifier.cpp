// Runs on a private session bus (dbus-run-session): the delivery agent as its own process,
// this test as the desktop's notification server.

#include "../unit/notifications/NotificationsFixture.h"
#include "FakeNotificationServer.h"
#include "FileManager.h"
#include "StoredFiles.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/NotificationAgent.h"
#include "platform/desktop/ScheduledNotificationsFile.h"
#include "platform/desktop/SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::NotificationAgent;
using platform::ScheduledNotificationsFile;

namespace {

constexpr int WaitMs = 10'000;

QString agentPath()
{
    return QString::fromLocal8Bit(qgetenv("TOVI_NOTIFIER"));
}

// What the agent opens for a clicked notification: writes its arguments to a file.
QString writeFakeApp(const QString& folder)
{
    const QString path = folder + QStringLiteral("/fake-app.sh");
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                 "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened.txt\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

QString iso(qint64 utcMs)
{
    return QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC).toString(Qt::ISODateWithMs);
}

platform::Notification quote(const QString& text)
{
    platform::Notification n;
    n.Title = QStringLiteral("Tovi");
    n.Body = text;
    n.Channel = QStringLiteral("quotes_notification0");
    return n;
}

} // namespace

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
    void lastPlannedDayRenewsThePlan();

private:
    QProcess* startAgent(const QStringList& extra = {}, const QString& app = {});

    std::unique_ptr<QTemporaryDir> m_folder;
    FakeNotificationServer m_server;
    QList<QProcess*> m_agents;
};

void DbusNotifierTest::initTestCase()
{
    if (!QDBusConnection::sessionBus().isConnected())
        QSKIP("needs a session bus: run under dbus-run-session");
    QVERIFY2(QFileInfo(agentPath()).isExecutable(), "TOVI_NOTIFIER names the agent");
}

void DbusNotifierTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_server.shown.clear();
    m_server.closed.clear();
    QVERIFY(m_server.Register());
}

void DbusNotifierTest::cleanup()
{
    for (QProcess* agent : std::as_const(m_agents)) {
        agent->terminate();
        if (!agent->waitForFinished(3000))
            agent->kill();
        agent->waitForFinished(3000);
        delete agent;
    }
    m_agents.clear();
    m_server.Unregister();
}

QProcess* DbusNotifierTest::startAgent(const QStringList& extra, const QString& app)
{
    auto* agent = new QProcess;
    agent->setProcessChannelMode(QProcess::SeparateChannels);
    agent->start(agentPath(), QStringList{QStringLiteral("--data-dir"), m_folder->path(),
                                          QStringLiteral("--app"),
                                          app.isEmpty() ? writeFakeApp(m_folder->path()) : app} +
                                  extra);
    agent->waitForStarted(5000);
    m_agents.append(agent);
    return agent;
}

void DbusNotifierTest::planIsDeliveredAtItsTimeAndClickOpensTheApp()
{
    // The app plans: the scheduler over the desktop service, on a hand-set clock.
    SchedulerFixture f(At(PlanningWednesday, 10, 0), 0);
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
        manager.ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 2,
                                      {core::WeekendDays::Monday, core::WeekendDays::Thursday});
        QVERIFY(service.Flush());
    }
    const auto plan = ScheduledNotificationsFile(m_folder->path()).Load();
    QCOMPARE(plan.Entries.size(), 8);
    const auto first =
        *std::min_element(plan.Entries.begin(), plan.Entries.end(),
                          [](const auto& a, const auto& b) { return a.AtUtcMs < b.AtUtcMs; });

    // The app is closed; the agent's clock stands a second and a half before that time.
    startAgent({QStringLiteral("--now"), iso(first.AtUtcMs - 1500)});
    QTest::qWait(700);
    QCOMPARE(m_server.shown.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    const FakeNotificationServer::Shown shown = m_server.shown.first();
    QCOMPARE(shown.summary, u"Tovi");
    QCOMPARE(shown.appName, u"Tovi");
    QCOMPARE(shown.icon, u"tovi");
    QVERIFY(shown.actions.contains(u"default"_s));
    QVERIFY(first.Content.Body.contains(u'@'));
    QCOMPARE(shown.body, NotificationAgent::BodyFor(first.Content.Body, true));
    QVERIFY(shown.body.contains(u"\nal doilea rând &amp; &lt;încă&gt; unul"_s));

    // A click opens the app on that quote, in its stored form.
    m_server.Click(shown.id);
    const QString opened = m_folder->path() + QStringLiteral("/opened.txt");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(opened), WaitMs);
    QFile file(opened);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(
        QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts),
        (QStringList{QStringLiteral("--notification-channel"),
                     QStringLiteral("quotes_notification0"), QStringLiteral("--notification-text"),
                     first.Content.Body, QStringLiteral("--data-dir"), m_folder->path()}));
    QTRY_COMPARE_WITH_TIMEOUT(m_server.closed, QList<uint>{shown.id}, WaitMs);
}

void DbusNotifierTest::lateTimesAreShownOnceOrDropped()
{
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
    QTest::qWait(300);
    QCOMPARE(m_server.shown.size(), 1);

    // Started again, once it has noted both late ones as handled, it does not show the late
    // one a second time. (A busy machine can take longer than the wait above to note them.)
    const auto handled = [this] {
        QFile state(QDir(m_folder->path()).filePath(platform::NotificationAgent::StateFileName));
        if (!state.open(QIODevice::ReadOnly))
            return qsizetype(0);
        return QJsonDocument::fromJson(state.readAll()).object().value(u"handled").toArray().size();
    };
    QTRY_COMPARE_WITH_TIMEOUT(handled(), 2, WaitMs);
    agent->terminate();
    QVERIFY(agent->waitForFinished(5000));
    startAgent();
    QTest::qWait(800);
    QCOMPARE(m_server.shown.size(), 1);
}

void DbusNotifierTest::withoutAServerThePlanWaits()
{
    m_server.Unregister();
    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = {ScheduledNotificationsFile::MakeEntry(
        quote(u"Aștept"_s), QDateTime::currentMSecsSinceEpoch() - 60'000)};
    QVERIFY(file.Save(plan));

    QProcess* agent = startAgent();
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT(
        (errors += agent->readAllStandardError()).contains("[!] No desktop notification service"),
        WaitMs);
    QCOMPARE(errors.count("[!] No desktop notification service"), 1);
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
    QVERIFY(running.Listen());
    QList<std::optional<platform::TappedNotification>> handed;
    connect(&running, &platform::SingleInstance::activated, this,
            [&handed](const std::optional<platform::TappedNotification>& t) { handed.append(t); });

    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = {ScheduledNotificationsFile::MakeEntry(quote(u"Deschide-mă@pe mine"_s),
                                                          QDateTime::currentMSecsSinceEpoch())};
    QVERIFY(file.Save(plan));
    startAgent({}, app);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    m_server.Click(m_server.shown.first().id);
    QTRY_COMPARE_WITH_TIMEOUT(handed.size(), 1, WaitMs);
    QVERIFY(handed.first().has_value());
    QCOMPARE(handed.first()->Channel, u"quotes_notification0");
    QCOMPARE(handed.first()->Text, u"Deschide-mă@pe mine");
}

void DbusNotifierTest::aNewPlanIsSeenWhileRunning()
{
    startAgent();
    QTest::qWait(300);
    // The running app plans a second ahead.
    platform::DesktopNotifications service({m_folder->path(), std::nullopt, {}});
    platform::Notification n = quote(u"Planificat acum"_s);
    n.DeliveryTime = core::DateTime::FromQDateTime(QDateTime::currentDateTime().addMSecs(1000),
                                                   core::DateTimeKind::Local);
    service.Schedule(n);
    QVERIFY(service.Flush());
    QTest::qWait(300);
    QCOMPARE(m_server.shown.size(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(m_server.shown.size(), 1, WaitMs);
    QCOMPARE(m_server.shown.first().body, u"Planificat acum");
}

void DbusNotifierTest::oneAgentPerFolder()
{
    QProcess* first = startAgent();
    QTest::qWait(300);
    QProcess* second = startAgent();
    QVERIFY(second->waitForFinished(5000));
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
}

void DbusNotifierTest::lastPlannedDayRenewsThePlan()
{
    // Settings and quotes as the app left them.
    core::StoredFiles files(m_folder->path());
    core::PersonalData data;
    data.Notifications.ScheduledNotification = true;
    data.Notifications.QuotesPerDay = 2;
    data.Notifications.Days = {core::WeekendDays::Monday, core::WeekendDays::Wednesday,
                               core::WeekendDays::Friday};
    QVERIFY(files.Write(core::CommonVariables::PersonalDataPathFile, data));
    core::Quotes quotes;
    for (int i = 0; i < 30; ++i)
        quotes.List.append(QStringLiteral("Citat %1").arg(i));
    QVERIFY(files.Write(core::CommonVariables::QuotesListPathFile, quotes));

    // The old plan's last quote is due later today: its last day has begun.
    const QDateTime noon(QDate::currentDate(), QTime(12, 0));
    ScheduledNotificationsFile file(m_folder->path());
    ScheduledNotificationsFile::Plan plan;
    plan.Entries = {ScheduledNotificationsFile::MakeEntry(quote(u"Ultimul"_s),
                                                          noon.addSecs(3600).toMSecsSinceEpoch())};
    QVERIFY(file.Save(plan));

    startAgent({QStringLiteral("--now"), noon.toString(Qt::ISODate)});
    QTRY_VERIFY_WITH_TIMEOUT(file.Load().Entries.size() >= 10, WaitMs);
    const auto renewed = file.Load();
    for (const auto& entry : renewed.Entries) {
        QCOMPARE(entry.Content.Channel, u"quotes_notification0");
        QVERIFY(entry.AtUtcMs >= noon.toMSecsSinceEpoch());
        QVERIFY(entry.AtUtcMs < noon.addDays(15).toMSecsSinceEpoch());
    }
    QCOMPARE(renewed.Channels.size(), 1);
}

QTEST_GUILESS_MAIN(DbusNotifierTest)
#include "tst_dbus_notifier.moc"
