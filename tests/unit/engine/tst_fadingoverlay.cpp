// The fade every dialog shares: what the layout sees frame by frame, the orders it refuses
// while it fades, and what runs at each end.

#include "engine/FadingOverlay.h"
#include "engine/FrameClock.h"

#include <QTest>

using engine::FadingOverlay;
using engine::FrameClock;

class TestFadingOverlay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensAndClosesOnTheClock()
    {
        FrameClock clock;
        FadingOverlay overlay(clock, 0.5, 0.3);
        int opened = 0;
        int closed = 0;

        QVERIFY(overlay.Open([&] { ++opened; }));
        // Shown at once, still clear: the layout draws it from the first frame of its fade.
        QVERIFY(overlay.shown() && overlay.fading() && !overlay.closing());
        QCOMPARE(overlay.opacity(), 0.0);
        clock.AdvanceBy(0.25);
        QVERIFY(overlay.opacity() > 0.0 && overlay.opacity() < 1.0);
        QCOMPARE(opened, 0);
        clock.AdvanceBy(0.3);
        QVERIFY(overlay.shown() && !overlay.fading());
        QCOMPARE(overlay.opacity(), 1.0);
        QCOMPARE(opened, 1);

        QVERIFY(overlay.Close([&] { ++closed; }));
        QVERIFY(overlay.shown() && overlay.fading() && overlay.closing());
        clock.AdvanceBy(0.15);
        QVERIFY(overlay.shown() && overlay.opacity() < 1.0 && overlay.opacity() > 0.0);
        clock.AdvanceBy(0.2);
        QVERIFY(!overlay.shown() && !overlay.fading() && !overlay.closing());
        QCOMPARE(overlay.opacity(), 0.0);
        QCOMPARE(closed, 1);
        QCOMPARE(opened, 1);
    }

    // A second tap during a fade starts nothing: no fade restarts from 0, no closing fade
    // cuts an opening one short, and closing what is not shown does nothing.
    void refusesOrdersWhileFading()
    {
        FrameClock clock;
        FadingOverlay overlay(clock, 0.5, 0.3);
        QVERIFY(!overlay.Close());
        QVERIFY(!overlay.shown());

        QVERIFY(overlay.Open());
        clock.AdvanceBy(0.25);
        const double midway = overlay.opacity();
        QVERIFY(!overlay.Open());
        QVERIFY(!overlay.Close());
        QCOMPARE(overlay.opacity(), midway);
        clock.AdvanceBy(0.3);
        QCOMPARE(overlay.opacity(), 1.0);

        QVERIFY(overlay.Close());
        QVERIFY(!overlay.Open());
        QVERIFY(!overlay.Close());
        clock.AdvanceBy(0.35);
        QVERIFY(!overlay.shown());
    }

    // Leaving the page mid-fade: hidden at once, the fade's callback never runs, and the next
    // opening starts afresh.
    void closesAtOnceWithoutItsCallback()
    {
        FrameClock clock;
        FadingOverlay overlay(clock, 0.5, 0.3);
        int opened = 0;
        QVERIFY(overlay.Open([&] { ++opened; }));
        clock.AdvanceBy(0.1);
        overlay.CloseAtOnce();
        QVERIFY(!overlay.shown() && !overlay.fading());
        QCOMPARE(overlay.opacity(), 0.0);
        clock.AdvanceBy(1.0);
        QCOMPARE(opened, 0);
        QCOMPARE(overlay.opacity(), 0.0);

        QVERIFY(overlay.Open([&] { ++opened; }));
        clock.AdvanceBy(0.6);
        QCOMPARE(opened, 1);
        QCOMPARE(overlay.opacity(), 1.0);
    }
};

QTEST_GUILESS_MAIN(TestFadingOverlay)
#include "tst_fadingoverlay.moc"
