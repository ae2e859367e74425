/*
 * Drives a FavoritesLogicHandler over real files in a temporary folder and compares what it holds
 * in memory, what it signals and what lies on disk. A Store writes the starting records, then
 * builds the handler, which loads them; a test toggles quotes or changes categories and reads the
 * files back through a separate StoredFiles. Calling start() again replaces the handler over the
 * same folder, which shows whether a change outlives the run. The last test hands the written
 * files to a Mono process and compares its reading of them with the handler's lists.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "favorites/FavoritesLogicHandler.h"
#include "records/Categories.h"
#include "records/FavoritesList.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using core::QuoteWithCategory;
using favorites::FavoritesLogicHandler;

namespace {

const QString FavoritesFile = CommonVariables::FavoriteListPathFile;
const QString CategoriesFile = CommonVariables::CategoriesPathFile;
const QString General = CommonVariables::DefaultCategory;

using Favorites = QList<QuoteWithCategory>;

} // namespace

namespace core {
// Readable failures for the lists of favorites.
char* toString(const QuoteWithCategory& quote)
{
    // QTest finds this overload by argument-dependent lookup, which is why it lives in core beside
    // QuoteWithCategory. The two-argument arg() replaces both markers in one pass, so a quote that
    // itself contains %2 is printed as it is.
    return QTest::toString(u"{\"%1\", %2}"_s.arg(quote.Text, quote.Category));
}
} // namespace core

namespace {

// A data folder with the given files, and the favorites logic started over it the way the
// app starts it: loading both files.
struct Store {
    // The member initialisers have run before this body, so the folder exists and handler is still
    // null. The files must be written before start(), because the handler loads them when it
    // starts.
    Store(const QStringList& categories, const Favorites& favorites = {})
    {
        // A writer of its own keeps the setup apart from the files member, which the handler under
        // test works through.
        core::StoredFiles writer(folder.path());
        writer.Write(CategoriesFile, core::Categories{categories});
        // With no favorites the file is left out rather than written empty. That is also the state
        // the tests expect once the last favorite has gone.
        if (!favorites.isEmpty())
            writer.Write(FavoritesFile, core::FavoritesList{favorites});
        start();
    }

    // A second call stands for a restart of the app: the favorites state is emptied, so what the
    // new handler knows of it has to come from the folder. The other members, such as quotes and
    // cache, are kept. References to the old handler dangle afterwards.
    void start()
    {
        // The old handler is destroyed before state is emptied, and the new one is made after it,
        // so no handler is alive while its state is replaced.
        handler.reset();
        state = {};
        handler = std::make_unique<FavoritesLogicHandler>(state, fileManager, clock);
    }

    bool exists(const QString& name) const { return QFile::exists(folder.filePath(name)); }
    template <class T>
    T read(const QString& name)
    {
        // Reads from the disk, not from state, so a change that was made in memory but not saved
        // shows up as a difference.
        core::StoredFiles reader(folder.path());
        auto outcome = reader.Read<T>(name);
        // A failed load does not stop the test here. The caller compares whatever record the
        // outcome carries, and the warning explains the mismatch that follows.
        if (outcome.status != core::StoredFiles::ReadStatus::Loaded)
            qWarning().noquote() << name << "does not load";
        return outcome.record;
    }
    Favorites storedFavorites() { return read<core::FavoritesList>(FavoritesFile).Quotes; }
    QStringList storedCategories() { return read<core::Categories>(CategoriesFile).List; }

    // Dates both files far back, so that a rewrite, even with the same bytes, shows.
    void ageFiles()
    {
        // Noon on 1 January 2020 lies in 2020, and rewritten() asks for a later year, so a write
        // made during the test stands out clearly.
        const QDateTime longAgo(QDate(2020, 1, 1), QTime(12, 0));
        for (const QString& name : {FavoritesFile, CategoriesFile}) {
            // setFileTime() needs an open file. ReadWrite also creates a missing one, so on a
            // store without favorites this leaves an empty favorites file behind; the tests that
            // ask exists() about that file do not call ageFiles().
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadWrite))
                file.setFileTime(longAgo, QFileDevice::FileModificationTime);
        }
    }
    // Means something only after ageFiles(), since the setup's own writes carry the current date
    // too. A deleted file counts as not rewritten.
    bool rewritten(const QString& name) const
    {
        const QFileInfo info(folder.filePath(name));
        return info.exists() && info.lastModified().date().year() > 2020;
    }

    // The order of these members matters. files takes its path from folder, and fileManager is
    // built over files, quotes, state and cache, so they must come first. Destruction runs
    // backwards: handler goes before the state, manager and clock it was given, and the folder is
    // removed last.
    QTemporaryDir folder;
    core::StoredFiles files{folder.path()};
    core::QuoteState quotes;
    core::FavoritesState state;
    core::QuotesManager cache;
    core::FileManager fileManager{files, quotes, state, cache};
    engine::FrameClock clock;
    std::unique_ptr<FavoritesLogicHandler> handler;
};

} // namespace

// A slot ending in _data supplies the rows, and the slot of the same name runs once per row. Tests
// build their own Store, so one row's files and state do not reach the next.
class TestFavorites : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void togglingTwiceRestores_data()
    {
        QTest::addColumn<Favorites>("earlier");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("category");
        // Starts without a favorites file, so the second toggle has to take the file away again.
        QTest::newRow("first favorite") << Favorites{} << u"Unu"_s << General;
        // The quote has a line feed and diacritics, which must come back from the file unchanged.
        // The two earlier favorites show that their order survives both toggles.
        QTest::newRow("among others")
            << Favorites{{u"Altul"_s, General}, {u"Încă unul"_s, u"Muncă"_s}}
            << u"Primul rând\nal doilea"_s << u"Muncă"_s;
    }
    void togglingTwiceRestores()
    {
        QFETCH(Favorites, earlier);
        QFETCH(QString, quote);
        QFETCH(QString, category);
        Store store({General, u"Muncă"_s}, earlier);
        FavoritesLogicHandler& favorites = *store.handler;
        QSignalSpy changed(&favorites, &FavoritesLogicHandler::favoritesChanged);

        // The result tells whether the quote is a favorite after the call, not whether the call
        // succeeded. The same call therefore gives true here and false at the second toggle.
        QVERIFY(favorites.TryFavorite(quote, category));
        QVERIFY(favorites.CheckThisForFavorite(quote));
        QCOMPARE(favorites.favoriteCount(), int(earlier.size()) + 1);
        // A new favorite goes to the end of the list. The outer parentheses keep the commas inside
        // the braces from splitting the macro's arguments.
        QCOMPARE(favorites.favoriteTovis(),
                 (earlier + Favorites{QuoteWithCategory{quote, category}}));
        QCOMPARE(store.storedFavorites(), favorites.favoriteTovis()); // written at once

        QVERIFY(!favorites.TryFavorite(quote, category));
        QVERIFY(!favorites.CheckThisForFavorite(quote));
        QCOMPARE(favorites.favoriteCount(), int(earlier.size()));
        QCOMPARE(favorites.favoriteTovis(), earlier);
        // One signal for each of the two toggles.
        QCOMPARE(changed.size(), 2);
        // An emptied list is stored as no file at all, while a list that still has entries is
        // written back.
        if (earlier.isEmpty())
            QVERIFY(!store.exists(FavoritesFile));
        else
            QCOMPARE(store.storedFavorites(), earlier);
    }

    void toggleThatCannotBeSavedIsUndone_data()
    {
        QTest::addColumn<Favorites>("earlier");
        QTest::addColumn<QString>("quote");
        QTest::newRow("adding") << Favorites{{u"Altul"_s, General}} << u"Unu"_s;
        // The removed quote comes first of two, so undoing the removal has to put it back in its
        // place; appending it would give another order.
        QTest::newRow("removing") << Favorites{{u"Unu"_s, u"Muncă"_s}, {u"Altul"_s, General}}
                                  << u"Unu"_s;
        // The file would be deleted, and cannot be.
        QTest::newRow("removing the last") << Favorites{{u"Unu"_s, General}} << u"Unu"_s;
    }
    void toggleThatCannotBeSavedIsUndone()
    {
        QFETCH(Favorites, earlier);
        QFETCH(QString, quote);
        Store store({General, u"Muncă"_s}, earlier);
        FavoritesLogicHandler& favorites = *store.handler;
        // Taken while the file is still in place, as the measure for what the failed toggles must
        // leave behind.
        const bool wasFavorite = favorites.CheckThisForFavorite(quote);
        // A folder, not empty, where the file goes: neither written over nor deleted.
        const QString path = store.folder.filePath(FavoritesFile);
        // The handler has already loaded the file, so the obstacle is met by its later writes and
        // deletions and not by the load.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path + u"/inside"_s));
        QSignalSpy failed(&favorites, &FavoritesLogicHandler::saveFailed);
        QSignalSpy changed(&favorites, &FavoritesLogicHandler::favoritesChanged);

        // ToggleFavorite() reports the failed save as a result of its own. TryFavorite() on the
        // next line has just true and false to give, so it answers with the unchanged state.
        QCOMPARE(favorites.ToggleFavorite(quote, General), FavoritesLogicHandler::Toggle::NotSaved);
        QCOMPARE(favorites.TryFavorite(quote, General), wasFavorite); // what it still is
        // Two toggles were tried and each reported its failure once.
        QCOMPARE(failed.size(), 2);
        // At least one signal for each failed toggle. The bound leaves room for both the change
        // and its undoing to be announced.
        QVERIFY(changed.size() >= 2);
        // The comparison includes order and categories, so an undone toggle must restore the list
        // exactly and not just its size.
        QCOMPARE(favorites.favoriteTovis(), earlier);
        QCOMPARE(favorites.favoriteCount(), int(earlier.size()));
        QCOMPARE(favorites.CheckThisForFavorite(quote), wasFavorite);

        // Once the file can be written, the same toggle goes through.
        QVERIFY(QDir(path).removeRecursively());
        // The category passed is General even where the quote was filed under another one, as in
        // the row "removing"; taking a quote out goes by its text.
        QCOMPARE(favorites.ToggleFavorite(quote, General),
                 wasFavorite ? FavoritesLogicHandler::Toggle::Removed
                             : FavoritesLogicHandler::Toggle::Added);
        // Still the two failures from before: a toggle that is saved does not signal saveFailed.
        QCOMPARE(failed.size(), 2);
        QCOMPARE(favorites.CheckThisForFavorite(quote), !wasFavorite);
        // The new handler reads the folder, so the check below covers what was saved. In the row
        // "removing the last" there is no file left to read.
        store.start();
        QCOMPARE(store.handler->CheckThisForFavorite(quote), !wasFavorite);
    }

    void togglingGoesByTextWhateverTheCategory()
    {
        Store store({General, u"Work"_s});
        FavoritesLogicHandler& favorites = *store.handler;
        QVERIFY(favorites.TryFavorite(u"Citat"_s, u"Work"_s));
        QVERIFY(favorites.TryFavorite(u"Altul"_s, General));
        // The category matters when a quote is added. Here the quote is filed under Work and the
        // call names General, yet it is taken out and not filed a second time.
        QVERIFY(!favorites.TryFavorite(u"Citat"_s, General));
        QCOMPARE(favorites.favoriteTovis(), (Favorites{{u"Altul"_s, General}}));
        QCOMPARE(favorites.favoriteCount(), 1);
        QCOMPARE(store.storedFavorites(), favorites.favoriteTovis());
    }

    // The one rule the home page's heart and a search result's heart follow.
    void heartTap_data()
    {
        using HeartTap = FavoritesLogicHandler::HeartTap;
        // Being a favorite outweighs the number of categories: such a quote gives Unfavorite with
        // one category or with two. For other quotes a single category gives FileInDefault and two
        // give PickCategory.
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<Favorites>("favorites");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<HeartTap>("tap");
        const QStringList onlyGeneral{General};
        const QStringList two{General, u"Work"_s};
        const Favorites filed{{u"Citat"_s, u"Work"_s}};
        QTest::newRow("only General: filed at once")
            << onlyGeneral << Favorites{} << u"Citat"_s << HeartTap::FileInDefault;
        QTest::newRow("categories to choose from")
            << two << Favorites{} << u"Citat"_s << HeartTap::PickCategory;
        QTest::newRow("a favorite comes out") << two << filed << u"Citat"_s << HeartTap::Unfavorite;
        QTest::newRow("a favorite comes out with only General")
            << onlyGeneral << Favorites{{u"Citat"_s, General}} << u"Citat"_s
            << HeartTap::Unfavorite;
        // Texts are compared exactly: another spelling is not the favorite.
        QTest::newRow("another text") << two << filed << u"citat"_s << HeartTap::PickCategory;
    }
    void heartTap()
    {
        QFETCH(QStringList, categories);
        QFETCH(Favorites, favorites);
        QFETCH(QString, quote);
        QFETCH(FavoritesLogicHandler::HeartTap, tap);
        Store store(categories, favorites);
        QCOMPARE(store.handler->HeartTapFor(quote), tap);
    }

    void entriesSharingATextGoTogether()
    {
        // An older file may hold the same text twice.
        Store store({General, u"Work"_s},
                    {{u"Dublu"_s, General}, {u"Altul"_s, General}, {u"Dublu"_s, u"Work"_s}});
        FavoritesLogicHandler& favorites = *store.handler;
        // Loading keeps both entries with the same text; they are not merged.
        QCOMPARE(favorites.favoriteCount(), 3);
        // One toggle takes out both entries, although the second is under Work and the call names
        // General: 3 entries less 2 leaves 1.
        QVERIFY(!favorites.TryFavorite(u"Dublu"_s, General));
        QCOMPARE(favorites.favoriteTovis(), (Favorites{{u"Altul"_s, General}}));
        QCOMPARE(favorites.favoriteCount(), 1);
    }

    void textsAreComparedExactly_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("case") << u"Viața e frumoasă"_s << u"viața e frumoasă"_s;
        QTest::newRow("diacritics") << u"Viața e frumoasă"_s << u"Viata e frumoasa"_s;
        // The first letter differs: S with a comma below is U+0218 and S with a cedilla is U+015E.
        // They look alike in many fonts but are separate characters, and no normalisation joins
        // them.
        QTest::newRow("comma and cedilla") << u"Școală"_s << u"Şcoală"_s;
        // Texts are not trimmed before they are compared.
        QTest::newRow("trailing space") << u"Citat"_s << u"Citat "_s;
        QTest::newRow("line feed") << u"Unu\nDoi"_s << u"Unu Doi"_s;
    }
    void textsAreComparedExactly()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        Store store({General});
        FavoritesLogicHandler& favorites = *store.handler;
        QVERIFY(favorites.TryFavorite(first, General));
        QVERIFY(!favorites.CheckThisForFavorite(second));
        QVERIFY(favorites.TryFavorite(second, General));
        QCOMPARE(favorites.favoriteCount(), 2);
        // Removal has to be as exact as lookup: taking out the second text leaves the
        // near-identical first one in the list.
        QVERIFY(!favorites.TryFavorite(second, General));
        QCOMPARE(favorites.favoriteTovis(), (Favorites{{first, General}}));
    }

    void addingCategories_data()
    {
        // The column "added" is checked in three places: the result of the call, the rewrite of
        // the file and the number of signals.
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("added");
        QTest::addColumn<QStringList>("after");
        const QStringList start{General};
        const QStringList withWork{General, u"Work"_s};
        QTest::newRow("general") << start << u"general"_s << false << start;
        QTest::newRow("GENERAL") << start << u"GENERAL"_s << false << start;
        QTest::newRow("General") << start << u"General"_s << false << start;
        // The name is stored with a capital first letter and the rest in lower case, so wORK
        // becomes Work.
        QTest::newRow("wORK") << start << u"wORK"_s << true << withWork;
        // A name that differs from an existing category in case alone counts as a duplicate and is
        // refused.
        QTest::newRow("work while Work exists") << withWork << u"work"_s << false << withWork;
        QTest::newRow("WORK while Work exists") << withWork << u"WORK"_s << false << withWork;
        // The change of case reaches beyond ASCII: ș becomes Ș. The new category goes to the end
        // of the list.
        QTest::newRow("diacritic first")
            << withWork << u"școală"_s << true << (withWork + QStringList{u"Școală"_s});
    }
    void addingCategories()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(bool, added);
        QFETCH(QStringList, after);
        Store store(existing);
        // Must come after the Store has written its files and before the call under test;
        // otherwise the setup's own write would pass for a rewrite.
        store.ageFiles();
        FavoritesLogicHandler& favorites = *store.handler;
        QSignalSpy changed(&favorites, &FavoritesLogicHandler::categoriesChanged);
        QCOMPARE(favorites.TryAddCategory(name), added);
        QCOMPARE(favorites.myQuoteCategories(), after);
        QCOMPARE(store.storedCategories(), after);
        // A refused name must not touch the file, not even to write the same content again.
        // Comparing the content alone would miss that.
        QCOMPARE(store.rewritten(CategoriesFile), added);
        QCOMPARE(changed.size(), added ? 1 : 0);
    }

    void categoryLookupIsExact()
    {
        Store store({General, u"Work"_s});
        FavoritesLogicHandler& favorites = *store.handler;
        // Unlike TryAddCategory(), the lookup changes neither case nor spaces, so a caller has to
        // pass the name as it is stored.
        QVERIFY(favorites.ContainsThisCategory(u"Work"_s));
        QVERIFY(!favorites.ContainsThisCategory(u"work"_s));
        QVERIFY(!favorites.ContainsThisCategory(u"Work "_s));
    }

    void generalCannotBeRemoved()
    {
        const Favorites kept{{u"Unu"_s, General}, {u"Doi"_s, u"Work"_s}};
        Store store({General, u"Work"_s}, kept);
        store.ageFiles();
        FavoritesLogicHandler& favorites = *store.handler;
        QSignalSpy categoriesChanged(&favorites, &FavoritesLogicHandler::categoriesChanged);
        // A refusal is -1, which keeps it apart from 0, the result for a category that does not
        // exist and so takes no favorites with it.
        QCOMPARE(favorites.TryRemoveCategory(General), -1);
        QCOMPARE(favorites.myQuoteCategories(), (QStringList{General, u"Work"_s}));
        QCOMPARE(favorites.favoriteTovis(), kept);
        QVERIFY(!store.rewritten(CategoriesFile));
        QVERIFY(!store.rewritten(FavoritesFile));
        QCOMPARE(categoriesChanged.size(), 0);
    }

    void removingACategory_data()
    {
        QTest::addColumn<QString>("name");
        // The number of favorites that go together with the category.
        QTest::addColumn<int>("removed");
        QTest::addColumn<QStringList>("categoriesAfter");
        QTest::addColumn<Favorites>("favoritesAfter");
        // What is left of the five favorites once the three under Work are gone, in their earlier
        // order.
        const Favorites others{{u"Unu"_s, General}, {u"Patru"_s, u"Familie"_s}};
        QTest::newRow("with three favorites")
            << u"Work"_s << 3 << QStringList{General, u"Familie"_s} << others;
        // Removing an unknown category changes neither list and returns 0.
        QTest::newRow("missing") << u"Vacanță"_s << 0
                                 << QStringList{General, u"Work"_s, u"Familie"_s}
                                 << Favorites{{u"Unu"_s, General},
                                              {u"Doi"_s, u"Work"_s},
                                              {u"Trei"_s, u"Work"_s},
                                              {u"Patru"_s, u"Familie"_s},
                                              {u"Cinci"_s, u"Work"_s}};
    }
    void removingACategory()
    {
        QFETCH(QString, name);
        QFETCH(int, removed);
        QFETCH(QStringList, categoriesAfter);
        QFETCH(Favorites, favoritesAfter);
        // The Work entries stand second, third and fifth, so the removal has to handle neighbours
        // as well as an entry at the very end.
        Store store({General, u"Work"_s, u"Familie"_s}, {{u"Unu"_s, General},
                                                         {u"Doi"_s, u"Work"_s},
                                                         {u"Trei"_s, u"Work"_s},
                                                         {u"Patru"_s, u"Familie"_s},
                                                         {u"Cinci"_s, u"Work"_s}});
        store.ageFiles();
        FavoritesLogicHandler& favorites = *store.handler;
        QCOMPARE(favorites.TryRemoveCategory(name), removed);
        QCOMPARE(favorites.myQuoteCategories(), categoriesAfter);
        QCOMPARE(favorites.favoriteTovis(), favoritesAfter);
        QCOMPARE(favorites.favoriteCount(), int(favoritesAfter.size()));
        // Expected for both rows: even for the missing category, where the content stays the same,
        // the two files are written again.
        QVERIFY(store.rewritten(CategoriesFile));
        QVERIFY(store.rewritten(FavoritesFile));
        QCOMPARE(store.storedCategories(), categoriesAfter);
        QCOMPARE(store.storedFavorites(), favoritesAfter);
    }

    void lastFavoriteGoneDeletesTheFile_data()
    {
        QTest::addColumn<bool>("byCategory");
        QTest::newRow("toggled off") << false;
        QTest::newRow("with its category") << true;
    }
    void lastFavoriteGoneDeletesTheFile()
    {
        QFETCH(bool, byCategory);
        const QStringList categories{General, u"Work"_s, u"Familie"_s};
        Store store(categories, {{u"Singurul"_s, u"Work"_s}});
        FavoritesLogicHandler& favorites = *store.handler;
        QCOMPARE(favorites.favoriteCount(), 1);
        // Both ways must end alike, with no favorites file. Removing the category returns 1, the
        // single favorite that went with it.
        if (byCategory)
            QCOMPARE(favorites.TryRemoveCategory(u"Work"_s), 1);
        else
            QVERIFY(!favorites.TryFavorite(u"Singurul"_s, u"Work"_s));
        QCOMPARE(favorites.favoriteCount(), 0);
        QVERIFY(!store.exists(FavoritesFile));

        // A copy, taken before start() destroys the handler that favorites refers to. From there
        // on the test goes through store.handler.
        const QStringList categoriesNow = favorites.myQuoteCategories();
        store.start(); // the next start of the app
        // A missing favorites file has to load as an empty list.
        QCOMPARE(store.handler->favoriteCount(), 0);
        QVERIFY(store.handler->favoriteTovis().isEmpty());
        QCOMPARE(store.handler->myQuoteCategories(), categoriesNow);
        // The test began with three categories. Removing Work leaves General and Familie; toggling
        // the quote off leaves the categories alone.
        QCOMPARE(categoriesNow.size(), byCategory ? 2 : 3);
    }

    void filesWrittenHereLoadInDotNet()
    {
#if defined(TOVI_MONO) && defined(TOVI_PEER_EXE)
        Store store({General});
        FavoritesLogicHandler& favorites = *store.handler;
        // The names are stored as Muncă, Școală and Familie, which is why the favorites below use
        // those spellings and not the ones typed here.
        QVERIFY(favorites.TryAddCategory(u"muncă"_s));
        QVERIFY(favorites.TryAddCategory(u"ȘCOALĂ"_s));
        QVERIFY(favorites.TryAddCategory(u"familie"_s));
        // These quotes put different characters through the file format: diacritics, line feeds
        // and a dash, quotation marks and an ampersand, and an emoji, which takes two UTF-16 units
        // in a QString.
        QVERIFY(favorites.TryFavorite(u"Înțelepciunea își are rădăcina în școală."_s, General));
        QVERIFY(favorites.TryFavorite(u"Primul rând\nal doilea rând\n— Autor"_s, u"Muncă"_s));
        QVERIFY(favorites.TryFavorite(u"\"Ghilimele\" & semne: # ? % + 😊"_s, u"Școală"_s));
        QVERIFY(favorites.TryFavorite(u"Pleacă odată cu categoria"_s, u"Familie"_s));
        QVERIFY(favorites.TryFavorite(u"Scos din nou"_s, General));
        QVERIFY(!favorites.TryFavorite(u"Scos din nou"_s, General));
        QCOMPARE(favorites.TryRemoveCategory(u"Familie"_s), 1);

        // Runs the peer on one file and returns the JSON object it prints. Failures give a warning
        // and an empty object, which the caller's check of "class" then turns into a failed test.
        // QVERIFY and QCOMPARE cannot be used inside, because they leave with a bare return and
        // this lambda returns a value.
        const auto dump = [&](const QString& name) -> QJsonObject {
            QProcess peer;
            peer.start(QStringLiteral(TOVI_MONO),
                       {QStringLiteral(TOVI_PEER_EXE), u"dump"_s, store.folder.filePath(name)});
            // Waits up to two minutes. A process that could not be started also ends up here.
            if (!peer.waitForFinished(120'000)) {
                peer.kill();
                // Waits for the killed process to end before the QProcess is destroyed.
                peer.waitForFinished();
                qWarning() << "the peer did not finish";
                return {};
            }
            // The exit code has a meaning only after a normal exit, so the exit status is tested
            // first.
            if (peer.exitStatus() != QProcess::NormalExit || peer.exitCode() != 0) {
                qWarning().noquote() << name << "did not load:" << peer.readAllStandardError();
                return {};
            }
            QJsonParseError error{};
            const QJsonDocument document =
                QJsonDocument::fromJson(peer.readAllStandardOutput(), &error);
            // A document that failed to parse is null, and its object() is empty, so the function
            // can go on to the return.
            if (error.error != QJsonParseError::NoError)
                qWarning().noquote() << "unreadable dump:" << error.errorString();
            return document.object();
        };

        const QJsonObject categories = dump(CategoriesFile);
        QCOMPARE(categories.value(u"class"_s).toString(), u"Categories"_s);
        QStringList names;
        for (const QJsonValue& name : categories.value(u"value"_s)[u"List"_s].toArray())
            names.append(name.toString());
        // Familie was removed above; the others keep the order in which they were added.
        QCOMPARE(names, (QStringList{General, u"Muncă"_s, u"Școală"_s}));
        QCOMPARE(names, favorites.myQuoteCategories());

        const QJsonObject list = dump(FavoritesFile);
        QCOMPARE(list.value(u"class"_s).toString(), u"FavoritesList"_s);
        Favorites loaded;
        for (const QJsonValue& entry : list.value(u"value"_s)[u"Quotes"_s].toArray())
            loaded.append({entry[u"Text"_s].toString(), entry[u"Category"_s].toString()});
        // Five quotes were added, one was toggled off and one went with Familie, so three remain.
        QCOMPARE(loaded.size(), 3);
        QCOMPARE(loaded, favorites.favoriteTovis());
#else
        QSKIP("the Mono peer is not built here (needs mcs and mono)");
#endif
    }
};

// The tests need no windows, so a QCoreApplication is enough. The .moc file has to be included
// below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestFavorites)
#include "tst_favorites.moc"
