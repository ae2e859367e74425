// The home page in the real window on a later run: new quotes, the swipe and the long press
// on the quote, the heart with and without the category strip, and the share sheet, all
// driven by mouse events with every frame ticked on the hand clock.

#include "LaterRun.h"
#include "UiHarness.h"

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/PersonalData.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <optional>

// A statically linked QML module must be named somewhere, or the linker may drop it and its types
// are never registered. The macro defines symbols of its own, so it stands at file scope, outside
// the namespace below.
Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using platform::doubles::MemoryPreferences;
using platform::doubles::RecordingClipboard;
using ui::AppSession;
using ui::homeFullyShown;
using ui::openHome;
using ui::prepareLaterRun;

namespace {

// Hands back the session's own list by reference, so a call made after more input sees what was
// copied since. It is good only while the session lives.
QStringList& copiedTexts(AppSession& s)
{
    return s.CopiedTexts();
}

const QString General = CommonVariables::DefaultCategory;

// Sets just these two gestures and leaves the other fields at their defaults. A test that needs
// the double tap sets it on the result, as gesturesAfterAnIdleStretch does.
core::Gestures gesturesWith(bool swipe, bool longPress)
{
    core::Gestures gestures;
    gestures.SlideTap = swipe;
    gestures.LongTap = longPress;
    return gestures;
}

// A built-in quote of several lines, not only its author's: "@" inside the text itself.
QString quoteOfSeveralLines()
{
    // In a stored quote "@" marks a line break. "Text@Author" has one and is passed over, while
    // "One@Two@Author" has two and is taken. The first match wins. When none matches the result is
    // empty, which initTestCase refuses before any test relies on it.
    for (const QString& quote : ui::BuiltInQuotes()) {
        if (quote.count(u'@') >= 2)
            return quote;
    }
    return {};
}

// The favorites file as it is on disk, or nothing when there is no such file.
std::optional<core::FavoritesList> favoritesOnDisk(const QString& folder)
{
    QFile file(QDir(folder).filePath(CommonVariables::FavoriteListPathFile));
    // Any failure to open counts as no file, not only a missing one. A test that must know the
    // path is really gone asks QFile::exists as well.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    auto record = core::nrbf::ReadRecord<core::FavoritesList>(file.readAll());
    if (!record) {
        // Read as one entry that says so, which no expected list matches.
        qWarning("Favorites file unreadable: %s", qPrintable(record.GetError().ToString()));
        return core::FavoritesList{{{u"<unreadable>"_s, {}}}};
    }
    // The value may be taken only after the check above, and it is moved out because the result is
    // not used again.
    return std::move(record).Value();
}

// Worked out from the layout at the moment of the call, so a point kept across a resize would no
// longer be the centre.
QPointF quoteAreaCentre(AppSession& s)
{
    return s.SceneRect(u"quoteArea"_s).center();
}

// A finger pressed at `from`, moved `dx` pixels sideways in steps with a frame after each,
// held there for a frame, then lifted: the swipe detector looks once per frame.
void drag(AppSession& s, QPointF from, double dx)
{
    // A drag of 104 pixels becomes 13 moves of 8 pixels, each seen by a frame. One single jump
    // would give the detector no path to follow.
    constexpr int Steps = 13;
    QTest::mousePress(s.Window(), Qt::LeftButton, {}, from.toPoint());
    s.Step();
    for (int i = 1; i <= Steps; ++i) {
        // `dx` is a double, so the division keeps its fraction. At the last step the offset is
        // exactly `dx`, the same point where the button is then released.
        QTest::mouseMove(s.Window(), (from + QPointF(dx * i / Steps, 0)).toPoint());
        s.Step();
    }
    s.Step();
    QTest::mouseRelease(s.Window(), Qt::LeftButton, {}, (from + QPointF(dx, 0)).toPoint());
    // Delivers the release but ticks no frame, so the caller steps once more before it looks at
    // what the swipe did.
    s.ProcessEvents();
}

// The heart as a user sees it: filled in the app's colour and offering removal, or not.
bool heartShowsFavorite(AppSession& s, bool favorite)
{
    QQuickItem* heart = s.Item(u"heartButton"_s);
    // Colours are compared by name(), "#rrggbb", so the heart's alpha plays no part in the answer.
    const QString colour =
        (favorite ? QColor(CommonVariables::HexAppColor) : QColor(Qt::white)).name();
    const QString text = favorite ? u"Elimină din favorite"_s : u"Adaugă la favorite"_s;
    // A heart that is not there makes this false through the first operand, before its properties
    // are read.
    const bool shown = heart && heart->property("color").value<QColor>().name() == colour &&
                       heart->property("text").toString() == text;
    // The manager's state and the drawn heart must both agree with `favorite`. A heart that shows
    // one thing while the manager holds the other fails for either value.
    return s.Home()->globalManager()->isFavorite() == favorite && shown;
}

// Asks for both the visible line and the manager's own flag, since the tests also check that the
// flag falls once the line has gone.
bool logLineShown(AppSession& s)
{
    return s.Shown(u"logLine"_s) && s.Home()->globalManager()->inProgressLog();
}

} // namespace

// Every test builds its own world in the same order: a temporary folder and preferences, then
// prepareLaterRun to write the state the app will find, then the session, which must come last
// because it starts from that state. Being declared last, the session is also destroyed first,
// while its folder still exists. After input, Step and Run move the hand clock, and a result that
// takes time is checked only after enough of it has been ticked. The `_data` slots supply the rows
// of the test whose name they share.
class TestUiHome : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, and a failed check here stops them all. The quote checks keep
    // the later tests from running on an empty quote.
    void initTestCase()
    {
        ui::PrepareApplication();
        QVERIFY(!ui::BuiltInQuotes().isEmpty());
        QVERIFY(!quoteOfSeveralLines().isEmpty());
    }

    void newQuoteButtonShowsAnotherQuoteAndKeepsTheLastInHistory()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        home::GlobalManager* home = s.Home()->globalManager();
        QVERIFY(home->LeftQuotes.isEmpty());

        // The quotes as the manager holds them and as the page shows them are kept in separate
        // lists, and each is checked against its own kind.
        QStringList shown{home->CurrentTovi()};
        QStringList onScreen{s.Text(u"quoteText"_s)};
        for (int press = 1; press <= 2; ++press) {
            QVERIFY(s.Click(u"generateButton"_s));
            s.Step();
            // Compared with every text seen so far, not only the last one, so a second press that
            // returned to the first quote would fail too.
            QVERIFY2(!onScreen.contains(s.Text(u"quoteText"_s)),
                     qPrintable(s.Text(u"quoteText"_s)));
            // At this point `shown` still lacks the new quote. After the first press the history
            // must be {first}, after the second {first, second}, oldest at the front. That is why
            // the append comes after the comparison.
            QCOMPARE(home->LeftQuotes, shown);
            shown.append(home->CurrentTovi());
            onScreen.append(s.Text(u"quoteText"_s));
        }
    }

    void swipeRightGoesBackWhenSwipesAreOn_data()
    {
        QTest::addColumn<bool>("swipesOn");
        // Given as a multiple of the threshold, so that 0.9 and 1.1 lie on either side of it
        // whatever its size in pixels.
        QTest::addColumn<double>("distance"); // in thresholds
        QTest::addColumn<bool>("goesBack");
        QTest::newRow("on, past the threshold") << true << 1.1 << true;
        // The same drag as the row above with only the setting changed, so a different outcome can
        // come from nothing but the setting.
        QTest::newRow("off, past the threshold") << false << 1.1 << false;
        QTest::newRow("on, short of the threshold") << true << 0.9 << false;
    }
    void swipeRightGoesBackWhenSwipesAreOn()
    {
        QFETCH(bool, swipesOn);
        QFETCH(double, distance);
        QFETCH(bool, goesBack);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        // The long press is off, so that a finger held during the drag cannot set off a copy.
        QVERIFY(prepareLaterRun(folder.path(), preferences, gesturesWith(swipesOn, false)));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        home::GlobalManager* home = s.Home()->globalManager();
        const QString first = home->CurrentTovi();
        const QString firstOnScreen = s.Text(u"quoteText"_s);
        // Makes a history to go back to. On a fresh home page LeftQuotes is empty and a swipe to
        // the right would have nothing to show.
        QVERIFY(s.Click(u"generateButton"_s));
        s.Step();
        const QString second = home->CurrentTovi();
        const QString secondOnScreen = s.Text(u"quoteText"_s);
        // Were the two quotes equal, going back and staying put would look the same.
        QVERIFY(second != first);
        // A phone-sized window: about 94 pixels, not most of its width.
        distance *= home::SwipeTouch::ThresholdPixels();
        // On a window 405 pixels wide the limit is 121.5, and 1.1 thresholds of about 94 pixels
        // come to about 103.
        QVERIFY(distance < 0.3 * s.Window()->width());

        // From a little left of the middle, so the whole drag stays inside the quote area.
        const QPointF from = quoteAreaCentre(s) - QPointF(distance / 2, 0);
        // The start lies half the distance left of the centre and the end half of it right, so
        // checking the end covers the start as well.
        QVERIFY(s.SceneRect(u"quoteArea"_s).contains(from + QPointF(distance, 0)));
        drag(s, from, distance);
        s.Step();

        // Going back moves the quote that was on screen to RightQuotes and takes the earlier one
        // out of LeftQuotes. A swipe that is not taken must leave both lists as the button press
        // left them.
        if (goesBack) {
            QCOMPARE(home->CurrentTovi(), first);
            QCOMPARE(s.Text(u"quoteText"_s), firstOnScreen);
            QVERIFY(home->LeftQuotes.isEmpty());
            QCOMPARE(home->RightQuotes, QStringList{second});
        } else {
            QCOMPARE(home->CurrentTovi(), second);
            QCOMPARE(s.Text(u"quoteText"_s), secondOnScreen);
            QCOMPARE(home->LeftQuotes, QStringList{first});
            QVERIFY(home->RightQuotes.isEmpty());
        }
    }

    void longPressCopiesTheQuoteWithItsLineFeeds_data()
    {
        QTest::addColumn<bool>("longPressOn");
        QTest::newRow("on") << true;
        QTest::newRow("off") << false;
    }
    void longPressCopiesTheQuoteWithItsLineFeeds()
    {
        QFETCH(bool, longPressOn);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, gesturesWith(false, longPressOn)));
        AppSession s(folder.path(), preferences);
        const QString stored = quoteOfSeveralLines();
        QVERIFY(openHome(s, stored));
        // replace() changes the string in place, so it works on a copy of `stored`.
        // "One@Two@Author" is expected on the clipboard as three lines.
        const QString asShown = QString(stored).replace(u'@', u'\n');
        QCOMPARE(s.Home()->globalManager()->CurrentTovi(), asShown);

        const QPoint at = quoteAreaCentre(s).toPoint();
        QTest::mousePress(s.Window(), Qt::LeftButton, {}, at);
        s.Run(0.9);
        QVERIFY(copiedTexts(s).isEmpty()); // not before the second is up
        // Brings the press to 1.1 seconds, just past the one-second mark, so the two checks close
        // in on the moment of the copy from both sides.
        s.Run(0.2);
        QTest::mouseRelease(s.Window(), Qt::LeftButton, {}, at);
        s.Run(0.3); // the toast's fade-in

        if (longPressOn) {
            QCOMPARE(copiedTexts(s), QStringList{asShown});
            QVERIFY(s.Shown(u"toast"_s));
            QCOMPARE(s.Text(u"toastText"_s), CommonVariables::Gestures_SuccessfullyCopied);
        } else {
            QVERIFY(copiedTexts(s).isEmpty());
            // The toast's own state is asked as well as its item, so a toast that was raised but
            // is not yet visible is caught too.
            QVERIFY(!s.Root().toast()->shown());
            QVERIFY(!s.Shown(u"toast"_s));
        }
    }

    // Seconds after the last input, with nothing moving, the gestures are read as they are
    // at any other time: a double tap opens the picture page, a short press copies nothing.
    void gesturesAfterAnIdleStretch_data()
    {
        QTest::addColumn<double>("idle");
        QTest::newRow("3 s") << 3.0;
        QTest::newRow("an hour") << 3600.0;
    }
    void gesturesAfterAnIdleStretch()
    {
        QFETCH(double, idle);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        core::Gestures gestures = gesturesWith(false, true);
        // gesturesWith does not touch this one. The long press is on too, so the empty clipboard
        // at the end means the press was judged short, not that the gesture was off.
        gestures.DoubleTap = true;
        QVERIFY(prepareLaterRun(folder.path(), preferences, gestures));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        const QPoint at = quoteAreaCentre(s).toPoint();

        // Repeated so that later rounds begin with the times of earlier taps already recorded, and
        // not only from a fresh start.
        for (int attempt = 0; attempt < 3; ++attempt) {
            s.Idle(idle);
            QTest::mouseClick(s.Window(), Qt::LeftButton, {}, at);
            s.Run(0.1);
            QTest::mouseClick(s.Window(), Qt::LeftButton, {}, at);
            QVERIFY(s.RunUntil([&] { return s.Shown(u"PicturePage"_s); }, 2.0));
            QVERIFY(s.Click(u"closePicture"_s));
            // The next round's taps need the quote area back, so the picture page must have gone
            // completely first.
            QVERIFY(s.RunUntil([&] { return homeFullyShown(s); }, 3.0));
        }

        s.Idle(idle);
        QTest::mousePress(s.Window(), Qt::LeftButton, {}, at);
        s.Run(0.1);
        QTest::mouseRelease(s.Window(), Qt::LeftButton, {}, at);
        // Runs well past the second a long press takes. A press whose release was missed, or whose
        // start was dated before the idle stretch, would have copied by now.
        s.Run(1.5);
        QVERIFY(copiedTexts(s).isEmpty());
        QVERIFY(!s.Shown(u"PicturePage"_s));
    }

    void heartWithOnlyTheDefaultCategoryFilesAndRemovesTheQuote()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        // With a single category the heart files at once and the strip never opens. The rest of
        // the test depends on this.
        QCOMPARE(s.Main()->favorites()->logic()->myQuoteCategories(), QStringList{General});
        home::GlobalManager* home = s.Home()->globalManager();
        const QString quote = home->CurrentTovi();
        QVERIFY(heartShowsFavorite(s, false));
        QVERIFY(!favoritesOnDisk(folder.path()));
        QVERIFY(!s.Shown(u"logLine"_s));

        // A failed QVERIFY in a lambda leaves only the lambda. Each call is therefore followed by
        // a look at currentTestFailed, without which the test would run on after a failure.
        const auto pressHeartAndSeeLog = [&](const QString& log) {
            // Read before the click, so that the times below count from the press itself.
            const double pressedAt = s.Clock().Time();
            QVERIFY(s.Click(u"heartButton"_s));
            QVERIFY(!s.Home()->footer()->categoriesOpen());
            s.Run(0.75); // slid down into view
            QVERIFY(logLineShown(s));
            QCOMPARE(s.Text(u"logText"_s), log);
            const QRectF line = s.SceneRect(u"logLine"_s);
            QVERIFY2(s.WindowRect().contains(line),
                     qPrintable(u"%1, %2"_s.arg(line.y()).arg(line.bottom())));
            // Runs only what is left of 1.9 seconds: after about 0.75 already ticked, some 1.15
            // more. The line must still be there then and gone within the next 0.3, which puts its
            // end at about two seconds.
            s.Run(1.9 - (s.Clock().Time() - pressedAt));
            QVERIFY(logLineShown(s));
            QVERIFY(s.RunUntil([&] { return !s.Shown(u"logLine"_s); }, 0.3));
            QVERIFY(!home->inProgressLog());
        };

        pressHeartAndSeeLog(CommonVariables::Logs_QuoteAddedSuccessfully);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(heartShowsFavorite(s, true));
        std::optional<core::FavoritesList> stored = favoritesOnDisk(folder.path());
        QVERIFY(stored);
        // The extra parentheses keep the commas inside the braces from being read as more macro
        // arguments.
        QCOMPARE(stored->Quotes, (QList<core::QuoteWithCategory>{{quote, General}}));

        pressHeartAndSeeLog(CommonVariables::Logs_QuoteEliminatedSuccessfully);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(heartShowsFavorite(s, false));
        // Removing the last favorite deletes the file instead of storing an empty list. The reader
        // also returns nothing for a file it cannot open, so the path itself is checked next.
        QVERIFY(!favoritesOnDisk(folder.path()));
        QVERIFY(
            !QFile::exists(QDir(folder.path()).filePath(CommonVariables::FavoriteListPathFile)));
    }

    void heartWhoseSaveFailsLooksUnchangedAndSaysSo_data()
    {
        QTest::addColumn<QStringList>("categories");
        QTest::newRow("filed at once") << QStringList{General};
        QTest::newRow("filed from the strip") << QStringList{General, u"Iubire"_s};
    }
    void heartWhoseSaveFailsLooksUnchangedAndSaysSo()
    {
        QFETCH(QStringList, categories);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}, categories));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        // A folder where the favorites file goes: it cannot be written.
        const QString favoritesPath =
            QDir(folder.path()).filePath(CommonVariables::FavoriteListPathFile);
        // The inner folder makes the outer one non-empty, so it cannot be removed as simply as an
        // empty one and keeps blocking the path.
        QVERIFY(QDir().mkpath(favoritesPath + u"/inside"_s));

        QVERIFY(s.Click(u"heartButton"_s));
        // With one category the press above has already tried to save. With two it has only opened
        // the strip, and the save is tried when the second category is picked.
        if (categories.size() > 1) {
            QVERIFY(s.RunUntil([&] { return s.Item(u"category1"_s) != nullptr; }, 2.0));
            s.Run(1.0);
            QVERIFY(s.Click(u"category1"_s));
        }
        // Looked at in each of the 60 frames, because a heart that filled for a moment and then
        // went back would escape a single check at the end.
        for (int frame = 0; frame < 60; ++frame) {
            s.Step();
            QVERIFY2(!s.Shown(u"logLine"_s), "a log line for a favorite that was not saved");
            QVERIFY(heartShowsFavorite(s, false));
        }
        QVERIFY(s.Shown(u"toast"_s));
        QCOMPARE(s.Text(u"toastText"_s), CommonVariables::Storage_SaveFailed);
        QVERIFY(s.Home()->globalManager()->heartScale() == 1.0);
        // The list in memory must not hold the quote either, or it would differ from what the disk
        // has.
        QVERIFY(s.Main()->favorites()->logic()->favoriteTovis().isEmpty());

        // With the file writable again, the next press files it.
        QVERIFY(QDir(favoritesPath).removeRecursively());
        s.Run(3.0);
        s.Home()->footer()->CheckForCollapsed();
        s.Run(1.0);
        QVERIFY(s.Click(u"heartButton"_s));
        if (categories.size() > 1) {
            s.Run(1.0);
            QVERIFY(s.Click(u"category1"_s));
        }
        s.Run(0.75);
        QVERIFY(heartShowsFavorite(s, true));
        QCOMPARE(s.Text(u"logText"_s), CommonVariables::Logs_QuoteAddedSuccessfully);
        QVERIFY(favoritesOnDisk(folder.path()));
    }

    void heartWhileTheLogLineShowsDoesNothing()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        QVERIFY(s.Click(u"heartButton"_s));
        // One second is well inside the time the log line stays, which is about two.
        s.Run(1.0);
        QVERIFY(logLineShown(s));
        QVERIFY(s.Click(u"heartButton"_s));
        s.Run(0.1);
        // Had the second press been taken, it would have removed the only favorite: the heart
        // would be empty, the log text different and the file gone.
        QVERIFY(heartShowsFavorite(s, true));
        QCOMPARE(s.Text(u"logText"_s), CommonVariables::Logs_QuoteAddedSuccessfully);
        const std::optional<core::FavoritesList> stored = favoritesOnDisk(folder.path());
        QVERIFY(stored);
        QCOMPARE(stored->Quotes.size(), qsizetype(1));
    }

    void heartWithCategoriesFilesTheQuoteFromTheStrip_data()
    {
        QTest::addColumn<bool>("pickOnceOpen");
        QTest::newRow("picked once the strip is open") << true;
        QTest::newRow("picked while it still slides open") << false;
    }
    void heartWithCategoriesFilesTheQuoteFromTheStrip()
    {
        QFETCH(bool, pickOnceOpen);
        // The order matters: item names carry the index, so category1 is "Iubire" and category2 is
        // "Muncă".
        const QStringList categories{General, u"Iubire"_s, u"Muncă"_s};
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}, categories));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        home::GlobalManager* home = s.Home()->globalManager();
        home::HomeButtonsActions* footer = s.Home()->footer();
        favorites::HomeCategories* strip = footer->homeCategories();
        QCOMPARE(s.Main()->favorites()->logic()->myQuoteCategories(), categories);
        const QString quote = home->CurrentTovi();

        QVERIFY(!s.Shown(u"categoryStrip"_s));
        QVERIFY(s.Click(u"heartButton"_s));
        QVERIFY(footer->categoriesOpen());
        QVERIFY(s.Shown(u"categoryStrip"_s));
        QVERIFY(heartShowsFavorite(s, false)); // nothing is filed before a category is picked
        // The rows come one per frame: none on opening, one after the first step, two after the
        // second. The loop checks that each frame adds exactly the next category and that the one
        // after it does not exist yet.
        QCOMPARE(strip->rowCount(), 0);
        for (int row = 0; row < int(categories.size()); ++row) {
            s.Step();
            QCOMPARE(strip->rowCount(), row + 1);
            // The list makes its item when the window next lays itself out, which the
            // platform schedules on a wall-clock timer: waited for, the hand clock stands.
            const QString name = u"category%1"_s.arg(row);
            QVERIFY2(QTest::qWaitFor([&] { return s.Item(name) != nullptr; }), qPrintable(name));
            QCOMPARE(s.Item(name)->property("text").toString(), categories.at(row));
            QVERIFY(!s.Item(u"category%1"_s.arg(row + 1)));
        }
        // The other row goes straight on and picks while the strip is still opening, which decides
        // how the closing time is worked out below.
        if (pickOnceOpen)
            QVERIFY(s.RunUntil([&] { return !footer->isExtendedCategoriesInProcess; }, 2.0));
        QVERIFY(s.Shown(u"category1"_s));

        const double pickedAt = s.Clock().Time();
        QVERIFY(s.Click(u"category1"_s));
        QVERIFY(heartShowsFavorite(s, true));
        const std::optional<core::FavoritesList> stored = favoritesOnDisk(folder.path());
        QVERIFY(stored);
        QCOMPARE(stored->Quotes, (QList<core::QuoteWithCategory>{{quote, u"Iubire"_s}}));
        QCOMPARE(s.Text(u"logText"_s), CommonVariables::Logs_QuoteAddedSuccessfully);
        // The strip takes one pick: the other items no longer answer.
        QVERIFY(s.Click(u"category2"_s));
        // With value_or a missing file counts as zero favorites and fails the comparison, where
        // reading an empty optional would be undefined.
        QCOMPARE(favoritesOnDisk(folder.path()).value_or(core::FavoritesList{}).Quotes.size(),
                 qsizetype(1));

        // It closes once it has shown the pick for a while and its opening is over.
        double openedAt = footer->isExtendedCategoriesInProcess ? -1.0 : pickedAt;
        // A negative `openedAt` means the opening is still going on, and the first frame that
        // finds it over sets the time. The three-second limit turns a strip that never closes into
        // a failure instead of an endless loop.
        while (footer->categoriesOpen() && s.Clock().Time() < pickedAt + 3.0) {
            s.Step();
            if (openedAt < 0.0 && !footer->isExtendedCategoriesInProcess)
                openedAt = s.Clock().Time();
        }
        QVERIFY(!footer->categoriesOpen());
        const double closedAfter = s.Clock().Time() - pickedAt;
        // The later of two moments, both counted from the pick. If the strip was already open, the
        // second is 0 and the pause decides. If the pause were 1 second and the opening ended 1.4
        // after the pick, 1.4 would be expected.
        const double expected =
            std::max(home::HomeButtonsActions::PickSeconds, openedAt - pickedAt);
        if (!pickOnceOpen)
            QVERIFY2(openedAt - pickedAt > home::HomeButtonsActions::PickSeconds,
                     "the opening ended before the pick's pause: this row tests nothing");
        const QString timing =
            u"closed %1 s after the pick, expected %2 s"_s.arg(closedAfter).arg(expected);
        // The small margin below allows for rounding in the summed frame times. The one above is
        // two and a half frames, since closing can only be noticed on a frame.
        QVERIFY2(closedAfter >= expected - 1e-6 && closedAfter <= expected + 2.5 * ui::Frame,
                 qPrintable(timing));
        // categoriesOpen falls before the strip has left the screen, so its disappearance is
        // waited for separately.
        QVERIFY(s.RunUntil([&] { return !s.Shown(u"categoryStrip"_s); }, 1.5));
        QVERIFY(heartShowsFavorite(s, true));
    }

    // The bar's groups sit where the bar's state puts them at the window's size of the
    // moment, whenever the window was resized: at rest, or while they slide.
    void barFollowsAResize_data()
    {
        QTest::addColumn<QSize>("to");
        // At 0.35 seconds the bar is still sliding, at 1.5 it has come to rest.
        QTest::addColumn<double>("resizeAfter"); // seconds after the arrow extended the bar
        QTest::newRow("wider, extended at rest") << QSize(500, 889) << 1.5;
        QTest::newRow("wider, while extending") << QSize(500, 889) << 0.35;
        QTest::newRow("narrower, while extending") << QSize(360, 640) << 0.35;
        QTest::newRow("much wider, at rest") << QSize(1280, 800) << 1.5;
    }
    void barFollowsAResize()
    {
        QFETCH(QSize, to);
        QFETCH(double, resizeAfter);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        const auto expectAt = [&](double generate, double actions) {
            // Positions are given in design units and scaled by the ratio of the moment. It is
            // read on each call because a resize changes it.
            const double ratio = s.Root().screenRatio();
            const double generateX = s.Item(u"generateButton"_s)->x();
            const double actionsX = s.Item(u"actionsGroup"_s)->x();
            QVERIFY2(qAbs(generateX - generate * ratio) < 0.01 &&
                         qAbs(actionsX - actions * ratio) < 0.01,
                     qPrintable(
                         u"at %1 px wide: %2 and %3, expected %4 and %5"_s.arg(s.Window()->width())
                             .arg(generateX)
                             .arg(actionsX)
                             .arg(generate * ratio)
                             .arg(actions * ratio)));
        };

        QVERIFY(s.Click(u"extendButton"_s));
        s.Run(resizeAfter);
        s.Resize(to);
        s.Run(1.5);
        // Extending moves the first group from 40 to -310, off the left edge, and brings the
        // actions group from 480 to 40, where the first one stood.
        expectAt(40 - 350, 480 - 440);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(s.Shown(u"copyButton"_s));
        QVERIFY2(s.WindowRect().contains(s.SceneRect(u"copyButton"_s)), "the copy button is cut");

        // The same in the other direction: the bar is folded back and resized 0.3 seconds into the
        // slide, and both groups must end at their resting places for the phone's size.
        QVERIFY(s.Click(u"extendButton"_s));
        s.Run(0.3);
        s.Resize(ui::PhoneSize);
        s.Run(1.5);
        expectAt(40, 480);
    }

    void templateMarkerFollowsAResize()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));
        QVERIFY(s.Click(u"extendButton"_s));
        s.Run(1.0);
        QVERIFY(s.Click(u"imageButton"_s));
        s.Run(1.0);
        QVERIFY(s.Shown(u"PicturePage"_s));
        // Compares centres, not edges, so the marker and the thumbnail may differ in width. Half a
        // pixel is allowed for rounding.
        const auto markerOn = [&](int thumbnail) {
            const QRectF marker = s.SceneRect(u"templateMarker"_s);
            const QRectF chosen = s.SceneRect(u"thumbnail%1"_s.arg(thumbnail));
            return qAbs(marker.center().x() - chosen.center().x()) < 0.5;
        };
        QVERIFY(markerOn(0));
        // The fourth is beyond the row's visible part on a phone: chosen as its tap would.
        s.Home()->templates()->SelectTemplate(4);
        s.Run(0.2);
        s.Resize(QSize(540, 960)); // while the marker slides
        s.Run(1.0);
        // SelectTemplate counts from 1 and the thumbnail names from 0, so template 4 is
        // thumbnail3.
        QVERIFY(markerOn(3));

        QVERIFY(s.Click(u"closePicture"_s));
        s.Run(1.0);
        QVERIFY(!s.Shown(u"PicturePage"_s));
        // Resized while the picture page is closed. When it opens again the choice is back on the
        // first thumbnail, and the marker must be placed for the new size.
        s.Resize(ui::PhoneSize);
        s.Home()->footer()->ScreenAction();
        s.Run(1.0);
        QVERIFY(s.Shown(u"PicturePage"_s));
        QVERIFY(markerOn(0));
    }

    void escapeClosesWhatIsOnTop()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        QVERIFY(openHome(s));

        QVERIFY(s.Click(u"shareButton"_s));
        s.Step();
        QVERIFY(s.Shown(u"shareSheet"_s));
        s.PressKey(Qt::Key_Escape);
        s.Step();
        QVERIFY(!s.Shown(u"shareSheet"_s));

        QVERIFY(s.Click(u"extendButton"_s));
        s.Run(1.0);
        QVERIFY(s.Click(u"imageButton"_s));
        s.Run(1.0);
        QVERIFY(s.Shown(u"PicturePage"_s));
        // Not while a picture is being saved: its overlay stays with its page.
        QVERIFY(s.Click(u"saveButton"_s));
        s.Run(0.5);
        s.PressKey(Qt::Key_Escape);
        s.Run(0.6);
        QVERIFY(s.Shown(u"PicturePage"_s));
        // The same key has to work once saving is over, so the wait ends with the save itself and
        // not after a fixed time.
        QVERIFY(s.RunUntil([&] { return !s.Home()->templates()->isSaving(); }, 6.0));
        s.PressKey(Qt::Key_Escape);
        s.Run(0.6);
        QVERIFY(!s.Shown(u"PicturePage"_s));
        QVERIFY(s.Shown(u"Home"_s));

        // Nothing on top: the key is the page's, and the home page stays.
        s.PressKey(Qt::Key_Escape);
        s.Run(0.6);
        QVERIFY(homeFullyShown(s));
    }

    // Nothing of the bar shows beside or under the open strip, at any moment of its slide.
    void stripHidesWhatItCovers_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("405 wide") << ui::PhoneSize;
        QTest::newRow("540 wide") << QSize(540, 960);
        QTest::newRow("desktop") << QSize(1280, 800);
    }
    void stripHidesWhatItCovers()
    {
        QFETCH(QSize, size);
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(
            prepareLaterRun(folder.path(), preferences, {}, {General, u"Iubire"_s, u"Muncă"_s}));
        AppSession s(folder.path(), preferences, size);
        QVERIFY(openHome(s));
        home::HomeButtonsActions* footer = s.Home()->footer();
        const QStringList groups{u"generateButton"_s, u"heartButton"_s, u"shareButton"_s,
                                 u"extendButton"_s};
        // Returns true when nothing of the bar shows next to the strip. A strip that is hidden
        // covers nothing, so there is nothing to compare.
        const auto nothingPeeks = [&] {
            if (!s.Shown(u"categoryStrip"_s))
                return true;
            // The strip's whole band across the bar, its rounded ends and margins included.
            QRectF band = s.SceneRect(u"categoryStrip"_s);
            // Only the left and right edges are widened to those of the bar. The strip keeps its
            // own top and bottom, so a button above or below its band is not counted.
            band.setLeft(s.SceneRect(u"FooterActions"_s).left());
            band.setRight(s.SceneRect(u"FooterActions"_s).right());
            for (const QString& name : groups) {
                if (s.Shown(name) && s.SceneRect(name).intersects(band)) {
                    qWarning() << name << "shows at" << s.SceneRect(name) << "beside" << band;
                    return false;
                }
            }
            return true;
        };

        QVERIFY(s.Click(u"heartButton"_s));
        for (int frame = 0; frame < 60; ++frame) {
            s.Step();
            QVERIFY2(nothingPeeks(), qPrintable(u"opening, frame %1"_s.arg(frame)));
        }
        QVERIFY(footer->categoriesOpen());
        QVERIFY(s.Click(u"closeCategories"_s));
        // Checks before each step, so the state right after the click is looked at too. The limit
        // on the hand clock ends the loop if the strip never hides.
        while (s.Shown(u"categoryStrip"_s) && s.Clock().Time() < 60.0) {
            QVERIFY2(nothingPeeks(), "closing");
            s.Step();
        }
        s.Run(0.3);
        // Hiding the groups is only half of it: each must be visible again after the strip has
        // gone, with the first back at its resting place of 40 units.
        for (const QString& name : groups)
            QVERIFY2(s.Shown(name), qPrintable(name));
        QVERIFY(qAbs(s.Item(u"generateButton"_s)->x() - 40 * s.Root().screenRatio()) < 0.01);
    }

    void shareSheetCopiesTheQuoteAndCloses()
    {
        QTemporaryDir folder;
        MemoryPreferences preferences;
        QVERIFY(prepareLaterRun(folder.path(), preferences, {}));
        AppSession s(folder.path(), preferences);
        // A quote of several lines, so a copy that lost its line breaks would differ from
        // CurrentTovi.
        QVERIFY(openHome(s, quoteOfSeveralLines()));
        const QString quote = s.Home()->globalManager()->CurrentTovi();
        QVERIFY(!s.Shown(u"shareSheet"_s));

        QVERIFY(s.Click(u"shareButton"_s));
        s.Step();
        QVERIFY(s.Shown(u"shareSheet"_s));
        QVERIFY(s.Shown(u"shareCopy"_s));
        // Opening the sheet must copy nothing, so that the single entry expected below can only
        // come from the copy button.
        QVERIFY(copiedTexts(s).isEmpty());

        QVERIFY(s.Click(u"shareCopy"_s));
        s.Run(0.3);
        QCOMPARE(copiedTexts(s), QStringList{quote});
        QVERIFY(!s.Shown(u"shareSheet"_s));
        QVERIFY(s.Shown(u"toast"_s));
        QCOMPARE(s.Text(u"toastText"_s), CommonVariables::Gestures_SuccessfullyCopied);
    }
};

// Supplies main(), which runs the slots of the class. The moc output is included below because the
// class with Q_OBJECT is declared in a .cpp and not in a header.
QTEST_MAIN(TestUiHome)
#include "tst_ui_home.moc"
