/*
 * Checks how quote notifications are planned, from a daily time window and weekdays down to what
 * the platform service receives. A test usually sets the fixture's present moment, settings and
 * quotes, asks the manager to plan or start, and then reads the recorded notifications, the count
 * of cancels and the captured log. Start only plans after a delay, so those tests must move the
 * frame clock forward before they look. Date arithmetic is checked directly through DateHelper.
 * One test swaps the recording service for the real desktop one on a temporary folder to see what
 * is written.
 */
#include "NotificationsFixture.h"
#include "notifications/DateHelper.h"
#include "platform/desktop/DesktopNotifications.h"
#include "platform/desktop/ScheduledNotificationsFile.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::DateTime;
using core::WeekendDays;
using notifications::DateHelper;
using notifications::DayOfWeek;
using notifications::NotificationsManager;
using platform::ScheduledNotificationsFile;

// Qt Test runs each private slot as a test, and a slot named like another with _data added fills
// that test's table first. The tests share no members: each builds its own fixture, so they can
// run alone or in any order.
class SchedulerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workedExamplePlansEightTimesInOrder();
    void todaysPastTimesAreDropped_data();
    void todaysPastTimesAreDropped();
    void baseTimesAndStep_data();
    void baseTimesAndStep();
    void daysKeepTheUsersOrder();
    void nextWeekday_data();
    void nextWeekday();
    void halfStepRoundsHalfToEven_data();
    void halfStepRoundsHalfToEven();
    void randomizeDrawsBelowHalfStep();
    void fewerQuotesThanTimes_data();
    void fewerQuotesThanTimes();
    void planDrawsFromTheChosenSource_data();
    void planDrawsFromTheChosenSource();
    void nothingToPlanCancelsOnly_data();
    void nothingToPlanCancelsOnly();
    void startRegistersCancelsReadsAndPlansLater();
    void startWritesItsCancelAndThePlanAsOneChange_data();
    void startWritesItsCancelAndThePlanAsOneChange();
    void openingNotification_data();
    void openingNotification();
    void withoutServiceNothingHappens();
    void tappedQuoteIsReported();
};

// The window of nine hours is cut into 2 + 1 = 3 steps of three hours, which puts the base times
// at 12:00 and 15:00. Two days, two times and two weeks make eight notifications. They come out
// day by day in the order given, so Monday the 5th day ahead stands before Thursday, the very next
// day.
void SchedulerTest::workedExamplePlansEightTimesInOrder()
{
    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    LogCapture log;
    const QList<WeekendDays> days{WeekendDays::Monday, WeekendDays::Thursday};
    f.manager->ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 2,
                                     days);

    const QDate monday = PlanningWednesday.addDays(5);
    const QDate thursday = PlanningWednesday.addDays(1);
    const QList<DateTime> bases{At(monday, 12, 0),
                                At(monday, 15, 0),
                                At(thursday, 12, 0),
                                At(thursday, 15, 0),
                                At(monday.addDays(7), 12, 0),
                                At(monday.addDays(7), 15, 0),
                                At(thursday.addDays(7), 12, 0),
                                At(thursday.addDays(7), 15, 0)};
    QCOMPARE(f.service.scheduled.size(), 8);
    QSet<QString> bodies;
    for (int i = 0; i < 8; ++i) {
        const platform::Notification& n = f.service.scheduled.at(i);
        // 5'400'000 ms is half of the three-hour step. The shift is strictly smaller than that, so
        // neighbouring times can come close but never meet or change places.
        QVERIFY2(std::abs(MsBetween(bases.at(i), n.DeliveryTime)) < 5'400'000,
                 qPrintable(n.DeliveryTime.ToQDateTime().toString(Qt::ISODateWithMs)));
        QCOMPARE(n.Title, u"Tovi");
        QCOMPARE(n.Channel, u"quotes_notification0");
        QCOMPARE(n.SmallIcon, u"icon_small");
        QCOMPARE(n.LargeIcon, u"icon_large");
        QVERIFY(!n.BadgeNumber.has_value());
        QVERIFY(!n.Reschedule);
        bodies.insert(n.Body);
    }
    // A set of eight bodies from eight notifications means that no quote was used twice.
    QCOMPARE(bodies.size(), 8);
    // The old plan is cancelled once for the whole planning, not once per notification.
    QCOMPARE(f.service.cancels, 1);
    QCOMPARE(
        log.LinesStartingWith(u"[#]"),
        QList<QString>{QStringLiteral("[#] Successfully scheduled 8 notifications for 2 weeks")});
}

void SchedulerTest::todaysPastTimesAreDropped_data()
{
    QTest::addColumn<DateTime>("fromDate");
    QTest::addColumn<DateTime>("toDate");
    QTest::addColumn<DateTime>("now");
    QTest::addColumn<int>("kept");

    const QDate thursday = PlanningWednesday.addDays(1);
    // 12:00 moves less than 1.5 h either way, so it is always before 13:30; 15:00 after.
    QTest::newRow("earlier slot passed")
        << At(thursday, 9, 0) << At(thursday, 18, 0) << At(thursday, 13, 30) << 3;
    // An empty window puts every time exactly on its base time.
    QTest::newRow("time equal to now stays")
        << At(thursday, 12, 0) << At(thursday, 12, 0) << At(thursday, 12, 0) << 4;
    // Both of today's times stand at exactly 12:00 and now lie 1 ms in the past, so only next
    // week's two are left. Together with the row above this fixes the comparison: a time is
    // dropped when it is before now, not when it equals it.
    QTest::newRow("a millisecond later drops it")
        << At(thursday, 12, 0) << At(thursday, 12, 0) << At(thursday, 12, 0, 0, 1) << 2;
}

// Planning on the chosen weekday itself makes today the first of the two days, so its times may
// already be over. One day with two times over two weeks gives four at most, and the kept column
// says how many of them survive.
void SchedulerTest::todaysPastTimesAreDropped()
{
    QFETCH(DateTime, fromDate);
    QFETCH(DateTime, toDate);
    QFETCH(DateTime, now);
    QFETCH(int, kept);
    SchedulerFixture f(now);
    LogCapture log;
    f.manager->ScheduleNotifications(fromDate, toDate, 2, {WeekendDays::Thursday});
    QCOMPARE(f.service.scheduled.size(), kept);
    for (const platform::Notification& n : std::as_const(f.service.scheduled))
        QVERIFY(n.DeliveryTime.Ticks() >= now.Ticks());
    // Next week's slots all stay.
    int nextWeek = 0;
    // Counted apart from the total, so that a plan which kept the right number but dropped from
    // the wrong week would still fail.
    for (const platform::Notification& n : std::as_const(f.service.scheduled))
        nextWeek += n.DeliveryTime.Date() == now.Date().addDays(7) ? 1 : 0;
    QCOMPARE(nextWeek, 2);
    QCOMPARE(log.LinesStartingWith(u"[#]").value(0),
             QStringLiteral("[#] Successfully scheduled %1 notifications for 2 weeks").arg(kept));
}

void SchedulerTest::baseTimesAndStep_data()
{
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<int>("perDay");
    QTest::addColumn<QTime>("firstBase");
    QTest::addColumn<int>("half");

    // One time splits the nine hours into two steps of 4.5 h: the base is 13:30, and half a step
    // is 16'200'000 / 2 = 8'100'000 ms.
    QTest::newRow("one a day") << QTime(9, 0) << QTime(18, 0) << 1 << QTime(13, 30) << 8'100'000;
    // The window is 86'340'000 ms long, and ten times make eleven steps of 7'849'090.9 ms. That
    // rounds to 7'849'091, and the integer half is 3'924'545. The first base time lies one step
    // after midnight, at about 2:10:49.
    QTest::newRow("whole day, ten")
        << QTime(0, 0) << QTime(23, 59) << 10 << QTime(2, 10, 49) << 3'924'545;
    QTest::newRow("worked example")
        << QTime(9, 0) << QTime(18, 0) << 2 << QTime(12, 0) << 5'400'000;
}

// The step is worked out here in the same way as the plan does it, window length over times per
// day plus one, and is first checked through HalfStep alone. The full list is then drawn to see
// that its first time stays within that half step of its base.
void SchedulerTest::baseTimesAndStep()
{
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(int, perDay);
    QFETCH(QTime, firstBase);
    QFETCH(int, half);
    const double step = double(from.msecsTo(to)) / (perDay + 1);
    QCOMPARE(DateHelper::HalfStep(step), half);

    SchedulerFixture f(At(PlanningWednesday, 0, 0));
    const QDate friday = PlanningWednesday.addDays(2);
    // A single draw could land near the base by luck, so twenty are tried. Fixed seeds make a
    // failure come back on the next run.
    for (int seed = 0; seed < 20; ++seed) {
        f.random.Seed(std::uint32_t(seed));
        const QList<DateTime> times = f.manager->GetScheduleList(
            At(PlanningWednesday, from.hour(), from.minute()),
            At(PlanningWednesday, to.hour(), to.minute()), perDay, {WeekendDays::Friday});
        // One weekday planned for two weeks gives twice the daily count.
        QCOMPARE(times.size(), 2 * perDay);
        QVERIFY(std::abs(MsBetween(
                    DateTime::FromDateAndTime(friday, firstBase, core::DateTimeKind::Local),
                    times.first())) < half);
    }
}

// The days come out as the user listed them, and the whole list is gone through for one week
// before the next begins: 1 and 5 days ahead, then 8 and 12. One time a day has its base at 13:30
// and moves by less than 2 h 15 min, so a shift cannot carry it into another date.
void SchedulerTest::daysKeepTheUsersOrder()
{
    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    const QList<DateTime> times =
        f.manager->GetScheduleList(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 1,
                                   {WeekendDays::Thursday, WeekendDays::Monday});
    QCOMPARE(times.size(), 4);
    const QList<QDate> expected{PlanningWednesday.addDays(1), PlanningWednesday.addDays(5),
                                PlanningWednesday.addDays(8), PlanningWednesday.addDays(12)};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(times.at(i).Date(), expected.at(i));
}

void SchedulerTest::nextWeekday_data()
{
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("daysLater");
    QTest::newRow("same day") << int(DayOfWeek::Wednesday) << 0;
    QTest::newRow("next day") << int(DayOfWeek::Thursday) << 1;
    // Counting forward from Wednesday, Sunday is four days away. The search never goes back, so
    // Tuesday, which was yesterday, is six days ahead, and the same weekday counts as found at
    // once, with 0 days.
    QTest::newRow("sunday") << int(DayOfWeek::Sunday) << 4;
    QTest::newRow("day before") << int(DayOfWeek::Tuesday) << 6;
}

void SchedulerTest::nextWeekday()
{
    QFETCH(int, day);
    QFETCH(int, daysLater);
    // An uneven time of day, seconds included, shows that only the date moves. The kind must also
    // survive, since planned times are compared with the local present.
    const DateTime start = At(PlanningWednesday, 10, 17, 5);
    const DateTime next = DateHelper::GetNextWeekday(start, DayOfWeek(day));
    QCOMPARE(next.Date(), PlanningWednesday.addDays(daysLater));
    QCOMPARE(next.TimeOfDay(), QTime(10, 17, 5));
    QCOMPARE(next.Kind(), start.Kind());
    // The stored days map onto the platform's by name.
    QCOMPARE(DateHelper::ToDayOfWeek(WeekendDays::Sunday), DayOfWeek::Sunday);
    QCOMPARE(DateHelper::ToDayOfWeek(WeekendDays::Monday), DayOfWeek::Monday);
}

// HalfStep rounds the step to a whole number first, ties going to the even neighbour, and then
// halves it as an integer. So 3.5 becomes 4 and gives 2, where cutting off the fraction first
// would give 3 and then 1.
void SchedulerTest::halfStepRoundsHalfToEven_data()
{
    QTest::addColumn<double>("threshold");
    QTest::addColumn<int>("half");
    QTest::newRow("0.5 rounds to 0") << 0.5 << 0;
    QTest::newRow("1.5 rounds to 2") << 1.5 << 1;
    QTest::newRow("2.5 rounds to 2") << 2.5 << 1;
    QTest::newRow("3.5 rounds to 4") << 3.5 << 2;
    QTest::newRow("4.5 rounds to 4") << 4.5 << 2;
    // No rounding is needed here, but the integer division drops the remainder: 7 / 2 = 3.
    QTest::newRow("odd integer") << 7.0 << 3;
    QTest::newRow("just above a half") << 2.5000001 << 1;
    QTest::newRow("three hours") << 10'800'000.0 << 5'400'000;
}

void SchedulerTest::halfStepRoundsHalfToEven()
{
    QFETCH(double, threshold);
    QFETCH(int, half);
    QCOMPARE(DateHelper::HalfStep(threshold), half);
}

// The shift is a whole number of milliseconds drawn from 0 up to, but not including, the half
// step, and then added or taken away. The upper end being left out is what keeps two neighbouring
// times apart.
void SchedulerTest::randomizeDrawsBelowHalfStep()
{
    const DateTime base = At(PlanningWednesday, 12, 0);
    // One generator with a fixed seed serves both loops, so the sequence of draws is the same on
    // every run.
    engine::Random random(7);
    // half 1: the draw from [0, 1) is always 0.
    for (int i = 0; i < 200; ++i)
        QCOMPARE(DateHelper::RandomizeDate(base, 2.5, random), base);
    // half 2: shifts of -1, 0 and +1 ms, never 2.
    QSet<qint64> seen;
    // Three outcomes are possible and 400 draws are made, enough for each of them to turn up. The
    // set is compared as a whole, so a missing value fails as much as a shift of 2 would.
    for (int i = 0; i < 400; ++i)
        seen.insert(MsBetween(base, DateHelper::RandomizeDate(base, 4.0, random)));
    QCOMPARE(seen, (QSet<qint64>{-1, 0, 1}));
}

// The plan asks for eight times. With three quotes only three notifications go out, because here a
// quote is not used again, and the count in the log is that of the notifications, not of the
// times. With no quotes the success line is replaced by the warning.
void SchedulerTest::fewerQuotesThanTimes_data()
{
    QTest::addColumn<int>("quotes");
    QTest::addColumn<int>("scheduled");
    QTest::addColumn<QString>("line");
    QTest::newRow("three quotes") << 3 << 3
                                  << "[#] Successfully scheduled 3 notifications for 2 weeks";
    QTest::newRow("empty cache") << 0 << 0 << "[!] No quotes to schedule notifications with";
}

void SchedulerTest::fewerQuotesThanTimes()
{
    QFETCH(int, quotes);
    QFETCH(int, scheduled);
    QFETCH(QString, line);
    SchedulerFixture f(At(PlanningWednesday, 10, 0), quotes);
    LogCapture log;
    f.manager->ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 2,
                                     {WeekendDays::Monday, WeekendDays::Thursday});
    QCOMPARE(f.service.scheduled.size(), scheduled);
    // The complete log is compared, so a second line beside the expected one would also fail.
    QCOMPARE(log.Lines(), QList<QString>{line});
    // The plan works on a copy: the cache keeps every quote.
    QCOMPARE(f.cache.GetCacheList().size(), quotes);
}

// Columns: the chosen source, how many favorites and own quotes exist, the beginnings a drawn
// quote may have, and the number of notifications expected for eight times.
void SchedulerTest::planDrawsFromTheChosenSource_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("favorites");
    QTest::addColumn<int>("own");
    QTest::addColumn<QString>("drawnFrom");
    QTest::addColumn<int>("scheduled");
    const auto all = int(core::QuoteSource::All);
    const auto favorites = int(core::QuoteSource::Favorites);
    const auto own = int(core::QuoteSource::OwnQuotes);
    // Eight times in the plan; the list has three quotes, each of which serves once.
    QTest::newRow("all") << all << 2 << 2 << "Citatul|Al meu" << 5;
    // Fewer than the times, so each serves again.
    QTest::newRow("favorites") << favorites << 3 << 2 << "Favoritul" << 8;
    QTest::newRow("a single favorite") << favorites << 1 << 2 << "Favoritul" << 8;
    QTest::newRow("own quotes") << own << 2 << 2 << "Al meu" << 8;
    // An empty source falls back to all the quotes, and with it to the rule of that source: 3 from
    // the list and 2 own ones serve once each, so 5 go out and not 8.
    QTest::newRow("no favorites: all") << favorites << 0 << 2 << "Citatul|Al meu" << 5;
    // With no own quotes to fall back on either, only the three of the list remain.
    QTest::newRow("no own quotes: all") << own << 2 << 0 << "Citatul" << 3;
}

// Runs a manager whose quotes come through quotesOf instead of straight from the cache. PoolOf
// makes the choice, and the manager decides how often a quote may serve.
void SchedulerTest::planDrawsFromTheChosenSource()
{
    QFETCH(int, source);
    QFETCH(int, favorites);
    QFETCH(int, own);
    QFETCH(QString, drawnFrom);
    QFETCH(int, scheduled);
    SchedulerFixture f(At(PlanningWednesday, 10, 0), 3);
    QList<core::QuoteWithCategory> filed;
    // Favorites are filed with a line feed before the author, while the list writes an @ there.
    // The bodies are checked further down for having been turned into the list's form.
    for (int i = 0; i < favorites; ++i)
        filed.append({QStringLiteral("Favoritul %1\n— Ion").arg(i), QStringLiteral("General")});
    QStringList ownQuotes;
    for (int i = 0; i < own; ++i)
        ownQuotes.append(QStringLiteral("Al meu %1").arg(i));
    // The quotesOf function below captures this list, the own quotes and the favorites by
    // reference. They are declared before the manager so that they outlive it.
    const QStringList list = f.cache.GetCacheList();
    f.settings.QuotesSource = source;
    NotificationsManager manager({.manager = &f.service,
                                  .quotes = f.cache,
                                  .settings = f.settings,
                                  .clock = f.clock,
                                  .random = f.random,
                                  .quotesOf =
                                      [&](core::QuoteSource chosen) {
                                          return ownquotes::PoolOf(chosen, {.list = list,
                                                                            .own = ownQuotes,
                                                                            .favorites = filed,
                                                                            .includeOwn = true});
                                      },
                                  .now = [&f] { return f.nowValue; }});
    manager.ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 2,
                                  {WeekendDays::Monday, WeekendDays::Thursday});
    QCOMPARE(f.service.scheduled.size(), scheduled);
    // The parentheses matter for rows such as Citatul|Al meu: without them the ^ would bind to the
    // first choice only, and the second could match anywhere in the body.
    const QRegularExpression from(u"^(%1)"_s.arg(drawnFrom));
    QString previous;
    for (const platform::Notification& n : std::as_const(f.service.scheduled)) {
        QVERIFY2(from.match(n.Body).hasMatch(), qPrintable(n.Body));
        // Stored as the list stores its quotes, and never the same twice in a row.
        QVERIFY(!n.Body.contains(u'\n'));
        // With a single favorite the same body has to follow itself, so the check is left out for
        // that source unless it has at least two quotes. On the first turn previous is still empty
        // and cannot equal a body that has passed the match above.
        if (favorites > 1 || source != int(core::QuoteSource::Favorites))
            QVERIFY(n.Body != previous);
        previous = n.Body;
    }
}

void SchedulerTest::nothingToPlanCancelsOnly_data()
{
    QTest::addColumn<int>("perDay");
    QTest::addColumn<QList<WeekendDays>>("days");
    QTest::newRow("no quotes a day") << 0 << QList<WeekendDays>{WeekendDays::Monday};
    QTest::newRow("no days") << 3 << QList<WeekendDays>{};
}

// A plan with no times or no days is no error: the old notifications go away, nothing takes their
// place and nothing is logged. Returning before the cancel would leave the user with notifications
// after choosing none.
void SchedulerTest::nothingToPlanCancelsOnly()
{
    QFETCH(int, perDay);
    QFETCH(QList<WeekendDays>, days);
    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    // An empty notification stands for the earlier plan, so that the cancel has something to
    // remove.
    f.service.scheduled.append(platform::Notification{});
    LogCapture log;
    f.manager->ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0),
                                     perDay, days);
    QCOMPARE(f.service.cancels, 1);
    QVERIFY(f.service.scheduled.isEmpty());
    QVERIFY(log.Lines().isEmpty());
}

// Start does its work in two parts. The channel is registered and the old notifications are
// cancelled at once, while the settings are turned into a new plan about two seconds later on the
// frame clock.
void SchedulerTest::startRegistersCancelsReadsAndPlansLater()
{
    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    f.settings.ScheduledNotification = true;
    f.settings.QuotesPerDay = 2;
    // The window's stored dates are old: only their times of day count.
    f.settings.StartingTime = At(QDate(2024, 3, 1), 9, 0);
    f.settings.EndingTime = At(QDate(2025, 7, 9), 18, 0);
    f.settings.Days = {WeekendDays::Monday, WeekendDays::Thursday};
    f.service.scheduled.append(platform::Notification{});
    f.manager->Start();

    QCOMPARE(f.service.channels.size(), 1);
    const platform::NotificationChannel& channel = f.service.channels.first();
    QCOMPARE(channel.Id, u"quotes_notification0");
    QCOMPARE(channel.Name, u"Alerts");
    QCOMPARE(channel.Description, u"Quotes notifications");
    QCOMPARE(channel.Importance, 4);
    QVERIFY(channel.ShowsBadge && !channel.EnableLights && channel.EnableVibration &&
            channel.HighPriority);
    QCOMPARE(channel.LockScreenVisibility, 1);
    QVERIFY(channel.VibrationPattern.isEmpty());
    QVERIFY(f.service.scheduled.isEmpty());

    // The steps of 1.9 and 0.2 seconds stand on either side of the two-second delay, so the plan
    // must be missing after the first and present after the second.
    f.clock.AdvanceBy(1.9);
    QVERIFY(f.service.scheduled.isEmpty());
    f.clock.AdvanceBy(0.2);
    QCOMPARE(f.service.scheduled.size(), 8);
    // Monday is first in the stored days, five days after the Wednesday of the fixture. Planning
    // from the stored date of 2024 instead would miss it.
    QCOMPARE(f.service.scheduled.first().DeliveryTime.Date(), PlanningWednesday.addDays(5));

    // Switched off, the start only cancels.
    SchedulerFixture off(At(PlanningWednesday, 10, 0));
    // Days and times per day are filled in, so an empty plan can only come from the switch being
    // off.
    off.settings.Days = {WeekendDays::Monday};
    off.settings.QuotesPerDay = 2;
    off.manager->Start();
    off.clock.AdvanceBy(3.0);
    QCOMPARE(off.service.cancels, 1);
    QVERIFY(off.service.scheduled.isEmpty());
}

void SchedulerTest::startWritesItsCancelAndThePlanAsOneChange_data()
{
    QTest::addColumn<bool>("randomQuotes");
    QTest::addColumn<bool>("quitsBeforeThePlan");
    QTest::newRow("random quotes on, a short run") << true << true;
    QTest::newRow("random quotes on") << true << false;
    QTest::newRow("random quotes off, a short run") << false << true;
    QTest::newRow("random quotes off") << false << false;
}

// Start cancels at once but plans two seconds later. If the cancel went to disk by itself, a run
// that ends in between would leave the user without notifications. So the file must keep the
// earlier plan until the new one is due, and then change in one go.
void SchedulerTest::startWritesItsCancelAndThePlanAsOneChange()
{
    QFETCH(bool, randomQuotes);
    QFETCH(bool, quitsBeforeThePlan);
    QTemporaryDir folder;
    ScheduledNotificationsFile file(folder.path());
    // What the run before planned.
    ScheduledNotificationsFile::Plan before;
    // The entries lie one to three days after the machine's own clock, not the fixture's fixed
    // present, because the real service works beside this test's clock.
    for (int day = 1; day <= 3; ++day) {
        platform::Notification n;
        n.Body = QStringLiteral("Planificat înainte %1").arg(day);
        n.Channel = NotificationsManager::ChannelQuotes;
        before.Entries.append(ScheduledNotificationsFile::MakeEntry(
            n, QDateTime::currentDateTime().addDays(day).toMSecsSinceEpoch()));
    }
    QVERIFY(file.Save(before));
    // Reads the file anew on each call, so the comparisons see what is on disk and not what the
    // service holds in memory.
    auto ids = [&file] {
        QStringList ids;
        for (const auto& entry : file.Load().Entries)
            ids.append(entry.Id);
        return ids;
    };
    const QStringList earlier = ids();

    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    f.settings.ScheduledNotification = randomQuotes;
    f.settings.QuotesPerDay = 2;
    f.settings.Days = {WeekendDays::Monday, WeekendDays::Thursday};
    int agentStarts = 0;
    {
        // The manager gets a pointer to this service, so the service is declared first and
        // destroyed last. The block around them ends the run: leaving it destroys both, which must
        // not write a pending cancel either.
        platform::DesktopNotifications service(
            {folder.path(), std::nullopt, [&agentStarts] { ++agentStarts; }});
        NotificationsManager manager({.manager = &service,
                                      .quotes = f.cache,
                                      .settings = f.settings,
                                      .clock = f.clock,
                                      .random = f.random,
                                      .now = [&f] { return f.nowValue; }});
        manager.Start();
        // The turns of the event loop in which a change of the plan is written.
        QCoreApplication::processEvents();
        f.clock.AdvanceBy(1.9);
        QCoreApplication::processEvents();
        // 1.9 seconds in, the cancel has been asked for and the event loop has turned twice, yet
        // the three earlier entries are still on disk.
        QCOMPARE(ids(), earlier);
        // A short run stops here, before the plan is due. Otherwise 0.2 seconds more bring the
        // clock to 2.1, and the event loop needs another turn to write the change.
        if (!quitsBeforeThePlan) {
            f.clock.AdvanceBy(0.2);
            QCoreApplication::processEvents();
        }
    }
    if (quitsBeforeThePlan) {
        QCOMPARE(ids(), earlier);
        QCOMPARE(agentStarts, 0);
        return;
    }
    const QStringList planned = ids();
    // The new plan replaces the earlier one and is not added to it.
    for (const QString& id : earlier)
        QVERIFY(!planned.contains(id));
    // Two days, two times and two weeks give 8. With random quotes off the plan is empty, but the
    // cancel still has to reach the file once the two seconds are over.
    QCOMPARE(planned.size(), randomQuotes ? 8 : 0);
    QCOMPARE(file.Load().Channels.size(), 1);
    // Only a plan with something in it needs the agent.
    QCOMPARE(agentStarts, randomQuotes ? 1 : 0);
}

// Both rows carry the same text, so the channel alone decides whether it is kept.
void SchedulerTest::openingNotification_data()
{
    QTest::addColumn<QString>("channel");
    QTest::addColumn<QString>("pressed");
    QTest::newRow("quote") << "quotes_notification0"
                           << "Primul@rând";
    QTest::newRow("list update") << "quotes_notification1"
                                 << "";
}

// When a tap on a notification opened the program, Start takes its text over, but only from the
// quotes channel. The @ is kept as it is stored.
void SchedulerTest::openingNotification()
{
    QFETCH(QString, channel);
    QFETCH(QString, pressed);
    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    f.service.openedFrom = platform::TappedNotification{channel, QStringLiteral("Primul@rând")};
    f.manager->Start();
    QCOMPARE(f.manager->pressedNotificationContent, pressed);
}

// Without a service the calls must do nothing at all: no plan, no log line and no crash on the
// missing pointer. The settings would give a plan otherwise, and the clock runs past the two
// seconds so that the delayed part is tried too.
void SchedulerTest::withoutServiceNothingHappens()
{
    SchedulerFixture f(At(PlanningWednesday, 10, 0), 10, false);
    f.settings.ScheduledNotification = true;
    f.settings.QuotesPerDay = 2;
    f.settings.Days = {WeekendDays::Monday};
    LogCapture log;
    f.manager->Start();
    f.clock.AdvanceBy(3.0);
    f.manager->ScheduleNotifications(At(PlanningWednesday, 9, 0), At(PlanningWednesday, 18, 0), 2,
                                     {WeekendDays::Monday});
    f.manager->CancelScheduledNotifications();
    QVERIFY(log.Lines().isEmpty());
    QVERIFY(f.manager->pressedNotificationContent.isEmpty());
}

// A tap while the program runs arrives as a signal. The tap on the other channel comes first and
// must be swallowed, which leaves one signal, holding the second text unchanged.
void SchedulerTest::tappedQuoteIsReported()
{
    SchedulerFixture f(At(PlanningWednesday, 10, 0));
    QSignalSpy spy(f.manager.get(), &NotificationsManager::quoteNotificationTapped);
    f.service.Tap(QStringLiteral("quotes_notification1"), QStringLiteral("O listă nouă"));
    f.service.Tap(QStringLiteral("quotes_notification0"), QStringLiteral("Un citat@cu rând"));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.first().first().toString(), u"Un citat@cu rând");
}

// Sets up a QCoreApplication without a GUI, which the processEvents calls above rely on.
QTEST_GUILESS_MAIN(SchedulerTest)
#include "tst_scheduler.moc"
