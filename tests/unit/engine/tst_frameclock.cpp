/*
 * Steps a FrameClock by hand and checks when each kind of work runs. Advance makes one frame and
 * AdvanceBy splits a span into several, so no test waits for real time. Within a frame the updates
 * come first, then the tasks waiting for the next frame, the tweens, the delayed calls and the
 * end-of-frame waits; most tests register callbacks that log or note the frame number, then
 * compare. The later tests cover time that passes without frames, owners destroyed while work is
 * pending, and the HasWork and wakeRequested pair that lets a driver put the clock to sleep.
 */
#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

using namespace engine;
using namespace Qt::StringLiterals;

namespace {

// Writes `entry` to the log once `wait` is over.
Task logAfter(FrameClock::Awaiter wait, QStringList& log, QString entry)
{
    // The caller makes the awaiter, so one helper serves every kind of wait. The log is held by
    // reference and must outlive the task; the entry is a copy and stays valid across the wait.
    co_await wait;
    log << entry;
}

// Runs `then` after the next frame's task steps or at the end of the next frame.
Task runAfter(FrameClock& clock, bool endOfFrame, std::function<void()> then)
{
    if (endOfFrame)
        co_await clock.WaitEndOfFrame();
    else
        co_await clock.WaitNextFrame();
    then();
}

// When a wait ended: the frame, and whether that frame's tweens had already stepped.
struct Sighting {
    quint64 frame = 0;
    bool afterTweens = false;
    bool operator==(const Sighting&) const = default;
};

// The flag comes by reference because its value matters when the wait ends, not when it starts; a
// copy would always show the starting moment.
Task recordResume(FrameClock& clock, bool endOfFrame, const bool& tweensStepped,
                  std::optional<Sighting>& seen, int& resumes)
{
    if (endOfFrame)
        co_await clock.WaitEndOfFrame();
    else
        co_await clock.WaitNextFrame();
    seen = Sighting{clock.Frame(), tweensStepped};
    ++resumes;
}

// The place from which a wait is started. The test table stores it as an int and the test casts it
// back.
enum class StartedFrom { BetweenFrames, Update, TaskStep, TweenCallback, DelayedCall, EndOfFrame };

} // namespace

class TestFrameClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void advanceKeepsTimeAndFrameCount_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("lastDelta");
        // 0.3 s at 1/60 s a frame makes 18 frames; rounding in the sum must not add a tiny
        // nineteenth.
        QTest::newRow("0.3 s at 60 fps") << 0.3 << 1.0 / 60.0 << 18 << 1.0 / 60.0;
        QTest::newRow("1 s at 60 fps") << 1.0 << 1.0 / 60.0 << 60 << 1.0 / 60.0;
        // Three frames of 0.3 s reach 0.9, so the fourth is cut to the 0.1 s that is left.
        QTest::newRow("short last frame") << 1.0 << 0.3 << 4 << 0.1;
        QTest::newRow("one frame longer than the span") << 0.25 << 1.0 << 1 << 0.25;
    }

    void advanceKeepsTimeAndFrameCount()
    {
        QFETCH(double, seconds);
        QFETCH(double, step);
        QFETCH(int, frames);
        QFETCH(double, lastDelta);
        FrameClock clock;
        // One frame beforehand, so that the clock does not start from zero; it accounts for the +
        // 1 and the 0.5 below.
        clock.Advance(0.5);
        clock.AdvanceBy(seconds, step);
        QCOMPARE(clock.Frame(), quint64(frames + 1));
        QVERIFY(qAbs(clock.Time() - (0.5 + seconds)) < 1e-9);
        QVERIFY(qAbs(clock.DeltaTime() - lastDelta) < 1e-9);
    }

    void oneFrameRunsItsPartsInOrder()
    {
        FrameClock clock;
        QStringList log;
        // Set up from the last part to the first, so registration order can't pass for it.
        Task endOfFrame = logAfter(clock.WaitEndOfFrame(), log, u"end of frame"_s);
        clock.Delay(nullptr, 0.0, [&] { log << u"delayed call"_s; });
        clock.Tweens().Value(nullptr, 0.0, 1.0).OnUpdateValue([&](double) { log << u"tween"_s; });
        Task step = logAfter(clock.WaitNextFrame(), log, u"task"_s);
        clock.AddUpdate(nullptr, [&](double) { log << u"update"_s; });
        QVERIFY(log.isEmpty());

        clock.Advance(0.1);
        QCOMPARE(log, (QStringList{u"update"_s, u"task"_s, u"tween"_s, u"delayed call"_s,
                                   u"end of frame"_s}));

        log.clear();
        clock.Advance(0.1);
        // The task, the delayed call and the end-of-frame wait run once and are gone; the update
        // repeats, and the tween is still on its way.
        QCOMPARE(log, (QStringList{u"update"_s, u"tween"_s}));
    }

    void waitResumesInTheRightFrame_data()
    {
        QTest::addColumn<bool>("endOfFrame");
        QTest::addColumn<int>("startedFrom");
        QTest::addColumn<int>("frame");
        QTest::addColumn<bool>("afterTweens");
        const auto row = [](const char* name, bool endOfFrame, StartedFrom from, int frame) {
            // The end-of-frame waits come after the tweens; the next-frame ones before.
            QTest::newRow(name) << endOfFrame << int(from) << frame << endOfFrame;
        };
        // A wait for the end of the frame is met in the same frame from any place before that end.
        // Started from the end itself, it must wait for frame 2, or a task that waits again each
        // time would never let the frame finish.
        row("end of frame, between frames", true, StartedFrom::BetweenFrames, 1);
        row("end of frame, from an update", true, StartedFrom::Update, 1);
        row("end of frame, from a task step", true, StartedFrom::TaskStep, 1);
        row("end of frame, from a tween callback", true, StartedFrom::TweenCallback, 1);
        row("end of frame, from a delayed call", true, StartedFrom::DelayedCall, 1);
        row("end of frame, from the end of a frame", true, StartedFrom::EndOfFrame, 2);
        // Only a wait started before the frame begins ends in frame 1. One started inside the
        // frame goes to frame 2, even from an update, although updates run ahead of that frame's
        // task steps.
        row("next frame, between frames", false, StartedFrom::BetweenFrames, 1);
        row("next frame, from an update", false, StartedFrom::Update, 2);
        row("next frame, from a task step", false, StartedFrom::TaskStep, 2);
        row("next frame, from a tween callback", false, StartedFrom::TweenCallback, 2);
        row("next frame, from a delayed call", false, StartedFrom::DelayedCall, 2);
        row("next frame, from the end of a frame", false, StartedFrom::EndOfFrame, 2);
    }

    void waitResumesInTheRightFrame()
    {
        QFETCH(bool, endOfFrame);
        QFETCH(int, startedFrom);
        QFETCH(int, frame);
        QFETCH(bool, afterTweens);

        FrameClock clock;
        TaskSet tasks;
        // Cleared by the first update of a frame, set by a tween: tells where in a frame we are.
        bool tweensStepped = false;
        // Added before any other update, so the flag is already cleared when an update added below
        // starts the wait.
        clock.AddUpdate(nullptr, [&](double) { tweensStepped = false; });
        // Lasts 1000 s, so it still steps in each of the four frames and keeps setting the flag.
        clock.Tweens().Value(nullptr, 0.0, 1.0, 1000.0).OnUpdateValue([&](double) {
            tweensStepped = true;
        });

        std::optional<Sighting> seen;
        int resumes = 0;
        bool started = false;
        const auto start = [&] {
            // Updates and tweens call this in every frame; the exchange lets only the first call
            // start the task.
            if (!std::exchange(started, true))
                tasks.Start(recordResume(clock, endOfFrame, tweensStepped, seen, resumes));
        };
        switch (StartedFrom(startedFrom)) {
        case StartedFrom::BetweenFrames:
            start();
            break;
        case StartedFrom::Update:
            clock.AddUpdate(nullptr, [&](double) { start(); });
            break;
        case StartedFrom::TaskStep:
            // This outer wait begins between frames, so its continuation runs among the task steps
            // of frame 1.
            tasks.Start(runAfter(clock, false, start));
            break;
        case StartedFrom::TweenCallback:
            clock.Tweens().Value(nullptr, 0.0, 1.0).OnUpdateValue([&](double) { start(); });
            break;
        case StartedFrom::DelayedCall:
            clock.Delay(nullptr, 0.0, start);
            break;
        case StartedFrom::EndOfFrame:
            tasks.Start(runAfter(clock, true, start));
            break;
        }

        // The latest expected frame is 2; the others give a second, unwanted resume the chance to
        // show in the count.
        for (int i = 0; i < 4; ++i)
            clock.Advance(0.1);
        QVERIFY(started);
        QVERIFY(seen.has_value());
        QCOMPARE(seen->frame, quint64(frame));
        QCOMPARE(seen->afterTweens, afterTweens);
        QCOMPARE(resumes, 1);
    }

    void updatesRunEveryFrameWithItsTime()
    {
        FrameClock clock;
        QList<double> steps;
        const int id = clock.AddUpdate(nullptr, [&](double dt) { steps << dt; });
        clock.Advance(0.1);
        clock.Advance(0.25);
        QCOMPARE(steps, (QList<double>{0.1, 0.25}));
        clock.RemoveUpdate(id);
        clock.Advance(0.1);
        QCOMPARE(steps.size(), 2);
        // A removed update no longer counts as work, so a clock with nothing else to do can rest.
        QVERIFY(!clock.HasWork());
    }

    void updatesChangedDuringAFrame()
    {
        FrameClock clock;
        QStringList log;
        int laterId = 0;
        int addedId = 0;
        clock.AddUpdate(nullptr, [&](double) {
            log << u"first"_s;
            // The frame number is raised before the updates run, so it is already 1 during the
            // first Advance.
            if (clock.Frame() == 1) {
                // Captured by reference, since the id is assigned only after this callback has
                // been registered.
                clock.RemoveUpdate(laterId);
                addedId = clock.AddUpdate(nullptr, [&](double) { log << u"added"_s; });
            }
        });
        laterId = clock.AddUpdate(nullptr, [&](double) { log << u"removed"_s; });

        clock.Advance(0.1);
        // Removed before its turn: it does not run; added: it waits for the next frame.
        QCOMPARE(log, QStringList{u"first"_s});
        clock.Advance(0.1);
        QCOMPARE(log, (QStringList{u"first"_s, u"first"_s, u"added"_s}));
        // The id of a removed update is not handed out again here; otherwise a late removal by the
        // old id would hit the new update.
        QVERIFY(addedId != laterId);
    }

    void updateStopsWithItsOwner()
    {
        FrameClock clock;
        int runs = 0;
        auto* owner = new QObject;
        auto* doomed = new QObject;
        // The first update destroys the other owner before that owner's update has its turn.
        clock.AddUpdate(owner, [&](double) {
            ++runs;
            // The exchange clears the pointer, so a further run would delete null, which does
            // nothing.
            delete std::exchange(doomed, nullptr);
        });
        // Adds 100 so that a wrong run stands out: the count would be 101 instead of 1.
        clock.AddUpdate(doomed, [&](double) { runs += 100; });
        clock.Advance(0.1);
        QCOMPARE(runs, 1);
        delete owner;
        clock.Advance(0.1);
        QCOMPARE(runs, 1);
        QVERIFY(!clock.HasWork());
    }

    void callNextFrameRunsOnceInTheFollowingFrame()
    {
        FrameClock clock;
        QStringList log;
        clock.CallNextFrame(nullptr, [&] { log << u"between frames"_s; });
        clock.AddUpdate(nullptr, [&](double) {
            // Placed from an update in frame 1, so it is due in frame 2; the third Advance below
            // shows that it does not run again.
            if (clock.Frame() == 1)
                clock.CallNextFrame(nullptr, [&] { log << u"from frame 1"_s; });
        });
        // Runs before the frame's task steps.
        Task step = logAfter(clock.WaitNextFrame(), log, u"task"_s);

        clock.Advance(0.1);
        QCOMPARE(log, (QStringList{u"between frames"_s, u"task"_s}));
        clock.Advance(0.1);
        clock.Advance(0.1);
        QCOMPARE(log, (QStringList{u"between frames"_s, u"task"_s, u"from frame 1"_s}));
    }

    void callNextFrameSkippedWhenItsOwnerIsGone()
    {
        FrameClock clock;
        bool ran = false;
        {
            QObject owner;
            clock.CallNextFrame(&owner, [&] { ran = true; });
        }
        clock.Advance(0.1);
        QVERIFY(!ran);
        // The call of a destroyed owner is dropped, not kept pending, or it would hold the clock
        // awake.
        QVERIFY(!clock.HasWork());
    }

    // What lets the app's driver sleep through a half-hour wait: only delayed calls pending.
    void idleUntilTheFirstDelayedCallWhenNothingElseRuns()
    {
        engine::FrameClock clock;
        QObject owner;
        // With nothing scheduled there is no due time to sleep towards, and the answer is 0.
        QCOMPARE(clock.IdleSecondsUntilDue(), 0.0);
        clock.Delay(&owner, 1800.0, [] {});
        clock.Delay(&owner, 5.0, [] {});
        // The nearest call decides, although the longer one was scheduled first.
        QCOMPARE(clock.IdleSecondsUntilDue(), 5.0);
        clock.AdvanceBy(2.0, 0.5);
        QCOMPARE(clock.IdleSecondsUntilDue(), 3.0);

        // Anything that moves each frame keeps the frames coming.
        clock.Tweens().Value(&owner, 0.0, 1.0, 0.5);
        // A running tween brings the answer down to 0 even though the next call is 3 s away.
        QCOMPARE(clock.IdleSecondsUntilDue(), 0.0);
        clock.AdvanceBy(1.0);
        // The tween ended after half of that second, and 3 - 1 = 2 s remain. The tolerance is for
        // the rounding of the default frame step.
        QVERIFY(qAbs(clock.IdleSecondsUntilDue() - 2.0) < 1e-6);
    }

    // Time passed without frames: what waits for a time counts it, what moves does not.
    void skippedTimeCountsForWaitsButNotForMotion()
    {
        FrameClock clock;
        QObject owner;
        QStringList log;
        clock.Delay(&owner, 2.0, [&] { log << u"delayed"_s; });
        Task waiting = logAfter(clock.WaitSeconds(2.0), log, u"waited"_s);
        double updateTime = 0.0;
        clock.AddUpdate(&owner, [&](double dt) { updateTime += dt; });
        double value = 0.0;
        clock.Tweens().Value(&owner, 0.0, 1.0, 1.0).OnUpdateValue([&](double v) { value = v; });

        clock.Skip(3.0);
        QCOMPARE(clock.Time(), 3.0);
        QVERIFY(log.isEmpty()); // nothing runs between frames
        clock.Advance(0.1);
        // Both waits were over after the 3 s skipped, so the first frame afterwards ends them, the
        // task ahead of the delayed call as in any frame.
        QCOMPARE(log, (QStringList{u"waited"_s, u"delayed"_s}));
        // The update gets the 0.1 s of its frame, not 3.1 s.
        QCOMPARE(updateTime, 0.1);
        // A one-second tween that had counted the skip would already stand at 1; after a step of
        // 0.1 s it is still near its start.
        QVERIFY2(value < 0.2, qPrintable(QString::number(value)));
    }

    // Between frames Now() first counts the time the driver slept; inside a frame it is the
    // frame's time.
    void nowCountsTheTimeSleptSinceTheLastFrame()
    {
        FrameClock clock;
        double slept = 0.0;
        // Hands over the time slept since it was last asked and resets it, so the same sleep is
        // not counted twice.
        clock.SetSleepClock([&] { return std::exchange(slept, 0.0); });
        clock.Advance(0.5);
        slept = 2.0;
        QCOMPARE(clock.Now(), 2.5);
        // Asking again adds nothing: 0.5 + 2.0 was counted by the first call.
        QCOMPARE(clock.Now(), 2.5);
        double inFrame = 0.0;
        clock.CallNextFrame(nullptr, [&] {
            slept = 1.0;
            inFrame = clock.Now();
        });
        clock.Advance(0.5);
        // The second reported during the frame is left out: 2.5 + 0.5 = 3.0.
        QCOMPARE(inFrame, 3.0);
        clock.SetSleepClock({});
        // Without a sleep clock, the 1.0 still held in slept is not added.
        QCOMPARE(clock.Now(), 3.0);
    }

    void delayedCallRunsInTheFrameItIsDue_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("frame");
        QTest::newRow("no delay: the next frame") << 0.0 << 0.1 << 1;
        // Four steps of 0.25 s make exactly 1 s, and a call due at that very moment belongs to the
        // fourth frame, not the fifth.
        QTest::newRow("exactly on a frame") << 1.0 << 0.25 << 4;
        // After one frame 0.25 s have passed, which is too early for 0.3; after two it is 0.5, so
        // the call runs in the second.
        QTest::newRow("between frames") << 0.3 << 0.25 << 2;
        // 30 frames of 1/60 s add up to a hair under 0.5 s.
        QTest::newRow("half a second at 60 fps") << 0.5 << 1.0 / 60.0 << 30;
    }

    void delayedCallRunsInTheFrameItIsDue()
    {
        QFETCH(double, seconds);
        QFETCH(double, step);
        QFETCH(int, frame);
        FrameClock clock;
        clock.Advance(0.7); // not from zero: the delay counts from now
        QList<quint64> ranIn;
        clock.Delay(nullptr, seconds, [&] { ranIn << clock.Frame(); });
        // Runs a second past the due time, so a call that repeated would leave more than one
        // entry.
        clock.AdvanceBy(seconds + 1.0, step);
        // The + 1 stands for the frame advanced before the call was scheduled.
        QCOMPARE(ranIn, QList<quint64>{quint64(frame + 1)});
        QVERIFY(!clock.HasWork());
    }

    void delayedCallScheduledByADelayedCallWaitsForTheNextFrame()
    {
        FrameClock clock;
        QList<quint64> ranIn;
        // A named std::function, so that its body can schedule itself again.
        std::function<void()> again = [&] {
            ranIn << clock.Frame();
            if (ranIn.size() < 3)
                clock.Delay(nullptr, 0.0, again);
        };
        clock.Delay(nullptr, 0.0, again);
        clock.AdvanceBy(1.0, 0.1);
        // Each call asks for no delay and still moves to the following frame. If calls added
        // during the pass ran in that same pass, the list would be 1, 1, 1.
        QCOMPARE(ranIn, (QList<quint64>{1, 2, 3}));
    }

    void delayedCallsOfAGoneOrCancelledOwnerDoNotRun()
    {
        FrameClock clock;
        QStringList log;
        QObject kept;
        QObject cancelled;
        auto* destroyed = new QObject;
        auto* destroyedByEarlierCall = new QObject;
        clock.Delay(&kept, 0.5, [&] {
            log << u"kept"_s;
            // Destroys the owner of the next call while both are due in the same frame, so the
            // owner has to be checked just before each call and not once for the whole pass.
            delete std::exchange(destroyedByEarlierCall, nullptr);
        });
        clock.Delay(destroyedByEarlierCall, 0.5, [&] { log << u"destroyed this frame"_s; });
        clock.Delay(&cancelled, 0.5, [&] { log << u"cancelled"_s; });
        clock.Delay(destroyed, 0.5, [&] { log << u"destroyed"_s; });
        // No owner at all is not the same as an owner that is gone: this call must run.
        clock.Delay(nullptr, 0.5, [&] { log << u"no owner"_s; });

        clock.Advance(0.25);
        // Cancelled after 0.25 s, halfway to the due time; only this owner's call is dropped.
        clock.CancelDelays(&cancelled);
        delete destroyed;
        clock.AdvanceBy(1.0, 0.25);
        QCOMPARE(log, (QStringList{u"kept"_s, u"no owner"_s}));
        QVERIFY(!clock.HasWork());
    }

    void schedulingWakesASleepingClock_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("delayed call") << 0;
        QTest::newRow("next-frame call") << 1;
        QTest::newRow("tween") << 2;
        QTest::newRow("task wait") << 3;
    }

    void schedulingWakesASleepingClock()
    {
        QFETCH(int, kind);
        FrameClock clock;
        QVERIFY(!clock.HasWork());
        QSignalSpy wakes(&clock, &FrameClock::wakeRequested);
        // Declared outside the switch so that the task lives on until the clock has advanced.
        Task task;
        switch (kind) {
        case 0:
            clock.Delay(nullptr, 0.2, [] {});
            break;
        case 1:
            clock.CallNextFrame(nullptr, [] {});
            break;
        case 2:
            clock.Tweens().Value(nullptr, 0.0, 1.0, 0.2);
            break;
        case 3:
            // The task reaches its wait within this call, so the wake is already requested before
            // any frame runs.
            task = runAfter(clock, false, [] {});
            break;
        }
        // At least one request is enough; scheduling may ask for more than one wake.
        QVERIFY(wakes.count() >= 1);
        QVERIFY(clock.HasWork());
        // The longest of the four kinds takes 0.2 s, so one second is enough to finish each.
        clock.AdvanceBy(1.0, 0.1);
        // All done: the driver may let the clock sleep.
        QVERIFY(!clock.HasWork());
    }
};

QTEST_GUILESS_MAIN(TestFrameClock)
#include "tst_frameclock.moc"
