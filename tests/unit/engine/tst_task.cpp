/*
 * Runs coroutine tasks on a FrameClock that the tests advance by hand, and checks when they
 * resume, in what order, and that a stopped one never does. The small coroutines below leave a
 * trace around their waits, in a log, a flag or a list of frame numbers, and the tests compare
 * that trace after advancing the clock or emitting a signal. They take the clock and the place for
 * the trace by reference, so the tests declare these before the Task, which is then destroyed
 * first. Destroying or replacing a Task, or stopping the set that holds it, ends its coroutine at
 * the point where it waits.
 */
#include "engine/FrameClock.h"
#include "engine/Task.h"

#include <QTest>

#include <optional>
#include <stdexcept>

using namespace engine;
using namespace Qt::StringLiterals;

namespace {

class Emitter : public QObject {
    Q_OBJECT

Q_SIGNALS:
    void ping(int value);
    // Shares the sender with ping, so a wait for one signal can be shown to ignore the other.
    void other();
};

// A screen that owns its tasks: they stop when it goes.
class Panel : public QObject {
public:
    TaskSet tasks;
};

// Runs up to the co_await inside the call itself, so the first entry is in the log before the
// caller has its Task. The second follows when the clock is next advanced.
Task twoSteps(FrameClock& clock, QStringList& log)
{
    log << u"first step"_s;
    co_await clock.WaitNextFrame();
    log << u"second step"_s;
}

Task noWait(QStringList& log)
{
    log << u"ran"_s;
    // With no co_await in the body, this keyword is what makes the function a coroutine. Without
    // it nothing would create the Task to return.
    co_return;
}

// Hands the inner task out through the reference, so that the caller owns it. A local Task would
// be destroyed at the end of this coroutine and could be stopped too early.
Task startsAnother(FrameClock& clock, QStringList& log, std::optional<Task>& inner)
{
    log << u"outer starts"_s;
    inner = twoSteps(clock, log);
    log << u"outer goes on"_s;
    co_await clock.WaitNextFrame();
    log << u"outer second step"_s;
}

// Notes each frame the task resumed in after `wait`.
Task noteFrame(FrameClock& clock, FrameClock::Awaiter wait, QList<quint64>& resumedIn)
{
    // The caller builds the awaiter and passes it in, so one coroutine serves for different kinds
    // of wait. The frame number is read after the resume and is therefore the frame it resumed in.
    co_await wait;
    resumedIn << clock.Frame();
}

Task flagAfter(FrameClock::Awaiter wait, bool& resumed)
{
    co_await wait;
    resumed = true;
}

// Borrows the awaited task by reference. The caller still owns both tasks and can stop either one
// alone.
Task flagAfterTask(Task& other, bool& resumed)
{
    co_await other;
    resumed = true;
}

// The name is taken by value because it is used after the suspension. The coroutine keeps its own
// copy, while a reference to a caller's temporary would be dangling by then.
Task sleeper(FrameClock& clock, double seconds, QStringList& log, QString name)
{
    co_await clock.WaitSeconds(seconds);
    log << name + u" done"_s;
}

// Logs on both sides of the co_await, so the log tells whether the wait suspended and what ran in
// between.
Task waiter(Task& other, QStringList& log, QString name)
{
    log << name + u" waits"_s;
    co_await other;
    log << name + u" resumed"_s;
}

// Awaits tasks it owns only for the length of the co_await: the temporaries' lifetime.
Task chain(FrameClock& clock, QStringList& log)
{
    co_await sleeper(clock, 0.2, log, u"first"_s);
    // Created when the first sleeper has ended, so its 0.3 s count from that frame: the chain ends
    // at 0.2 + 0.3 = 0.5 s.
    co_await sleeper(clock, 0.3, log, u"second"_s);
    log << u"chain done"_s;
}

Task nested(FrameClock& clock, QStringList& log)
{
    co_await chain(clock, log);
    log << u"nested done"_s;
}

// The second wait is made after the first has resumed, so a signal emitted between the first ping
// and that resume is not seen by it.
Task signalCounter(FrameClock& clock, Emitter& emitter, QList<quint64>& resumedIn)
{
    for (int i = 0; i < 2; ++i) {
        co_await clock.WaitSignal(&emitter, &Emitter::ping);
        resumedIn << clock.Frame();
    }
}

// Destroys another task from inside a task step. The optional is held by reference and may be
// filled after this coroutine has started, as it is read only on resuming.
Task stopOther(FrameClock::Awaiter wait, std::optional<Task>& other, QStringList& log)
{
    co_await wait;
    log << u"stopper"_s;
    other.reset();
}

Task failing(FrameClock& clock, QStringList& log)
{
    log << u"before"_s;
    co_await clock.WaitNextFrame();
    // Thrown after a suspension, so the exception arises while the clock resumes the task and not
    // inside the call that started it.
    throw std::runtime_error("boom");
}

Task failingAtOnce()
{
    throw std::runtime_error("at once");
    // Never reached, but its presence makes the function a coroutine, so the exception ends the
    // task instead of leaving the call.
    co_return;
}

enum class WaitKind { NextFrame, EndOfFrame, Seconds, Until, Signal, OtherTask };
// NotStopped is the control: it shows that the same wait does resume when left alone, without
// which a missing resume in the other cases would prove nothing.
enum class StopBy { NotStopped, DestroyingTheTask, StopAll, DestroyingTheOwner };

} // namespace

// Each test makes its own clock, whose frame count starts at 0, so the first Advance is frame 1
// and expected frame numbers can be written as plain literals.
class TestTask : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void firstStepRunsInsideTheStartCall()
    {
        FrameClock clock;
        QStringList log;
        Task task = twoSteps(clock, log);
        QCOMPARE(log, QStringList{u"first step"_s});
        QVERIFY(task.Valid());
        QVERIFY(!task.Done());
        clock.Advance(0.1);
        QCOMPARE(log, (QStringList{u"first step"_s, u"second step"_s}));
        QVERIFY(task.Done());

        log.clear();
        Task immediate = noWait(log);
        QCOMPARE(log, QStringList{u"ran"_s});
        QVERIFY(immediate.Done());

        TaskSet set;
        // A task that has already ended when handed over is not kept by the set.
        set.Start(noWait(log));
        QVERIFY(set.Empty());
        set.Start(twoSteps(clock, log));
        QVERIFY(!set.Empty());
        // The set lets go of a task in the frame in which it ends, without being asked to.
        clock.Advance(0.1);
        QVERIFY(set.Empty());
    }

    void taskStartedByATaskRunsItsFirstStepAtOnce()
    {
        FrameClock clock;
        QStringList log;
        std::optional<Task> inner;
        Task outer = startsAnother(clock, log, inner);
        QCOMPARE(log, (QStringList{u"outer starts"_s, u"first step"_s, u"outer goes on"_s}));
        clock.Advance(0.1);
        // Skips the three entries checked above. Both tasks wait for the same frame, and the inner
        // one resumes first because it began to wait first.
        QCOMPARE(log.mid(3), (QStringList{u"second step"_s, u"outer second step"_s}));
    }

    void waitSecondsResumesInTheFirstFrameReachingTheTarget_data()
    {
        QTest::addColumn<double>("startAt");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("step");
        QTest::addColumn<int>("frames");
        // A wait of zero seconds still suspends: it resumes in the next frame, not inside the
        // start call.
        QTest::newRow("no time: next frame") << 0.0 << 0.0 << 0.1 << 1;
        QTest::newRow("exactly on a frame") << 0.0 << 1.0 << 0.25 << 4;
        // The frames end at 0.2, 0.4 and 0.6 s, and the third is the first to reach 0.5 s.
        QTest::newRow("between frames") << 0.0 << 0.5 << 0.2 << 3;
        QTest::newRow("half a second at 60 fps") << 0.0 << 0.5 << 1.0 / 60.0 << 30;
        // The clock already stands at 2.0 s, so the target is 2.3 s. Measured from zero, the wait
        // would be over in the first frame.
        QTest::newRow("counted from now") << 2.0 << 0.3 << 0.1 << 3;
    }

    void waitSecondsResumesInTheFirstFrameReachingTheTarget()
    {
        QFETCH(double, startAt);
        QFETCH(double, seconds);
        QFETCH(double, step);
        QFETCH(int, frames);
        FrameClock clock;
        // One long frame brings the clock to its start time, so the frame count is 1 here and the
        // expectation has to be relative to it.
        if (startAt > 0.0)
            clock.Advance(startAt);
        const quint64 startFrame = clock.Frame();
        QList<quint64> resumedIn;
        Task task = noteFrame(clock, clock.WaitSeconds(seconds), resumedIn);
        // Runs a second past the target, so that a late resume shows up as a wrong frame number
        // and not just as an empty list.
        clock.AdvanceBy(seconds + 1.0, step);
        QCOMPARE(resumedIn, QList<quint64>{startFrame + quint64(frames)});
    }

    void waitUntilChecksEachFrame_data()
    {
        QTest::addColumn<bool>("setByAnUpdate");
        QTest::newRow("set between frames") << false;
        // Updates come before task steps: the same frame sees it.
        QTest::newRow("set by an update") << true;
    }

    void waitUntilChecksEachFrame()
    {
        QFETCH(bool, setByAnUpdate);
        FrameClock clock;
        bool ready = false;
        int checks = 0;
        QList<quint64> resumedIn;
        // The condition counts its own calls, which lets the test tell how often the clock asks.
        Task task = noteFrame(clock, clock.WaitUntil([&] {
            ++checks;
            return ready;
        }),
                              resumedIn);
        if (setByAnUpdate) {
            clock.AddUpdate(nullptr, [&](double) {
                if (clock.Frame() == 4)
                    ready = true;
            });
        }
        for (int i = 0; i < 3; ++i)
            clock.Advance(0.1);
        QVERIFY(resumedIn.isEmpty());
        const int checksWhileFalse = checks;
        // One check when the wait starts and one in each of the three frames make four.
        QVERIFY2(checksWhileFalse >= 4, "checked on start and in every frame");
        if (!setByAnUpdate)
            ready = true;
        clock.Advance(0.1);
        clock.Advance(0.1);
        // Two frames have passed since the condition could first hold, yet the one entry is frame
        // 4: the wait ended in the first frame that saw it true.
        QCOMPARE(resumedIn, QList<quint64>{4});
        QVERIFY(task.Done());
        clock.Advance(0.1);
        // The one further check is the one in frame 4 that found the condition true. Frames 5 and
        // 6 add none.
        QCOMPARE(checks, checksWhileFalse + 1); // not asked again once it held
    }

    void waitUntilAlreadyTrueDoesNotSuspend()
    {
        FrameClock clock;
        bool resumed = false;
        Task task = flagAfter(clock.WaitUntil([] { return true; }), resumed);
        QVERIFY(resumed);
        QVERIFY(task.Done());
        // The wait never suspended, so it left nothing behind for the clock to do.
        QVERIFY(!clock.HasWork());
    }

    void waitSignalResumesInTheFrameAfterTheSignal()
    {
        FrameClock clock;
        Emitter emitter;
        Q_EMIT emitter.ping(0); // before the wait: does not count
        QList<quint64> resumedIn;
        // Two frames pass before the first ping, so the resume comes in frame 3. Frame 4 stays
        // empty because ping(2) came before the second wait existed. The ping after frame 4
        // resumes the task in frame 5, which ends it.
        Task task = signalCounter(clock, emitter, resumedIn);
        clock.Advance(0.1);
        Q_EMIT emitter.other();
        clock.Advance(0.1);
        QVERIFY(resumedIn.isEmpty());

        Q_EMIT emitter.ping(1);
        Q_EMIT emitter.ping(2);       // one wait, one resume
        QVERIFY(resumedIn.isEmpty()); // not inside the emit
        clock.Advance(0.1);
        QCOMPARE(resumedIn, QList<quint64>{3});
        clock.Advance(0.1);
        QCOMPARE(resumedIn, QList<quint64>{3});

        Q_EMIT emitter.ping(3);
        clock.Advance(0.1);
        QCOMPARE(resumedIn, (QList<quint64>{3, 5}));
        QVERIFY(task.Done());
    }

    void waitSignalFromAGoneSenderNeverResumes()
    {
        FrameClock clock;
        auto* emitter = new Emitter;
        QList<quint64> resumedIn;
        Task task = signalCounter(clock, *emitter, resumedIn);
        // The coroutine still holds a reference to the deleted sender. It must stay suspended, as
        // its second round would use that reference.
        delete emitter;
        clock.AdvanceBy(0.5, 0.1);
        QVERIFY(resumedIn.isEmpty());
        QVERIFY(!task.Done());
    }

    void awaitingATaskResumesRightWhenItEnds()
    {
        FrameClock clock;
        QStringList log;
        Task slow = sleeper(clock, 0.3, log, u"slow"_s);
        Task first = waiter(slow, log, u"first"_s);
        QCOMPARE(log, QStringList{u"first waits"_s});
        clock.Advance(0.2);
        QCOMPARE(log, QStringList{u"first waits"_s});
        // At 0.4 s the sleeper is past its 0.3 s. The waiter goes on in that same frame, directly
        // after it, and not one frame later.
        clock.Advance(0.2);
        QCOMPARE(log, (QStringList{u"first waits"_s, u"slow done"_s, u"first resumed"_s}));
        QVERIFY(first.Done());

        // Awaiting one that has already ended goes straight on, inside the start call.
        log.clear();
        Task late = waiter(slow, log, u"late"_s);
        QCOMPARE(log, (QStringList{u"late waits"_s, u"late resumed"_s}));
        QVERIFY(late.Done());

        log.clear();
        // A default-constructed Task has no coroutine and counts as ended, so awaiting it must go
        // straight on instead of waiting forever.
        Task none;
        Task onNothing = waiter(none, log, u"empty"_s);
        QVERIFY(onNothing.Done());
    }

    void awaitingTemporaryTasksInSequence()
    {
        FrameClock clock;
        QStringList log;
        Task task = nested(clock, log);
        clock.AdvanceBy(0.2, 0.1);
        QCOMPARE(log, QStringList{u"first done"_s});
        clock.AdvanceBy(0.2, 0.1);
        QCOMPARE(log, QStringList{u"first done"_s});
        // The clock reaches 0.5 s, when the second sleeper ends. Its end carries through chain and
        // nested within this one frame, so three entries appear together.
        clock.Advance(0.1);
        QCOMPARE(log, (QStringList{u"first done"_s, u"second done"_s, u"chain done"_s,
                                   u"nested done"_s}));
        QVERIFY(task.Done());
    }

    void stoppedWhileWaitingNeverResumes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("stopBy");
        const std::pair<WaitKind, const char*> kinds[] = {
            {WaitKind::NextFrame, "next frame"}, {WaitKind::EndOfFrame, "end of frame"},
            {WaitKind::Seconds, "seconds"},      {WaitKind::Until, "until"},
            {WaitKind::Signal, "signal"},        {WaitKind::OtherTask, "other task"},
        };
        const std::pair<StopBy, const char*> stops[] = {
            {StopBy::NotStopped, "not stopped"},
            {StopBy::DestroyingTheTask, "task destroyed"},
            {StopBy::StopAll, "StopAll"},
            {StopBy::DestroyingTheOwner, "owner destroyed"},
        };
        // Pairs the six kinds of wait with the four ways of stopping, which gives 24 rows, six of
        // them controls.
        for (const auto& [kind, kindName] : kinds) {
            for (const auto& [stop, stopName] : stops)
                QTest::addRow("%s, %s", kindName, stopName) << int(kind) << int(stop);
        }
    }

    void stoppedWhileWaitingNeverResumes()
    {
        QFETCH(int, kind);
        QFETCH(int, stopBy);
        FrameClock clock;
        Emitter emitter;
        bool condition = false;
        QStringList log;
        // Runs in all rows, whether or not the tested task awaits it. Its log entry at the end
        // shows that stopping a waiter leaves the awaited task running.
        Task awaited = sleeper(clock, 0.2, log, u"awaited"_s);
        bool resumed = false;
        // The return type is written out because the closing return gives an empty brace list,
        // from which a lambda can't deduce a type.
        const auto make = [&]() -> Task {
            switch (WaitKind(kind)) {
            case WaitKind::NextFrame:
                return flagAfter(clock.WaitNextFrame(), resumed);
            case WaitKind::EndOfFrame:
                return flagAfter(clock.WaitEndOfFrame(), resumed);
            case WaitKind::Seconds:
                return flagAfter(clock.WaitSeconds(0.2), resumed);
            case WaitKind::Until:
                return flagAfter(clock.WaitUntil([&] { return condition; }), resumed);
            case WaitKind::Signal:
                return flagAfter(clock.WaitSignal(&emitter, &Emitter::other), resumed);
            case WaitKind::OtherTask:
                return flagAfterTask(awaited, resumed);
            }
            return {};
        };

        std::optional<Task> task;
        TaskSet set;
        auto* owner = new Panel;
        switch (StopBy(stopBy)) {
        case StopBy::NotStopped:
        case StopBy::DestroyingTheTask:
            task = make();
            break;
        case StopBy::StopAll:
            set.Start(make());
            break;
        case StopBy::DestroyingTheOwner:
            owner->tasks.Start(make());
            break;
        }
        QVERIFY(!resumed);

        switch (StopBy(stopBy)) {
        case StopBy::NotStopped:
            break;
        case StopBy::DestroyingTheTask:
            task.reset();
            break;
        case StopBy::StopAll:
            set.StopAll();
            QVERIFY(set.Empty());
            break;
        case StopBy::DestroyingTheOwner:
            // Clears the pointer along with the delete, so that the delete at the end of the test
            // gets null, which does nothing.
            delete std::exchange(owner, nullptr);
            break;
        }

        // Everything it could wait for now happens.
        condition = true;
        Q_EMIT emitter.other();
        // Half a second covers the 0.2 s waits as well as those for a frame, the condition, the
        // signal and the awaited task.
        clock.AdvanceBy(0.5, 0.1);
        QCOMPARE(resumed, StopBy(stopBy) == StopBy::NotStopped);
        QCOMPARE(log, QStringList{u"awaited done"_s});
        delete owner;
    }

    void taskStoppedByAnotherReadyInTheSameFrameDoesNotResume_data()
    {
        QTest::addColumn<bool>("endOfFrame");
        QTest::newRow("task steps") << false;
        QTest::newRow("end of frame") << true;
    }

    void taskStoppedByAnotherReadyInTheSameFrameDoesNotResume()
    {
        QFETCH(bool, endOfFrame);
        FrameClock clock;
        QStringList log;
        bool resumed = false;
        std::optional<Task> victim;
        const auto wait = [&] {
            return endOfFrame ? clock.WaitEndOfFrame() : clock.WaitNextFrame();
        };
        // Started before the victim, so its wait is registered first and it resumes first. The
        // victim is then already due in the same frame when it is destroyed.
        Task stopper = stopOther(wait(), victim, log);
        victim = flagAfter(wait(), resumed);
        clock.Advance(0.1);
        QCOMPARE(log, QStringList{u"stopper"_s});
        QVERIFY(!resumed);
        QVERIFY(!victim.has_value());
    }

    void stoppingTasksThatAwaitEachOther_data()
    {
        QTest::addColumn<QList<int>>("stopOrder");
        QTest::addColumn<QStringList>("expected");
        // 0: the task that waits for the sleeper, 1: the one it waits for, 2: the sleeper
        // that one waits for. Stopping a task means nothing that waits on it resumes.
        QTest::newRow("awaited stopped first") << QList<int>{1} << QStringList{u"last done"_s};
        // Stopping works in one direction: the task that was being waited for carries on and still
        // ends.
        QTest::newRow("waiter stopped first")
            << QList<int>{0} << QStringList{u"last done"_s, u"middle resumed"_s};
        QTest::newRow("awaited, then waiter") << QList<int>{1, 0} << QStringList{u"last done"_s};
        QTest::newRow("waiter, then awaited") << QList<int>{0, 1} << QStringList{u"last done"_s};
        // With the sleeper gone nothing can end the middle task, so the outer one waits on as
        // well.
        QTest::newRow("innermost stopped") << QList<int>{2} << QStringList{};
        QTest::newRow("all, outermost first") << QList<int>{0, 1, 2} << QStringList{};
        QTest::newRow("all, innermost first") << QList<int>{2, 1, 0} << QStringList{};
        QTest::newRow("none") << QList<int>{}
                              << QStringList{u"last done"_s, u"middle resumed"_s,
                                             u"outer resumed"_s};
    }

    void stoppingTasksThatAwaitEachOther()
    {
        QFETCH(QList<int>, stopOrder);
        QFETCH(QStringList, expected);
        FrameClock clock;
        QStringList log;
        std::optional<Task> tasks[3];
        // Built from the innermost outwards, since a waiter needs the task it awaits to exist when
        // it starts.
        tasks[2] = sleeper(clock, 0.2, log, u"last"_s);
        tasks[1] = waiter(*tasks[2], log, u"middle"_s);
        tasks[0] = waiter(*tasks[1], log, u"outer"_s);
        // Drops the entries made on starting, so the expected lists hold just what happens after
        // the stops.
        log.clear();
        for (int index : stopOrder)
            tasks[index].reset();
        clock.AdvanceBy(0.5, 0.1);
        QCOMPARE(log, expected);
        // Whatever is left goes innermost first, as the array is destroyed.
    }

    void stopAllOnTasksThatAwaitEachOther_data()
    {
        QTest::addColumn<bool>("waiterFirst");
        QTest::newRow("waiter held first") << true;
        QTest::newRow("awaited held first") << false;
    }

    void stopAllOnTasksThatAwaitEachOther()
    {
        QFETCH(bool, waiterFirst);
        FrameClock clock;
        QStringList log;
        // The awaited task lives outside the set only until both are in it.
        std::optional<Task> awaited = sleeper(clock, 0.2, log, u"awaited"_s);
        // Starts waiting while the awaited task is still outside the set. Moving both Task objects
        // afterwards must not disturb that link.
        Task waiting = waiter(*awaited, log, u"waiter"_s);
        TaskSet set;
        if (waiterFirst) {
            set.Start(std::move(waiting));
            set.Start(std::move(*awaited));
        } else {
            set.Start(std::move(*awaited));
            set.Start(std::move(waiting));
        }
        // The Task inside was moved into the set, so this drops an empty shell and not the running
        // coroutine.
        awaited.reset();
        set.StopAll();
        clock.AdvanceBy(0.5, 0.1);
        // Only the entry from the start remains. In either order of holding, destroying the
        // awaited task must not be taken for its end and wake the waiter.
        QCOMPARE(log, QStringList{u"waiter waits"_s});
    }

    void replacingATaskStopsTheOldOne()
    {
        FrameClock clock;
        bool oldResumed = false;
        bool newResumed = false;
        Task task = flagAfter(clock.WaitNextFrame(), oldResumed);
        // The right side is evaluated first, so the new task is already waiting when the
        // assignment stops the old one. Both were due in the same frame.
        task = flagAfter(clock.WaitNextFrame(), newResumed);
        clock.Advance(0.1);
        QVERIFY(!oldResumed);
        QVERIFY(newResumed);
    }

    void failingTaskEndsOnlyItself()
    {
        FrameClock clock;
        QStringList log;
        // Has to be set before the call that warns. Qt Test also fails the test if the announced
        // message never comes, so this checks the warning's text too.
        QTest::ignoreMessage(QtWarningMsg, "[!] A task failed: at once");
        Task atOnce = failingAtOnce();
        QVERIFY(atOnce.Done());

        Task fails = failing(clock, log);
        Task waits = waiter(fails, log, u"waiter"_s);
        Task other = twoSteps(clock, log);
        QTest::ignoreMessage(QtWarningMsg, "[!] A task failed: boom");
        clock.Advance(0.1);
        QVERIFY(fails.Done());
        // The waiter resumes as if the failed task had ended normally; the exception is not passed
        // on to it.
        QVERIFY(waits.Done());
        QVERIFY(other.Done());
        // The waiter's entry precedes the second step because it continues right at the end of the
        // failed task, before the clock gets to the other task due in this frame.
        QCOMPARE(log, (QStringList{u"before"_s, u"waiter waits"_s, u"first step"_s,
                                   u"waiter resumed"_s, u"second step"_s}));
    }
};

QTEST_GUILESS_MAIN(TestTask)
#include "tst_task.moc"
