#include "startup/SceneLoader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using startup::SceneLoader;

namespace {

constexpr double Frame = 1.0 / 60.0;

struct Transition {
    engine::FrameClock clock;
    SceneLoader loader{clock};
    bool shown = false;

    // Runs the fade to the dark until the new scene is shown.
    bool toTheNewScene()
    {
        QObject::connect(&loader, &SceneLoader::currentSceneChanged, &loader,
                         [this] { shown = true; });
        loader.LoadNextLevel(u"Application"_s);
        for (int i = 0; i < 60 && !shown; ++i)
            clock.Advance(Frame);
        return shown && qFuzzyCompare(loader.transitionOpacity(), 1.0);
    }

    // How much of the dark the first frame of the fade takes away.
    double firstStepOfTheFade()
    {
        for (int i = 0; i < 60 && qFuzzyCompare(loader.transitionOpacity(), 1.0); ++i)
            clock.Advance(Frame);
        return 1.0 - loader.transitionOpacity();
    }
};

} // namespace

class TestSceneLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Making a scene's objects holds up the frame it is shown in, and drawing it the first
    // time the next one. The fade from the dark begins once the window has presented it,
    // and not with the time those frames took as its first step.
    void fadeInWaitsUntilTheWindowHasShownTheNewScene()
    {
        Transition t;
        QVERIFY(t.toTheNewScene());

        t.clock.Advance(0.08);     // the frame the scene was made in, as measured in the app
        t.loader.FramePresented(); // a frame drawn meanwhile, of the scene before
        t.clock.Advance(0.05);     // the first drawing of the new one
        QCOMPARE(t.loader.transitionOpacity(), 1.0);
        t.loader.FramePresented();

        const double step = t.firstStepOfTheFade();
        QVERIFY2(step > 0.0 && step < 0.2, qPrintable(QString::number(step)));
        t.clock.AdvanceBy(t.loader.transitionTime, Frame);
        QCOMPARE(t.loader.transitionOpacity(), 0.0);
    }

    // Without a window that tells (or with one that never draws), the fade still comes.
    void fadeInComesWithoutAWindowAfterALimit()
    {
        Transition t;
        QVERIFY(t.toTheNewScene());
        const double shownAt = t.clock.Time();

        t.clock.AdvanceBy(SceneLoader::MaxWaitForPresentation - 2 * Frame, Frame);
        QCOMPARE(t.loader.transitionOpacity(), 1.0);
        QVERIFY(t.firstStepOfTheFade() < 0.2);
        QVERIFY(t.clock.Time() - shownAt < SceneLoader::MaxWaitForPresentation + 3 * Frame);
        t.clock.AdvanceBy(t.loader.transitionTime, Frame);
        QCOMPARE(t.loader.transitionOpacity(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestSceneLoader)
#include "tst_sceneloader.moc"
