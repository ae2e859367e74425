#include "startup/BackgroundPages.h"

#include <QObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using startup::BackgroundPages;
using startup::PagesManipulator;
using PageId = PagesManipulator::PageId;

namespace {

constexpr double Frame = 1.0 / 60.0;

// A scene's page switcher and the pages made ahead of it, the settings first.
struct Scene {
    engine::FrameClock clock;
    PagesManipulator pages{clock, PagesManipulator::AllPageNames(), {}};
    BackgroundPages ahead{clock, pages, {PageId::Settings, PageId::Favorites, PageId::Search}};

    // What the layout does when it is asked: the page asked for is made at once.
    void makeWhatIsAsked()
    {
        QObject::connect(&ahead, &BackgroundPages::nextChanged, &ahead, [this] {
            if (ahead.next() != PageId{})
                made.append(ahead.next()), ahead.Made(ahead.next());
        });
    }
    QList<PageId> made;
};

} // namespace

class TestBackgroundPages : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Nothing is asked for in the frame the scene is made in; then one page per frame, the
    // most used first, until all are made.
    void onePagePerFrameInOrder()
    {
        Scene s;
        s.makeWhatIsAsked();
        s.ahead.Start();
        QCOMPARE(s.ahead.next(), PageId{});
        QVERIFY(s.made.isEmpty());
        s.clock.Advance(Frame);
        QCOMPARE(s.made, QList<PageId>{PageId::Settings});
        s.clock.Advance(Frame);
        QCOMPARE(s.made, (QList<PageId>{PageId::Settings, PageId::Favorites}));
        s.clock.Advance(Frame);
        QCOMPARE(s.made, (QList<PageId>{PageId::Settings, PageId::Favorites, PageId::Search}));
        QVERIFY(s.ahead.Done());
        QCOMPARE(s.ahead.next(), PageId{});
        // Nothing is left for the clock to do.
        s.clock.Advance(Frame);
        QVERIFY(!s.clock.HasWork());
    }

    // The next page waits until nothing moves: a page's fade, or any other tween.
    void waitsWhileSomethingMoves()
    {
        Scene s;
        s.makeWhatIsAsked();
        s.ahead.Start();
        s.pages.Open(PageId::Categories);
        QObject mover;
        bool moved = false;
        s.clock.Tweens().Value(&mover, 0.0, 1.0, 0.5).OnUpdateValue([&](double) { moved = true; });
        int frames = 0;
        while (s.made.isEmpty() && frames < 120)
            s.clock.Advance(Frame), ++frames;
        QVERIFY(moved);
        QVERIFY(!s.pages.isSwitching());
        QVERIFY(s.clock.Tweens().Empty());
        // Half a second of tween, at 60 frames a second, then the idle frame.
        QVERIFY2(frames >= 30, qPrintable(QString::number(frames)));
        QCOMPARE(s.made, QList<PageId>{PageId::Settings});
    }

    // A page made because it was shown before its turn is not asked for again, and one made
    // while another is being made does not cut that one short.
    void pagesMadeOutOfTurnAreSkipped()
    {
        Scene s;
        QSignalSpy asked(&s.ahead, &BackgroundPages::nextChanged);
        s.ahead.Start();
        s.ahead.Made(PageId::Settings);
        s.clock.Advance(Frame);
        QCOMPARE(s.ahead.next(), PageId::Favorites);
        s.ahead.Made(PageId::Search);
        QCOMPARE(s.ahead.next(), PageId::Favorites);
        s.clock.AdvanceBy(0.5, Frame);
        QCOMPARE(s.ahead.next(), PageId::Favorites);
        s.ahead.Made(PageId::Favorites);
        QCOMPARE(s.ahead.next(), PageId{});
        s.clock.AdvanceBy(0.5, Frame);
        QVERIFY(s.ahead.Done());
        QCOMPARE(s.ahead.next(), PageId{});
        QCOMPARE(asked.count(), 2); // Favorites asked for, then nothing
    }
};

QTEST_GUILESS_MAIN(TestBackgroundPages)
#include "tst_backgroundpages.moc"
