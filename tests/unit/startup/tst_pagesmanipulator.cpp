#include "CommonVariables.h"
#include "startup/PagesManipulator.h"

#include <QEasingCurve>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using engine::Page;
using startup::PagesManipulator;

namespace {

// In seconds. The 0.3 s fade is 18 of these, which is where the frame counts of 9 and 17 in the
// rows come from.
constexpr double Frame = 1.0 / 60.0;

// A main scene with three faded pages and one that switches at once.
struct Scene {
    // Declared before the pages because they are constructed with it, and so destroyed after them.
    engine::FrameClock clock;
    // The first list names the pages, the second those that switch without a fade. A name in the
    // second list is also in the first.
    PagesManipulator pages{
        clock, {u"Home"_s, u"Search"_s, u"Favorites"_s, u"Settings"_s}, {u"Settings"_s}};

    // Tests compare this pointer with previousPage(), so page identity is checked and not just the
    // name.
    Page* page(const QString& name) const { return pages.page(name); }
    // Long enough for any fade to end.
    void settle() { clock.AdvanceBy(0.5, Frame); }
    // Settling is part of the helper because a second request during the fade would be lost. It
    // starts from whatever page is current, so a chain of calls also builds up the previous page.
    void goTo(const QString& name)
    {
        pages.SwitchPageTo(name);
        settle();
    }
    // The names of the pages shown right now.
    QStringList shownPages() const
    {
        QStringList shown;
        // Keeps the order of allPages(), which the expected lists rely on. The two search views
        // are not in it: at the start the start view is shown, yet the result is Home alone.
        for (const Page* candidate : pages.allPages()) {
            if (candidate->shown())
                shown.append(candidate->name());
        }
        return shown;
    }
};

} // namespace

class TestPagesManipulator : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsOnHome()
    {
        Scene s;
        QCOMPARE(s.pages.currentPageName(), u"Home"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Home"_s});
        QCOMPARE(s.page(u"Home"_s)->opacity(), 1.0);
        QVERIFY(s.pages.startSearching()->shown());
        QVERIFY(!s.pages.resultSearching()->shown());
        QCOMPARE(s.pages.previousPage(), nullptr);
    }

    void requestDuringAFadeIsDropped_data()
    {
        QTest::addColumn<int>("framesBetween");
        QTest::newRow("same frame") << 0;
        QTest::newRow("first step shown") << 1;
        QTest::newRow("mid-fade") << 9;
        // 17 frames are about 0.283 s of the 0.3 s fade, the last whole frame in which a request
        // must still be refused.
        QTest::newRow("one frame before the end") << 17;
    }
    void requestDuringAFadeIsDropped()
    {
        QFETCH(int, framesBetween);
        Scene s;
        // Watches for Favorites being shown even briefly, which a look at the final state alone
        // would miss.
        QSignalSpy favoritesShown(s.page(u"Favorites"_s), &Page::shownChanged);
        s.pages.SwitchPageTo(u"Search"_s);
        for (int i = 0; i < framesBetween; ++i)
            s.clock.Advance(Frame);
        QVERIFY(s.pages.isSwitching());
        s.pages.SwitchPageTo(u"Favorites"_s);
        s.settle();

        QCOMPARE(s.pages.currentPageName(), u"Search"_s);
        // The dropped request must leave the history alone too: going back still leads to Home.
        QCOMPARE(s.pages.previousPage(), s.page(u"Home"_s));
        QCOMPARE(s.shownPages(), QStringList{u"Search"_s});
        QCOMPARE(s.page(u"Search"_s)->opacity(), 1.0);
        QCOMPARE(favoritesShown.size(), 0);
        QVERIFY(!s.pages.isSwitching());
        // Once the fade is over, requests are heard again.
        s.goTo(u"Favorites"_s);
        QCOMPARE(s.pages.currentPageName(), u"Favorites"_s);
    }

    void requestsThatChangeNothing_data()
    {
        QTest::addColumn<QString>("name");
        // A name no page has is a fault of the caller: it is said in the log.
        QTest::addColumn<bool>("unknown");
        QTest::newRow("unknown page") << u"Nowhere"_s << true;
        QTest::newRow("empty name") << QString() << true;
        QTest::newRow("name in another case") << u"search"_s << true;
        QTest::newRow("the current page") << u"Home"_s << false;
        // Not a page of the scene, though the manipulator keeps them.
        QTest::newRow("a search view") << u"ResultSearching"_s << true;
    }
    void requestsThatChangeNothing()
    {
        QFETCH(QString, name);
        QFETCH(bool, unknown);
        Scene s;
        QSignalSpy current(&s.pages, &PagesManipulator::currentPageChanged);
        QSignalSpy switching(&s.pages, &PagesManipulator::isSwitchingChanged);
        if (unknown) {
#ifndef NDEBUG
            QSKIP("a debug build stops on a page name it does not know");
#endif
            QTest::ignoreMessage(QtWarningMsg, qPrintable(u"[!] No page named "_s + name));
        }
        s.pages.SwitchPageTo(name);
        QVERIFY(!s.pages.isSwitching());
        s.settle();

        QCOMPARE(s.pages.currentPageName(), u"Home"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Home"_s});
        QCOMPARE(s.page(u"Home"_s)->opacity(), 1.0);
        QCOMPARE(current.size(), 0);
        QCOMPARE(switching.size(), 0);
        QCOMPARE(s.pages.previousPage(), nullptr);
        // Nothing was started that would block the next real request.
        s.goTo(u"Search"_s);
        QCOMPARE(s.pages.currentPageName(), u"Search"_s);
    }

    // A misspelt name is said even while a fade would drop the request anyway.
    void unknownNameDuringAFadeIsStillSaid()
    {
#ifndef NDEBUG
        QSKIP("a debug build stops on a page name it does not know");
#endif
        Scene s;
        s.pages.SwitchPageTo(u"Search"_s);
        s.clock.Advance(Frame);
        QTest::ignoreMessage(QtWarningMsg, "[!] No page named Serch");
        s.pages.SwitchPageTo(u"Serch"_s);
        s.settle();
        QCOMPARE(s.pages.currentPageName(), u"Search"_s);
    }

    // Every page of the main scene has one name of its own, the ones the code relies on
    // among them, and is opened by its id.
    void pagesOpenByTheirIds()
    {
        const QStringList names = PagesManipulator::AllPageNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QVERIFY(!names.contains(QString()));
        for (const QString& fixed :
             {CommonVariables::HomepageObjectName, PagesManipulator::SearchPageName,
              u"RequestSubmit"_s, CommonVariables::SceneGestures, u"Settings"_s, u"Categories"_s})
            QVERIFY2(names.contains(fixed), qPrintable(fixed));
        // The ids count from 1: 0 is no page.
        QCOMPARE(int(PagesManipulator::AllPages().front()), 1);

        engine::FrameClock clock;
        PagesManipulator pages(clock, names, {});
        QCOMPARE(pages.currentPageId(), PagesManipulator::PageId::Home);
        for (PagesManipulator::PageId id : PagesManipulator::AllPages()) {
            if (id == PagesManipulator::PageId::Home)
                continue;
            pages.Open(id);
            clock.AdvanceBy(0.5, Frame);
            QCOMPARE(pages.currentPageName(), PagesManipulator::PageName(id));
            QCOMPARE(pages.currentPageId(), id);
            QVERIFY(pages.currentPage()->shown());
        }
    }

    // What the layouts pass for an enum member they could not resolve.
    void noPageIdIsRefusedLoudly()
    {
#ifndef NDEBUG
        QSKIP("a debug build stops on a page id it does not know");
#endif
        Scene s;
        QTest::ignoreMessage(QtWarningMsg, "[!] No page has the id 0");
        s.pages.Open(PagesManipulator::PageId{});
        s.settle();
        QCOMPARE(s.pages.currentPageName(), u"Home"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Home"_s});
    }

    void backToPreviousPageAtStartDoesNothing()
    {
        Scene s;
        QSignalSpy current(&s.pages, &PagesManipulator::currentPageChanged);
        // No page has been left yet, so previousPage() is null and there is nowhere to go.
        s.pages.BackToPreviousPage();
        QVERIFY(!s.pages.isSwitching());
        s.settle();
        QCOMPARE(s.pages.currentPageName(), u"Home"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Home"_s});
        QCOMPARE(current.size(), 0);
    }

    void backToPreviousPageSwapsTheLastTwo()
    {
        Scene s;
        // The path is Home, Search, Favorites. The first back makes Search current and Favorites
        // previous; the second swaps them again, and Home is not reached.
        s.goTo(u"Search"_s);
        s.goTo(u"Favorites"_s);
        QCOMPARE(s.pages.previousPage(), s.page(u"Search"_s));

        s.pages.BackToPreviousPage();
        s.settle();
        QCOMPARE(s.pages.currentPageName(), u"Search"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Search"_s});
        QCOMPARE(s.pages.previousPage(), s.page(u"Favorites"_s));

        // The page left becomes the previous one, so back again returns, not further back.
        s.pages.BackToPreviousPage();
        s.settle();
        QCOMPARE(s.pages.currentPageName(), u"Favorites"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Favorites"_s});
        QCOMPARE(s.page(u"Favorites"_s)->opacity(), 1.0);
    }

    void fadeCrossesOnTheEaseOutCubicCurve()
    {
        Scene s;
        Page* home = s.page(u"Home"_s);
        Page* search = s.page(u"Search"_s);
        QSignalSpy current(&s.pages, &PagesManipulator::currentPageChanged);
        const QEasingCurve curve(QEasingCurve::OutCubic);
        s.pages.SwitchPageTo(u"Search"_s);
        QVERIFY(s.pages.isSwitching());

        // 0.3 s from a fresh clock, so the fade's running time is the clock's time.
        const double fade = 0.3;
        const int frames = 18;
        for (int frame = 1; frame <= frames; ++frame) {
            s.clock.Advance(Frame);
            const double running = s.clock.Time();
            // The tolerance lets frame 18 count as the end even if the summed frame times fall a
            // hair short of 0.3.
            const double progress = running + 1e-9 < fade ? running / fade : 1.0;
            // Rounded to whole hundredths. At frame 6 progress is 1/3 and the curve gives 0.704,
            // so v is 70: Home is at 0.30 and Search at 0.70.
            const double v = double(std::lround(100.0 * curve.valueForProgress(progress)));
            QCOMPARE(home->opacity(), 1.0 - v / 100.0);
            QCOMPARE(search->opacity(), v / 100.0);
            // The last frame is excluded because it hides Home, changes the current page and ends
            // the switch, all of which is checked after the loop.
            if (frame < frames) {
                // Both pages show while they cross, and the page is not yet changed.
                QCOMPARE(s.shownPages(), (QStringList{u"Home"_s, u"Search"_s}));
                QCOMPARE(s.pages.currentPageName(), u"Home"_s);
                QVERIFY(s.pages.isSwitching());
            }
        }
        QCOMPARE(search->opacity(), 1.0);
        QCOMPARE(home->opacity(), 0.0);
        QCOMPARE(s.shownPages(), QStringList{u"Search"_s});
        QCOMPARE(s.pages.currentPageName(), u"Search"_s);
        QCOMPARE(s.pages.previousPage(), home);
        // One signal for the whole fade, since the current page changes at its end and not at its
        // start.
        QCOMPARE(current.size(), 1);
        QVERIFY(!s.pages.isSwitching());
    }

    void newPageIsShownAtTheFirstStepAboveZero_data()
    {
        QTest::addColumn<double>("firstFrame");
        QTest::addColumn<int>("framesUntilShown");
        QTest::newRow("ordinary first frame") << Frame << 1;
        // So short a step rounds to 0: the page must wait for a step that shows it.
        QTest::newRow("first frame too short to show") << 1e-5 << 2;
    }
    void newPageIsShownAtTheFirstStepAboveZero()
    {
        QFETCH(double, firstFrame);
        QFETCH(int, framesUntilShown);
        Scene s;
        QSignalSpy searchShown(s.page(u"Search"_s), &Page::shownChanged);
        QSignalSpy homeShown(s.page(u"Home"_s), &Page::shownChanged);
        s.pages.SwitchPageTo(u"Search"_s);
        // The request alone must not show the page; that waits for a frame with a visible opacity.
        QCOMPARE(searchShown.size(), 0);

        s.clock.Advance(firstFrame);
        // Runs one time fewer than framesUntilShown: not at all for the ordinary row, once for the
        // short one.
        for (int frame = 1; frame < framesUntilShown; ++frame) {
            QCOMPARE(searchShown.size(), 0);
            s.clock.Advance(Frame);
        }
        QCOMPARE(searchShown.size(), 1);
        QCOMPARE(searchShown.first().first().toBool(), true);
        // The page left is hidden only at the end of the fade.
        QCOMPARE(homeShown.size(), 0);
        s.settle();
        // Still one signal after the fade, so the new page did not flicker off and on again.
        QCOMPARE(searchShown.size(), 1);
        QCOMPARE(homeShown.size(), 1);
        QCOMPARE(homeShown.first().first().toBool(), false);
    }

    void exceptionPageSwitchesAtOnce()
    {
        Scene s;
        Page* settings = s.page(u"Settings"_s);
        Page* search = s.page(u"Search"_s);
        // A fade that left the page earlier has left it transparent.
        s.goTo(u"Settings"_s);
        // Leaving an exception page does fade; only entering one is immediate. This is what takes
        // Settings down to opacity 0.
        s.goTo(u"Favorites"_s);
        QCOMPARE(settings->opacity(), 0.0);
        s.goTo(u"Search"_s);

        QSignalSpy current(&s.pages, &PagesManipulator::currentPageChanged);
        s.pages.SwitchPageTo(u"Settings"_s);
        QVERIFY(!s.pages.isSwitching());
        QCOMPARE(s.pages.currentPageName(), u"Settings"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Settings"_s});
        // An immediate switch has no fade to raise the opacity, so it must set it itself, or
        // Settings would be shown but invisible.
        QCOMPARE(settings->opacity(), 1.0);
        // Search is hidden without a fade, so it keeps its full opacity; hidden and transparent
        // are separate states.
        QCOMPARE(search->opacity(), 1.0);
        QCOMPARE(s.pages.previousPage(), search);
        QCOMPARE(current.size(), 1);

        // Nothing is left running that would touch the pages later.
        s.settle();
        QCOMPARE(s.shownPages(), QStringList{u"Settings"_s});
        QCOMPARE(settings->opacity(), 1.0);
        QCOMPARE(current.size(), 1);
    }

    void exceptionPageRequestDuringAFadeIsDropped()
    {
        Scene s;
        s.pages.SwitchPageTo(u"Search"_s);
        s.clock.Advance(Frame);
        // The immediate switch gets no priority: it is refused like any other request while a fade
        // runs.
        s.pages.SwitchPageTo(u"Settings"_s);
        s.settle();
        QCOMPARE(s.pages.currentPageName(), u"Search"_s);
        QCOMPARE(s.shownPages(), QStringList{u"Search"_s});
    }

    void backKey_data()
    {
        QTest::addColumn<QString>("on");
        QTest::addColumn<bool>("resultsShown");
        QTest::addColumn<QString>("endsOn");
        QTest::addColumn<bool>("switches");

        QTest::newRow("home stays") << u"Home"_s << false << u"Home"_s << false;
        QTest::newRow("search start view goes home") << u"Search"_s << false << u"Home"_s << true;
        QTest::newRow("search results return to the start view")
            << u"Search"_s << true << u"Search"_s << false;
        QTest::newRow("favorites goes home") << u"Favorites"_s << false << u"Home"_s << true;
        // Home is not an exception page, so going there from Settings fades, and the row expects a
        // switch in progress.
        QTest::newRow("exception page goes home") << u"Settings"_s << false << u"Home"_s << true;
        // The results view only counts on the search page.
        QTest::newRow("results view left over elsewhere")
            << u"Favorites"_s << true << u"Home"_s << true;
    }
    void backKey()
    {
        QFETCH(QString, on);
        QFETCH(bool, resultsShown);
        QFETCH(QString, endsOn);
        QFETCH(bool, switches);
        Scene s;
        if (on != u"Home"_s)
            s.goTo(on);
        // The pair is set by hand so that exactly one of the two views is shown, including on
        // pages other than Search, where the key must ignore them.
        s.pages.resultSearching()->SetShown(resultsShown);
        s.pages.startSearching()->SetShown(!resultsShown);

        s.pages.BackKeyPressed();
        // Acted on in the next frame, not inside the key handler.
        QVERIFY(!s.pages.isSwitching());
        QCOMPARE(s.pages.resultSearching()->shown(), resultsShown);
        s.clock.Advance(Frame);
        // The single frame above both handles the key and starts the fade, so a switch must
        // already be visible here. With search results shown, only the views change and no switch
        // starts.
        QCOMPARE(s.pages.isSwitching(), switches);
        if (on == u"Search"_s && resultsShown) {
            QVERIFY(!s.pages.resultSearching()->shown());
            QVERIFY(s.pages.startSearching()->shown());
        }
        s.settle();

        QCOMPARE(s.pages.currentPageName(), endsOn);
        QCOMPARE(s.shownPages(), QStringList{endsOn});
        // Holds for both Search rows: with results shown the key swaps the views, and without them
        // the start view stays as it was while the page goes to Home.
        if (on == u"Search"_s) {
            QVERIFY(!s.pages.resultSearching()->shown());
            QVERIFY(s.pages.startSearching()->shown());
        }
    }

    void backKeyDuringAFadeActsOnThePageBeingLeft_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::addColumn<bool>("resultsShown");
        QTest::addColumn<QString>("goingTo");

        // Home ignores the key, and the fade goes on.
        QTest::newRow("leaving home") << u"Home"_s << false << u"Search"_s;
        // The key asks for home, which is dropped as a request during a fade.
        QTest::newRow("leaving favorites") << u"Favorites"_s << false << u"Search"_s;
        // The search page still counts as shown: its results give way to the start view.
        QTest::newRow("leaving search results") << u"Search"_s << true << u"Favorites"_s;
    }
    void backKeyDuringAFadeActsOnThePageBeingLeft()
    {
        QFETCH(QString, leaving);
        QFETCH(bool, resultsShown);
        QFETCH(QString, goingTo);
        Scene s;
        if (leaving != u"Home"_s)
            s.goTo(leaving);
        s.pages.resultSearching()->SetShown(resultsShown);
        s.pages.startSearching()->SetShown(!resultsShown);
        // Created after the setup switch, which itself hides Home, so that change is not counted.
        QSignalSpy homeShown(s.page(u"Home"_s), &Page::shownChanged);

        s.pages.SwitchPageTo(goingTo);
        // One frame puts the fade under way before the key. The page being left is still the
        // current one, and the key is judged by it.
        s.clock.Advance(Frame);
        s.pages.BackKeyPressed();
        // The frame in which the key is acted on. Only 2 of 18 frames have run, so the fade must
        // still be going.
        s.clock.Advance(Frame);
        QVERIFY(s.pages.isSwitching());
        s.settle();

        QCOMPARE(s.pages.currentPageName(), goingTo);
        QCOMPARE(s.shownPages(), QStringList{goingTo});
        // The key must not disturb the history: the page left is recorded as previous, as in a
        // switch without a key press.
        QCOMPARE(s.pages.previousPage(), s.page(leaving));
        QVERIFY(s.pages.startSearching()->shown());
        QVERIFY(!s.pages.resultSearching()->shown());
        // Home itself is hidden by the fade in the first row, so only the other rows can demand
        // that it never changes.
        if (leaving != u"Home"_s)
            QCOMPARE(homeShown.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestPagesManipulator)
#include "tst_pagesmanipulator.moc"
