/*
 * Steps tweens by advancing a FrameClock by hand, and checks the values they report, the frames
 * they report in and how they end. Tweens are made through the clock's Tweens(), some with an
 * object as target and some with none, and a Recorder or a few lambdas collect what their
 * callbacks are given. Many tests use frames of 0.25 or 0.125 s, which a double holds exactly, so
 * that values can be compared without a tolerance. Frames of 1/60 s are used where the rounding of
 * summed times matters. The later tests let callbacks make tweens, stop them or delete their
 * target while the clock is in the middle of a frame.
 */
#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "engine/Tween.h"

#include <QEasingCurve>
#include <QTest>

#include <cmath>
#include <functional>

using namespace engine;
using namespace Qt::StringLiterals;

namespace {

// Stands in for a scene item: the numeric properties the layouts animate.
class Sprite : public QObject {
    Q_OBJECT
    Q_PROPERTY(double x MEMBER x)
    Q_PROPERTY(double scale MEMBER scale)
    Q_PROPERTY(double rotation MEMBER rotation)

public:
    double x = 0.0;
    // A scale rests at 1, not 0, so a tween to 3 is halfway at 2.
    double scale = 1.0;
    double rotation = 0.0;
};

// What one tween reported, frame by frame.
struct Recorder {
    // Keeps a reference to the clock, as the callbacks ask it for the current frame. The clock
    // must therefore outlive the recorder's use.
    explicit Recorder(FrameClock& clock) : clock(clock) {}

    FrameClock& clock;
    QList<double> values;
    QList<quint64> frames;
    QList<int> rounded;
    int completions = 0;
    quint64 completedIn = 0;

    // The callbacks capture this recorder's address, so it must stay alive and in place while the
    // clock steps the tween. Returns the tween it was given, so that a test can chain further
    // settings, or replace one of the callbacks.
    Tween& attach(Tween& tween)
    {
        return tween
            .OnUpdateValue([this](double value) {
                values << value;
                frames << clock.Frame();
            })
            .OnUpdate([this](int value) { rounded << value; })
            .OnComplete([this] {
                // Counted instead of flagged, so that a second completion would show.
                ++completions;
                completedIn = clock.Frame();
            });
    }
};

// Calls the function from inside a frame: in the task steps of the next one, or at its end. The
// function is taken by value, so the coroutine still has it after the wait.
Task runAfter(FrameClock& clock, bool endOfFrame, std::function<void()> then)
{
    if (endOfFrame)
        co_await clock.WaitEndOfFrame();
    else
        co_await clock.WaitNextFrame();
    then();
}

// Compares with a tolerance of 1e-9, for values that carry rounding. Lists of different length are
// unequal without looking at the elements, which also keeps the index in range. On a mismatch both
// lists are printed, since QVERIFY would report just a false condition.
bool sameValues(const QList<double>& actual, const QList<double>& expected)
{
    bool same = actual.size() == expected.size();
    for (qsizetype i = 0; same && i < actual.size(); ++i)
        same = std::abs(actual.at(i) - expected.at(i)) < 1e-9;
    if (!same)
        qWarning() << "got" << actual << "expected" << expected;
    return same;
}

enum class Kind { MoveBy, ScaleTo, RotateBy };
// The places from which a tween can be made. All but the first lie inside a running frame, which
// moves the tween's first step to the frame after.
enum class CreatedFrom { BetweenFrames, Update, TaskStep, TweenCallback, DelayedCall, EndOfFrame };

} // namespace

class TestTween : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namedEasingsFollowTheirCurves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("curve");
        QTest::addColumn<double>("delay");
        QTest::newRow("easeOutCubic") << u"easeOutCubic"_s << int(QEasingCurve::OutCubic) << 0.0;
        QTest::newRow("easeInOutExpo") << u"easeInOutExpo"_s << int(QEasingCurve::InOutExpo) << 0.0;
        QTest::newRow("easeInOutBack") << u"easeInOutBack"_s << int(QEasingCurve::InOutBack) << 0.0;
        QTest::newRow("easeOutBack") << u"easeOutBack"_s << int(QEasingCurve::OutBack) << 0.0;
        QTest::newRow("easeOutQuad") << u"easeOutQuad"_s << int(QEasingCurve::OutQuad) << 0.0;
        QTest::newRow("easeOutQuint") << u"easeOutQuint"_s << int(QEasingCurve::OutQuint) << 0.0;
        QTest::newRow("linear") << u"linear"_s << int(QEasingCurve::Linear) << 0.0;
        // A name that isn't known doesn't fail or leave the tween standing: it runs at constant
        // speed.
        QTest::newRow("unknown name is linear")
            << u"easeInBounce"_s << int(QEasingCurve::Linear) << 0.0;
        // The curve runs over the tween's own time, not the time since it was created.
        QTest::newRow("easeOutCubic after a delay")
            << u"easeOutCubic"_s << int(QEasingCurve::OutCubic) << 0.5;
    }

    void namedEasingsFollowTheirCurves()
    {
        QFETCH(QString, name);
        QFETCH(int, curve);
        QFETCH(double, delay);
        FrameClock clock;
        Recorder recorder{clock};
        recorder.attach(clock.Tweens().Value(nullptr, 10.0, 30.0).SetEase(name).SetDelay(delay));
        // Without a delay this runs no frame. With 0.5 s it runs four, and the last lands on the
        // end of the delay, where the tween reports its start value of 10. That report is dropped
        // so that both cases go on alike.
        clock.AdvanceBy(delay, 0.125);
        QCOMPARE(recorder.values.size(), delay > 0.0 ? 1 : 0); // the start, at progress 0
        recorder.values.clear();

        // Eight steps fill the tween's one second. Two more show that nothing is reported after
        // the end.
        for (int step = 0; step < 10; ++step)
            clock.Advance(0.125);
        const QEasingCurve expected{QEasingCurve::Type(curve)};
        QCOMPARE(recorder.values.size(), 8);
        // Stops before the eighth value, which is checked below without a tolerance. For the
        // linear curve, step 4 expects 10 + 20 * 0.5 = 20.
        for (int step = 1; step < 8; ++step) {
            const double want = 10.0 + 20.0 * expected.valueForProgress(step / 8.0);
            const double got = recorder.values.at(step - 1);
            QVERIFY2(std::abs(got - want) < 1e-9,
                     qPrintable(u"at %1/8: %2, not %3"_s.arg(step).arg(got).arg(want)));
        }
        QCOMPARE(recorder.values.last(), 30.0);
        QCOMPARE(recorder.completions, 1);
    }

    void timeline_data()
    {
        QTest::addColumn<double>("delay");
        // A negative number marks the rows that leave the duration at its default, since zero is a
        // real case here.
        QTest::addColumn<double>("duration"); // below zero: not set
        QTest::addColumn<int>("firstFrame");
        QTest::addColumn<QList<double>>("values");
        QTest::newRow("1 s unless told") << 0.0 << -1.0 << 1 << QList<double>{25, 50, 75, 100};
        QTest::newRow("2 s") << 0.0 << 2.0 << 1
                             << QList<double>{12.5, 25, 37.5, 50, 62.5, 75, 87.5, 100};
        // The second frame ends exactly at 0.5 s, so the tween starts there with no time of its
        // own and reports 0.
        QTest::newRow("delay ending on a frame")
            << 0.5 << -1.0 << 2 << QList<double>{0, 25, 50, 75, 100};
        // The third frame ends at 0.75 s, 0.15 s after the delay, so the first value is already
        // 15. The time left over in a frame counts towards the tween and isn't lost.
        QTest::newRow("delay ending between frames")
            << 0.6 << -1.0 << 3 << QList<double>{15, 40, 65, 90, 100};
        // Without a duration the tween jumps to its end in its first frame, with a single report
        // and no division by zero time.
        QTest::newRow("no duration") << 0.0 << 0.0 << 1 << QList<double>{100};
        // Delay and duration add up to 0.21 s, less than the first frame, so start and end fall
        // together and just the end is reported.
        QTest::newRow("shorter than a frame") << 0.2 << 0.01 << 1 << QList<double>{100};
    }

    void timeline()
    {
        QFETCH(double, delay);
        QFETCH(double, duration);
        QFETCH(int, firstFrame);
        QFETCH(QList<double>, values);
        FrameClock clock;
        Recorder recorder{clock};
        // A duration set afterwards wins over the one given at creation.
        Tween& tween = duration < 0.0
                           ? clock.Tweens().Value(nullptr, 0.0, 100.0)
                           : clock.Tweens().Value(nullptr, 0.0, 100.0, 7.0).SetDuration(duration);
        recorder.attach(tween).SetDelay(delay);
        // Runs up to the frame before the expected one, during which the tween must stay silent.
        for (int i = 0; i < firstFrame - 1; ++i)
            clock.Advance(0.25);
        QVERIFY(recorder.values.isEmpty());
        // Four frames more than there are values, so that a surplus report or a second completion
        // would be caught.
        for (int i = 0; i < values.size() + 4; ++i)
            clock.Advance(0.25);
        QVERIFY(sameValues(recorder.values, values));
        QCOMPARE(recorder.frames.first(), quint64(firstFrame));
        QCOMPARE(recorder.completions, 1);
        // Completion belongs to the frame of the last value and doesn't come one frame later.
        QCOMPARE(recorder.completedIn, recorder.frames.last());
    }

    void timingAgreesWithTheClock_data()
    {
        QTest::addColumn<double>("delay");
        QTest::addColumn<double>("duration");
        QTest::addColumn<int>("beginFrame");
        QTest::addColumn<int>("endFrame");
        // At 60 fps, 30 frames add up to a hair under 0.5 s: the clock still counts that as
        // half a second, and a tween must end in the same frame as a delayed call would.
        QTest::newRow("0.5 s") << 0.0 << 0.5 << 1 << 30;
        QTest::newRow("1 s") << 0.0 << 1.0 << 1 << 60;
        // The two halves are rounded separately yet must end on frame 60, the same as a single
        // second. Half a second is 30 frames.
        QTest::newRow("0.5 s after 0.5 s") << 0.5 << 0.5 << 30 << 60;
        QTest::newRow("0.2 s after 0.3 s") << 0.3 << 0.2 << 18 << 30;
    }

    void timingAgreesWithTheClock()
    {
        QFETCH(double, delay);
        QFETCH(double, duration);
        QFETCH(int, beginFrame);
        QFETCH(int, endFrame);
        FrameClock clock;
        Recorder recorder{clock};
        recorder.attach(clock.Tweens().Value(nullptr, 0.0, 1.0, duration).SetDelay(delay));
        // A tween without a delay starts in frame 1. No delayed call is made for that case, so the
        // number stands here beforehand.
        quint64 delayOver = 1;
        quint64 delayedCall = 0;
        if (delay > 0.0)
            clock.Delay(nullptr, delay, [&] { delayOver = clock.Frame(); });
        // Reaches the same moment by the clock's own timing. Comparing the two frames catches a
        // tween that adds up its time by a different rule.
        clock.Delay(nullptr, delay + duration, [&] { delayedCall = clock.Frame(); });
        clock.AdvanceBy(delay + duration + 0.5);
        QVERIFY(!recorder.frames.isEmpty());
        QCOMPARE(recorder.frames.first(), quint64(beginFrame));
        QCOMPARE(recorder.frames.first(), delayOver);
        QCOMPARE(recorder.completedIn, quint64(endFrame));
        QCOMPARE(recorder.completedIn, delayedCall);
        QCOMPARE(recorder.values.last(), 1.0);
        QCOMPARE(recorder.completions, 1);
    }

    void integerCallbackRounds_data()
    {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<int>("eighths"); // frames of 1/8 s into a 1 s tween
        QTest::addColumn<int>("expected");
        // One eighth of the way from 0 to 100 is 12.5, which gives 13.
        QTest::newRow("12.5 rounds up") << 0.0 << 100.0 << 1 << 13;
        QTest::newRow("37.5 rounds up") << 0.0 << 100.0 << 3 << 38;
        // Two eighths of 3 are 0.75. Cutting off the fraction would give 0, so this row tells
        // rounding from truncation.
        QTest::newRow("0.75 is 1, not 0") << 0.0 << 3.0 << 2 << 1;
        QTest::newRow("0.375 is 0") << 0.0 << 1.0 << 3 << 0;
        QTest::newRow("falling 87.5") << 100.0 << 0.0 << 1 << 88;
        QTest::newRow("62.4 rounds down") << 0.0 << 99.84 << 5 << 62;
        // Two eighths of -3 are -0.75, which rounds away from zero here, where truncation would
        // give 0.
        QTest::newRow("negative -0.75") << 0.0 << -3.0 << 2 << -1;
        QTest::newRow("the end") << 0.0 << 0.7 << 8 << 1;
    }

    void integerCallbackRounds()
    {
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(int, eighths);
        QFETCH(int, expected);
        FrameClock clock;
        Recorder recorder{clock};
        recorder.attach(clock.Tweens().Value(nullptr, from, to));
        for (int i = 0; i < eighths; ++i)
            clock.Advance(0.125);
        // The integer callback runs in all frames, even if the rounded number stays the same: in
        // the row that goes from 0 to 1 it reports 0 three times.
        QCOMPARE(recorder.rounded.size(), eighths);
        QCOMPARE(recorder.rounded.last(), expected);
        QCOMPARE(recorder.values.size(), eighths);
    }

    void finalValueIsExactAndCompletesOnce_data()
    {
        QTest::addColumn<QString>("ease");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<double>("step");
        // Frames of 0.3 s pass the one-second end at 1.2 s. The curve also exceeds 1 on its way,
        // so the end value can't come from clamping the progress alone.
        QTest::newRow("overshooting curve, frames past the end")
            << u"easeOutBack"_s << 0.1 << 0.7 << 0.3;
        QTest::newRow("frames of 0.1 s") << u"easeInOutExpo"_s << -2.5 << 13.3 << 0.1;
        QTest::newRow("60 fps") << u"easeInOutBack"_s << 1.0 << 0.3 << 1.0 / 60.0;
        QTest::newRow("one long frame") << u"easeOutQuint"_s << 5.0 << 6.0 << 4.0;
    }

    void finalValueIsExactAndCompletesOnce()
    {
        QFETCH(QString, ease);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(double, step);
        FrameClock clock;
        QObject target;
        QStringList log;
        // Starts at the start value, so a tween that never reported would fail the comparison
        // below.
        double last = from;
        clock.Tweens()
            .Value(&target, from, to)
            .SetEase(ease)
            .OnUpdateValue([&](double value) {
                last = value;
                log << u"update"_s;
            })
            .OnComplete([&] { log << u"complete"_s; });
        QVERIFY(clock.Tweens().IsTweening(&target));
        clock.AdvanceBy(3.0, step);
        // Compared with == on purpose: start plus difference can miss the end by a rounding error,
        // while the tween must land on the very number it was given. The message uses 17 digits,
        // enough to tell two doubles apart.
        QVERIFY2(last == to, qPrintable(QString::number(last, 'g', 17)));
        QCOMPARE(log.count(u"complete"_s), 1);
        QCOMPARE(log.last(), u"complete"_s); // after the last update, and nothing after it
        QVERIFY(!clock.Tweens().IsTweening(&target));
        // A finished tween is removed from the list, not just marked as done.
        QVERIFY(clock.Tweens().Empty());
    }

    void propertyTweens_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<double>("initial");
        // A distance for MoveBy and RotateBy, but the final value itself for ScaleTo.
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("changedDuringDelay"); // NaN: left alone
        QTest::addColumn<double>("halfway");
        QTest::addColumn<double>("end");
        const double none = std::nan("");
        QTest::newRow("move by") << int(Kind::MoveBy) << "x"_ba << 10.0 << 50.0 << none << 35.0
                                 << 60.0;
        // The start is read when the delay ends, not at creation. From 20 instead of 10, half of
        // 50 leads to 45 and the whole to 70.
        QTest::newRow("move by, from the value when it starts")
            << int(Kind::MoveBy) << "x"_ba << 10.0 << 50.0 << 20.0 << 45.0 << 70.0;
        QTest::newRow("move back")
            << int(Kind::MoveBy) << "x"_ba << 100.0 << -40.0 << none << 80.0 << 60.0;
        QTest::newRow("scale to") << int(Kind::ScaleTo) << "scale"_ba << 1.0 << 3.0 << none << 2.0
                                  << 3.0;
        // The end stays at 3 whatever the start. From 2 the way is shorter, so halfway is 2.5.
        QTest::newRow("scale to, from the value when it starts")
            << int(Kind::ScaleTo) << "scale"_ba << 1.0 << 3.0 << 2.0 << 2.5 << 3.0;
        QTest::newRow("rotate by")
            << int(Kind::RotateBy) << "rotation"_ba << 90.0 << 180.0 << none << 180.0 << 270.0;
        // Set to 0 during the delay, the turn of 180 ends at 180 and not at 270.
        QTest::newRow("rotate by, from the value when it starts")
            << int(Kind::RotateBy) << "rotation"_ba << 90.0 << 180.0 << 0.0 << 90.0 << 180.0;
    }

    void propertyTweens()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, property);
        QFETCH(double, initial);
        QFETCH(double, amount);
        QFETCH(double, changedDuringDelay);
        QFETCH(double, halfway);
        QFETCH(double, end);
        FrameClock clock;
        Sprite sprite;
        sprite.setProperty(property.constData(), initial);
        const auto value = [&] { return sprite.property(property.constData()).toDouble(); };
        auto& tweens = clock.Tweens();
        // A pointer because the tween is made in one of three branches. The tween itself belongs
        // to the clock's collection, and the pointer is used just while the delay still runs.
        Tween* tween = nullptr;
        switch (Kind(kind)) {
        case Kind::MoveBy:
            tween = &tweens.MoveBy(&sprite, property.constData(), amount);
            break;
        case Kind::ScaleTo:
            tween = &tweens.ScaleTo(&sprite, property.constData(), amount);
            break;
        case Kind::RotateBy:
            tween = &tweens.RotateBy(&sprite, property.constData(), amount);
            break;
        }
        bool completed = false;
        tween->SetDelay(0.5).OnComplete([&] { completed = true; });

        clock.Advance(0.25);
        QCOMPARE(value(), initial); // still waiting
        QVERIFY(!tween->Started());
        if (!std::isnan(changedDuringDelay))
            sprite.setProperty(property.constData(), changedDuringDelay);
        const double atStart = value();
        // The clock is now at 0.5 s, exactly the end of the delay. The tween takes its start value
        // in this frame and must not move the property yet.
        clock.Advance(0.25);
        QCOMPARE(value(), atStart);
        // Two frames of 0.25 s are half of the default second, and without an ease set that is
        // half of the way.
        clock.Advance(0.25);
        clock.Advance(0.25);
        QCOMPARE(value(), halfway);
        // Half a second is left, and the rest of this stretch would show a property that keeps
        // moving.
        clock.AdvanceBy(1.0, 0.25);
        QCOMPARE(value(), end);
        QVERIFY(completed);
        QVERIFY(!tweens.IsTweening(&sprite));
    }

    void overlappingRelativeTweensAddUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("initial");
        QTest::addColumn<QList<double>>("deltas");
        QTest::addColumn<QList<double>>("createdAt"); // seconds, on frames of 1/60 s
        QTest::addColumn<QString>("ease");
        QTest::addColumn<double>("end");
        const int move = int(Kind::MoveBy);
        const int turn = int(Kind::RotateBy);
        // The end is the initial value plus all distances, 0 + 350 - 350 = 0, although the second
        // move begins while the first is still under way.
        QTest::newRow("there and back, overlapping")
            << move << 0.0 << QList<double>{350, -350} << QList<double>{0, 0.3}
            << u"easeInOutExpo"_s << 0.0;
        QTest::newRow("collapse, then the strip opens during it")
            << move << -350.0 << QList<double>{350, -680} << QList<double>{0, 0.3}
            << u"easeInOutExpo"_s << -680.0;
        QTest::newRow("strip closes, the bar extends during it")
            << move << -680.0 << QList<double>{680, -350} << QList<double>{0, 0.5}
            << u"easeInOutExpo"_s << -350.0;
        QTest::newRow("three in one frame") << move << 0.0 << QList<double>{10, 20, -5}
                                            << QList<double>{0, 0, 0} << u"linear"_s << 25.0;
        // This curve leaves the range between start and end on both sides, and the sum must still
        // come out: 180 - 180 - 180 = -180.
        QTest::newRow("overshooting turns")
            << turn << 180.0 << QList<double>{-180, -180} << QList<double>{0, 0.4}
            << u"easeInOutBack"_s << -180.0;
        // These decimals have no exact binary form, so adding up steps tends to miss the end. The
        // result must still be the double nearest to 0.7.
        QTest::newRow("fractions") << move << 0.1 << QList<double>{0.2, 0.7, -0.3}
                                   << QList<double>{0, 0.01, 0.6} << u"easeOutQuint"_s << 0.7;
    }

    void overlappingRelativeTweensAddUp()
    {
        QFETCH(int, kind);
        QFETCH(double, initial);
        QFETCH(QList<double>, deltas);
        QFETCH(QList<double>, createdAt);
        QFETCH(QString, ease);
        QFETCH(double, end);
        FrameClock clock;
        Sprite sprite;
        const char* property = Kind(kind) == Kind::MoveBy ? "x" : "rotation";
        sprite.setProperty(property, initial);
        int completed = 0;
        for (qsizetype i = 0; i < deltas.size(); ++i) {
            // The list holds absolute times, so the clock advances by the difference. Equal
            // entries give zero, which puts several tweens into the same frame.
            clock.AdvanceBy(createdAt[i] - clock.Time());
            // With a duration of 0.7 s, tweens made up to 0.6 s after the first still overlap it.
            Tween& tween = Kind(kind) == Kind::MoveBy
                               ? clock.Tweens().MoveBy(&sprite, property, deltas[i], 0.7)
                               : clock.Tweens().RotateBy(&sprite, property, deltas[i], 0.7);
            tween.SetEase(ease).OnComplete([&] { ++completed; });
        }
        clock.AdvanceBy(2.0);
        const double value = sprite.property(property).toDouble();
        // Exactly, not nearly: a bar that rests a hair off its place drifts with every use.
        QVERIFY2(value == end, qPrintable(QString::number(value, 'g', 17)));
        QCOMPARE(completed, int(deltas.size()));
        QVERIFY(clock.Tweens().Empty());
    }

    void overlappingMovesStepTogetherAndKeepAValueSetMeanwhile()
    {
        FrameClock clock;
        Sprite sprite;
        QList<double> reported;
        // Takes one second. After two frames x is 50, and then the second move joins with its
        // first step in the third frame.
        clock.Tweens().MoveBy(&sprite, "x", 100.0);
        clock.Advance(0.25);
        clock.Advance(0.25);
        clock.Tweens().MoveBy(&sprite, "x", 40.0).OnUpdateValue([&](double v) { reported << v; });
        clock.Advance(0.25);
        QCOMPARE(sprite.x, 75.0 + 10.0); // each adds its own share of the way
        // The callback gets the value of the property as a whole, not this tween's own share of
        // 10.
        QCOMPARE(reported, QList<double>{85.0});
        sprite.x = 0.0; // put elsewhere from outside: both move on from there
        clock.Advance(0.25);
        // In the next frame each adds a quarter of its distance to the value set from outside: 0 +
        // 25 + 10 = 35. A tween that wrote start plus progress would jump back here.
        QCOMPARE(sprite.x, 25.0 + 10.0);
        clock.AdvanceBy(1.0, 0.25);
        // The first move has ended, and the second adds its last 20 to the 35. From the reset at 0
        // on, that makes 25 from one and 30 from the other.
        QCOMPARE(sprite.x, 25.0 + 30.0);
        QCOMPARE(reported.last(), 55.0);
        // A move started later on its own starts from where the property rests.
        clock.Tweens().MoveBy(&sprite, "x", -55.0, 0.5);
        clock.AdvanceBy(1.0, 0.25);
        // Exactly zero, although x was set from outside in between: 55 - 55 must leave no
        // remainder.
        QVERIFY2(sprite.x == 0.0, qPrintable(QString::number(sprite.x, 'g', 17)));
    }

    void stopAllStopsOnlyThatTargetWithoutCompleting()
    {
        FrameClock clock;
        Sprite stopped;
        Sprite other;
        QStringList completed;
        auto& tweens = clock.Tweens();
        tweens.MoveBy(&stopped, "x", 100.0).OnComplete([&] { completed << u"x"_s; });
        tweens.ScaleTo(&stopped, "scale", 3.0).OnComplete([&] { completed << u"scale"_s; });
        tweens.MoveBy(&other, "x", 100.0).OnComplete([&] { completed << u"other"_s; });
        // Half of the second: x is at 50 and scale is at 1 + (3 - 1) / 2 = 2.
        clock.AdvanceBy(0.5, 0.25);
        QCOMPARE(stopped.x, 50.0);

        tweens.StopAll(&stopped);
        QVERIFY(!tweens.IsTweening(&stopped));
        QVERIFY(tweens.IsTweening(&other));
        // Started again after the stop: only the new one runs, from where the old one left.
        tweens.MoveBy(&stopped, "x", 10.0, 0.5);
        clock.AdvanceBy(1.0, 0.25);
        // 50 from the stopped move and 10 from the new one. A stopped tween that still ran would
        // add to this.
        QCOMPARE(stopped.x, 60.0);
        // Stopping leaves the property where it was; it neither returns to 1 nor jumps to 3.
        QCOMPARE(stopped.scale, 2.0);
        QCOMPARE(other.x, 100.0);
        QCOMPARE(completed, QStringList{u"other"_s});
        QVERIFY(tweens.Empty());
    }

    void tweenOfADestroyedTargetIsDropped_data()
    {
        QTest::addColumn<int>("destroyedIn"); // 0: between frames, 1: own callback, 2: other's
        QTest::newRow("between frames") << 0;
        QTest::newRow("by its own callback") << 1;
        QTest::newRow("by an earlier tween's callback") << 2;
    }

    void tweenOfADestroyedTargetIsDropped()
    {
        QFETCH(int, destroyedIn);
        FrameClock clock;
        auto* sprite = new Sprite;
        int steps = 0;
        bool completed = false;
        auto& tweens = clock.Tweens();
        // Made before the sprite's tweens, so it steps ahead of them. In the third frame it finds
        // two steps done and deletes the sprite just before that frame would step it.
        if (destroyedIn == 2) {
            tweens.Value(nullptr, 0.0, 1.0).OnUpdateValue([&](double) {
                if (steps == 2)
                    delete std::exchange(sprite, nullptr);
            });
        }
        tweens.MoveBy(sprite, "x", 100.0).OnComplete([&] { completed = true; });
        tweens.Value(sprite, 0.0, 1.0)
            .OnUpdateValue([&](double) {
                // Deletes the target while the target's own tween is running this callback, so the
                // clock must not touch the sprite or report completion afterwards.
                if (++steps == 2 && destroyedIn == 1)
                    delete std::exchange(sprite, nullptr);
            })
            .OnComplete([&] { completed = true; });
        clock.Advance(0.25);
        clock.Advance(0.25);
        if (destroyedIn == 0)
            delete std::exchange(sprite, nullptr);
        QCOMPARE(steps, 2);
        clock.AdvanceBy(1.0, 0.25);
        // The pointer is cleared by whichever place deleted the sprite. The condition in the
        // earlier tween can hold again in later frames, and deleting null does nothing.
        QVERIFY(!sprite);
        QCOMPARE(steps, 2);
        QVERIFY(!completed);
        // Tweens of a destroyed target also leave the list, so they don't keep the collection
        // busy.
        QVERIFY(tweens.Empty());
    }

    void tweenFirstStepsInTheFrameAfterItWasMade_data()
    {
        QTest::addColumn<int>("createdFrom");
        QTest::addColumn<int>("firstFrame");
        QTest::newRow("between frames") << int(CreatedFrom::BetweenFrames) << 1;
        QTest::newRow("from an update") << int(CreatedFrom::Update) << 2;
        QTest::newRow("from a task step") << int(CreatedFrom::TaskStep) << 2;
        QTest::newRow("from a tween callback") << int(CreatedFrom::TweenCallback) << 2;
        QTest::newRow("from a delayed call") << int(CreatedFrom::DelayedCall) << 2;
        QTest::newRow("from the end of a frame") << int(CreatedFrom::EndOfFrame) << 2;
    }

    void tweenFirstStepsInTheFrameAfterItWasMade()
    {
        QFETCH(int, createdFrom);
        QFETCH(int, firstFrame);
        FrameClock clock;
        Recorder recorder{clock};
        bool made = false;
        const auto make = [&] {
            // Updates and tween callbacks run in each frame, so the flag makes sure that a single
            // tween is made, by the first call.
            if (!std::exchange(made, true))
                recorder.attach(clock.Tweens().Value(nullptr, 0.0, 100.0));
        };
        // Declared outside the switch, because destroying the Task at the end of a case would stop
        // it before it ever called the function.
        Task task;
        switch (CreatedFrom(createdFrom)) {
        case CreatedFrom::BetweenFrames:
            make();
            break;
        case CreatedFrom::Update:
            clock.AddUpdate(nullptr, [&](double) { make(); });
            break;
        case CreatedFrom::TaskStep:
            task = runAfter(clock, false, make);
            break;
        case CreatedFrom::TweenCallback:
            // Lasts 10 s, so it merely serves as a source of callbacks. Its first report, in frame
            // 1, makes the tween under test.
            clock.Tweens().Value(nullptr, 0.0, 1.0, 10.0).OnUpdateValue([&](double) { make(); });
            break;
        case CreatedFrom::DelayedCall:
            // A delay of zero still waits for the next frame, so the tween is made inside frame 1.
            clock.Delay(nullptr, 0.0, make);
            break;
        case CreatedFrom::EndOfFrame:
            task = runAfter(clock, true, make);
            break;
        }
        for (int i = 0; i < 3; ++i)
            clock.Advance(0.25);
        QVERIFY(made);
        QCOMPARE(recorder.frames.first(), quint64(firstFrame));
        // Its time starts with that first step: a whole frame's worth, not less or more.
        QCOMPARE(recorder.values.first(), 25.0);
    }

    void completionStartingTheNextTween()
    {
        FrameClock clock;
        Sprite sprite;
        QList<quint64> startedIn;
        // Captures itself by reference, so the variable has to live as long as a tween may
        // complete. The check for three starts ends the chain.
        std::function<void()> next = [&] {
            if (startedIn.size() == 3)
                return;
            startedIn << clock.Frame();
            clock.Tweens().MoveBy(&sprite, "x", 10.0, 0.5).OnComplete(next);
        };
        next();
        clock.AdvanceBy(3.0, 0.25);
        // Each next one first steps in the frame after the one that made it.
        QCOMPARE(startedIn, (QList<quint64>{0, 2, 4}));
        // Three moves of 10 add up to 30. The first starts in frame 0 and ends in frame 2, as its
        // 0.5 s take frames 1 and 2; the others follow the same pattern.
        QCOMPARE(sprite.x, 30.0);
        QVERIFY(clock.Tweens().Empty());
    }

    void callbackStoppingItsOwnTween_data()
    {
        QTest::addColumn<double>("stopAt");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<int>>("rounded"); // none for the step that stopped it
        // The value callback runs before the integer one. It stops the tween at 50, so the integer
        // callback has seen 25 and nothing more.
        QTest::newRow("halfway") << 50.0 << QList<double>{25, 50} << QList<int>{25};
        // Stopped by the very step that reaches the end: still stopped, not completed.
        QTest::newRow("on the last step")
            << 100.0 << QList<double>{25, 50, 75, 100} << QList<int>{25, 50, 75};
    }

    void callbackStoppingItsOwnTween()
    {
        QFETCH(double, stopAt);
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, rounded);
        FrameClock clock;
        QObject target;
        Recorder recorder{clock};
        // Its own value callback in place of the recorder's.
        recorder.attach(clock.Tweens().Value(&target, 0.0, 100.0)).OnUpdateValue([&](double v) {
            recorder.values << v;
            // Stops the tween from within its own step, so what follows in that step, the integer
            // callback and the completion, must be left out.
            if (v >= stopAt)
                clock.Tweens().StopAll(&target);
        });
        clock.AdvanceBy(2.0, 0.25);
        QCOMPARE(recorder.values, values);
        QCOMPARE(recorder.rounded, rounded);
        QCOMPARE(recorder.completions, 0);
        QVERIFY(clock.Tweens().Empty());
    }

    void callbackStoppingALaterTweenInTheSameFrame()
    {
        FrameClock clock;
        QObject first;
        QObject second;
        QList<double> secondValues;
        clock.Tweens().Value(&first, 0.0, 1.0).OnUpdateValue([&](double v) {
            // Reached in the second frame, with v at 0.5. The second tween was made later and is
            // due after this one in the same frame, so its value 50 must not appear. Later frames
            // stop it again, with nothing left to stop.
            if (v >= 0.5)
                clock.Tweens().StopAll(&second);
        });
        bool secondCompleted = false;
        clock.Tweens()
            .Value(&second, 0.0, 100.0)
            .OnUpdateValue([&](double v) { secondValues << v; })
            .OnComplete([&] { secondCompleted = true; });
        clock.AdvanceBy(2.0, 0.25);
        QCOMPARE(secondValues, QList<double>{25});
        QVERIFY(!secondCompleted);
    }
};

QTEST_GUILESS_MAIN(TestTween)
#include "tst_tween.moc"
