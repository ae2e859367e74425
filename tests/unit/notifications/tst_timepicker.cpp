/*
 * Checks a time picker made of two looping wheels, one for hours and one for minutes, driven by a
 * frame clock that the tests move by hand. Turning a wheel changes its middle row, and the picker
 * writes the two middle rows into a shared time once it has faded in. The adapter is tested alone
 * for its row texts, row count and selection, and then inside the picker for scrolling, fading and
 * handing the time over. Nothing moves between two calls to the clock, so each wait has to cover
 * the animation it looks behind.
 */
#include "NotificationsFixture.h"
#include "notifications/CustomTimePicker.h"
#include "notifications/TimePickerAdapter.h"

#include <QTest>

using core::DateTime;
using notifications::CustomTimePicker;
using notifications::TimePickerAdapter;

namespace {

// The picker is declared last because it takes the clock and the shared time by reference and
// reads the present through this. Members are built in the order of their declaration and
// destroyed in reverse, so what it uses lives longer than it does. Since the function holds this,
// the fixture must stay where it was made.
struct PickerFixture {
    explicit PickerFixture(bool autoInit = false)
        : picker({.clock = clock, .sharedDate = shared, .now = [this] { return now; }}, autoInit)
    {
    }
    engine::FrameClock clock;
    DateTime now = At(PlanningWednesday, 16, 42);
    DateTime shared;
    CustomTimePicker picker;
};

} // namespace

class TimePickerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowTexts_data();
    void rowTexts();
    void itemsCountChecks_data();
    void itemsCountChecks();
    void middleRowIsSelected_data();
    void middleRowIsSelected();
    void initWithDateTurnsBothWheels();
    void fadesInBeforePublishing();
    void selectionChangesAreReportedOncePerRow();
    void wheelsLoopAndSnap();
    void autoInitTurnsToNowAfterAMoment();
    void returnCurrentFadesOutAndHandsTheTimeOver();
    void timeOutOfRangeIsLogged();
};

// Only 0 to 9 get a leading zero. Negative and three-digit numbers are no times, but they come out
// unchanged rather than cut or padded.
void TimePickerTest::rowTexts_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00";
    QTest::newRow("nine") << 9 << "09";
    QTest::newRow("ten") << 10 << "10";
    QTest::newRow("fifty-nine") << 59 << "59";
    QTest::newRow("negative") << -3 << "-3";
    QTest::newRow("hundreds") << 123 << "123";
}

void TimePickerTest::rowTexts()
{
    QFETCH(int, number);
    QFETCH(QString, text);
    QCOMPARE(TimePickerAdapter::NormalizeTimeWithZero(number), text);
}

// Four is the smallest number of rows a wheel accepts; a smaller request is raised to it and a
// larger one is kept, odd or even.
void TimePickerTest::itemsCountChecks_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("count");
    QTest::newRow("3 gives 4") << 3 << 4;
    QTest::newRow("4 gives 4") << 4 << 4;
    QTest::newRow("5 stays") << 5 << 5;
    QTest::newRow("7 stays") << 7 << 7;
}

void TimePickerTest::itemsCountChecks()
{
    QFETCH(int, asked);
    QFETCH(int, count);
    engine::FrameClock clock;
    TimePickerAdapter wheel(clock, {});
    wheel.ChangeItemsCountWithChecks(asked);
    QCOMPARE(wheel.itemsCount(), count);
}

void TimePickerTest::middleRowIsSelected_data()
{
    QTest::addColumn<int>("visibleRows");
    QTest::addColumn<double>("position");
    QTest::addColumn<QList<int>>("visible");
    QTest::addColumn<int>("selected");
    QTest::newRow("five rows at rest") << 5 << 10.0 << QList<int>{10, 11, 12, 13, 14} << 12;
    // Of the two middle rows, the lower one.
    QTest::newRow("four rows at rest") << 4 << 10.0 << QList<int>{10, 11, 12, 13} << 12;
    // Half a row is cut off at the top and half at the bottom, so six rows are on show instead of
    // five.
    QTest::newRow("a row cut by the edge") << 5 << 10.5 << QList<int>{10, 11, 12, 13, 14, 15} << 13;
    QTest::newRow("across the end") << 5 << 58.0 << QList<int>{58, 59, 0, 1, 2} << 0;
    // While it turns, the row under the band, whichever of the two it is.
    QTest::newRow("turning, under half a row on")
        << 5 << 10.3 << QList<int>{10, 11, 12, 13, 14, 15} << 12;
    QTest::newRow("turning, over half a row on")
        << 5 << 10.7 << QList<int>{10, 11, 12, 13, 14, 15} << 13;
    QTest::newRow("four rows turning") << 4 << 10.2 << QList<int>{10, 11, 12, 13, 14} << 12;
}

void TimePickerTest::middleRowIsSelected()
{
    QFETCH(int, visibleRows);
    QFETCH(double, position);
    QFETCH(QList<int>, visible);
    QFETCH(int, selected);
    engine::FrameClock clock;
    TimePickerAdapter wheel(clock, {});
    wheel.ResetItems(60);
    wheel.setVisibleRows(visibleRows);
    wheel.SetPosition(position);
    // No frame passes in this test, so the update is called by hand.
    wheel.Update();
    QCOMPARE(wheel.VisibleItems(), visible);
    QCOMPARE(wheel.SelectedValue(), selected);
    // A value appears once among the visible rows, so its index names the one row that may carry
    // the selected role and colour.
    const qsizetype middle = visible.indexOf(selected);
    for (int row = 0; row < int(visible.size()); ++row) {
        const QModelIndex index = wheel.index(row);
        QCOMPARE(wheel.data(index, TimePickerAdapter::SelectedRole).toBool(), row == middle);
        QCOMPARE(wheel.data(index, TimePickerAdapter::ColorRole).value<QColor>(),
                 row == middle ? QColor(0xD6, 0xAE, 0x5B) : QColor(0x72, 0x72, 0x72));
        QCOMPARE(wheel.data(index, TimePickerAdapter::TitleRole).toString(),
                 TimePickerAdapter::NormalizeTimeWithZero(visible.at(row)));
    }
}

// The two wheels turn for different times, the minutes stopping first. Of the given moment only
// the hour and minute count: the published time has the date of the fixture's present, not that of
// 2001.
void TimePickerTest::initWithDateTurnsBothWheels()
{
    PickerFixture f;
    f.picker.SetActive(true);
    f.clock.AdvanceBy(0.3);
    f.picker.InitWithDate(At(QDate(2001, 1, 1), 7, 5));
    // The minute wheel has stopped, the hour wheel still turns.
    f.clock.AdvanceBy(0.4);
    QVERIFY(!f.picker.minuteAdapter()->scrolling());
    QVERIFY(f.picker.hourAdapter()->scrolling());
    QCOMPARE(f.picker.minuteAdapter()->SelectedValue(), 5);
    f.clock.AdvanceBy(0.2);
    QCOMPARE(f.picker.hourAdapter()->SelectedValue(), 7);
    QCOMPARE(f.picker.minuteAdapter()->SelectedValue(), 5);
    QCOMPARE(f.shared.Date(), PlanningWednesday);
    QCOMPARE(f.shared.TimeOfDay(), QTime(7, 5, 0));
}

// The fade lasts 0.25 s, and the shared time is left alone until it is over. The frame after it
// publishes 02:02, the middle rows of wheels that nobody has turned.
void TimePickerTest::fadesInBeforePublishing()
{
    PickerFixture f;
    f.shared = At(QDate(2000, 1, 1), 1, 1);
    const DateTime untouched = f.shared;
    f.picker.SetActive(true);
    QCOMPARE(f.picker.opacity(), 0.0);
    f.clock.Advance(0.125);
    // Half way through, e = 0.5^4.
    QCOMPARE(f.picker.opacity(), 0.0625);
    QCOMPARE(f.shared, untouched);
    f.clock.Advance(0.125);
    QCOMPARE(f.picker.opacity(), 1.0);
    f.clock.NextFrame();
    QCOMPARE(f.shared.TimeOfDay(), QTime(2, 2));
    // Shown again later, it does not fade a second time.
    f.picker.SetActive(false);
    f.picker.SetActive(true);
    QCOMPARE(f.picker.opacity(), 1.0);
}

// From 2, a scroll of three rows passes 3, 4 and 5 and reports each once. A wheel at rest reports
// nothing, however many frames go by, as the wait before the scroll shows.
void TimePickerTest::selectionChangesAreReportedOncePerRow()
{
    PickerFixture f;
    f.picker.SetActive(true);
    f.clock.AdvanceBy(0.3);
    TimePickerAdapter* minutes = f.picker.minuteAdapter();
    QSignalSpy spy(minutes, &TimePickerAdapter::OnSelectedValueChanged);
    f.clock.AdvanceBy(0.2);
    QCOMPARE(spy.size(), 0);
    minutes->ScrollRows(3);
    f.clock.AdvanceBy(0.5);
    QCOMPARE(spy.size(), 3);
    QCOMPARE(spy.last().first().toInt(), 5);
}

// The wheels run on past their ends: 23 + 1 gives 0 and 58 + 3 gives 1. They do not carry into
// each other, or the hour would have reached 1 when the minutes passed 59.
void TimePickerTest::wheelsLoopAndSnap()
{
    PickerFixture f;
    f.picker.SetActive(true);
    f.picker.InitWithDate(At(PlanningWednesday, 23, 58));
    f.clock.AdvanceBy(0.8);
    f.picker.hourAdapter()->ScrollRows(1);
    f.picker.minuteAdapter()->ScrollRows(3);
    f.clock.AdvanceBy(0.5);
    QCOMPARE(f.shared.TimeOfDay(), QTime(0, 1));
    // A drag that stops between rows comes to rest on the nearest one.
    f.picker.minuteAdapter()->Drag(2.4);
    f.clock.NextFrame();
    f.picker.minuteAdapter()->Release();
    f.clock.AdvanceBy(0.5);
    QCOMPARE(f.picker.minuteAdapter()->fraction(), 0.0);
    QCOMPARE(f.shared.TimeOfDay(), QTime(0, 3));
    // The short way round: from 03 back to 58 goes through 00.
    f.picker.minuteAdapter()->SmoothScrollTo(58, 0.35);
    f.clock.NextFrame();
    QVERIFY(f.picker.minuteAdapter()->position() < 2.0 ||
            f.picker.minuteAdapter()->position() > 50.0);
    f.clock.AdvanceBy(0.5);
    QCOMPARE(f.shared.TimeOfDay(), QTime(0, 58));
}

// With autoInit the picker waits about a fifth of a second before it turns to the present, here
// 16:42. The two waits of 0.15 and 0.1 s stand on either side of that moment.
void TimePickerTest::autoInitTurnsToNowAfterAMoment()
{
    PickerFixture f(true);
    f.picker.SetActive(true);
    f.clock.NextFrame();
    f.clock.NextFrame();
    f.clock.AdvanceBy(0.15);
    QVERIFY(!f.picker.hourAdapter()->scrolling());
    f.clock.AdvanceBy(0.1);
    QVERIFY(f.picker.hourAdapter()->scrolling());
    f.clock.AdvanceBy(0.6);
    QCOMPARE(f.shared.TimeOfDay(), QTime(16, 42));
}

// The chosen time is handed over only after the fade-out of 0.25 s: nothing is reported at 0.2 s,
// and by 0.3 s the time and the removal have been reported once each and the picker is inactive.
void TimePickerTest::returnCurrentFadesOutAndHandsTheTimeOver()
{
    PickerFixture f;
    f.picker.SetActive(true);
    f.picker.InitWithDate(At(PlanningWednesday, 8, 30));
    f.clock.AdvanceBy(0.6);
    QSignalSpy selected(&f.picker, &CustomTimePicker::OnDateSelected);
    QSignalSpy removed(&f.picker, &CustomTimePicker::removed);
    f.picker.ReturnCurrent();
    f.clock.AdvanceBy(0.2);
    QCOMPARE(selected.size(), 0);
    QVERIFY(f.picker.opacity() > 0.0);
    f.clock.AdvanceBy(0.1);
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().first().value<DateTime>().TimeOfDay(), QTime(8, 30));
    QCOMPARE(removed.size(), 1);
    QCOMPARE(f.picker.opacity(), 0.0);
    QVERIFY(!f.picker.IsActive());
}

// The hour wheel is given 30 rows so that it can show 25, which is no hour. The picker logs both
// numbers and keeps the last good time, 02:02, instead of publishing a wrong one.
void TimePickerTest::timeOutOfRangeIsLogged()
{
    PickerFixture f;
    f.picker.SetActive(true);
    f.clock.AdvanceBy(0.3);
    QCOMPARE(f.shared.TimeOfDay(), QTime(2, 2));
    f.picker.hourAdapter()->ResetItems(30);
    f.picker.hourAdapter()->SmoothScrollTo(25, 0.0);
    LogCapture log;
    f.clock.AdvanceBy(0.2);
    QVERIFY(!log.Lines().isEmpty());
    QCOMPARE(log.Lines().last(), CustomTimePicker::OutOfRangeError + QStringLiteral("\n25,") +
                                     QString::number(f.picker.minuteAdapter()->SelectedValue()));
    QCOMPARE(f.shared.TimeOfDay(), QTime(2, 2));
}

QTEST_GUILESS_MAIN(TimePickerTest)
#include "tst_timepicker.moc"
