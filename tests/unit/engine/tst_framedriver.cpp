#include "engine/FrameClock.h"
#include "engine/FrameDriver.h"

#include <QTest>

#include <cmath>

using namespace engine;

namespace {

constexpr double Frame = 1.0 / 60.0;

// The real driver on a clock of its own, reading a monotonic time the test sets: its timers
// fire as they do in the app, but how much time each frame saw is up to the test.
struct Driven {
    Driven() : driver(clock, [this] { return nanoseconds; }) {}

    void pass(double seconds) { nanoseconds += qint64(std::llround(seconds * 1e9)); }
    // One frame of the driver, `seconds` after the previous one.
    bool frame(double seconds = Frame)
    {
        pass(seconds);
        const quint64 before = clock.Frame();
        return QTest::qWaitFor([&] { return clock.Frame() > before; }, 5000);
    }
    // Frames until only delayed calls are left and the driver sleeps.
    bool untilAsleep()
    {
        for (int i = 0; i < 600 && !driver.Sleeping(); ++i) {
            if (!frame())
                return false;
        }
        return driver.Sleeping();
    }

    qint64 nanoseconds = 1'000'000'000;
    FrameClock clock;
    FrameDriver driver;
    QObject owner;
};

} // namespace

class TestFrameDriver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A fade started by the first thing that happens after an idle stretch runs its whole
    // length, whether it starts between frames, from a delayed call that ended the sleep,
    // or after a sleep long enough that a delayed call fell due meanwhile.
    void theFirstFrameAfterASleepIsAnOrdinaryFrame_data()
    {
        QTest::addColumn<double>("slept");
        QTest::addColumn<bool>("fromDelayedCall");
        QTest::newRow("3 s, then a press") << 3.0 << false;
        QTest::newRow("half an hour, then a press") << 1800.0 << false;
        QTest::newRow("woken by its delayed call") << 0.5 << true;
    }
    void theFirstFrameAfterASleepIsAnOrdinaryFrame()
    {
        QFETCH(double, slept);
        QFETCH(bool, fromDelayedCall);
        Driven d;
        d.clock.Delay(&d.owner, 3600.0, [] {}); // the half-hourly check keeps it sleeping
        double opacity = 0.0;
        const auto fadeIn = [&] {
            d.clock.Tweens().Value(&d.owner, 0.0, 1.0, 1.0).OnUpdateValue([&](double v) {
                opacity = v;
            });
        };
        if (fromDelayedCall)
            d.clock.Delay(&d.owner, slept, fadeIn);
        QVERIFY(d.untilAsleep());
        const double asleepAt = d.clock.Time();

        d.pass(slept);
        if (!fromDelayedCall)
            fadeIn();
        QVERIFY(d.frame(0.0));
        if (fromDelayedCall) // the delayed call ran in this frame; its fade starts next
            QVERIFY(d.frame());
        // The clock counted the sleep, the frame did not.
        QVERIFY(d.clock.Time() - asleepAt >= slept);
        QVERIFY(d.clock.DeltaTime() <= Frame + 1e-9);
        QVERIFY2(opacity < 0.1, qPrintable(QString::number(opacity)));
        int frames = 1;
        while (opacity < 1.0 && frames < 200) {
            QVERIFY(d.frame());
            ++frames;
        }
        QVERIFY2(frames >= 59, qPrintable(QString::number(frames)));
    }

    // A press between frames while the driver sleeps is dated to its own moment: what it
    // schedules counts from then, and the time it reads is the time of the press.
    void timeReadWhileAsleepIsTheTimeOfTheEvent()
    {
        Driven d;
        d.clock.Delay(&d.owner, 3600.0, [] {});
        QVERIFY(d.untilAsleep());
        const double asleepAt = d.clock.Time();
        d.pass(3.0);
        const double pressedAt = d.clock.Now();
        QVERIFY(std::abs(pressedAt - asleepAt - 3.0) < 1e-9);
        bool expired = false;
        d.clock.Delay(&d.owner, 0.2, [&] { expired = true; });
        int frames = 0;
        while (!expired && frames < 100) {
            QVERIFY(d.frame(frames == 0 ? 0.0 : Frame));
            ++frames;
        }
        // 0.2 s of frames after the press, not the first frame after the wake.
        QVERIFY2(frames >= 12 && frames <= 13, qPrintable(QString::number(frames)));
    }

    // A delayed call that is the only thing pending runs when it is due, after a sleep.
    void aSleepEndsWithTheDelayedCallItWaitedFor()
    {
        Driven d;
        int runs = 0;
        d.clock.Delay(&d.owner, 0.3, [&] { ++runs; });
        QVERIFY(d.untilAsleep() || runs == 1);
        d.pass(0.3);
        QVERIFY(QTest::qWaitFor([&] { return runs == 1; }, 5000));
        QVERIFY(!d.clock.HasWork());
    }
};

QTEST_GUILESS_MAIN(TestFrameDriver)
#include "tst_framedriver.moc"
