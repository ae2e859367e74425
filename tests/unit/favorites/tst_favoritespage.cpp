// The favorites page's lists and the copy of the favorites to and from a file.

#include "FavoritesFixture.h"
#include "favorites/FavoritesBackup.h"
#include "favorites/FiledQuotes.h"
#include "favorites/OwnQuotesManager.h"
#include "platform/QtColor.h"
#include "records/OwnQuotes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using core::QuoteWithCategory;
using favorites::FavoritesBackup;
using favorites::FavoritesCategoryAdapter;
using favorites::FavoritesQuotesAdapter;
using Favorites = QList<QuoteWithCategory>;

namespace core {
char* toString(const QuoteWithCategory& quote)
{
    // Has to be in core, the namespace of the type, for QTest to find it when a comparison of
    // favorites fails.
    return QTest::toString(u"{\"%1\", %2}"_s.arg(quote.Text, quote.Category));
}
} // namespace core

namespace {

const QString General = CommonVariables::DefaultCategory;

// Collects one role over all rows as text, so that a whole list can be compared at once. A bool
// becomes "true" or "false" on the way, which the check of the active tab relies on.
QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, 0), role).toString());
    return values;
}

// The page opened with both list views in place, and the lists filled.
struct OpenPage : FavoritesFolder {
    using FavoritesFolder::FavoritesFolder;
    FavoritesCategoryAdapter& tabs() { return *handler->favoritesCategoryAdapter(); }
    FavoritesQuotesAdapter& quotes() { return *handler->favoritesQuotesAdapter(); }
    void open()
    {
        // Both adapters must know that their views exist before the page is initialised; without
        // this the tabs stay at zero rows, as the first test shows.
        tabs().setViewInitialized(true);
        quotes().setViewInitialized(true);
        handler->InitializeFavoritesPage();
        // The step on the clock gives work that was put off to a later frame its turn before a
        // test reads the lists.
        clock.AdvanceBy(0.1);
    }
    void tap(const QString& tab)
    {
        // Chooses a tab by its title and then lets the clock run, since the quotes of the new
        // category are read straight afterwards.
        tabs().ToggleToThisElement(tab);
        clock.AdvanceBy(0.1);
    }
    QStringList shownQuotes() { return column(quotes(), FavoritesQuotesAdapter::TitleRole); }
    QColor heart(int row)
    {
        return quotes()
            .data(quotes().index(row), FavoritesQuotesAdapter::HeartColorRole)
            .value<QColor>();
    }
};

// Functions, not constants: the colours are other files' statics.
QColor accent()
{
    // The order in which statics of different source files are initialised is not fixed. Reading
    // the colour inside a function puts that off until a test runs, when it has its value.
    return platform::ToQColor(CommonVariables::AppColor);
}
QColor white()
{
    return platform::ToQColor(CommonVariables::WhiteColor);
}

} // namespace

// The first tests work through the page's two adapters; the later ones move favorites between
// folders with FavoritesBackup. The files are read back wherever a test has to know what was
// really saved.
class TestFavoritesPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void openingChoosesGeneralAndFillsBothLists()
    {
        OpenPage page({General, u"Work"_s},
                      {{u"A"_s, General}, {u"B"_s, u"Work"_s}, {u"Rând@rând"_s, General}});
        // Starts from another category, so that the return to General on opening is seen to happen
        // and is not just the initial value.
        page.handler->SetCurrentCategory(u"Work"_s);
        page.handler->InitializeFavoritesPage();
        page.clock.AdvanceBy(0.5);
        // Initialising the page and letting half a second pass fills nothing as long as the views
        // have not been reported.
        QCOMPARE(page.tabs().rowCount(), 0); // the list views are not there yet

        page.open();
        QCOMPARE(page.handler->currentCategory(), General);
        QCOMPARE(column(page.tabs(), FavoritesCategoryAdapter::TitleRole),
                 (QStringList{General, u"Work"_s}));
        QCOMPARE(column(page.tabs(), FavoritesCategoryAdapter::IsActiveRole),
                 (QStringList{u"true"_s, u"false"_s}));
        // The @ in the stored text is shown as a line feed, and the quote under Work is left out.
        QCOMPARE(page.shownQuotes(), (QStringList{u"A"_s, u"Rând\nrând"_s}));
        // Counts the quotes of the chosen category, 2 here, and not the 3 favorites in the folder.
        QCOMPARE(page.handler->favoriteCountText(), u"2 CITATE"_s);
        QCOMPARE(page.heart(0), accent());
    }

    void tabsRecolourAndEmptyCategory()
    {
        OpenPage page({General, u"Work"_s, u"Gol"_s}, {{u"A"_s, General}, {u"B"_s, u"Work"_s}});
        page.open();
        page.tap(u"Gol"_s);
        // A category without favorites gives an empty list and a count of 0; the rows of the tab
        // before it must not stay behind.
        QCOMPARE(page.shownQuotes(), QStringList());
        QCOMPARE(page.handler->favoriteCountText(), u"0 CITATE"_s);
        page.tap(u"Work"_s);
        QCOMPARE(page.shownQuotes(), QStringList{u"B"_s});
        const QModelIndex work = page.tabs().index(1);
        const QModelIndex general = page.tabs().index(0);
        // Read after two taps, so General, active at the opening, must have lost the active colour
        // as Work gained it.
        QCOMPARE(page.tabs().data(work, FavoritesCategoryAdapter::LabelColorRole).value<QColor>(),
                 FavoritesCategoryAdapter::ActiveColor);
        QCOMPARE(
            page.tabs().data(general, FavoritesCategoryAdapter::LabelColorRole).value<QColor>(),
            FavoritesCategoryAdapter::InactiveColor);
        // Both sides are float, so QCOMPARE applies its tolerance for rounding instead of asking
        // for identical bits.
        QCOMPARE(FavoritesCategoryAdapter::InactiveColor.alphaF(), 0.4f);
    }

    // The heart unfiles and refiles without rebuilding the list; another tab drops the row.
    void heartKeepsTheRowUntilTheNextRebuild()
    {
        OpenPage page({General, u"Work"_s},
                      {{u"A"_s, u"Work"_s}, {u"B"_s, u"Work"_s}, {u"C"_s, General}});
        page.open();
        page.tap(u"Work"_s);
        // A rebuilt list would show as a model reset, so this spy tells a row updated in place
        // from a list filled anew.
        QSignalSpy resets(&page.quotes(), &QAbstractItemModel::modelReset);

        page.quotes().TryFavorite(0);
        // The row stays with a white heart while the favorite is already gone from the file.
        QCOMPARE(page.heart(0), white());
        QCOMPARE(page.shownQuotes(), (QStringList{u"A"_s, u"B"_s}));
        QCOMPARE(page.storedFavorites(), (Favorites{{u"B"_s, u"Work"_s}, {u"C"_s, General}}));
        page.quotes().TryFavorite(0);
        QCOMPARE(page.heart(0), accent());
        // The quote returns to Work, the category it had before, but at the end of the list: the
        // stored order is now B, C, A.
        QCOMPARE(page.storedFavorites().constLast(), (QuoteWithCategory{u"A"_s, u"Work"_s}));
        QCOMPARE(resets.size(), 0);

        // Row 1 is B. Going to General and back builds the list again from the favorites, and by
        // then only A is left under Work.
        page.quotes().TryFavorite(1);
        page.tap(General);
        page.tap(u"Work"_s);
        QCOMPARE(page.shownQuotes(), QStringList{u"A"_s});
    }

    void tapOpensTheQuote()
    {
        OpenPage page({General}, {{u"Unu@doi"_s, General}});
        page.open();
        QSignalSpy chosen(&page.quotes(), &FavoritesQuotesAdapter::assignQuoteRequested);
        page.quotes().AssignQuote(0);
        QCOMPARE(chosen.size(), 1);
        // The signal carries the text with a line feed in place of the stored @.
        QCOMPARE(chosen.at(0).at(0).toString(), u"Unu\ndoi"_s);
    }

    // One quote is one favorite whichever form of its line breaks a page hands over.
    void lineBreaksWrittenEitherWayAreOneQuote()
    {
        FavoritesFolder folder({General});
        favorites::FavoritesLogicHandler& h = *folder.handler;
        QVERIFY(h.TryFavorite(u"Rândul unu@rândul doi"_s, General));
        // The form with @ is turned into a line feed when the quote is stored, so the list holds a
        // single form.
        QCOMPARE(h.favoriteTovis().constFirst().Text, u"Rândul unu\nrândul doi"_s);
        QVERIFY(h.CheckThisForFavorite(u"Rândul unu\nrândul doi"_s));
        // The other form of the same text takes the favorite out instead of adding a second one.
        QVERIFY(!h.TryFavorite(u"Rândul unu\nrândul doi"_s, General));
        QCOMPARE(h.favoriteCount(), 0);
        // The leeway covers the two forms of the line break and nothing more: other differing
        // characters, or an added space at the end, still make another quote.
        QVERIFY(!favorites::FiledQuotes::SameQuote(u"a b", u"a@c"));
        QVERIFY(!favorites::FiledQuotes::SameQuote(u"a@", u"a@ "));
    }

    void exportThenImportIntoAFreshFolder()
    {
        const Favorites filed{
            {u"Unu@doi"_s, u"Work"_s}, {u"Trei"_s, General}, {u"Patru"_s, u"Școală"_s}};
        FavoritesFolder source({General, u"Work"_s, u"Școală"_s}, filed);
        FavoritesBackup exporter(*source.handler, source.toast, u"1.2.3"_s);
        // The time is replaced so that the text in the file can be checked. Being in UTC, it does
        // not depend on the time zone of the machine and is written with a final Z.
        exporter.now = [] { return QDateTime(QDate(2026, 12, 23), QTime(18, 0), Qt::UTC); };
        const QString path = source.folder.filePath(u"copie.json"_s);
        const FavoritesBackup::Outcome written = exporter.Export(path);
        QVERIFY(written.ok);
        QCOMPARE(written.message, u"Copia favoritelor a fost salvată: 3 citate."_s);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Parsed here with Qt's JSON classes and not through Import(), so a mistake shared by
        // writer and reader would still show.
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        QCOMPARE(root.value(u"appVersion"_s).toString(), u"1.2.3"_s);
        QCOMPARE(root.value(u"exported"_s).toString(), u"2026-12-23T18:00:00Z"_s);
        QCOMPARE(root.value(u"favorites"_s).toArray().size(), 3);

        // Already holds Trei, so of the three quotes in the copy two are new. Its only category is
        // General, so the import has to create the other two.
        FavoritesFolder fresh({General}, {{u"Deja"_s, General}, {u"Trei"_s, General}});
        FavoritesBackup importer(*fresh.handler, fresh.toast, u"1.2.3"_s);
        const FavoritesBackup::Outcome in = importer.Import(path);
        QVERIFY(in.ok);
        QCOMPARE(in.count, 2);
        QCOMPARE(in.message, u"Au fost adăugate la favorite 2 citate."_s);
        const Favorites expected{{u"Deja"_s, General},
                                 {u"Trei"_s, General},
                                 {u"Unu\ndoi"_s, u"Work"_s},
                                 {u"Patru"_s, u"Școală"_s}};
        // Imported quotes follow those already there, in the order of the copy, and Trei keeps its
        // place.
        QCOMPARE(fresh.storedFavorites(), expected);
        // Missing categories are added in the order in which the copied quotes first need them.
        QCOMPARE(fresh.storedCategories(), (QStringList{General, u"Work"_s, u"Școală"_s}));

        // A second import brings nothing twice.
        const FavoritesBackup::Outcome again = importer.Import(path);
        QCOMPARE(again.count, 0);
        QCOMPARE(fresh.storedFavorites(), expected);
    }

    // The copy carries the own quotes too, and favorites of them: on a fresh folder both come
    // back, and nothing comes twice.
    void ownQuotesTravelWithTheCopy()
    {
        // The own quote is held with @, while the favorite of it below has a line feed. The copy
        // must treat the two as one quote.
        const QStringList own{u"Al meu, cu autor.@— Ana"_s, u"Al meu, fără autor."_s};
        FavoritesFolder source({General}, {{u"Al meu, cu autor.\n— Ana"_s, General}});
        source.quotes.OwnQuotes = own;
        favorites::OwnQuotesManager sourceOwn({.quotes = source.quotes,
                                               .files = source.fileManager,
                                               .cache = source.cache,
                                               .toast = source.toast,
                                               .page = source.page,
                                               .clock = source.clock});
        FavoritesBackup exporter(*source.handler, source.toast, u"1"_s);
        // Links the own quotes to the copy. The manager is declared before the exporter and
        // therefore outlives it.
        exporter.SetOwnQuotes(&sourceOwn);
        const QString path = source.folder.filePath(u"copie.json"_s);
        QVERIFY(exporter.Export(path).ok);

        FavoritesFolder fresh({General});
        // The same as the second own quote except for case. The import counts it as already there,
        // so of two own quotes one is added; for favorites a difference in case makes another
        // quote.
        fresh.quotes.OwnQuotes = {u"AL MEU, fără autor."_s};
        fresh.cache.InitCacheList({u"Din listă."_s});
        favorites::OwnQuotesManager freshOwn({.quotes = fresh.quotes,
                                              .files = fresh.fileManager,
                                              .cache = fresh.cache,
                                              .toast = fresh.toast,
                                              .page = fresh.page,
                                              .clock = fresh.clock});
        FavoritesBackup importer(*fresh.handler, fresh.toast, u"1"_s);
        importer.SetOwnQuotes(&freshOwn);
        const FavoritesBackup::Outcome in = importer.Import(path);
        QVERIFY(in.ok);
        QCOMPARE(
            in.message,
            u"Au fost adăugate la favorite 1 citat. Printre citatele tale: 1 citat în plus."_s);
        // The spelling already in the folder is kept, and the new quote follows it with its @. The
        // favorite checked next is stored with a line feed.
        QCOMPARE(fresh.read<core::OwnQuotes>(core::CommonVariables::OwnQuotesPathFile).List,
                 (QStringList{u"AL MEU, fără autor."_s, own.at(0)}));
        QCOMPARE(fresh.storedFavorites(), (Favorites{{u"Al meu, cu autor.\n— Ana"_s, General}}));

        const FavoritesBackup::Outcome again = importer.Import(path);
        QCOMPARE(again.message, u"Nimic nou: toate citatele copiei sunt deja la favorite."_s);
        // Still the two from the first import.
        QCOMPARE(fresh.quotes.OwnQuotes.size(), 2);

        // A copy without own quotes, as earlier versions write it, still reads.
        const QJsonObject earlier{{u"format"_s, FavoritesBackup::Format},
                                  {u"formatVersion"_s, FavoritesBackup::FormatVersion},
                                  {u"favorites"_s, QJsonArray{}}};
        // An object without a list of own quotes and with no favorites is accepted as well, so
        // neither is a reason to refuse a copy.
        QVERIFY(importer.ImportJson(QJsonDocument(earlier).toJson()).ok);
    }

    void importedCategoriesFollowTheNameRules()
    {
        QJsonArray entries;
        // One name per case: General in other letters, two characters, which is too short, 33
        // characters, which is too long, a name whose case has to be put right, and three new
        // names competing for the room that is left.
        const QStringList names{u"GENERAL"_s, u"ab"_s,   QString(33, u'x'), u"wORK"_s,
                                u"Nou1"_s,    u"Nou2"_s, u"Nou3"_s};
        // The name becomes part of the text, so the seven quotes differ and none is dropped as a
        // duplicate.
        for (const QString& name : names)
            entries.append(
                QJsonObject{{u"text"_s, QString(u"Citat "_s + name)}, {u"category"_s, name}});
        const QJsonObject copy{{u"format"_s, FavoritesBackup::Format},
                               {u"formatVersion"_s, FavoritesBackup::FormatVersion},
                               {u"favorites"_s, entries}};
        QStringList eight{General};
        // General and Cat1 to Cat7 make eight categories.
        for (int i = 1; i < 8; ++i)
            eight.append(u"Cat%1"_s.arg(i));
        FavoritesFolder folder(eight);
        FavoritesBackup backup(*folder.handler, folder.toast, u"1"_s);
        // All seven quotes are added: a category that cannot be used changes where a quote is
        // filed, not whether it is taken in.
        QCOMPARE(backup.ImportJson(QJsonDocument(copy).toJson()).count, 7);
        QStringList categories;
        for (const QuoteWithCategory& q : folder.storedFavorites())
            categories.append(q.Category);
        // Room for two more: Work and Nou1; the rest go to General.
        QCOMPARE(categories,
                 (QStringList{General, General, General, u"Work"_s, u"Nou1"_s, General, General}));
        // Eight categories and two new ones make ten, and with that the list is full: Nou2 and
        // Nou3 are not created.
        QCOMPARE(folder.storedCategories(), (eight + QStringList{u"Work"_s, u"Nou1"_s}));
    }

    void foreignFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not JSON") << QByteArray("Citate frumoase\n");
        // Valid JSON, but without the format name that marks a copy of the favorites.
        QTest::newRow("another JSON") << QByteArray(R"({"class":"Quotes","value":{}})");
        // The first entry is good and the second has no text. The whole file is refused, so the
        // good quote must not be added either.
        QTest::newRow("a quote without text")
            << QByteArray(R"({"format":"tovi-favorites","formatVersion":1,)"
                          R"("favorites":[{"text":"Bun","category":"General"},{"category":"X"}]})");
        // Well formed and empty, and refused for its version number alone.
        QTest::newRow("a later format")
            << QByteArray(R"({"format":"tovi-favorites","formatVersion":2,"favorites":[]})");
    }
    void foreignFilesChangeNothing()
    {
        QFETCH(QByteArray, content);
        FavoritesFolder folder({General, u"Work"_s}, {{u"Unu"_s, u"Work"_s}});
        const QString path = folder.folder.filePath(u"altceva.json"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes the buffered content to the disk, so that Import() finds all of it when
        // it opens the same path.
        file.close();
        FavoritesBackup backup(*folder.handler, folder.toast, u"1"_s);
        const FavoritesBackup::Outcome outcome = backup.Import(path);
        QVERIFY(!outcome.ok);
        // The message is the same for each of these rows, whatever the reason for the refusal.
        QCOMPARE(outcome.message, FavoritesBackup::Text_Refused);
        QCOMPARE(folder.storedFavorites(), (Favorites{{u"Unu"_s, u"Work"_s}}));
        QCOMPARE(folder.storedCategories(), (QStringList{General, u"Work"_s}));
    }

    void quotesText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        // Romanian puts "de" before the noun when the last two digits are 00 or from 20 to 99,
        // with plain zero as an exception. So 19 and 101 go without it, the latter because it ends
        // in 01, while 20 and 200 take it. The singular is for 1 alone, and 101 has the plural.
        QTest::newRow("0") << 0 << u"0 citate"_s;
        QTest::newRow("1") << 1 << u"1 citat"_s;
        QTest::newRow("19") << 19 << u"19 citate"_s;
        QTest::newRow("20") << 20 << u"20 de citate"_s;
        QTest::newRow("101") << 101 << u"101 citate"_s;
        QTest::newRow("200") << 200 << u"200 de citate"_s;
    }
    void quotesText()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(FavoritesBackup::QuotesText(count), text);
    }
};

QTEST_GUILESS_MAIN(TestFavoritesPage)
#include "tst_favoritespage.moc"
