// The search, favorites and category pages in the real window on a later run, driven by
// mouse and key events with every frame ticked on the hand clock.

#include "LaterRun.h"
#include "UiHarness.h"

#include "CommonVariables.h"
#include "StoredFiles.h"
#include "favorites/FavoritesBackup.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"
#include "records/Quotes.h"
#include "search/QuotePrefab.h"

#include <QQmlProperty>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

// Covers finding, filing, exporting and categorizing quotes through the running user interface. A
// test first prepares a data folder with LaterRun and verifies its `ok`, then opens an AppSession
// on that folder, reaches the main scene and goes to a page. Helpers send clicks and typed text to
// the window, and Run or Step moves the clock on so that animations can finish before the next
// check. Results are read from the scene, from the objects behind it and from the files on disk.
// The session is declared after its LaterRun, so it is destroyed before the temporary folder is
// removed.
Q_IMPORT_QML_PLUGIN(ToviPlugin)

using namespace Qt::StringLiterals;
using core::CommonVariables;
using core::QuoteWithCategory;
using platform::doubles::MemoryPreferences;
using ui::AppSession;
using ui::openMainScene;
using Favorites = QList<QuoteWithCategory>;

namespace core {
// Stands in the namespace of QuoteWithCategory so that QCOMPARE finds it by argument-dependent
// lookup and a failed comparison prints the text and category. QTest frees the returned array.
// Both arguments go to one arg() call, so a "%2" inside the quote's text is not taken for a
// placeholder.
char* toString(const QuoteWithCategory& quote)
{
    return QTest::toString(u"{\"%1\", %2}"_s.arg(quote.Text, quote.Category));
}
} // namespace core

namespace {

const QString General = CommonVariables::DefaultCategory;

// 500 stored quotes that the keyword "ta" finds, the first "O țară frumoasă".
QStringList storedQuotes()
{
    // The second quote must not hold "ta" in any spelling: it is the one that a search has to
    // leave out.
    QStringList quotes{u"O țară frumoasă"_s, u"Fără potrivire aici"_s};
    // The list starts with 2 quotes and stops at 501, so i runs from 0 to 498. These 499 quotes
    // and "O țară frumoasă" make the 500 results the tests count. Changing either text or the size
    // changes those counts.
    for (int i = 0; quotes.size() < 501; ++i)
        quotes.append(u"Tata spune %1: răbdarea aduce roade."_s.arg(i));
    return quotes;
}

// A data folder after a first run, with the stored list, categories and favorites given.
struct LaterRun {
    LaterRun(const QStringList& categories, const Favorites& favorites = {})
    {
        {
            // This session lives in its own block, so it is closed before the files below replace
            // what the first run left in the folder.
            AppSession first(folder.path(), preferences);
            first.Start();
            ok = first.Loaded() && first.RunUntilScene(CommonVariables::ScenesOnBoarding);
        }
        core::StoredFiles files(folder.path());
        // The && chain stops at the first failure: after a failed first run or write, the later
        // writes are not tried and `ok` stays false.
        ok =
            ok &&
            files.Write(CommonVariables::QuotesListPathFile, core::Quotes{storedQuotes(), 2, {}}) &&
            files.Write(CommonVariables::CategoriesPathFile, core::Categories{categories});
        // Without favorites nothing is written here, and the folder keeps whatever the first run
        // left for them.
        if (!favorites.isEmpty())
            ok = ok &&
                 files.Write(CommonVariables::FavoriteListPathFile, core::FavoritesList{favorites});
    }
    Favorites storedFavorites() const
    {
        // Reads from disk through a StoredFiles of its own, so a test sees what was really saved
        // and not what the session holds in memory.
        core::StoredFiles files(folder.path());
        return files.Read<core::FavoritesList>(CommonVariables::FavoriteListPathFile).record.Quotes;
    }

    // Deleted with its contents when the LaterRun goes, so anything that uses the path must end
    // first.
    QTemporaryDir folder;
    MemoryPreferences preferences;
    // Holds the outcome for the test to verify: a QVERIFY in the constructor would only leave the
    // constructor, and the test would run on.
    bool ok = false;
};

// Returns false if the tab could not be clicked. The half second lets the page change finish
// before the caller looks for items on the new page.
bool openPage(AppSession& s, const QString& navigationTab)
{
    if (!s.Click(navigationTab))
        return false;
    s.Run(0.5);
    return true;
}

// Key presses that type `text` into the focused input, one character (code point) a key.
void typeText(AppSession& s, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane takes two QChar units. U+1F600 gives units = 2 and
        // goes out as one key press; sent as two halves it would not test what a keyboard does. A
        // high surrogate at the very end goes out alone, without reading past the text.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, units);
        // The loop's own ++i adds the last unit, so a pair moves i on by 2 in total.
        i += units - 1;
        // The input takes the character from the event's text, so the key code can stay unknown.
        // sendEvent delivers before it returns, which is why the event may live on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(s.Window(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(s.Window(), &release);
    }
    s.ProcessEvents();
}

// Types the keyword into the search input and presses Return, as a user would.
void searchFor(AppSession& s, const QString& keyword)
{
    // The click gives the input the focus that typeText relies on. Its result is not checked here,
    // so a missed click shows up in the caller's checks on the results.
    s.Click(u"searchInput"_s);
    typeText(s, keyword);
    s.ProcessEvents();
    s.PressKey(Qt::Key_Return);
    s.Run(0.2);
}

// Gives null for a null row, for an item without a `prefab` property and for an object of another
// type, so callers can pass the result of a lookup straight in and test only the pointer.
search::QuotePrefab* prefabOf(QQuickItem* row)
{
    return row ? qobject_cast<search::QuotePrefab*>(row->property("prefab").value<QObject*>())
               : nullptr;
}

} // namespace

// QTest runs the private slots as tests, and a slot ending in _data supplies the rows for the test
// of the same name. The tests build their own folders, so none depends on what another one left.
class TestUiSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::PrepareApplication(); }

    // The lower-case keyword "ta" must match both "Tata" and "țară", which shows that case and
    // diacritics are folded. The first result keeps its original spelling.
    void searchFindsFoldedLettersAndCounts()
    {
        LaterRun run({General});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSearch"_s));
        QVERIFY(s.Shown(u"startSearching"_s));

        searchFor(s, u"ta"_s);
        QVERIFY(s.Shown(u"resultSearching"_s));
        QCOMPARE(s.Text(u"searchedKeyword"_s), u"ta"_s);
        QCOMPARE(s.Text(u"resultCount"_s), u"Rezultate - 500 citate"_s);
        QQuickItem* first = s.ItemIn(u"result0"_s, u"quoteText"_s);
        QVERIFY(first);
        QCOMPARE(first->property("text").toString(), u"O țară frumoasă"_s);

        // The back key returns to the start view, then home.
        s.PressKey(Qt::Key_Escape);
        s.Run(0.1);
        QVERIFY(s.Shown(u"startSearching"_s));
        QCOMPARE(s.Root().main()->pages()->currentPageName(), u"Search"_s);
        s.PressKey(Qt::Key_Escape);
        s.Run(0.5);
        QCOMPARE(s.Root().main()->pages()->currentPageName(), CommonVariables::HomepageObjectName);
    }

    // A stored list that can no longer be read (gone, or damaged since the last search)
    // shows no results under the new keyword, not the last search's, and says why.
    void unreadableListShowsNoStaleResults_data()
    {
        QTest::addColumn<QByteArray>("contents"); // empty: the file is removed
        QTest::newRow("removed") << QByteArray();
        QTest::newRow("damaged") << QByteArray("not a stored file at all");
    }
    void unreadableListShowsNoStaleResults()
    {
        QFETCH(QByteArray, contents);
        LaterRun run({General});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSearch"_s));
        searchFor(s, u"ta"_s);
        // Proves that the list was readable and its rows were shown, so there is something stale
        // to find later.
        QCOMPARE(s.Text(u"resultCount"_s), u"Rezultate - 500 citate"_s);

        const QString path = run.folder.filePath(CommonVariables::QuotesListPathFile);
        // Both cases remove the file; the damaged one then writes it anew with other contents.
        QVERIFY(QFile::remove(path));
        if (!contents.isEmpty()) {
            // The file closes at the end of this block, which flushes the bytes to disk before the
            // next search reads them.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
        }
        QVERIFY(s.Click(u"searchAgain"_s));
        s.Run(0.2);
        QVERIFY(s.Shown(u"startSearching"_s));
        searchFor(s, u"pădure"_s);
        QVERIFY(s.Shown(u"resultSearching"_s));
        QCOMPARE(s.Text(u"searchedKeyword"_s), u"pădure"_s);
        // No stored quote holds "pădure", so an empty result alone would prove little. This
        // message is what tells an unreadable list from a search without matches.
        QCOMPARE(s.Text(u"resultCount"_s), CommonVariables::Search_QuotesUnreadable);
        QVERIFY(!s.Item(u"result0"_s));
        // Checks the model as well as the scene, since rows could remain in it without being
        // drawn.
        QCOMPARE(s.Root().main()->search()->search()->searchAdapter()->rowCount(), 0);
    }

    void pickerFilesTheQuoteAndTheFavoritesPageListsIt()
    {
        LaterRun run({General, u"Work"_s, u"Acasă"_s});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSearch"_s));
        searchFor(s, u"ța"_s);

        QVERIFY(s.Click(s.ItemIn(u"result0"_s, u"heart"_s)));
        s.Run(1.0);
        QVERIFY(s.ItemIn(u"result0"_s, u"picker"_s)->isVisible());
        search::QuotePrefab* opened = prefabOf(s.Item(u"result0"_s));
        QVERIFY(opened && opened->picker());
        // One entry for each category given to LaterRun, in that order, so entry 1 below is
        // "Work".
        QCOMPARE(opened->picker()->rowCount(), 3);
        // The list view lays its buttons out when the window next draws.
        QVERIFY(s.RunUntil(
            [&] {
                // Grab makes the window draw, and with it the list view creates its delegates. It
                // is repeated within the condition until the button exists or one second has
                // passed.
                s.Grab();
                return s.ItemIn(u"result0"_s, u"pickerCategory1"_s);
            },
            1.0));
        QVERIFY(s.Click(s.ItemIn(u"result0"_s, u"pickerCategory1"_s)));
        s.Run(1.2);
        QCOMPARE(run.storedFavorites(), (Favorites{{u"O țară frumoasă"_s, u"Work"_s}}));
        // Asks the row for its prefab again and does not reuse `opened`, so the checks apply to
        // what the row shows after the quote was filed.
        search::QuotePrefab* row = prefabOf(s.Item(u"result0"_s));
        QVERIFY(row);
        // QCOMPARE's tolerance for doubles is relative, so against 0.0 it accepts only an exact
        // zero: the row must be fully closed.
        QCOMPARE(row->offset(), 0.0);
        QVERIFY(!s.ItemIn(u"result0"_s, u"picker"_s)->isVisible());
        // Compares the packed 8-bit values, so a color that the scene holds in another internal
        // form still counts as equal.
        QCOMPARE(s.ItemIn(u"result0"_s, u"heart"_s)->property("color").value<QColor>().rgba(),
                 QColor(CommonVariables::HexAppColor).rgba());

        QVERIFY(openPage(s, u"navFavorites"_s));
        QCOMPARE(s.Text(u"favoriteCount"_s), u"0 CITATE"_s); // "General" is chosen
        QVERIFY(s.Click(u"tab1"_s));
        s.Run(0.2);
        QCOMPARE(s.Text(u"favoriteCount"_s), u"1 CITATE"_s);
        QCOMPARE(s.ItemIn(u"favorite0"_s, u"quoteText"_s)->property("text").toString(),
                 u"O țară frumoasă"_s);
        // A tap on it opens it on the home page.
        QVERIFY(s.Click(s.ItemIn(u"favorite0"_s, u"quoteText"_s)));
        s.Run(0.5);
        QCOMPARE(s.Root().main()->pages()->currentPageName(), CommonVariables::HomepageObjectName);
        QCOMPARE(s.Root().main()->home()->globalManager()->currentQuoteText(),
                 u"O țară frumoasă"_s);
    }

    // A row opened, scrolled away fast and recycled shows nothing of its earlier quote, at
    // a window size whose ratio is not 1.
    void recycledRowsShowNoStaleState()
    {
        // With the keyword "tata" the quote numbered 3 is result 3, close enough to the top to
        // come back into view when the list returns to index 0.
        LaterRun run({General, u"Work"_s}, {{u"Tata spune 3: răbdarea aduce roade."_s, General}});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences, QSize(540, 960));
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSearch"_s));
        searchFor(s, u"tata"_s);
        QVERIFY(s.Click(s.ItemIn(u"result0"_s, u"heart"_s)));
        s.Run(0.3); // still sliding open

        QQuickItem* list = s.Item(u"SearchResultsContent"_s);
        // The jumps end at index 0, where the opened row was, with a single frame between them so
        // that the slide has no time to finish first.
        for (int index : {60, 200, 499, 0}) {
            // Called by name because ListView's C++ class is not part of Qt's public interface.
            QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index),
                                      Q_ARG(int, 1 /* ListView.Beginning */));
            s.Step();
        }
        s.Run(1.0);
        const QList<QQuickItem*> rows =
            list->property("contentItem").value<QQuickItem*>()->childItems();
        int checked = 0;
        for (QQuickItem* row : rows) {
            search::QuotePrefab* prefab = prefabOf(row);
            // The content item can also have children that are not rows, and rows kept hidden for
            // reuse; neither says anything about what the user sees.
            if (!prefab || !row->isVisible())
                continue;
            ++checked;
            QCOMPARE(prefab->offset(), 0.0);
            QVERIFY(!prefab->picker());
            const bool favorite = prefab->quoteName() == u"Tata spune 3: răbdarea aduce roade."_s;
            // Checks both directions: the favorite's heart must have the app's color, and no other
            // visible row may have kept it.
            QCOMPARE(prefab->heartColor() == QColor(CommonVariables::HexAppColor), favorite);
        }
        // Without this the test would pass if the loop had skipped every child.
        QVERIFY(checked >= 3);
    }

    void exportThenImportIntoAFreshFolder()
    {
        const Favorites filed{{u"O țară frumoasă"_s, u"Work"_s},
                              {u"Tata spune 1: răbdarea aduce roade."_s, General}};
        LaterRun source({General, u"Work"_s}, filed);
        QVERIFY(source.ok);
        // The copy lies in the source's folder, which lives to the end of the test, so it is still
        // there for the second folder's import.
        const QString copy = source.folder.filePath(u"copie.json"_s);
        {
            AppSession s(source.folder.path(), source.preferences);
            QVERIFY(openMainScene(s));
            QVERIFY(openPage(s, u"navFavorites"_s));
            QVERIFY(s.Shown(u"exportFavorites"_s));
            // Called directly with the URL, so no file dialog opens.
            s.Root().main()->favorites()->backup()->ExportTo(QUrl::fromLocalFile(copy));
            QCOMPARE(s.Root().toast()->text(), u"Copia favoritelor a fost salvată: 2 citate."_s);
        }

        LaterRun fresh({General});
        QVERIFY(fresh.ok);
        AppSession s(fresh.folder.path(), fresh.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navFavorites"_s));
        // A file that is not a copy changes nothing.
        const QString foreign = fresh.folder.filePath(u"altceva.json"_s);
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Valid JSON with the expected key but a string as its value, so parsing succeeds and the
        // refusal has to come from checking the content.
        file.write(R"({"favorites": "nu"})");
        file.close();
        // Taken after the foreign file is closed, so that file is in both snapshots and any
        // difference comes from the import.
        const auto before = ui::FolderSnapshot(fresh.folder.path());
        s.Root().main()->favorites()->backup()->ImportFrom(QUrl::fromLocalFile(foreign));
        QCOMPARE(s.Root().toast()->text(), favorites::FavoritesBackup::Text_Refused);
        QCOMPARE(ui::FolderSnapshot(fresh.folder.path()), before);

        s.Root().main()->favorites()->backup()->ImportFrom(QUrl::fromLocalFile(copy));
        QCOMPARE(s.Root().toast()->text(), u"Au fost adăugate la favorite 2 citate."_s);
        QCOMPARE(fresh.storedFavorites(), filed);
        s.Run(0.3);
        // The chosen category "General" holds one of the two imported quotes.
        QCOMPARE(s.Text(u"favoriteCount"_s), u"1 CITATE"_s);
        // This folder started with "General" alone, so a second tab exists only if the import
        // added the category "Work" too.
        QVERIFY(s.Click(u"tab1"_s));
        s.Run(0.2);
        QCOMPARE(s.ItemIn(u"favorite0"_s, u"quoteText"_s)->property("text").toString(),
                 u"O țară frumoasă"_s);
    }

    void categoryPageAddsAndRemoves()
    {
        LaterRun run({General}, {{u"O țară frumoasă"_s, General}});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navFavorites"_s));
        QVERIFY(s.Click(u"openCategories"_s));
        s.Run(0.5);
        QVERIFY(s.Click(u"categoryNameInput"_s));
        // The mixed case is deliberate: the name must be stored as "Drumeție", with its first
        // letter raised and the rest lowered.
        typeText(s, u"drUMeție"_s);
        s.PressKey(Qt::Key_Return);
        s.Run(0.2);
        QVERIFY(s.Shown(u"category_Drumeție"_s));
        QVERIFY(s.Click(u"remove_Drumeție"_s));
        s.Run(0.6);
        QVERIFY(s.Shown(u"confirmationModal"_s));
        QVERIFY(s.Click(u"confirmRemove"_s));
        s.Run(0.5);
        QVERIFY(!s.Shown(u"confirmationModal"_s));
        QVERIFY(!s.Item(u"category_Drumeție"_s));
        QVERIFY(s.Click(u"categoriesBack"_s));
        s.Run(0.5);
        QCOMPARE(s.Root().main()->pages()->currentPageName(), u"Favorites"_s);
    }

    // On the desktop the wheel is the usual way to scroll: moving the list by it closes an
    // open row's category picker, as a drag does.
    void wheelScrollingClosesAnOpenRow()
    {
        LaterRun run({General, u"Work"_s, u"Acasă"_s});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navSearch"_s));
        searchFor(s, u"ta"_s);
        s.Grab();
        QVERIFY(s.Click(s.ItemIn(u"result1"_s, u"heart"_s)));
        s.Run(1.0);
        search::QuotePrefab* opened = prefabOf(s.Item(u"result1"_s));
        QVERIFY(opened && opened->picker());
        QVERIFY(s.ItemIn(u"result1"_s, u"picker"_s)->isVisible());

        QQuickItem* list = s.Item(u"SearchResultsContent"_s);
        const QPointF at = AppSession::SceneRect(list).center();
        const double before = list->property("contentY").toDouble();
        for (int notch = 0; notch < 3; ++notch) {
            // An angle delta of -120 is one notch downwards. The empty pixel delta and
            // NoScrollPhase make it the event of a plain mouse wheel, not of a touchpad.
            QWheelEvent wheel(at, s.Window()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setTimestamp(ulong(1000 + 100 * notch)); // the list reads the wheel's speed
            QCoreApplication::sendEvent(s.Window(), &wheel);
            s.Step();
        }
        s.Run(1.0);
        // Makes sure that the list really moved; otherwise a closed row would say nothing about
        // scrolling.
        QVERIFY(list->property("contentY").toDouble() > before);
        search::QuotePrefab* row = prefabOf(s.Item(u"result1"_s));
        QVERIFY(row);
        QVERIFY(!row->picker());
        QCOMPARE(row->offset(), 0.0);
    }

    // Typing past the limit keeps whole characters: an emoji that does not fit stays out
    // whole, in the field and in the stored name.
    void categoryNameStopsAtTheLimitBetweenCharacters()
    {
        LaterRun run({General});
        QVERIFY(run.ok);
        AppSession s(run.folder.path(), run.preferences);
        QVERIFY(openMainScene(s));
        QVERIFY(openPage(s, u"navFavorites"_s));
        QVERIFY(s.Click(u"openCategories"_s));
        s.Run(0.5);
        QVERIFY(s.Click(u"categoryNameInput"_s));
        // The 31 letters fit, but the emoji's two units would make 33. A field that simply cut the
        // text after 32 units would keep half of the pair, a lone surrogate.
        const QString letters(31, u'ș');
        typeText(s, letters + u"\U0001F600"_s);
        QCOMPARE(s.Text(u"categoryNameInput"_s), letters);
        s.PressKey(Qt::Key_Return);
        s.Run(0.2);
        // Saving raises the first letter, so the expected name is one "Ș" and 30 "ș", still 31
        // characters.
        const QString stored = u"Ș"_s + QString(30, u'ș');
        QCOMPARE(s.Root().main()->favorites()->logic()->myQuoteCategories(),
                 (QStringList{General, stored}));
        QVERIFY(s.Shown(u"category_"_s + stored));
    }
};

// Defines main() for this test program. The .moc include after it is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(TestUiSearch)
#include "tst_ui_search.moc"
