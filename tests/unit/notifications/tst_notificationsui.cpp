/*
 * Drives the notification settings page through its public calls and checks that the page, the
 * settings in memory, the file on disk and the planned notifications agree after a change.
 * PageFixture saves known settings, then builds the scheduler and, on top of it, the page. A test
 * shows the page, makes a change and compares. Time stands still unless a test moves it: fades and
 * turning wheels go on only when the frame clock is advanced. The last two tests make writing fail
 * and expect the whole change to be undone, with one message to the user.
 */
#include "FileManager.h"
#include "NotificationsFixture.h"
#include "StoredFiles.h"
#include "notifications/NotificationsUIManager.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/ScheduledNotificationsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

using core::DateTime;
using core::WeekendDays;
using notifications::NotificationsUIManager;
using platform::ScheduledNotificationsFile;
using namespace Qt::StringLiterals;

namespace {

// The page over a real personal data file, the scheduler and a recording service (or the
// one given, over the same folder).
struct PageFixture {
    // A service from makeService is given the folder that also holds the personal data, so a test
    // can block the settings file and the service's own file in one place. Without it the
    // recording service is used.
    explicit PageFixture(
        std::function<std::unique_ptr<platform::Notifications>(const QString&)> makeService = {})
        : files(folder.path())
        , fileManager(files, quotes, favorites, cache)
    {
        if (makeService)
            otherService = makeService(folder.path());
        quotes.PersonalData = fileManager.CreatePersonalData();
        QStringList list;
        for (int i = 0; i < 40; ++i)
            list.append(QStringLiteral("Citat %1").arg(i));
        cache.InitCacheList(list);
        // PersonalData is assigned before this point because a later assignment would overwrite
        // the values set here. Tests change this same record after construction to give the page
        // and the scheduler another starting state.
        core::Notifications& n = quotes.PersonalData.Notifications;
        n.ScheduledNotification = true;
        n.QuotesPerDay = 2;
        // The dates are 31 days apart and neither is today's, so only the time of day matters for
        // the window. A time picked later carries today's date, which tells it from these.
        n.StartingTime = At(QDate(2025, 1, 1), 9, 0);
        n.EndingTime = At(QDate(2025, 2, 1), 18, 0);
        n.Days = {WeekendDays::Monday};
        // Gives the file a known content. A test that then changes only the memory can tell from
        // the file whether the page has stored anything.
        fileManager.SavePersonalData();
        manager = std::make_unique<notifications::NotificationsManager>(
            notifications::NotificationsManager::Services{
                .manager = otherService ? otherService.get() : &service,
                .quotes = cache,
                .settings = n,
                .clock = clock,
                .random = random,
                .quotesOf =
                    [this](core::QuoteSource source) {
                        // The pool is put together anew at each call, so favorites a test adds or
                        // clears later count in the next plan.
                        const QStringList list = cache.GetCacheList();
                        return ownquotes::PoolOf(source, {.list = list,
                                                          .own = quotes.OwnQuotes,
                                                          .favorites = favorites.favoriteTovis,
                                                          .includeOwn = true});
                    },
                .now = [this] { return now; }});
        page = std::make_unique<NotificationsUIManager>(
            NotificationsUIManager::Services{.personalData = quotes.PersonalData,
                                             .fileManager = fileManager,
                                             .notifications = *manager,
                                             .clock = clock,
                                             .toast = toast,
                                             .now = [this] { return now; }});
    }

    void Show()
    {
        // The page fills itself in at the end of the frame, so without the NextFrame call it would
        // still show its earlier values.
        page->InitiatePage();
        clock.NextFrame();
    }
    core::Notifications Stored() const
    {
        // Reads the file again at each call, so it shows what is on disk and not what is in
        // memory. Tests that block the settings file do not call it until the file is back.
        return files
            .Parse<core::PersonalData>(files.PathOf(core::CommonVariables::PersonalDataPathFile))
            .record.Value()
            .Notifications;
    }
    // A folder, not empty, where the file goes: it can be neither written over nor removed,
    // as on a full disk.
    bool Block(const QString& fileName) const
    {
        const QString path = QDir(folder.path()).filePath(fileName);
        // The result is not checked, since a missing file is fine. If an existing file could not
        // be removed, mkpath would fail on it and Block would return false.
        QFile::remove(path);
        return QDir().mkpath(path + QStringLiteral("/inside"));
    }
    bool Unblock(const QString& fileName) const
    {
        // Takes the folder away but does not bring the old file back. A test that needs the file
        // afterwards has to write it again.
        return QDir(QDir(folder.path()).filePath(fileName)).removeRecursively();
    }
    // Opens the dialog for `type`, turns the wheels to `time` and lets them settle.
    void PickTime(const QString& type, QTime time)
    {
        page->OpenChangeTimeModal(type);
        // Lets the fade-in finish first. Once the dialog is fully open the page turns the wheels
        // to the label's time, which could replace a time set any sooner.
        clock.AdvanceBy(0.6);
        page->customTimePicker()->InitWithDate(At(now.Date(), time.hour(), time.minute()));
        clock.AdvanceBy(0.6);
    }

    // Members are built in this order, and files takes its path from the folder, so the folder has
    // to come first. It is also the last to go, after everything that works inside it.
    QTemporaryDir folder;
    core::StoredFiles files;
    core::QuoteState quotes;
    core::FavoritesState favorites;
    core::QuotesManager cache;
    core::FileManager fileManager;
    // With Wednesday 23 December as today, the next Friday is the 25th and the next Monday the
    // 28th.
    DateTime now = At(PlanningWednesday, 10, 0);
    engine::FrameClock clock;
    engine::Random random{5};
    platform::doubles::RecordingNotifications service;
    std::unique_ptr<platform::Notifications> otherService;
    platform::doubles::RecordingToast toast;
    // Destruction runs from the bottom up: the page goes before the scheduler it uses, and the
    // scheduler before the service it was given a pointer to. Keep these two at the end.
    std::unique_ptr<notifications::NotificationsManager> manager;
    std::unique_ptr<NotificationsUIManager> page;
};

} // namespace

// A slot ending in _data supplies the rows for the test of the same name, which runs once for each
// row. The tests each build their own PageFixture, so no settings or files carry over from one run
// to the next.
class NotificationsPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showingThePageSetsItWithoutStoringOrPlanning();
    void confirmingATime_data();
    void confirmingATime();
    void confirmWhileTheWheelsTurnTakesWhereTheyStop();
    void dialogIgnoresTapsDuringAFade();
    void countStaysWithinLimits_data();
    void countStaysWithinLimits();
    void countOfZeroCancelsEverything();
    void daysKeepTheOrderChosen();
    void randomQuotesSwitch();
    void newQuotesSwitchOnlyStores();
    void sourceIsStoredPlannedAndToldWhenEmpty();
    void changeThatCannotBeStoredIsUndoneAndSaid_data();
    void changeThatCannotBeStoredIsUndoneAndSaid();
    void fullDiskKeepsStoredSettingsAndPlanInAgreement_data();
    void fullDiskKeepsStoredSettingsAndPlanInAgreement();
};

void NotificationsPageTest::showingThePageSetsItWithoutStoringOrPlanning()
{
    PageFixture f;
    // Changed in memory only. The file still says Monday alone, which is how the last check can
    // tell that showing the page stored nothing.
    f.quotes.PersonalData.Notifications.Days = {WeekendDays::Friday, WeekendDays::Monday};
    f.quotes.PersonalData.Notifications.StartingTime = At(QDate(2020, 5, 5), 7, 5);
    QSignalSpy scroll(f.page.get(), &NotificationsUIManager::scrollToTop);
    f.page->InitiatePage();
    // Nothing before the end of the frame.
    QCOMPARE(f.page->fromDate(), u"09:00");
    f.clock.NextFrame();

    QVERIFY(f.page->newQuotes());
    QVERIFY(f.page->randomQuotes());
    QVERIFY(f.page->scheduleNotificationPanel());
    QCOMPARE(f.page->quotesNumberText(), u"2");
    QCOMPARE(f.page->fromDate(), u"07:05");
    QCOMPARE(f.page->toDate(), u"18:00");
    QCOMPARE(f.page->weekDays(), (QList<WeekendDays>{WeekendDays::Friday, WeekendDays::Monday}));
    const QVariantList colors = f.page->dayColors();
    QCOMPARE(colors.size(), 7);
    // The colours go by weekday, with Monday at 0. Monday and Friday are chosen and share one
    // colour, while Wednesday at 2 has the colour of a day not chosen.
    QCOMPARE(colors.at(0).value<QColor>(), QColor(0xD6, 0xAE, 0x5B));
    QCOMPARE(colors.at(4).value<QColor>(), QColor(0xD6, 0xAE, 0x5B));
    QCOMPARE(colors.at(2).value<QColor>(), QColor(0x24, 0x25, 0x26));
    QCOMPARE(scroll.size(), 1);
    // Display only: nothing cancelled, planned or stored.
    QCOMPARE(f.service.cancels, 0);
    QCOMPARE(f.Stored().Days, QList<WeekendDays>{WeekendDays::Monday});
}

void NotificationsPageTest::confirmingATime_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QTime>("picked");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("refusal");

    // Compared in full with the log line. The first text belongs to a refused start, the second to
    // a refused end, and an empty refusal in a row means the time is accepted.
    const QString maxRefusal = QStringLiteral("[!] Selected date must be lower then Max Time");
    const QString minRefusal = QStringLiteral("[!] Selected date must be lower then Min Time");
    // The window is 09:00 to 18:00 before each confirm.
    QTest::newRow("start before end") << "from" << QTime(8, 0) << "08:00"
                                      << "18:00"
                                      << "";
    // The last start that leaves the end alone. The window needs at least one minute, so a start
    // equal to the end already counts as too late.
    QTest::newRow("start a minute before end") << "from" << QTime(17, 59) << "17:59"
                                               << "18:00"
                                               << "";
    // When the start reaches the end, the end moves to half an hour after the start: 18:00 gives
    // 18:30.
    QTest::newRow("start at end pushes it") << "from" << QTime(18, 0) << "18:00"
                                            << "18:30"
                                            << "";
    // The last start with room for the full half hour: 23:29 plus 30 minutes is 23:59.
    QTest::newRow("start 23:29 pushes to 23:59") << "from" << QTime(23, 29) << "23:29"
                                                 << "23:59"
                                                 << "";
    // Half an hour more would be midnight, on the next day, so the end stops at 23:59 and the
    // window becomes shorter than 30 minutes.
    QTest::newRow("start 23:30 ends the day") << "from" << QTime(23, 30) << "23:30"
                                              << "23:59"
                                              << "";
    QTest::newRow("start 23:45 ends the day") << "from" << QTime(23, 45) << "23:45"
                                              << "23:59"
                                              << "";
    QTest::newRow("start 23:58 ends the day") << "from" << QTime(23, 58) << "23:58"
                                              << "23:59"
                                              << "";
    // No minute of the day is left for an end after 23:59, so the time is refused and both labels
    // keep their values.
    QTest::newRow("start 23:59 refused") << "from" << QTime(23, 59) << "09:00"
                                         << "18:00" << maxRefusal;
    QTest::newRow("end after start") << "to" << QTime(10, 0) << "09:00"
                                     << "10:00"
                                     << "";
    // The same rule the other way round: an end that reaches the start moves the start to half an
    // hour before it, so 09:00 gives 08:30.
    QTest::newRow("end at start pushes it") << "to" << QTime(9, 0) << "08:30"
                                            << "09:00"
                                            << "";
    QTest::newRow("end 00:30 pushes to 00:00") << "to" << QTime(0, 30) << "00:00"
                                               << "00:30"
                                               << "";
    // Half an hour earlier would fall on the day before, so the start stops at 00:00.
    QTest::newRow("end 00:29 starts the day") << "to" << QTime(0, 29) << "00:00"
                                              << "00:29"
                                              << "";
    QTest::newRow("end 00:20 starts the day") << "to" << QTime(0, 20) << "00:00"
                                              << "00:20"
                                              << "";
    QTest::newRow("end 00:01 starts the day") << "to" << QTime(0, 1) << "00:00"
                                              << "00:01"
                                              << "";
    // Nothing in the day comes before 00:00, so no start would fit and the end is refused.
    QTest::newRow("end 00:00 refused") << "to" << QTime(0, 0) << "09:00"
                                       << "18:00" << minRefusal;
}

void NotificationsPageTest::confirmingATime()
{
    QFETCH(QString, type);
    QFETCH(QTime, picked);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, refusal);
    PageFixture f;
    f.Show();
    f.PickTime(type, picked);
    // Makes sure the wheels have come to rest on the picked time, so that a wrong label further
    // down is down to the confirm and not to the wheels.
    QCOMPARE(f.page->customTimePickerDate.TimeOfDay(), picked);
    // Opening the dialog and turning the wheels are left out of the count, and the log capture
    // also starts only here, so both show the confirm alone.
    const int cancelsBefore = f.service.cancels;
    LogCapture log;
    f.page->ConfirmChangeTime();

    QCOMPARE(f.page->fromDate(), from);
    QCOMPARE(f.page->toDate(), to);
    // Read before the clock moves on: the times have to be on disk when the confirm returns, not
    // when the fade has ended.
    const core::Notifications stored = f.Stored();
    QCOMPARE(NotificationsUIManager::TimeText(stored.StartingTime), from);
    QCOMPARE(NotificationsUIManager::TimeText(stored.EndingTime), to);
    // Long enough for a fade-out to finish. After a refusal the same wait shows that no fade was
    // started and the dialog stays fully open.
    f.clock.AdvanceBy(0.5);
    if (!refusal.isEmpty()) {
        QCOMPARE(log.Lines(), QList<QString>{refusal});
        QVERIFY(f.page->changeTimeModal());
        QCOMPARE(f.page->modalOpacity(), 1.0);
        QCOMPARE(f.service.cancels, cancelsBefore);
        return;
    }
    // The picked time is stored with today's date, re-planned, and the dialog has faded away.
    QCOMPARE((type == u"from" ? stored.StartingTime : stored.EndingTime).Date(), f.now.Date());
    // Planning anew starts by cancelling the old plan, so the tests read one more cancel as one
    // more planning.
    QCOMPARE(f.service.cancels, cancelsBefore + 1);
    QVERIFY(!f.service.scheduled.isEmpty());
    QVERIFY(!f.page->changeTimeModal());
}

void NotificationsPageTest::confirmWhileTheWheelsTurnTakesWhereTheyStop()
{
    PageFixture f;
    f.Show();
    f.PickTime(NotificationsUIManager::From, QTime(6, 15));
    // The wheels rest at 06:15 and are sent on to 11:40. After 0.1 seconds they are still on the
    // way, yet the confirm must give 11:40, not a time they are passing.
    f.page->customTimePicker()->InitWithDate(At(f.now.Date(), 11, 40));
    f.clock.AdvanceBy(0.1);
    QVERIFY(f.page->customTimePicker()->Turning());
    f.page->ConfirmChangeTime();
    QCOMPARE(f.page->fromDate(), u"11:40");
    QCOMPARE(f.Stored().StartingTime.TimeOfDay(), QTime(11, 40));
}

void NotificationsPageTest::dialogIgnoresTapsDuringAFade()
{
    PageFixture f;
    f.Show();
    // A type that is neither From nor To opens nothing.
    f.page->OpenChangeTimeModal(QStringLiteral("sometime"));
    QVERIFY(!f.page->changeTimeModal());

    f.page->OpenChangeTimeModal(NotificationsUIManager::To);
    QVERIFY(f.page->changeTimeModal());
    // The clock has not moved since the dialog was opened, so the fade-in is still at its start.
    // The close, confirm and open that follow must all be ignored, and the type stays "to".
    QCOMPARE(f.page->modalOpacity(), 0.0);
    f.page->CloseChangeTimeModal();
    f.page->ConfirmChangeTime();
    f.page->OpenChangeTimeModal(NotificationsUIManager::From);
    QCOMPARE(f.page->typeDate(), u"to");
    // Reaching full opacity also shows that the ignored close was dropped and not kept for the end
    // of the fade.
    f.clock.AdvanceBy(0.6);
    QCOMPARE(f.page->modalOpacity(), 1.0);
    // Fully open, the wheels turn to the label's time.
    f.clock.AdvanceBy(0.6);
    QCOMPARE(f.page->customTimePickerDate.TimeOfDay(), QTime(18, 0));

    f.page->CloseChangeTimeModal();
    // The dialog still counts as open 0.1 seconds into the fade-out and is gone by 0.4 seconds.
    f.clock.AdvanceBy(0.1);
    QVERIFY(f.page->changeTimeModal());
    f.clock.AdvanceBy(0.3);
    QVERIFY(!f.page->changeTimeModal());
    QCOMPARE(f.page->toDate(), u"18:00");
    // The one confirm came during the fade-in and was ignored, so nothing was planned.
    QCOMPARE(f.service.cancels, 0);
}

void NotificationsPageTest::countStaysWithinLimits_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expected");
    // The count runs from 0 to 10. Two rows press against a limit and must stay there; the other
    // two start one step inside and must be able to reach it.
    QTest::newRow("plus at 10") << 10 << true << 10;
    QTest::newRow("minus at 0") << 0 << false << 0;
    QTest::newRow("plus at 9") << 9 << true << 10;
    QTest::newRow("minus at 1") << 1 << false << 0;
}

void NotificationsPageTest::countStaysWithinLimits()
{
    QFETCH(int, stored);
    QFETCH(bool, up);
    QFETCH(int, expected);
    PageFixture f;
    // Set in memory only, so the file keeps the fixture's 2 until a press stores something.
    f.quotes.PersonalData.Notifications.QuotesPerDay = stored;
    f.Show();
    up ? f.page->IncrementQuotesNumber() : f.page->DecrementQuotesNumber();
    QCOMPARE(f.page->quotesNumber(), expected);
    QCOMPARE(f.page->quotesNumberText(), QString::number(expected));
    // A press that changes nothing neither stores nor plans.
    QCOMPARE(f.service.cancels, stored == expected ? 0 : 1);
    // For "plus at 10" the page shows 10 while the file still says 2, which proves that nothing
    // was written. For "plus at 9" both say 10.
    QCOMPARE(f.Stored().QuotesPerDay, stored == expected ? 2 : expected);
}

void NotificationsPageTest::countOfZeroCancelsEverything()
{
    PageFixture f;
    f.quotes.PersonalData.Notifications.QuotesPerDay = 1;
    f.Show();
    // Showing the page plans nothing, so this press, from 1 to 2, fills the plan first. Otherwise
    // the empty plan at the end would prove nothing.
    f.page->IncrementQuotesNumber();
    QCOMPARE(f.service.scheduled.size(), 4);
    f.page->DecrementQuotesNumber();
    f.page->DecrementQuotesNumber();
    QCOMPARE(f.page->quotesNumber(), 0);
    QVERIFY(f.service.scheduled.isEmpty());
    QCOMPARE(f.Stored().QuotesPerDay, 0);
}

void NotificationsPageTest::daysKeepTheOrderChosen()
{
    PageFixture f;
    f.quotes.PersonalData.Notifications.Days.clear();
    f.Show();
    // Friday is chosen before Monday, so a list sorted by weekday would fail the comparison that
    // follows.
    f.page->ToggleDayOfWeek(int(WeekendDays::Friday));
    f.page->ToggleDayOfWeek(int(WeekendDays::Monday));
    QCOMPARE(f.Stored().Days, (QList<WeekendDays>{WeekendDays::Friday, WeekendDays::Monday}));
    // Friday's times come first in the plan.
    QCOMPARE(f.service.scheduled.first().DeliveryTime.Date(), PlanningWednesday.addDays(2));
    // A second toggle takes the day out again and leaves the others as they were, in the file and
    // in memory.
    f.page->ToggleDayOfWeek(int(WeekendDays::Friday));
    QCOMPARE(f.Stored().Days, QList<WeekendDays>{WeekendDays::Monday});
    QCOMPARE(f.quotes.PersonalData.Notifications.Days, QList<WeekendDays>{WeekendDays::Monday});
    QCOMPARE(f.page->dayColors().at(4).value<QColor>(), QColor(0x24, 0x25, 0x26));
    const int cancels = f.service.cancels;
    // Days go from 0 to 6. These two numbers lie just outside at either end and must be ignored
    // without planning again.
    f.page->ToggleDayOfWeek(7);
    f.page->ToggleDayOfWeek(-1);
    QCOMPARE(f.service.cancels, cancels);
}

void NotificationsPageTest::randomQuotesSwitch()
{
    PageFixture f;
    f.Show();
    f.page->ToggleRandomQuotes(false);
    QVERIFY(!f.page->scheduleNotificationPanel());
    QVERIFY(f.service.scheduled.isEmpty());
    // The plan was empty before the switch too, so the cancel is what proves that the service was
    // reached.
    QCOMPARE(f.service.cancels, 1);
    QVERIFY(!f.Stored().ScheduledNotification);

    f.page->ToggleRandomQuotes(true);
    QVERIFY(f.page->scheduleNotificationPanel());
    QCOMPARE(f.service.scheduled.size(), 4);
    QVERIFY(f.Stored().ScheduledNotification);
}

void NotificationsPageTest::newQuotesSwitchOnlyStores()
{
    PageFixture f;
    f.Show();
    f.page->ToggleNewQuotesNotification(false);
    QVERIFY(!f.page->newQuotes());
    QVERIFY(!f.Stored().NewQuotesNotification);
    // This switch has no part in the plan of random quotes, so it must leave the service alone.
    QCOMPARE(f.service.cancels, 0);
    QVERIFY(f.service.scheduled.isEmpty());
}

// The source is stored at once and, with random quotes on, planned from; a source without
// quotes says so, and the plan takes all the quotes instead.
void NotificationsPageTest::sourceIsStoredPlannedAndToldWhenEmpty()
{
    PageFixture f;
    // With a single favorite the random choice has one possible result, so all four planned bodies
    // can be compared with it. Its line break becomes an @ in the body.
    f.favorites.favoriteTovis = {{u"Favoritul meu\n— Ion"_s, u"General"_s}};
    f.Show();
    QCOMPARE(f.page->quotesSource(), int(core::QuoteSource::All));
    QVERIFY(f.page->sourceNotice().isEmpty());

    QSignalSpy changed(f.page.get(), &NotificationsUIManager::sourceChanged);
    f.page->SetQuotesSource(int(core::QuoteSource::Favorites));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.Stored().QuotesSource, int(core::QuoteSource::Favorites));
    QVERIFY(f.page->sourceNotice().isEmpty());
    QCOMPARE(f.service.scheduled.size(), 4);
    for (const platform::Notification& n : std::as_const(f.service.scheduled))
        QCOMPARE(n.Body, u"Favoritul meu@— Ion"_s);

    // The fixture has no quotes of its own. The choice is stored all the same, and the bodies
    // start with "Citat " because they come from the 40 quotes in the cache.
    f.page->SetQuotesSource(int(core::QuoteSource::OwnQuotes));
    QCOMPARE(f.Stored().QuotesSource, int(core::QuoteSource::OwnQuotes));
    QCOMPARE(f.page->sourceNotice(), NotificationsUIManager::NoOwnQuotesNotice);
    QCOMPARE(f.service.scheduled.size(), 4);
    for (const platform::Notification& n : std::as_const(f.service.scheduled))
        QVERIFY2(n.Body.startsWith(u"Citat "_s), qPrintable(n.Body));

    // The notice follows the favorites when the page is shown again.
    f.page->SetQuotesSource(int(core::QuoteSource::Favorites));
    // The page is not told of this, so its notice is worked out again only when it is next shown.
    f.favorites.favoriteTovis.clear();
    f.Show();
    QCOMPARE(f.page->sourceNotice(), NotificationsUIManager::NoFavoritesNotice);

    // A number no source has changes nothing; with random quotes off nothing is planned.
    f.page->SetQuotesSource(5);
    QCOMPARE(f.page->quotesSource(), int(core::QuoteSource::Favorites));
    f.page->ToggleRandomQuotes(false);
    // Taken after the switch, since turning random quotes off cancels once itself.
    const int cancels = f.service.cancels;
    f.page->SetQuotesSource(int(core::QuoteSource::All));
    QCOMPARE(f.Stored().QuotesSource, int(core::QuoteSource::All));
    QVERIFY(f.page->sourceNotice().isEmpty());
    QCOMPARE(f.service.cancels, cancels);
    QVERIFY(f.service.scheduled.isEmpty());
}

namespace {

// What the page shows, all of it.
QStringList pageState(const NotificationsUIManager& page)
{
    // Lists are compared whole, so one value that was not put back is enough to fail. The dialog
    // is left out on purpose, because a time that could not be stored leaves it open.
    QStringList state{page.newQuotes() ? u"new quotes on"_s : u"new quotes off"_s,
                      page.randomQuotes() ? u"random quotes on"_s : u"random quotes off"_s,
                      page.scheduleNotificationPanel() ? u"panel shown"_s : u"panel hidden"_s,
                      page.quotesNumberText(),
                      page.fromDate(),
                      page.toDate(),
                      QString::number(page.quotesSource()),
                      page.sourceNotice()};
    for (const QVariant& color : page.dayColors())
        state.append(color.value<QColor>().name());
    return state;
}

QStringList planOf(const QList<platform::Notification>& scheduled)
{
    // Keeps the order, the text and the exact delivery time. The scheduler picks with a random
    // source, so an undo that planned anew could give another list; the old plan itself has to
    // survive.
    QStringList plan;
    for (const platform::Notification& n : scheduled)
        plan.append(n.Body + u" "_s + QString::number(n.DeliveryTime.Raw()));
    return plan;
}

using PageChange = std::function<void(PageFixture&)>;
// The name serves as the row name and as the key to look the change up again. An entry must alter
// something pageState lists when run on the test's starting settings, because the test ends by
// requiring a visible difference.
const std::map<QString, PageChange>& pageChanges()
{
    static const std::map<QString, PageChange> changes{
        {u"random quotes off"_s, [](PageFixture& f) { f.page->ToggleRandomQuotes(false); }},
        {u"random quotes on"_s, [](PageFixture& f) { f.page->ToggleRandomQuotes(true); }},
        {u"new quotes off"_s, [](PageFixture& f) { f.page->ToggleNewQuotesNotification(false); }},
        {u"one more a day"_s, [](PageFixture& f) { f.page->IncrementQuotesNumber(); }},
        {u"one less a day"_s, [](PageFixture& f) { f.page->DecrementQuotesNumber(); }},
        {u"a day added"_s,
         [](PageFixture& f) { f.page->ToggleDayOfWeek(int(WeekendDays::Friday)); }},
        {u"a day taken away"_s,
         [](PageFixture& f) { f.page->ToggleDayOfWeek(int(WeekendDays::Monday)); }},
        {u"favorites as the source"_s,
         [](PageFixture& f) { f.page->SetQuotesSource(int(core::QuoteSource::Favorites)); }},
        {u"a start time"_s,
         [](PageFixture& f) {
             f.PickTime(NotificationsUIManager::From, QTime(7, 30));
             f.page->ConfirmChangeTime();
         }},
    };
    return changes;
}

} // namespace

void NotificationsPageTest::changeThatCannotBeStoredIsUndoneAndSaid_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("randomQuotesBefore");
    QTest::addColumn<bool>("settingsFail");
    for (const auto& [name, change] : pageChanges()) {
        // Turning random quotes on is a change only if they were off before; the other changes
        // start with them on.
        const bool before = name != u"random quotes on";
        // Nine changes with the settings failing and eight with the plan failing make 17 rows.
        QTest::addRow("%s, settings not written", qPrintable(name)) << name << before << true;
        // Only the random-quote settings change the plan.
        if (name != u"new quotes off")
            QTest::addRow("%s, plan not written", qPrintable(name)) << name << before << false;
    }
}

void NotificationsPageTest::changeThatCannotBeStoredIsUndoneAndSaid()
{
    QFETCH(QString, change);
    QFETCH(bool, randomQuotesBefore);
    QFETCH(bool, settingsFail);
    PageFixture f;
    // Set, saved and then planned, in this order, so that memory, file and plan agree before
    // anything fails.
    f.quotes.PersonalData.Notifications.ScheduledNotification = randomQuotesBefore;
    QVERIFY(f.fileManager.SavePersonalData());
    f.manager->StartSchedule();
    f.Show();
    const QStringList shown = pageState(*f.page);
    // A copy, not a reference: it has to keep the old values while the page changes the record and
    // puts it back.
    const core::Notifications stored = f.quotes.PersonalData.Notifications;
    const QStringList plan = planOf(f.service.scheduled);
    QCOMPARE(plan.isEmpty(), !randomQuotesBefore);

    // The failure is set up only after the starting state has been recorded. Either the settings
    // file cannot be written, or the service refuses to commit the plan.
    if (settingsFail)
        QVERIFY(f.Block(core::CommonVariables::PersonalDataPathFile));
    else
        f.service.failCommits = true;
    pageChanges().at(change)(f);

    // Exactly one message, whichever of the two could not be written.
    QCOMPARE(f.toast.shown, QStringList{core::CommonVariables::Storage_SaveFailed});
    QCOMPARE(pageState(*f.page), shown);
    QVERIFY(f.quotes.PersonalData.Notifications == stored);
    QCOMPARE(planOf(f.service.scheduled), plan);
    // The failed change must not leave the service in its holding state.
    QVERIFY(!f.service.holding);
    if (!settingsFail)
        QVERIFY(f.Stored() == stored);
    // A time that could not be stored leaves its dialog open for another try.
    if (change == u"a start time") {
        // The retry opens the dialog again, and taps during a fade are ignored. The dialog
        // therefore has to be closed and faded out completely first.
        f.clock.AdvanceBy(0.5);
        QVERIFY(f.page->changeTimeModal());
        f.page->CloseChangeTimeModal();
        f.clock.AdvanceBy(0.5);
    }

    // Once both can be written, the same change goes through.
    if (settingsFail) {
        QVERIFY(f.Unblock(core::CommonVariables::PersonalDataPathFile));
        // Unblocking leaves no file behind. The record in memory was just found equal to the old
        // settings, so writing it restores the state before the change.
        QVERIFY(f.files.Write(core::CommonVariables::PersonalDataPathFile, f.quotes.PersonalData));
    }
    f.service.failCommits = false;
    pageChanges().at(change)(f);
    // Still the one message from the failed try: a change that succeeds says nothing.
    QCOMPARE(f.toast.shown.size(), 1);
    QVERIFY(pageState(*f.page) != shown);
    QVERIFY(f.Stored() == f.quotes.PersonalData.Notifications);
    // File and memory would also agree if nothing had happened, so the file must differ from the
    // old settings as well.
    QVERIFY(!(f.Stored() == stored));
}

void NotificationsPageTest::fullDiskKeepsStoredSettingsAndPlanInAgreement_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("settings file") << core::CommonVariables::PersonalDataPathFile;
    QTest::newRow("plan file") << ScheduledNotificationsFile::FileName;
    // The empty name stands for blocking both files.
    QTest::newRow("both") << QString();
}

void NotificationsPageTest::fullDiskKeepsStoredSettingsAndPlanInAgreement()
{
    QFETCH(QString, blocked);
    // Uses the desktop service, which keeps its plan in a file, so that the plan can fail on disk
    // just as the settings do.
    PageFixture f([](const QString& folder) {
        return std::make_unique<platform::DesktopNotifications>(
            platform::DesktopNotifications::Options{folder, std::nullopt, {}});
    });
    ScheduledNotificationsFile file(f.folder.path());
    // Loads the plan file anew at each call, so it shows what is on disk at that moment and not
    // what the service has in memory.
    auto ids = [&file] {
        QStringList ids;
        for (const auto& entry : file.Load().Entries)
            ids.append(entry.Id);
        return ids;
    };
    f.manager->StartSchedule();
    // Runs the events already queued, so that work the service has put off to the event loop is
    // done before the file is read.
    QCoreApplication::processEvents();
    const QStringList planned = ids();
    QCOMPARE(planned.size(), 4);
    f.Show();

    // Turning random quotes off, where the settings, the plan or both cannot be written.
    if (blocked.isEmpty()) {
        QVERIFY(f.Block(core::CommonVariables::PersonalDataPathFile));
        QVERIFY(f.Block(ScheduledNotificationsFile::FileName));
    } else {
        QVERIFY(f.Block(blocked));
    }
    // Had this gone through, the plan would be empty and the setting off, so the old ids and the
    // old setting are clear signs of an undo.
    f.page->ToggleRandomQuotes(false);
    QCoreApplication::processEvents();

    // One message even when both files fail.
    QCOMPARE(f.toast.shown, QStringList{core::CommonVariables::Storage_SaveFailed});
    QVERIFY(f.page->randomQuotes());
    QVERIFY(f.page->scheduleNotificationPanel());
    QVERIFY(f.quotes.PersonalData.Notifications.ScheduledNotification);
    // Whichever file could be written still holds what the page shows.
    if (blocked != core::CommonVariables::PersonalDataPathFile && !blocked.isEmpty())
        QVERIFY(f.Stored().ScheduledNotification);
    // With the settings file blocked, the plan must still have its four ids; with the plan file
    // blocked, the check above reads the settings instead. With both blocked neither can be read,
    // and only the page and the memory are checked.
    if (blocked != ScheduledNotificationsFile::FileName && !blocked.isEmpty())
        QCOMPARE(ids(), planned);
}

// Runs the tests with a QCoreApplication and no window system, which is enough for processEvents.
// The moc include is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(NotificationsPageTest)
#include "tst_notificationsui.moc"
