#include "startup/SceneLoader.h"

#include <QTest>

using namespace Qt::StringLiterals;
using startup::SceneLoader;

namespace {
constexpr double Frame = 1.0 / 60.0;
} // namespace

class TestSceneLoader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Making a scene's objects holds up the frame it is shown in. The fade from the dark
    // must begin after that frame, not spend the time it took as its first step.
    void fadeInBeginsAfterTheSlowFrameOfTheNewScene()
    {
        engine::FrameClock clock;
        SceneLoader loader(clock);
        bool shown = false;
        connect(&loader, &SceneLoader::currentSceneChanged, this, [&] { shown = true; });

        loader.LoadNextLevel(u"Application"_s);
        for (int i = 0; i < 60 && !shown; ++i)
            clock.Advance(Frame);
        QVERIFY(shown);
        QCOMPARE(loader.transitionOpacity(), 1.0);

        clock.Advance(0.08); // the frame the new scene was made in, as measured in the app
        QCOMPARE(loader.transitionOpacity(), 1.0);
        clock.Advance(Frame);
        const double firstStep = 1.0 - loader.transitionOpacity();
        QVERIFY2(firstStep > 0.0 && firstStep < 0.2, qPrintable(QString::number(firstStep)));

        clock.AdvanceBy(loader.transitionTime, Frame);
        QCOMPARE(loader.transitionOpacity(), 0.0);
    }
};

QTEST_GUILESS_MAIN(TestSceneLoader)
#include "tst_sceneloader.moc"
