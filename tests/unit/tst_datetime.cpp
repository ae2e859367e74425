/*
 * Checks the date-time value that packs a tick count and a two-bit kind into one 64-bit number.
 * The tests build values from dates, raw numbers or UTC moments and read the parts back. The time
 * zone is fixed before any of them runs, because the local conversions depend on it. Particular
 * care goes to the hour that occurs twice in autumn, where the kind alone tells the two moments
 * apart.
 */
#include "DateTime.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

using namespace core;

class TestDateTime : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this once, before the other tests.
    void initTestCase()
    {
        // A zone with daylight saving time, so the repeated hour can be checked.
        qputenv("TZ", "Europe/Bucharest");
        // Makes the C library take up the new TZ value.
        tzset();
    }

    void ticksOfKnownDates_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<qint64>("ticks");
        // Ticks are 100-nanosecond steps counted from this date, so it is zero.
        QTest::newRow("epoch") << QDate(1, 1, 1) << QTime(0, 0) << qint64(0);
        QTest::newRow("2024 new year")
            << QDate(2024, 1, 1) << QTime(0, 0) << qint64(638'396'640'000'000'000);
        // 59 days and 9 hours after the row above: 59 * 864'000'000'000 + 9 * 36'000'000'000 =
        // 51'300'000'000'000 ticks more.
        QTest::newRow("leap day, 09:00")
            << QDate(2024, 2, 29) << QTime(9, 0) << qint64(638'447'940'000'000'000);
        // A millisecond is 10'000 ticks, so this lies 10'000 before the end of the day.
        QTest::newRow("last millisecond")
            << QDate(9999, 12, 31) << QTime(23, 59, 59, 999) << qint64(3'155'378'975'999'990'000);
    }

    void ticksOfKnownDates()
    {
        QFETCH(QDate, date);
        QFETCH(QTime, time);
        QFETCH(qint64, ticks);
        const DateTime value = DateTime::FromDateAndTime(date, time, DateTimeKind::Unspecified);
        QCOMPARE(value.Ticks(), ticks);
        QCOMPARE(value.Date(), date);
        QCOMPARE(value.TimeOfDay(), time);
    }

    void kindBitsAreKeptExactly_data()
    {
        QTest::addColumn<int>("kind");
        for (int kind = 0; kind < 4; ++kind)
            QTest::addRow("kind %d", kind) << kind;
    }

    void kindBitsAreKeptExactly()
    {
        QFETCH(int, kind);
        // Sub-millisecond ticks too: the stored value must survive untouched.
        const DateTime value(638'396'640'000'001'234, DateTimeKind(kind));
        QCOMPARE(int(value.Kind()), kind);
        QCOMPARE(value.Ticks(), 638'396'640'000'001'234);
        QCOMPARE(DateTime::FromRaw(value.Raw()), value);
        // The kind sits in the top two bits and leaves 62 for the ticks.
        QCOMPARE(value.Raw() >> 62, std::uint64_t(kind));
        QCOMPARE(value.AddHours(12).Kind(), value.Kind());
        QCOMPARE(value.AddHours(12).Ticks() - value.Ticks(), 12 * DateTime::TicksPerHour);
    }

    void repeatedHourAtTheEndOfDaylightSavingTime_data()
    {
        QTest::addColumn<QDateTime>("utc");
        QTest::addColumn<QTime>("localTime");
        QTest::addColumn<int>("kind");
        // On 2026-10-25 Bucharest goes back from 04:00 EEST to 03:00 EET at 01:00 UTC.
        QTest::newRow("before the repeated hour")
            << QDateTime(QDate(2026, 10, 24), QTime(23, 30), Qt::UTC) << QTime(2, 30) << 2;
        // 00:30 UTC plus three hours of summer time is 03:30; kind 3 marks the first pass through
        // the repeated hour.
        QTest::newRow("first 03:30, still summer time")
            << QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC) << QTime(3, 30) << 3;
        // 01:30 UTC plus two hours is 03:30 again, now with the plain local kind 2.
        QTest::newRow("second 03:30, winter time")
            << QDateTime(QDate(2026, 10, 25), QTime(1, 30), Qt::UTC) << QTime(3, 30) << 2;
        QTest::newRow("summer") << QDateTime(QDate(2026, 7, 1), QTime(9, 0), Qt::UTC)
                                << QTime(12, 0) << 2;
    }

    void repeatedHourAtTheEndOfDaylightSavingTime()
    {
        QFETCH(QDateTime, utc);
        QFETCH(QTime, localTime);
        QFETCH(int, kind);
        const DateTime local = DateTime::LocalFromUtc(utc);
        QCOMPARE(local.TimeOfDay(), localTime);
        QCOMPARE(int(local.Kind()), kind);
        // Back to the same moment, whichever of the two 03:30s it was.
        QCOMPARE(local.ToQDateTime().toUTC(), utc);
    }

    void utcKindConvertsAsUtc()
    {
        // The zone is two hours ahead in January, so a conversion that treated this as local would
        // be off.
        const DateTime utc =
            DateTime::FromDateAndTime(QDate(2026, 1, 2), QTime(3, 4, 5), DateTimeKind::Utc);
        QCOMPARE(utc.ToQDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC));
    }

    void nowIsLocal()
    {
        const DateTime now = DateTime::Now();
        // Both kinds are accepted, since the test may run during the repeated hour.
        QVERIFY(now.Kind() == DateTimeKind::Local || now.Kind() == DateTimeKind::LocalAmbiguousDst);
        QVERIFY(qAbs(now.ToQDateTime().secsTo(QDateTime::currentDateTime())) < 5);
    }
};

QTEST_GUILESS_MAIN(TestDateTime)
#include "tst_datetime.moc"
