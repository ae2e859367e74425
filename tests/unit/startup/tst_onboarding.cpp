/*
 * Steps the onboarding flow through its slides on a hand-advanced clock and checks which slide,
 * dot and button is on afterwards. A test builds a fresh Onboarding, asks for a step, moves the
 * clock with frames or settle, then reads the state back; time passes only when the test advances
 * it. A fade lasts 0.6 s, which is 36 frames, and several rows sit just before or on that edge.
 * Next and back differ while a fade runs: next is dropped, back takes over at once. Spies are
 * created after the setup steps, so they count only what the step under test emits.
 */
#include "startup/OnBoardingUIManager.h"

#include <QEasingCurve>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using startup::OnBoardingDot;
using startup::OnBoardingSlide;
using startup::OnBoardingUIManager;
using startup::SceneLoader;

namespace {

// In seconds. The frame counts in the rows below depend on it: 0.6 s at 1/60 s a frame is 36
// frames, so another step size would move each edge case.
constexpr double Frame = 1.0 / 60.0;
// Compared as text with color().name(), so these must keep the lower-case hex form.
const QString White = u"#ffffff"_s;
const QString Inactive = u"#434346"_s;

struct Onboarding {
    // Must stay the first member: the loader and the manager are constructed with it, and members
    // are destroyed in reverse order, so it also outlives both.
    engine::FrameClock clock;
    SceneLoader sceneLoader{clock};
    OnBoardingUIManager ui{clock, sceneLoader};

    OnBoardingSlide* slide(int i) const { return ui.sliderContents().at(i); }
    OnBoardingDot* dot(int i) const { return ui.sliderDots().at(i); }
    // Longer than any fade, and than two fades that overlap.
    void settle() { clock.AdvanceBy(1.5, Frame); }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            clock.Advance(Frame);
    }

    // Everything the layout draws, checked against the one slide that should be on.
    void verifyAt(int current) const
    {
        QCOMPARE(ui.progress(), current);
        for (int i = 0; i < OnBoardingUIManager::SlideCount; ++i) {
            const bool on = i == current;
            QVERIFY2(slide(i)->shown() == on, qPrintable(u"slide %1"_s.arg(i)));
            // Exact on purpose: a finished fade has to land on 0 or 1 itself, and a value such as
            // 0.99 left behind fails.
            QVERIFY2(slide(i)->opacity() == (on ? 1.0 : 0.0), qPrintable(u"slide %1"_s.arg(i)));
            QCOMPARE(dot(i)->color().name(), on ? White : Inactive);
            QCOMPARE(dot(i)->size(), on ? 15.0 : 9.0);
        }
        const bool last = current == OnBoardingUIManager::LastProgress;
        QCOMPARE(ui.nextButtonShown(), !last);
        QCOMPARE(ui.lastNextButtonShown(), last);
        // Makes a finished fade a precondition: call this only after settle, or after the exact
        // frame that ends the fade.
        QVERIFY(!ui.isSwitching());
    }
};

} // namespace

class TestOnBoarding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachSlideShowsItsButtonsAndDot_data()
    {
        QTest::addColumn<QString>("steps"); // n: next, b: back, each followed by its fade
        QTest::addColumn<int>("endsOn");
        QTest::newRow("first slide") << u""_s << 0;
        QTest::newRow("second slide") << u"n"_s << 1;
        QTest::newRow("last slide") << u"nn"_s << 2;
        QTest::newRow("back from the last slide") << u"nnb"_s << 1;
        // The path is 0, 1, 0 and then a back on the first slide, so this row also covers a step
        // below the start.
        QTest::newRow("back to the start") << u"nbb"_s << 0;
        QTest::newRow("there and back twice") << u"nnbbnn"_s << 2;
    }
    void eachSlideShowsItsButtonsAndDot()
    {
        QFETCH(QString, steps);
        QFETCH(int, endsOn);
        Onboarding o;
        for (QChar step : steps) {
            if (step == u'n')
                o.ui.NextInScene();
            else
                o.ui.BackInScene();
            // Needed between steps because next is dropped while a fade runs: without it "nn"
            // would end on slide 1 instead of 2.
            o.settle();
        }
        o.verifyAt(endsOn);
    }

    void stepsPastEitherEndDoNothing_data()
    {
        QTest::addColumn<int>("forward");
        QTest::addColumn<bool>("next");
        // The first column is both the number of next steps taken as setup and the slide the test
        // must still be on at the end.
        QTest::newRow("back on the first slide") << 0 << false;
        QTest::newRow("next on the last slide") << 2 << true;
    }
    void stepsPastEitherEndDoNothing()
    {
        QFETCH(int, forward);
        QFETCH(bool, next);
        Onboarding o;
        for (int i = 0; i < forward; ++i) {
            o.ui.NextInScene();
            o.settle();
        }
        QSignalSpy progress(&o.ui, &OnBoardingUIManager::progressChanged);
        QSignalSpy slideChanged(o.slide(forward), &OnBoardingSlide::changed);
        if (next)
            o.ui.NextInScene();
        else
            o.ui.BackInScene();
        // No fade was started either: it would lock out the next step.
        QVERIFY(!o.ui.isSwitching());
        QVERIFY(!o.clock.Tweens().IsTweening(&o.ui));
        o.settle();
        // Checked after settling, so a change that came late, in some later frame, would be
        // counted too.
        QCOMPARE(progress.size(), 0);
        QCOMPARE(slideChanged.size(), 0);
        o.verifyAt(forward);
    }

    void nextDuringTheFadeIsIgnored_data()
    {
        QTest::addColumn<int>("framesBetween");
        QTest::addColumn<int>("endsOn");
        QTest::newRow("same frame") << 0 << 1;
        QTest::newRow("mid-fade") << 18 << 1;
        // 35 frames are about 0.583 s, still inside the fade; the row after it reaches 0.6 s,
        // where next is accepted again and leads on to slide 2.
        QTest::newRow("last frame before the end") << 35 << 1;
        QTest::newRow("once the fade is over") << 36 << 2;
    }
    void nextDuringTheFadeIsIgnored()
    {
        QFETCH(int, framesBetween);
        QFETCH(int, endsOn);
        Onboarding o;
        o.ui.NextInScene();
        // With a count of 0 no frame runs, so both requests fall in the same frame.
        o.frames(framesBetween);
        o.ui.NextInScene();
        o.settle();
        o.verifyAt(endsOn);
    }

    void backDuringTheFadeReturns_data()
    {
        QTest::addColumn<int>("framesBetween");
        QTest::newRow("same frame") << 0;
        QTest::newRow("first step") << 1;
        QTest::newRow("mid-fade") << 18;
        QTest::newRow("last frame before the end") << 35;
    }
    void backDuringTheFadeReturns()
    {
        QFETCH(int, framesBetween);
        Onboarding o;
        o.ui.NextInScene();
        o.frames(framesBetween);
        QSignalSpy progress(&o.ui, &OnBoardingUIManager::progressChanged);
        o.ui.BackInScene();
        // Read before any frame is advanced: the step back must report its new progress from
        // inside the call, and only once.
        QCOMPARE(progress.size(), 1);
        QCOMPARE(o.ui.progress(), 0);
        // The dots and buttons follow at once, before the fade back has run.
        QCOMPARE(o.dot(0)->color().name(), White);
        QCOMPARE(o.dot(0)->size(), 15.0);
        QCOMPARE(o.dot(1)->color().name(), Inactive);
        QCOMPARE(o.dot(1)->size(), 9.0);
        QVERIFY(o.ui.nextButtonShown());
        QVERIFY(o.slide(0)->shown());
        o.settle();
        o.verifyAt(0);
    }

    void backTwiceQuicklyLeavesOnlyTheFirstSlide_data()
    {
        QTest::addColumn<int>("framesBetween");
        QTest::newRow("same frame") << 0;
        QTest::newRow("mid-fade") << 10;
        QTest::newRow("last frame before the end") << 35;
    }
    void backTwiceQuicklyLeavesOnlyTheFirstSlide()
    {
        // The second back cuts the first one's fade short: the last slide, which that fade
        // was taking out, must not stay on screen half-faded.
        QFETCH(int, framesBetween);
        Onboarding o;
        o.ui.NextInScene();
        o.settle();
        o.ui.NextInScene();
        o.settle();
        // Starts the fade from slide 2 to slide 1. The next back then asks for slide 0, so three
        // slides are involved and both 1 and 2 have to end hidden.
        o.ui.BackInScene();
        o.frames(framesBetween);
        o.ui.BackInScene();
        o.settle();
        o.verifyAt(0);
    }

    void nextDuringTheFadeBackIsIgnored()
    {
        // The fade back runs a full 0.6 s from the back step; the fade it interrupted ends
        // sooner, and its end must neither unlock next nor take the leaving slide away early.
        Onboarding o;
        o.ui.NextInScene();
        o.frames(20);
        o.ui.BackInScene();
        o.frames(20); // the first fade would have ended 4 frames ago
        // The fade back began at frame 20 and the clock is now at frame 40, so it has run 20 of
        // its 36 frames and ends at frame 56.
        QVERIFY(o.ui.isSwitching());
        QVERIFY(o.slide(1)->opacity() > 0.0);
        QVERIFY(o.slide(1)->shown());
        o.ui.NextInScene();
        QCOMPARE(o.ui.progress(), 0);
        o.settle();
        o.verifyAt(0);
    }

    void slidesCrossFadeOnTheEaseOutCubicCurve()
    {
        Onboarding o;
        const QEasingCurve curve(QEasingCurve::OutCubic);
        o.ui.NextInScene();
        QVERIFY(o.ui.isSwitching());
        QVERIFY(o.slide(1)->shown());
        // 0.6 s from a fresh clock, so the fade's running time is the clock's time.
        const double fade = 0.6;
        const int frames = 36;
        for (int frame = 1; frame <= frames; ++frame) {
            o.clock.Advance(Frame);
            const double running = o.clock.Time();
            // Adding 1/60 up 36 times may land a hair below 0.6, so the small tolerance makes the
            // last frame count as the end, with progress exactly 1.
            const double progress = running + 1e-9 < fade ? running / fade : 1.0;
            // Opacity moves in whole hundredths. At frame 12 progress is 1/3 and the curve gives 1
            // - (2/3)^3 = 0.704, so v is 70: the old slide is at 0.30 and the new one at 0.70.
            const double v = double(std::lround(100.0 * curve.valueForProgress(progress)));
            QCOMPARE(o.slide(0)->opacity(), 1.0 - v / 100.0);
            QCOMPARE(o.slide(1)->opacity(), v / 100.0);
            // The last frame is left out because it hides the old slide and releases the lock;
            // verifyAt checks that state after the loop.
            if (frame < frames) {
                QVERIFY(o.slide(0)->shown());
                QVERIFY(o.ui.isSwitching());
            }
        }
        o.verifyAt(1);
    }

    void finalButtonLeavesForTheMainScene()
    {
        Onboarding o;
        o.ui.NextInScene();
        o.settle();
        o.ui.NextInScene();
        o.settle();

        QSignalSpy started(&o.sceneLoader, &SceneLoader::transitionStarted);
        QSignalSpy changing(&o.sceneLoader, &SceneLoader::sceneChanging);
        QList<double> changedAt;
        // The time is taken inside the signal, so it is the moment of the change itself and not of
        // a later check.
        connect(&o.sceneLoader, &SceneLoader::currentSceneChanged, this,
                [&] { changedAt.append(o.clock.Time()); });
        // The clock has already run through two settles, so the delay has to be measured as a
        // difference from here.
        const double pressedAt = o.clock.Time();
        o.ui.NextAnotherScene();
        QCOMPARE(started.size(), 1);
        QCOMPARE(o.sceneLoader.currentScene(), QString());

        // 0.25 s of 1/60 s frames: the scene changes in the 15th.
        o.frames(14);
        QCOMPARE(changing.size(), 0);
        o.frames(1);
        QCOMPARE(changing.size(), 1);
        QCOMPARE(changing.first().first().toString(), u"Application"_s);
        QCOMPARE(o.sceneLoader.currentScene(), u"Application"_s);
        QCOMPARE(changedAt.size(), 1);
        // The clock's time is a sum of frame steps, so the delay is compared with a tolerance
        // rather than exactly.
        QVERIFY(qAbs(changedAt.first() - pressedAt - 0.25) < 1e-6);
    }
};

// A guiless main creates only a core application, so the tests need no display. The moc include
// below is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestOnBoarding)
#include "tst_onboarding.moc"
