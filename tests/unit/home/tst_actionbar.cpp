/*
 * Drives the home page's action bar through a stepped clock and checks where its three moving
 * parts end: the generate button, the group of actions and the category strip. A test builds a
 * Bar, presses buttons by calling the bar's methods, moves the clock on, then compares offsets,
 * flags, the favorites list and the log line with what it expects. Nothing moves unless the test
 * advances the clock, so the waits between presses are part of each scenario. The last two tests
 * leave the bar aside and check the desktop share's mail link and clipboard copy.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "HomeFixture.h"
#include "engine/Page.h"
#include "favorites/HomeCategories.h"
#include "home/GlobalManager.h"
#include "home/HomeButtonsActions.h"
#include "platform/desktop/DesktopShare.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Categories.h"
#include "records/Quotes.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using home::HomeButtonsActions;

namespace {

// Shared with the fixture, so that "one frame before" and "one frame after" in the tests match the
// step by which advance() moves the clock.
constexpr double Frame = HomeFixture::Frame;
// The expected offsets below are in layout units. At a ratio other than 1, an offset scaled by the
// ratio would no longer equal them: -350 would read -175.
constexpr double Ratio = 0.5;
// A move of the bar from start to finish: the arrow's delay and its turn.
constexpr double Animation = HomeButtonsActions::ArrowDelay + HomeButtonsActions::MoveSeconds;
const QString General = CommonVariables::DefaultCategory;

// Turns the shared colour, whose channels run from 0 to 1, into a QColor, so that it can be
// compared with an item's name colour.
QColor colorOf(const core::Color& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

// An absolute tolerance, because many results are compared with 0, where the relative comparison
// QCOMPARE makes for doubles accepts practically no rounding error.
bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

// Counts from 1 and pads to two digits, which keeps every text distinct: "Citatul 01" up to
// "Citatul 10" for a count of 10.
QStringList numberedQuotes(int count)
{
    QStringList quotes;
    for (int i = 1; i <= count; ++i)
        quotes.append(u"Citatul %1"_s.arg(i, 2, 10, QChar(u'0')));
    return quotes;
}

// The home page's action bar with the user's categories, a quote on screen.
struct Bar : HomeFixture {
    // The seed is the same for each Bar, so a test does not depend on a seed that changes from run
    // to run. Without a quote, neither the quotes file nor the list of unseen quotes is filled.
    explicit Bar(const QStringList& categories, bool withQuote = true) : HomeFixture(5)
    {
        // A second StoredFiles over the fixture's folder. The categories have to be on disk before
        // Build(), because the favorites load their files there.
        core::StoredFiles writer(folder.path());
        writer.Write(CommonVariables::CategoriesPathFile, core::Categories{categories});
        if (withQuote) {
            writer.Write(CommonVariables::QuotesListPathFile,
                         core::Quotes{numberedQuotes(10), 1, core::DateTime::Now()});
            // The list in memory gets the same ten texts as the file, before the page is started
            // and looks for a quote to show.
            quotes.UnseenQuotes = numberedQuotes(10);
        }
        // The two scopes are empty optionals until this call, so the pointers below can be taken
        // only after it.
        Build();
        favorites = favoritesScope->logic();
        strip = favoritesScope->homeCategories();
        page = scope->globalManager();
        bar = scope->footer();
        picturePage = scope->picturePage();
        // Comes last, once the files, the unseen quotes and the scopes are all there for the page
        // to open with.
        page->Init();
    }

    // Takes a time on the clock, not a duration, so waits do not add up: advanceTo(0.4) after
    // advance(0.3) moves on by 0.1 s. The time must not lie before the clock's present one.
    void advanceTo(double time) { advance(time - clock.Time()); }

    // The offsets of the generate button, the actions and the strip, in layout units.
    QList<double> offsets() const
    {
        // The order is fixed: offsetsAre() compares by index with the constants below, and
        // movesTakeTheirTime() reads entry 0 as the generate button.
        return {bar->generateOffset(), bar->actionsOffset(), bar->categoriesOffset()};
    }
    // Compares entry by entry within the tolerance of near(). The expected list must hold three
    // values, as it is indexed without a check of its size.
    bool offsetsAre(const QList<double>& expected) const
    {
        const QList<double> now = offsets();
        for (int i = 0; i < 3; ++i) {
            if (!near(now[i], expected[i])) {
                // QVERIFY around this method reports only that it was false, so both lists are
                // printed here.
                qWarning() << "offsets" << now << "expected" << expected;
                return false;
            }
        }
        return true;
    }
    QString current() const { return page->CurrentTovi(); }

    // These pointers are borrowed from the scopes in the base class and must not be deleted. They
    // are null until the constructor has called Build().
    favorites::FavoritesLogicHandler* favorites = nullptr;
    favorites::HomeCategories* strip = nullptr;
    home::GlobalManager* page = nullptr;
    HomeButtonsActions* bar = nullptr;
    engine::Page* picturePage = nullptr;
};

// With a single category there is nothing to choose, so the heart files a quote at once instead of
// opening the strip.
const QStringList OneCategory{General};
// The order matters: SelectCategory() and Item() take a position in this list, so 1 is "Muncă" and
// 2 is "Familie".
const QStringList ThreeCategories{General, u"Muncă"_s, u"Familie"_s};
// Each list gives the generate button, the actions and the strip in that order, as a shift from
// the resting place. Negative values lie to the left.
const QList<double> Collapsed{0.0, 0.0, 0.0};
const QList<double> Extended{-350.0, -440.0, 0.0};
// Both groups move further out than for the extended bar, and the strip itself rests 35 units left
// of its CategoriesX.
const QList<double> StripOpen{-680.0, -660.0, -35.0};

} // namespace

// Qt Test runs each slot that has a matching _data slot once per row, with init() and cleanup()
// around every row. Tests of the bar build their own Bar, so no page, file or clock carries over
// from one row to the next.
class TestActionBar : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Set before the test builds its Bar, so the whole home subsystem is created under this ratio.
    void init() { CommonVariables::ScreenRatio = float(Ratio); }
    // The ratio is a static that outlives the test. Qt Test also calls this after a failed check,
    // so the value is put back either way.
    void cleanup() { CommonVariables::ScreenRatio = 1.0f; }

    void barStates_data()
    {
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QList<double>>("offsets");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("stripOpen");
        // The two "shown" columns differ from "extended" and "stripOpen": they keep naming what
        // was brought out last, so after extending and collapsing extraShown is still true.
        QTest::addColumn<bool>("extraShown");
        QTest::addColumn<bool>("stripShown");
        QTest::newRow("extend") << QStringList{u"arrow"_s} << Extended << true << false << true
                                << false;
        QTest::newRow("extend, collapse")
            << QStringList{u"arrow"_s, u"arrow"_s} << Collapsed << false << false << true << false;
        QTest::newRow("open the strip")
            << QStringList{u"strip"_s} << StripOpen << false << true << false << true;
        // With the strip open, the arrow acts as its close button: the bar ends collapsed, not
        // extended.
        QTest::newRow("open the strip, close it with the arrow")
            << QStringList{u"strip"_s, u"arrow"_s} << Collapsed << false << false << false << true;
        QTest::newRow("extend, collapse, extend") << QStringList{u"arrow"_s, u"arrow"_s, u"arrow"_s}
                                                  << Extended << true << false << true << false;
    }
    void barStates()
    {
        QFETCH(QStringList, presses);
        QFETCH(QList<double>, offsets);
        QFETCH(bool, extended);
        QFETCH(bool, stripOpen);
        QFETCH(bool, extraShown);
        QFETCH(bool, stripShown);
        Bar bar(ThreeCategories);
        for (const QString& press : presses) {
            if (press == u"arrow")
                bar.bar->ToggleExtended();
            else
                bar.bar->ToggleCategories();
            bar.advance(HomeButtonsActions::MoveSeconds);
            // The groups are in place when the moves end; the arrow is still turning.
            QVERIFY(bar.bar->isExtendedActionsInProcess || bar.bar->isExtendedCategoriesInProcess);
            // What is left is the arrow's delay. Both flags have to be clear before the loop goes
            // on, since an arrow press during a move would be ignored and the row would end in
            // another state.
            bar.advance(Animation - HomeButtonsActions::MoveSeconds);
            QVERIFY(!bar.bar->isExtendedActionsInProcess);
            QVERIFY(!bar.bar->isExtendedCategoriesInProcess);
        }
        QVERIFY(bar.offsetsAre(offsets));
        QCOMPARE(bar.bar->extended(), extended);
        QCOMPARE(bar.bar->categoriesOpen(), stripOpen);
        QCOMPARE(bar.bar->extendButtonsShown(), extraShown);
        QCOMPARE(bar.bar->categoriesShown(), stripShown);
    }

    // Keeps apart two things that change at different times: categoriesOpen() is the state and
    // flips with the press, while stripVisible() lasts until the strip has slid out.
    void stripCoversTheBarUntilItHasSlidAway()
    {
        Bar bar(ThreeCategories);
        QVERIFY(!bar.bar->stripVisible() && bar.bar->groupsVisible());
        // Compared exactly, since nothing has moved yet. After a move the same positions are
        // compared with near().
        QCOMPARE(bar.bar->generateX(), HomeButtonsActions::GenerateX);
        QCOMPARE(bar.bar->actionsX(), HomeButtonsActions::ActionsX);

        bar.bar->ToggleCategories();
        bar.advance(Animation);
        QVERIFY(bar.bar->stripVisible() && !bar.bar->groupsVisible());
        QVERIFY(near(bar.bar->categoriesX(), HomeButtonsActions::CategoriesX - 35.0));

        // Closed, it still slides away over the bar; the groups come back once it is gone.
        bar.bar->ToggleExtended();
        bar.advance(HomeButtonsActions::MoveSeconds / 2);
        QVERIFY(!bar.bar->categoriesOpen());
        QVERIFY(bar.bar->stripVisible() && !bar.bar->groupsVisible());
        // A full animation on top of the half move already spent, so the strip has certainly gone
        // and the arrow has stopped.
        bar.advance(Animation);
        QVERIFY(!bar.bar->stripVisible() && bar.bar->groupsVisible());
        QVERIFY(near(bar.bar->generateX(), HomeButtonsActions::GenerateX));
        QVERIFY(near(bar.bar->actionsX(), HomeButtonsActions::ActionsX));
        QVERIFY(near(bar.bar->categoriesX(), HomeButtonsActions::CategoriesX));

        // Extended, the new-quote button (310 wide) has left the bar to the left.
        bar.bar->ToggleExtended();
        bar.advance(Animation);
        QVERIFY(near(bar.bar->generateX(), HomeButtonsActions::GenerateX - 350.0));
        // The button's right edge: GenerateX - 350 + 310 is at most 0 only while GenerateX is no
        // more than 40. A wider button or a larger GenerateX needs a longer move.
        QVERIFY(bar.bar->generateX() + 310.0 <= 0.0);
        QVERIFY(bar.bar->groupsVisible());
    }

    void movesTakeTheirTime()
    {
        Bar bar(ThreeCategories);
        bar.bar->ToggleExtended();
        QVERIFY(bar.bar->extended()); // the state changes at once, the groups follow
        bar.advance(HomeButtonsActions::MoveSeconds / 2);
        const double halfway = bar.offsets()[0];
        // Only the open range is checked, so the test holds for any easing that stays between the
        // two ends.
        QVERIFY2(halfway < 0.0 && halfway > -350.0, qPrintable(QString::number(halfway)));
        // The press came at clock time 0, so this is the exact end of the groups' move, with the
        // arrow still turning.
        bar.advanceTo(HomeButtonsActions::MoveSeconds);
        QVERIFY(bar.offsetsAre(Extended));
    }

    void arrowTurnsHalfAfterAShortDelay()
    {
        Bar bar(ThreeCategories);
        bar.bar->ToggleExtended();
        // At the very end of the delay the angle must still be exactly 0.
        bar.advance(HomeButtonsActions::ArrowDelay);
        QCOMPARE(bar.bar->arrowAngle(), 0.0);
        // Two frames rather than one leave room for the turn to begin on the first frame after the
        // delay.
        bar.advance(2 * Frame);
        QVERIFY(bar.bar->arrowAngle() != 0.0);
        bar.advanceTo(Animation);
        // The sign is dropped because a half turn either way leaves the arrow pointing the same
        // way.
        QVERIFY(near(qAbs(bar.bar->arrowAngle()), 180.0));
        bar.bar->ToggleExtended();
        bar.advance(Animation);
        // The way back must return to 0 itself; a further half turn on to 360 would fail here.
        QVERIFY(near(bar.bar->arrowAngle(), 0.0));
    }

    // The bar takes the next arrow press only once the whole animation is over. One frame before
    // the end the second press is lost and the bar stays extended; one frame after, it collapses.
    void secondArrowPressWhileMovingIsIgnored_data()
    {
        QTest::addColumn<double>("secondAt");
        QTest::addColumn<bool>("extended");
        QTest::newRow("at once") << 0.0 << true;
        QTest::newRow("0.5 s") << 0.5 << true;
        QTest::newRow("just before the end") << Animation - Frame << true;
        QTest::newRow("after the end") << Animation + Frame << false;
    }
    void secondArrowPressWhileMovingIsIgnored()
    {
        QFETCH(double, secondAt);
        QFETCH(bool, extended);
        Bar bar(ThreeCategories);
        bar.bar->ToggleExtended();
        bar.advanceTo(secondAt);
        bar.bar->ToggleExtended();
        // Counted from the second press, so there is time for a whole collapse where that press
        // was accepted.
        bar.advanceTo(secondAt + Animation + Frame);
        QCOMPARE(bar.bar->extended(), extended);
        QVERIFY(bar.offsetsAre(extended ? Extended : Collapsed));
        // An ignored press must not leave a tween behind that would move the groups later.
        QVERIFY(bar.clock.Tweens().Empty());
    }

    // Presses that come while an earlier move still runs: every group ends where the state
    // says, and the arrow points the state's way.
    void overlappingMovesEndInPlace_data()
    {
        QTest::addColumn<QStringList>("steps"); // a press, or "wait <seconds>"
        QTest::addColumn<QList<double>>("offsets");
        QTest::addColumn<bool>("extended");
        QTest::addColumn<bool>("stripOpen");
        // Long enough for one move to end fully before the next step. The steps are strings, so
        // the number is written as text here and read back in the loop.
        const QString settle = u"wait %1"_s.arg(Animation + Frame);
        QTest::newRow("heart while the bar collapses")
            << QStringList{u"arrow"_s, settle, u"arrow"_s, u"wait 0.3"_s, u"heart"_s} << StripOpen
            << false << true;
        QTest::newRow("heart while the bar collapses, then the strip closed")
            << QStringList{u"arrow"_s, settle,      u"arrow"_s, u"wait 0.3"_s,
                           u"heart"_s, u"wait 2"_s, u"arrow"_s}
            << Collapsed << false << false;
        QTest::newRow("heart just before the collapse ends")
            << QStringList{u"arrow"_s, settle, u"arrow"_s, u"wait 0.7"_s, u"heart"_s} << StripOpen
            << false << true;
        // The strip begins to close 0.6 s after a pick, so an arrow press at 0.8 s falls about 0.2
        // s into that closing. It must extend the bar, not be lost.
        QTest::newRow("arrow while the strip closes after a pick")
            << QStringList{u"heart"_s, settle, u"pick"_s, u"wait 0.8"_s, u"arrow"_s} << Extended
            << true << false;
        QTest::newRow("arrow while the strip closes, then collapsed again")
            << QStringList{u"heart"_s, settle,      u"pick"_s, u"wait 0.8"_s,
                           u"arrow"_s, u"wait 2"_s, u"arrow"_s}
            << Collapsed << false << false;
    }
    void overlappingMovesEndInPlace()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<double>, offsets);
        QFETCH(bool, extended);
        QFETCH(bool, stripOpen);
        Bar bar(ThreeCategories);
        for (const QString& step : steps) {
            // A step that is none of the three presses counts as a wait, and the text after its
            // first space is the number: "wait 0.3" gives 0.3. A misspelt press would therefore
            // pass as a wait of 0 s.
            if (step == u"arrow")
                bar.bar->ToggleExtended();
            else if (step == u"heart")
                bar.bar->FavoriteAction();
            else if (step == u"pick")
                bar.bar->SelectCategory(1);
            else
                bar.advance(step.section(u' ', 1).toDouble());
        }
        // Outlasts what the last step may have set off, including a collapse followed by the
        // strip's opening, so that the checks see the resting state.
        bar.advance(4.0);
        QVERIFY(bar.clock.Tweens().Empty());
        QCOMPARE(bar.bar->extended(), extended);
        QCOMPARE(bar.bar->categoriesOpen(), stripOpen);
        QVERIFY(bar.offsetsAre(offsets));
        // Half a turn for the extended bar and the open strip, none when collapsed.
        const double turn = std::fmod(std::fmod(bar.bar->arrowAngle(), 360.0) + 360.0, 360.0);
        // The remainder is taken twice to bring negative angles into the range from 0 to 360: -180
        // becomes 180, and 180 goes through 540 back to 180. So either direction of turning
        // passes.
        QVERIFY2(near(turn, extended || stripOpen ? 180.0 : 0.0),
                 qPrintable(QString::number(bar.bar->arrowAngle())));
    }

    // The rows cover three outcomes. A quote that is not a favorite is filed at once with one
    // category, and opens the strip with several; either way an extended bar collapses. A quote
    // that is a favorite is removed, and the bar stays as it was.
    void heart_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<double>(
            "extendedFor"); // how long before the heart the arrow was pressed; < 0: never
        QTest::addColumn<bool>("wasFavorite");
        QTest::addColumn<bool>("favoriteAfter");
        QTest::addColumn<bool>("stripOpen");
        QTest::addColumn<bool>("extendedAfter");
        QTest::newRow("one category, collapsed")
            << OneCategory << -1.0 << false << true << false << false;
        QTest::newRow("one category, extended")
            << OneCategory << 1.0 << false << true << false << false;
        QTest::newRow("three categories, collapsed")
            << ThreeCategories << -1.0 << false << false << true << false;
        QTest::newRow("three categories, extended")
            << ThreeCategories << 1.0 << false << false << true << false;
        // The heart comes 0.3 s into the extension, and unlike a second arrow press it is not
        // lost: the strip still opens in the end.
        QTest::newRow("three categories, still extending")
            << ThreeCategories << 0.3 << false << false << true << false;
        QTest::newRow("favorite, one category")
            << OneCategory << -1.0 << true << false << false << false;
        QTest::newRow("favorite, three categories, extended")
            << ThreeCategories << 1.0 << true << false << false << true;
    }
    void heart()
    {
        QFETCH(QStringList, categories);
        QFETCH(double, extendedFor);
        QFETCH(bool, wasFavorite);
        QFETCH(bool, favoriteAfter);
        QFETCH(bool, stripOpen);
        QFETCH(bool, extendedAfter);
        Bar bar(categories);
        const QString quote = bar.current();
        // Filed directly through the favorites, so that the press below is the first one the bar
        // gets.
        if (wasFavorite)
            QVERIFY(bar.favorites->TryFavorite(quote, categories.last()));
        if (extendedFor >= 0.0) {
            bar.bar->ToggleExtended();
            bar.advance(extendedFor);
        }
        const double pressedAt = bar.clock.Time();

        bar.bar->FavoriteAction();
        if (stripOpen && bar.bar->extended()) {
            // The bar collapses first; the strip follows once it has.
            QVERIFY(!bar.bar->categoriesOpen());
            bar.advanceTo(pressedAt + Animation / 2);
            QVERIFY(!bar.bar->categoriesOpen());
        }
        // Three animations leave room for the rest of an extension, the collapse and then the
        // opening of the strip.
        bar.advanceTo(pressedAt + 3 * Animation);

        QCOMPARE(bar.favorites->CheckThisForFavorite(quote), favoriteAfter);
        QCOMPARE(bar.favorites->favoriteCount(), favoriteAfter ? 1 : 0);
        if (favoriteAfter)
            QCOMPARE(bar.favorites->favoriteTovis().first().Category, General);
        QCOMPARE(bar.bar->categoriesOpen(), stripOpen);
        QCOMPARE(bar.bar->extended(), extendedAfter);
        QVERIFY(bar.offsetsAre(stripOpen ? StripOpen : extendedAfter ? Extended : Collapsed));
        if (stripOpen)
            QCOMPARE(bar.strip->rowCount(), categories.size());
        // Filing and removing both show in the log line; opening the strip does not.
        QCOMPARE(bar.page->logText().isEmpty(), stripOpen);
    }

    // While the strip is opening or open, a further heart press must neither close it, start it
    // again, file the quote nor start a log line.
    void heartIgnoredWhileTheStripIsOpen()
    {
        Bar bar(ThreeCategories);
        bar.bar->FavoriteAction();
        bar.advance(Frame);
        bar.bar->FavoriteAction(); // still opening
        bar.advance(Animation);
        bar.bar->FavoriteAction(); // open
        bar.advance(Animation);
        QVERIFY(bar.bar->categoriesOpen());
        QVERIFY(bar.offsetsAre(StripOpen));
        QCOMPARE(bar.favorites->favoriteCount(), 0);
        QVERIFY(!bar.page->inProgressLog());
    }

    void heartIgnoredDuringTheLogLine()
    {
        Bar bar(OneCategory);
        const QString quote = bar.current();
        bar.bar->FavoriteAction();
        QVERIFY(bar.favorites->CheckThisForFavorite(quote));
        // Out, resting, on its way back: 0.7 + 1 + 0.3 s in all.
        for (double at : {0.3, 1.0, 2.0 - Frame}) {
            bar.advanceTo(at);
            bar.bar->FavoriteAction();
            // The first press filed the quote, so an accepted second one would have removed it.
            // Its still being a favorite shows that the press was ignored.
            QVERIFY2(bar.favorites->CheckThisForFavorite(quote), qPrintable(QString::number(at)));
            QCOMPARE(bar.page->logText(), u"adăugat la favorite"_s);
        }
        bar.advance(Frame); // the log line is back
        bar.bar->FavoriteAction();
        QVERIFY(!bar.favorites->CheckThisForFavorite(quote));
    }

    void heartWithoutAQuoteFilesNothing()
    {
        Bar bar(OneCategory, false);
        // Makes sure the setup really left the page without a quote; otherwise the checks below
        // would test something else.
        QVERIFY(!bar.page->hasQuote());
        bar.bar->FavoriteAction();
        bar.advance(3.0);
        QCOMPARE(bar.favorites->favoriteCount(), 0);
        QVERIFY(bar.favorites->favoriteTovis().isEmpty());
    }

    // The rows are added one per frame after the press, not all at once, and the strip scrolls
    // only when the last one is in.
    void stripBuildsOneItemPerFrame()
    {
        Bar bar(ThreeCategories);
        QStringList events;
        connect(&*bar.strip, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex&, int first, int) { events.append(u"row %1"_s.arg(first)); });
        connect(&*bar.strip, &favorites::HomeCategories::scrollPositionChanged, this,
                [&] { events.append(u"scroll %1"_s.arg(bar.strip->scrollPosition())); });
        bar.bar->FavoriteAction();
        QCOMPARE(bar.strip->rowCount(), 0);
        for (int frame = 1; frame <= 3; ++frame) {
            // Exactly one step of the clock, since the row count is checked after each frame.
            bar.clock.Advance(Frame);
            QCOMPARE(bar.strip->rowCount(), frame);
            QCOMPARE(bar.strip->scrollPosition(), frame == 3 ? 1.0 : 0.0);
        }
        bar.advance(1.0);
        // The signals are compared in order after another second: three single rows, then one
        // scroll, with no later repeat.
        QCOMPARE(events, (QStringList{u"row 0"_s, u"row 1"_s, u"row 2"_s, u"scroll 1"_s}));
        QStringList names;
        for (favorites::CategoryPrefab* item : bar.strip->Items()) {
            names.append(item->categoryName());
            QVERIFY(item->interactable());
            QCOMPARE(item->nameColor(), QColor(Qt::white));
        }
        QCOMPARE(names, ThreeCategories);
        const QModelIndex second = bar.strip->index(1);
        // The model hands out the item object itself, so a delegate and a caller of Item() work on
        // the same one.
        QCOMPARE(bar.strip->data(second, favorites::HomeCategories::ItemRole)
                     .value<favorites::CategoryPrefab*>(),
                 bar.strip->Item(1));
    }

    // Only the first pick counts, whether the second hits the same item or another, in the same
    // frame or later while the strip is still open.
    void quickPicksFileOnce_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("framesBetween");
        QTest::newRow("two items, same frame") << 1 << 2 << 0;
        QTest::newRow("same item twice") << 1 << 1 << 0;
        QTest::newRow("same item, next frame") << 2 << 2 << 1;
        // 18 frames of 1/60 s are 0.3 s, half of the 0.6 s for which the strip stays open after a
        // pick.
        QTest::newRow("another item, 0.3 s later") << 2 << 0 << 18;
    }
    void quickPicksFileOnce()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, framesBetween);
        Bar bar(ThreeCategories);
        const QString quote = bar.current();
        bar.bar->FavoriteAction();
        bar.advance(Animation);
        bar.bar->SelectCategory(first);
        for (int i = 0; i < framesBetween; ++i)
            bar.clock.Advance(Frame);
        bar.bar->SelectCategory(second);
        bar.advance(3.0);

        // The whole list is compared, so a second entry fails the test just as a wrong category
        // does.
        QCOMPARE(bar.favorites->favoriteTovis(),
                 (QList<core::QuoteWithCategory>{{quote, ThreeCategories[first]}}));
        QVERIFY(bar.page->isFavorite());
        // The strip has closed by now, but its items stay until the next opening. All are
        // disabled, and only the first one picked has the app's colour.
        const QList<favorites::CategoryPrefab*> items = bar.strip->Items();
        for (int row = 0; row < items.size(); ++row) {
            QVERIFY(!items[row]->interactable());
            QCOMPARE(items[row]->nameColor(),
                     row == first ? colorOf(CommonVariables::AppColor) : QColor(Qt::white));
        }
    }

    void pickClosesTheStrip_data()
    {
        QTest::addColumn<double>("pickAfter");
        QTest::newRow("once it is open") << Animation + 0.2;
        QTest::newRow("while it still slides in") << 0.1;
    }
    void pickClosesTheStrip()
    {
        QFETCH(double, pickAfter);
        Bar bar(ThreeCategories);
        bar.bar->FavoriteAction();
        bar.advance(pickAfter);
        // At one row per frame, the shorter wait of 0.1 s is six frames, enough for all three
        // rows, so row 2 can be picked while the strip is still moving.
        QCOMPARE(bar.strip->rowCount(), 3);
        const double pickedAt = bar.clock.Time();
        bar.bar->SelectCategory(2);
        QVERIFY(bar.favorites->CheckThisForFavorite(bar.current()));
        // The strip shows which button the quote went to.
        QVERIFY(bar.strip->Item(2)->picked());
        QVERIFY(!bar.strip->Item(0)->picked() && !bar.strip->Item(1)->picked());
        bar.advanceTo(pickedAt + HomeButtonsActions::PickSeconds - Frame);
        QVERIFY(bar.bar->categoriesOpen());
        // 0.6 s after the pick; a strip still sliding in then may finish that first.
        const double closedBy =
            pickAfter >= Animation ? pickedAt + HomeButtonsActions::PickSeconds : Animation + Frame;
        // For the pick at 0.1 s the 0.6 s are over at 0.7 s, but the opening that began at 0 may
        // run to its end first. The limit is then one frame after a full animation.
        bar.advanceTo(closedBy);
        QVERIFY(!bar.bar->categoriesOpen());
        bar.advance(Animation + Frame);
        QVERIFY(bar.offsetsAre(Collapsed));
        QVERIFY(!bar.bar->extended());
        QCOMPARE(bar.favorites->favoriteCount(), 1);
    }

    // A pick plans to close the strip 0.6 s later. If the strip is closed by hand before that, the
    // planned closing must have no effect when its time comes, or it would disturb a bar that is
    // already in place.
    void stripClosedByHandAfterAPickStaysClosed_data()
    {
        QTest::addColumn<double>("closedAfter"); // seconds after the pick
        QTest::addColumn<bool>("openedAgain");   // once it has closed
        QTest::newRow("at once") << 0.0 << false;
        QTest::newRow("0.3 s") << 0.3 << false;
        QTest::newRow("just before the strip would close") << 0.55 << false;
        QTest::newRow("then opened again for another quote") << 0.1 << true;
    }
    void stripClosedByHandAfterAPickStaysClosed()
    {
        QFETCH(double, closedAfter);
        QFETCH(bool, openedAgain);
        Bar bar(ThreeCategories);
        bar.bar->FavoriteAction();
        // The strip has to be fully open first, so that the press below meets no opening move.
        bar.advance(Animation + Frame);
        const double pickedAt = bar.clock.Time();
        bar.bar->SelectCategory(1);
        bar.advanceTo(pickedAt + closedAfter);
        bar.bar->ToggleExtended(); // the strip's close button
        QVERIFY(!bar.bar->categoriesOpen());
        if (openedAgain) {
            // The heart waits for the log line; a direct call does not.
            bar.advance(Animation + Frame);
            bar.bar->ToggleCategories();
            QVERIFY(bar.bar->categoriesOpen());
        }
        bar.advance(3.0);
        QCOMPARE(bar.bar->categoriesOpen(), openedAgain);
        QVERIFY(!bar.bar->extended());
        QVERIFY(bar.offsetsAre(openedAgain ? StripOpen : Collapsed));
        QCOMPARE(bar.favorites->favoriteCount(), 1);
    }

    void nextOpeningShowsFreshItems()
    {
        Bar bar(ThreeCategories);
        bar.bar->FavoriteAction();
        bar.advance(Animation);
        // A QPointer turns null when its object is deleted, so these show later whether the old
        // items are really gone.
        const QList<QPointer<favorites::CategoryPrefab>> earlier(bar.strip->Items().begin(),
                                                                 bar.strip->Items().end());
        bar.bar->SelectCategory(1);
        bar.advance(3.0); // closed, and the log line is back
        QVERIFY(!bar.bar->categoriesOpen());

        // A new quote is needed, as the heart would otherwise remove the one just filed instead of
        // opening the strip.
        bar.page->Generate();
        QVERIFY(!bar.page->isFavorite());
        bar.bar->FavoriteAction();
        QVERIFY(bar.bar->categoriesOpen());
        bar.advance(Animation);
        QCOMPARE(bar.strip->rowCount(), 3);
        for (const QPointer<favorites::CategoryPrefab>& old : earlier)
            QVERIFY(old.isNull());
        for (favorites::CategoryPrefab* item : bar.strip->Items()) {
            QVERIFY(item->interactable());
            QCOMPARE(item->nameColor(), QColor(Qt::white));
        }
        // Picking works again on the new items, although the earlier ones were disabled by their
        // pick. The later entry goes to the end of the list.
        bar.bar->SelectCategory(0);
        QCOMPARE(bar.favorites->favoriteCount(), 2);
        QCOMPARE(bar.favorites->favoriteTovis().last().Category, General);
    }

    void checkForCollapsed_data()
    {
        QTest::addColumn<bool>("extendFirst");
        QTest::newRow("extended") << true;
        QTest::newRow("collapsed") << false;
    }
    void checkForCollapsed()
    {
        QFETCH(bool, extendFirst);
        Bar bar(ThreeCategories);
        if (extendFirst) {
            bar.bar->ToggleExtended();
            // Lets the extension finish, so that a tween seen after the call below can only come
            // from that call.
            bar.advance(Animation + Frame);
        }
        bar.bar->CheckForCollapsed();
        // Checks both cases at once: an extended bar starts to collapse, while a collapsed one
        // starts no tween at all.
        QCOMPARE(bar.clock.Tweens().IsTweening(&*bar.bar), extendFirst);
        bar.advance(Animation + Frame);
        QVERIFY(!bar.bar->extended());
        QVERIFY(bar.offsetsAre(Collapsed));
        QVERIFY(near(bar.bar->arrowAngle(), 0.0));
    }

    void screenActionFades()
    {
        Bar bar(OneCategory);
        engine::Page& page = *bar.picturePage;
        QVERIFY(!page.shown());
        bar.bar->ScreenAction();
        // The page is shown in the same call but fully transparent, so it does not flash up before
        // the fade.
        QVERIFY(page.shown());
        QCOMPARE(page.opacity(), 0.0);
        bar.advance(0.3);
        const double midway = page.opacity();
        QVERIFY2(midway > 0.0 && midway < 1.0, qPrintable(QString::number(midway)));

        // Comes 0.3 s into the fade. A restart would drop the opacity to 0, and a fade begun anew
        // would not be complete at 0.6 s.
        bar.bar->ScreenAction(); // ignored: neither restarted nor stretched
        QCOMPARE(page.opacity(), midway);
        bar.advanceTo(0.4);
        const double later = page.opacity();
        QVERIFY2(later > midway && later < 1.0, qPrintable(QString::number(later)));
        QVERIFY(bar.bar->isSwitchingPicturePage);
        bar.advanceTo(0.6);
        QCOMPARE(page.opacity(), 1.0);
        QVERIFY(!bar.bar->isSwitchingPicturePage);
        bar.advance(1.0);
        QCOMPARE(page.opacity(), 1.0);

        // Closed by its own page and opened again: a new fade from nothing.
        page.SetShown(false);
        // The page was hidden without the bar's help, so the bar must not go by an earlier fade:
        // the opacity has to start from 0 again, not from the 1 it was left at.
        bar.bar->ScreenAction();
        QVERIFY(page.shown());
        QCOMPARE(page.opacity(), 0.0);
        bar.advance(0.6);
        QCOMPARE(page.opacity(), 1.0);
    }

    // Quotes mark a line break with "@"; the text handed to other programs must have a real line
    // feed in its place.
    void shareHandsOverTheQuoteWithLineFeeds()
    {
        Bar bar(OneCategory);
        bar.page->SetOnlyQuote(u"Unu@Doi"_s);
        bar.bar->ShareText();
        QCOMPARE(bar.share.shared, QStringList{u"Unu\nDoi"_s});
    }

    void mailtoCarriesTheWholeQuote()
    {
        // Holds the characters that mean something in a URL, a line feed, Romanian letters and an
        // emoji outside the 16-bit range, so each kind has to survive the encoding.
        const QString quote = u"Tu & eu #1? 50% + ceva\nȘi încă: ăâîșț „ghilimele” — 😊"_s;
        QString expected = quote;
        // Mail links write a line break as CR and LF together, so the body read back differs from
        // the quote in just this.
        expected.replace(u"\n"_s, u"\r\n"_s);

        platform::doubles::RecordingClipboard clipboard;
        platform::doubles::RecordingToast toast;
        QList<QUrl> opened;
        // Stands in for the system's URL opener: it records the link, and true reports that a
        // program took it.
        platform::DesktopShare share(clipboard, toast, [&](const QUrl& url) {
            opened.append(url);
            return true;
        });
        share.ShareText(quote);
        share.SendByEmail();
        QCOMPARE(opened.size(), 1);
        const QUrl url = opened.first();
        QCOMPARE(url, platform::DesktopShare::MailtoUrl(quote));
        QVERIFY(url.isValid());
        QCOMPARE(url.scheme(), u"mailto"_s);
        // Sending closes the share dialog, and a successful hand-over shows no toast.
        QVERIFY(!share.open());
        QVERIFY(toast.shown.isEmpty());

        const QString encoded = QString::fromLatin1(url.toEncoded());
        QVERIFY2(encoded.startsWith(u"mailto:?body="_s), qPrintable(encoded));
        // The first "=" ends the field name, and everything after it is the encoded text.
        const QString body = encoded.mid(encoded.indexOf(u'=') + 1);
        // The escapes of &, #, ?, %, + and the line break, then the UTF-8 bytes of "Ș" and "ă".
        // The case of the hex digits is left open, as both are valid.
        for (const QString& escape : {u"%26"_s, u"%23"_s, u"%3F"_s, u"%25"_s, u"%2B"_s, u"%0D%0A"_s,
                                      u"%C8%98"_s, u"%C4%83"_s})
            QVERIFY2(body.contains(escape, Qt::CaseInsensitive),
                     qPrintable(escape + u" in "_s + body));
        // Left raw, "&" would start another field and "#" would cut the body off as a fragment,
        // while "+" is read as a space by some programs.
        for (QChar raw : {u'&', u'#', u'?', u'+', u'=', u' ', u'\n', u'\r'})
            QVERIFY2(!body.contains(raw), qPrintable(body));
        // With only ASCII left, the toLatin1() further down loses nothing.
        for (QChar c : body)
            QVERIFY2(c.unicode() < 0x80, qPrintable(body));

        QCOMPARE(QUrlQuery(url).queryItemValue(u"body"_s, QUrl::FullyDecoded), expected);
        // Read back the way a mail program would: the raw query, split and percent-decoded.
        const QUrl reparsed(encoded, QUrl::StrictMode);
        QCOMPARE(QUrlQuery(reparsed).queryItemValue(u"body"_s, QUrl::FullyDecoded), expected);
        QCOMPARE(QUrl::fromPercentEncoding(body.toLatin1()), expected);
    }

    // An opener that returns false stands for a system without a mail program. The user is told by
    // a toast, and the dialog closes all the same.
    void mailWithoutAMailProgramSaysSo()
    {
        platform::doubles::RecordingClipboard clipboard;
        platform::doubles::RecordingToast toast;
        platform::DesktopShare share(clipboard, toast, [](const QUrl&) { return false; });
        share.ShareText(u"Unu"_s);
        share.SendByEmail();
        QCOMPARE(toast.shown, QStringList{u"Nu am găsit o aplicație de e-mail."_s});
        QVERIFY(!share.open());
        // A new share replaces the earlier text. The clipboard must hold this one alone, which
        // also shows that the failed mail copied nothing.
        share.ShareText(u"Doi\nTrei"_s);
        share.CopyText();
        QCOMPARE(clipboard.texts, QStringList{u"Doi\nTrei"_s});
        QCOMPARE(toast.shown.last(), u"Citat copiat!"_s);
    }
};

// The tests read state and need no window, so the variant without a GUI application is enough. The
// include below it is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestActionBar)
#include "tst_actionbar.moc"
