/*
 * Exercises the desktop notification code against real files in temporary folders instead of
 * mocks. The plan tests push changes through a DesktopNotifications object and read the result
 * back from disk with ScheduledNotificationsFile, so what is checked is what another process would
 * see. Changes are held until the event loop runs or Flush is called, so a test must do one or the
 * other before loading the plan. The remaining tests cover the text sent to the notification
 * server, taps, the handover between two instances, and the lock that keeps agents apart by
 * session.
 */
#include "platform/desktop/AgentLock.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/NotificationAgent.h"
#include "platform/desktop/ScheduledNotificationsFile.h"
#include "platform/desktop/SingleInstance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace Qt::StringLiterals;
using platform::DesktopNotifications;
using platform::ScheduledNotificationsFile;

// Lets AgentSession be carried in a QVariant, as the test table of agentSessions_data needs. The
// macro has to stand at global scope, outside any namespace.
Q_DECLARE_METATYPE(platform::AgentSession)

namespace {

// Varies the text and the time and keeps the other fields fixed, so tests can compare against
// literals. Some callers pass a null time where the delivery time plays no part.
platform::Notification quoteAt(const QString& text, QDateTime when)
{
    platform::Notification n;
    n.Title = QStringLiteral("Tovi");
    n.Body = text;
    n.Channel = QStringLiteral("quotes_notification0");
    n.DeliveryTime = core::DateTime::FromQDateTime(when, core::DateTimeKind::Local);
    n.SmallIcon = QStringLiteral("icon_small");
    n.LargeIcon = QStringLiteral("icon_large");
    return n;
}

} // namespace

// QtTest runs the private slots as tests; a slot ending in _data is not a test but fills the table
// for the slot of the same name, which then runs once per row. Tests that touch files make their
// own QTemporaryDir, so they leave nothing behind for one another.
class DesktopNotificationsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void changesOfOneTurnAreWrittenTogether();
    void cancellingKeepsWhatWasShownAtOnce();
    void anotherWritersPlanIsKept();
    void channelsAreReplacedById();
    void bodiesForTheServer_data();
    void bodiesForTheServer();
    void tapsAreHandedToTheApp();
    void secondStartHandsOverToTheFirst();
    void agentSessions_data();
    void agentSessions();
    void lockTakenOnceAndNamed();
};

void DesktopNotificationsTest::changesOfOneTurnAreWrittenTogether()
{
    QTemporaryDir folder;
    int agentStarts = 0;
    // The callback stands in for launching the agent. It captures agentStarts by reference, so the
    // counter has to be declared before the service and so outlive it.
    DesktopNotifications service({folder.path(), std::nullopt, [&] { ++agentStarts; }});
    const QDateTime when(QDate(2031, 3, 4), QTime(12, 34, 56));
    // The cancel comes first in the same turn and must not swallow the two quotes scheduled after
    // it: queued changes have to be applied in call order.
    service.CancelAllScheduled();
    service.Schedule(quoteAt(QStringLiteral("Unu@doi"), when));
    service.Schedule(quoteAt(QStringLiteral("Trei"), when.addSecs(60)));
    QVERIFY(!QFile::exists(ScheduledNotificationsFile(folder.path()).Path()));
    // Waiting here runs the event loop, which lets the held changes reach the disk. Three calls
    // lead to one agent start, not three.
    QTRY_COMPARE(agentStarts, 1);

    const auto plan = ScheduledNotificationsFile(folder.path()).Load();
    QCOMPARE(plan.Entries.size(), 2);
    const auto& first = plan.Entries.first();
    // The instant is stored as UTC milliseconds while DeliveryTime keeps local wall-clock time;
    // the check of 12:34:56 below covers the second form.
    QCOMPARE(first.AtUtcMs, when.toMSecsSinceEpoch());
    QCOMPARE(first.Content.Body, u"Unu@doi");
    QCOMPARE(first.Content.Title, u"Tovi");
    QCOMPARE(first.Content.Channel, u"quotes_notification0");
    QCOMPARE(first.Content.SmallIcon, u"icon_small");
    QCOMPARE(first.Content.DeliveryTime.TimeOfDay(), QTime(12, 34, 56));
    QVERIFY(!first.Immediate);
    QVERIFY(first.Id != plan.Entries.last().Id);
}

void DesktopNotificationsTest::cancellingKeepsWhatWasShownAtOnce()
{
    QTemporaryDir folder;
    ScheduledNotificationsFile file(folder.path());
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    ScheduledNotificationsFile::Plan old;
    // Marked immediate but dated two hours back (7,200,000 ms), so the flag alone must not be
    // enough to keep it through a cancel.
    old.Entries.append(
        ScheduledNotificationsFile::MakeEntry(quoteAt({}, {}), now - 2 * 3'600'000, true));
    QVERIFY(file.Save(old));

    DesktopNotifications service({folder.path(), std::nullopt, {}});
    service.Schedule(quoteAt(QStringLiteral("Mâine"), QDateTime::currentDateTime().addDays(1)));
    platform::Notification update = quoteAt(QStringLiteral("O listă nouă"), {});
    // A channel of its own tells this entry from the old one and tomorrow's quote, which both use
    // quotes_notification0.
    update.Channel = QStringLiteral("quotes_notification1");
    service.ShowNow(update);
    service.CancelAllScheduled();
    // Flush writes without waiting for the event loop and reports whether that worked.
    QVERIFY(service.Flush());

    // The one shown at once stays; the one shown hours ago is gone.
    const auto plan = file.Load();
    QCOMPARE(plan.Entries.size(), 1);
    QCOMPARE(plan.Entries.first().Content.Channel, u"quotes_notification1");
    QVERIFY(plan.Entries.first().Immediate);
    // The update was given a null delivery time, so its instant has to come from the clock at
    // ShowNow; a minute of slack allows for a slow run.
    QVERIFY(std::abs(plan.Entries.first().AtUtcMs - now) < 60'000);
}

// The service must merge its changes into the plan as it is on disk. If it saved a copy remembered
// from its first flush, B would be lost when C is written.
void DesktopNotificationsTest::anotherWritersPlanIsKept()
{
    QTemporaryDir folder;
    ScheduledNotificationsFile file(folder.path());
    DesktopNotifications service({folder.path(), std::nullopt, {}});
    service.Schedule(quoteAt(QStringLiteral("A"), QDateTime::currentDateTime().addDays(1)));
    QVERIFY(service.Flush());
    // The agent renews the plan meanwhile.
    QVERIFY(file.Update([](ScheduledNotificationsFile::Plan& plan) {
        plan.Entries.append(ScheduledNotificationsFile::MakeEntry(
            quoteAt(QStringLiteral("B"), QDateTime::currentDateTime().addDays(2)),
            QDateTime::currentDateTime().addDays(2).toMSecsSinceEpoch()));
    }));
    service.Schedule(quoteAt(QStringLiteral("C"), QDateTime::currentDateTime().addDays(3)));
    QVERIFY(service.Flush());
    QStringList bodies;
    for (const auto& entry : file.Load().Entries)
        bodies.append(entry.Content.Body);
    // Comparing whole lists checks the order as well as the presence of the three entries.
    QCOMPARE(bodies, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
}

void DesktopNotificationsTest::channelsAreReplacedById()
{
    QTemporaryDir folder;
    DesktopNotifications service({folder.path(), std::nullopt, {}});
    platform::NotificationChannel quotes;
    quotes.Id = QStringLiteral("quotes_notification0");
    quotes.Description = QStringLiteral("old");
    platform::NotificationChannel updates;
    updates.Id = QStringLiteral("quotes_notification1");
    service.RegisterChannel(quotes);
    service.RegisterChannel(updates);
    quotes.Description = QStringLiteral("Quotes notifications");
    quotes.Importance = 4;
    // Same Id as the first registration, new contents: the old channel is dropped and this one
    // goes to the end. Three calls thus leave two channels, with quotes_notification1 first.
    service.RegisterChannel(quotes);
    QVERIFY(service.Flush());
    const auto channels = ScheduledNotificationsFile(folder.path()).Load().Channels;
    QCOMPARE(channels.size(), 2);
    QCOMPARE(channels.at(0).Id, u"quotes_notification1");
    QCOMPARE(channels.at(1).Description, u"Quotes notifications");
    QCOMPARE(channels.at(1).Importance, 4);
}

void DesktopNotificationsTest::bodiesForTheServer_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("markup");
    QTest::addColumn<QString>("body");
    // Stored texts use @ for a line break, also at the very end. The plain literals become QString
    // columns, read as UTF-8.
    QTest::newRow("line breaks") << "Unu@doi@" << false << "Unu\ndoi\n";
    QTest::newRow("plain server") << "A & <b>" << false << "A & <b>";
    QTest::newRow("markup server") << "A & <b>@— Autor" << true << "A &amp; &lt;b&gt;\n— Autor";
    // Stored text is never taken as already escaped: the & of an entity is escaped again, so a
    // server that reads markup shows the literal characters.
    QTest::newRow("already an entity") << "&amp;" << true << "&amp;amp;";
}

void DesktopNotificationsTest::bodiesForTheServer()
{
    QFETCH(QString, stored);
    QFETCH(bool, markup);
    QFETCH(QString, body);
    QCOMPARE(platform::NotificationAgent::BodyFor(stored, markup), body);
}

void DesktopNotificationsTest::tapsAreHandedToTheApp()
{
    QTemporaryDir folder;
    // The second member is the tap that started the app. It is kept for OpenedFromNotification,
    // while a tap arriving later through Tapped is announced by signal.
    DesktopNotifications service(
        {folder.path(),
         platform::TappedNotification{QStringLiteral("quotes_notification0"),
                                      QStringLiteral("X@Y")},
         {}});
    // The text comes back as stored, with @ not turned into a line break.
    QCOMPARE(service.OpenedFromNotification()->Text, u"X@Y");
    QSignalSpy spy(&service, &platform::Notifications::notificationTapped);
    service.Tapped({QStringLiteral("quotes_notification0"), QStringLiteral("Z")});
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().value<platform::TappedNotification>().Text, u"Z");
}

void DesktopNotificationsTest::secondStartHandsOverToTheFirst()
{
    QTemporaryDir folder;
    QTemporaryDir otherFolder;
    // The first instance answers from a thread of its own, as another process would.
    QThread thread;
    // Made without a parent, since an object with a parent cannot be moved to another thread. The
    // finished connection below deletes it, as deferred deletions are still handled when the
    // thread ends.
    auto* first = new platform::SingleInstance(folder.path());
    // Listening starts before the second instance exists, so its first HandOver already finds
    // someone to answer.
    QVERIFY(first->Listen());
    first->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, first, &QObject::deleteLater);
    QList<std::optional<platform::TappedNotification>> received;
    // With first as context object, the lambda runs in the worker thread. The list has no lock, so
    // the test reads it only after thread.wait().
    QObject::connect(first, &platform::SingleInstance::activated, first,
                     [&received](const std::optional<platform::TappedNotification>& tapped) {
                         received.append(tapped);
                     });
    thread.start();

    platform::SingleInstance second(folder.path());
    QVERIFY(second.HandOver(platform::TappedNotification{QStringLiteral("quotes_notification0"),
                                                         QStringLiteral("Un citat@al doilea")}));
    // A plain start without a tap is handed over too and arrives as an empty optional.
    QVERIFY(second.HandOver(std::nullopt));
    // Another data folder is another app.
    QVERIFY(!platform::SingleInstance(otherFolder.path()).HandOver(std::nullopt));
    thread.quit();
    thread.wait();
    // A failed comparison leaves the test here, so first() and last() are not reached on an empty
    // list.
    QCOMPARE(received.size(), 2);
    QCOMPARE(received.first()->Text, u"Un citat@al doilea");
    QVERIFY(!received.last().has_value());
}

void DesktopNotificationsTest::agentSessions_data()
{
    using platform::AgentSession;
    // AgentSession values are given as bus address, bus id, session id. The rows show that a
    // differing id outweighs an equal address, and that with ids absent on both sides the address
    // decides.
    QTest::addColumn<AgentSession>("holder");
    QTest::addColumn<AgentSession>("starting");
    QTest::addColumn<bool>("same");
    const QString userBus = QStringLiteral("unix:path=/run/user/1000/bus");
    QTest::newRow("same bus, same session")
        << AgentSession{userBus, u"b1"_s, u"3"_s} << AgentSession{userBus, u"b1"_s, u"3"_s} << true;
    // Logged out and in: the user's bus is made again at the same address.
    QTest::newRow("a later bus at the same address")
        << AgentSession{userBus, u"b1"_s, u"3"_s} << AgentSession{userBus, u"b2"_s, u"4"_s}
        << false;
    QTest::newRow("one bus, two sessions") << AgentSession{userBus, u"b1"_s, u"3"_s}
                                           << AgentSession{userBus, u"b1"_s, u"4"_s} << false;
    QTest::newRow("no session ids, same bus")
        << AgentSession{userBus, u"b1"_s, {}} << AgentSession{userBus, u"b1"_s, {}} << true;
    QTest::newRow("no bus ids, same address")
        << AgentSession{userBus, {}, {}} << AgentSession{userBus, {}, {}} << true;
    QTest::newRow("private buses") << AgentSession{u"unix:path=/tmp/dbus-a"_s, {}, {}}
                                   << AgentSession{u"unix:path=/tmp/dbus-b"_s, {}, {}} << false;
    // What an earlier agent's lock says: only its pid.
    QTest::newRow("an earlier agent")
        << AgentSession{} << AgentSession{userBus, u"b1"_s, u"3"_s} << false;
}

void DesktopNotificationsTest::agentSessions()
{
    QFETCH(platform::AgentSession, holder);
    QFETCH(platform::AgentSession, starting);
    QFETCH(bool, same);
    QCOMPARE(holder.IsSameAs(starting), same);
    // Asked both ways round, because the answer must not depend on which agent holds the lock.
    QCOMPARE(starting.IsSameAs(holder), same);
}

void DesktopNotificationsTest::lockTakenOnceAndNamed()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notifier.lock"));
    const platform::AgentSession session{u"unix:path=/tmp/dbus-a"_s, u"b1"_s, u"7"_s};
    platform::AgentLock first(path);
    QCOMPARE(first.Take(session), platform::AgentLock::Outcome::Taken);
    // Reads the holder by path alone, without taking the lock, while first still has it.
    const auto holder = platform::AgentLock::ReadHolder(path);
    QVERIFY(holder.has_value());
    QCOMPARE(holder->Pid, QCoreApplication::applicationPid());
    QCOMPARE(holder->Session.BusAddress, session.BusAddress);
    QCOMPARE(holder->Session.BusId, u"b1");
    QCOMPARE(holder->Session.SessionId, u"7");
    // A second holder in the same session gives way; one of another session does not get
    // it either while the holder is this very process, which is never signalled.
    platform::AgentLock second(path);
    QCOMPARE(second.Take(session), platform::AgentLock::Outcome::HeldInThisSession);
    QCOMPARE(second.Take({u"unix:path=/tmp/dbus-b"_s, u"b2"_s, {}}, 100),
             platform::AgentLock::Outcome::Failed);
    // Released by hand because first stays in scope; second, refused twice, can then take the lock
    // with the same object.
    first.Release();
    QCOMPARE(second.Take(session), platform::AgentLock::Outcome::Taken);
    QVERIFY(QFileInfo::exists(path));
}

// Runs on QCoreApplication, giving an event loop and a process id without needing a display.
QTEST_GUILESS_MAIN(DesktopNotificationsTest)
#include "tst_desktopnotifications.moc"
