// The search: the folding table, the search over the stored list with its two views, and
// the result rows with their category picker, on the hand-driven clock.

#include "../TestSupport.h"
#include "../favorites/FavoritesFixture.h"
#include "platform/QtColor.h"
#include "records/Quotes.h"
#include "search/QuotePrefab.h"
#include "search/SearchQuoteManager.h"
#include "search/StringHelper.h"
#include "search/WorkerPool.h"
#include "startup/PagesManipulator.h"

#include "nrbf/RecordFile.h"
#include "ownquotes/OwnQuotesSearch.h"
#include "records/Categories.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <memory>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using search::QuotePrefab;
using search::SearchQuoteManager;
using search::StringHelper;

namespace {

const QString General = CommonVariables::DefaultCategory;
// Functions, not constants: the colours are other files' statics.
QColor accent()
{
    return platform::ToQColor(CommonVariables::AppColor);
}
QColor white()
{
    return platform::ToQColor(CommonVariables::WhiteColor);
}

// Tests name these quotes by index and expect exact lists of hits, so a new quote belongs at the
// end and must not match keywords already in use. The @ marks a line break in the stored form.
const QStringList Stored{
    u"O țară frumoasă"_s,            // 0
    u"ȚARA MEA"_s,                   // 1
    u"Tata știe"_s,                  // 2
    u"Casă de piatră"_s,             // 3
    u"Şase cu sedilă"_s,             // 4: the cedilla look-alike
    u"Două  spații"_s,               // 5
    u"Primul rând@al doilea rând"_s, // 6
    u"Fără potrivire"_s,             // 7
    u"O țară frumoasă"_s,            // 8: a duplicate of 0
};

// The search page of a main scene over a stored list, with the list view in place.
struct SearchPage : FavoritesFolder {
    // The search manager already exists when this body runs. The list file is written after it and
    // is still found, because a search reads the file when it runs. The half second lets the page
    // switch finish, and setViewInitialized takes the place of a real list view.
    explicit SearchPage(const QStringList& categories = {General},
                        const QStringList& stored = Stored)
        : FavoritesFolder(categories)
    {
        core::Quotes record;
        record.List = stored;
        files.Write(CommonVariables::QuotesListPathFile, record);
        quotes.UnseenQuotes = stored;
        pages.SwitchPageTo(SearchQuoteManager::PageName);
        clock.AdvanceBy(0.5);
        manager.searchAdapter()->setViewInitialized(true);
    }
    // Returns whatever the manager holds after two frames. A search that fails leaves the earlier
    // results there, so the returned list alone does not prove that the search ran.
    QStringList search(const QString& text)
    {
        manager.setSearchInput(text);
        manager.BeginSearch();
        frames(2);
        return manager.searchedQuotes();
    }
    // A row the list view would make for result `index`.
    std::unique_ptr<QuotePrefab> row(int index)
    {
        auto prefab = std::make_unique<QuotePrefab>();
        // The adapter and the quote are set before OnEnable, which prepares the row for that
        // quote. The index must be below the number of results. The row works with the page's
        // adapter, so it has to go before the page does.
        prefab->setAdapter(manager.searchAdapter());
        prefab->setQuoteName(manager.searchedQuotes().at(index));
        prefab->OnEnable();
        return prefab;
    }

    startup::PagesManipulator pages{
        clock, {CommonVariables::HomepageObjectName, SearchQuoteManager::PageName}, {}};
    QStringList own; // the user's own quotes
    SearchQuoteManager manager{{.files = files,
                                .favorites = *handler,
                                .pages = pages,
                                .toast = toast,
                                .clock = clock,
                                .ownQuotes = &own}};
};

// Quotes made of every kind of letter the folding and the lower-casing treat apart: the ten
// letters and their look-alikes, letters that lower-case to ASCII from afar (İ, the Kelvin
// sign), letters outside the first plane, runs that fill the vector blocks, empty and null
// texts and repeated ones.
QStringList mixedQuotes(qsizetype count)
{
    static const QStringList pieces{
        u"ța"_s,         u"ȚA"_s,     u"Ța"_s,
        u"tă"_s,         u"TĂ"_s,     u"tâ"_s,
        u"ţa"_s,         u"Ţa"_s,     u"şa"_s,
        u"ș"_s,          u"Ș"_s,      u"î"_s,
        u"Î"_s,          u"İ"_s,      u"\u212A"_s,
        u"k"_s,          u"ß"_s,      u"é"_s,
        u"😀"_s,          u"𐐀"_s,      u"𐐨"_s,
        u"@"_s,          u" "_s,      u"  "_s,
        u"țară"_s,       u"Tata"_s,   u"abcdefghijklmnopqrstuvwxyz0123456789"_s,
        u"ÂĂÎâăîȘșȚț"_s, u"\u00A0"_s, u"€"_s};
    std::mt19937 random(11);
    QStringList quotes;
    const QString repeated = u"Același citat, repetat"_s;
    for (qsizetype i = 0; i < count; ++i) {
        const unsigned kind = random() % 40;
        if (kind == 0) {
            quotes.append(QString());
        } else if (kind == 1) {
            quotes.append(u""_s);
        } else if (kind == 2) {
            quotes.append(repeated);
        } else {
            QString quote;
            const unsigned parts = 1 + random() % 24;
            for (unsigned p = 0; p < parts; ++p)
                quote += pieces[random() % pieces.size()];
            quotes.append(quote);
        }
    }
    return quotes;
}

QStringList assetQuotes()
{
    QFile file(QStringLiteral(TOVI_QUOTES_ASSET));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

// Indexes 0 and 8 give the same text, so a list with both holds it twice, and a search that
// dropped duplicates would fail the comparison.
QStringList pick(const QList<int>& indexes)
{
    QStringList picked;
    for (int i : indexes)
        picked.append(Stored.at(i));
    return picked;
}

} // namespace

class TestSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Ten letters map one to one: they lose their circumflex, breve or comma below and keep their
    // case. The cedilla forms look alike but are other characters and stay, as do accents outside
    // the ten.
    void normalizeText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("the ten letters") << u"ÂĂÎâăîȘșȚț"_s << u"AAIaaiSsTt"_s;
        QTest::newRow("cedilla look-alikes stay") << u"ŞşŢţ"_s << u"ŞşŢţ"_s;
        QTest::newRow("case stays") << u"Țară ȘI"_s << u"Tara SI"_s;
        QTest::newRow("other accents stay") << u"éüñ@\n"_s << u"éüñ@\n"_s;
    }
    void normalizeText()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(StringHelper::NormalizeText(text), folded);
    }

    // Folding and case are evened out in both keyword and quote. So ta finds ȚARA MEA, which
    // becomes tara mea, while sase misses Şase because the cedilla form is not folded. Hits come
    // in stored order. Spaces are neither trimmed nor merged: two spaces find the one quote that
    // has two in a row.
    void folding_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("ta") << u"ta"_s << QList<int>{0, 1, 2, 8};
        QTest::newRow("ță") << u"ță"_s << QList<int>{0, 1, 2, 8};
        QTest::newRow("TA as typed") << u"TA"_s << QList<int>{0, 1, 2, 8};
        QTest::newRow("ă and ș") << u"ăș"_s << QList<int>{0, 3, 4, 8};
        QTest::newRow("s misses ş") << u"sase"_s << QList<int>{};
        QTest::newRow("ș misses ş") << u"șase"_s << QList<int>{};
        QTest::newRow("ş finds ş only") << u"şase"_s << QList<int>{4};
        QTest::newRow("Ş lower-cased") << u"ŞASE"_s << QList<int>{4};
        QTest::newRow("two spaces") << u"  "_s << QList<int>{5};
        // The stored text has an @ at the line break, so a space does not match there.
        QTest::newRow("within one line") << u"rând al"_s << QList<int>{};
        QTest::newRow("across the @") << u"rând@al"_s << QList<int>{6};
        QTest::newRow("no match") << u"zzz"_s << QList<int>{};
    }
    void folding()
    {
        QFETCH(QString, keyword);
        QFETCH(QList<int>, found);
        SearchPage page;
        QCOMPARE(page.search(keyword), pick(found));
        QCOMPARE(page.manager.resultCountText(), u"Rezultate - %1 citate"_s.arg(found.size()));
        QCOMPARE(page.manager.searchAdapter()->rowCount(), found.size());
    }

    // The search on the stored bytes finds what the search over the list read whole finds,
    // in the same order, for every keyword and list; and with own quotes, the same own
    // quotes after them as the own pass over the found list adds.
    void storedSearchIsTheListSearch_data()
    {
        QTest::addColumn<QStringList>("quotes");
        QTest::addColumn<QStringList>("own");
        const QStringList asset = assetQuotes();
        QVERIFY(asset.size() > 100);
        const QStringList mixed = mixedQuotes(100'000);
        // Own quotes of their own, some twice, some that the list holds (in every piece it is
        // searched in) and some nearly so, and a null and an empty one.
        QStringList own = mixedQuotes(10'000).mid(5'000);
        for (qsizetype i = 0; i < mixed.size(); i += 997) {
            own.append(mixed[i]);
            // As long, with the same first, middle and last letters, but not the same.
            if (QString near = mixed[i]; near.size() > 4) {
                near[1] = near[1] == u'x' ? u'y' : u'x';
                own.append(near);
            }
        }
        own += own.mid(0, 500);
        own += QStringList{QString(), u""_s, Stored.at(0)};
        QTest::newRow("built-in list") << asset << QStringList();
        QTest::newRow("built-in list, own quotes") << asset << own;
        QTest::newRow("the page's list") << Stored << QStringList();
        QTest::newRow("the page's list, own quotes") << Stored << own;
        // Own quotes whose texts the list holds written otherwise (in capitals, without
        // diacritics), some also written alike, some twice, two own quotes of one such text.
        const QStringList twins{u"o tara frumoasa"_s, u"Tata stie"_s, u"TATA ȘTIE"_s,
                                u"Casă de piatră"_s, u"CASA DE PIATRA"_s};
        const QStringList ownTwins{u"O ȚARĂ FRUMOASĂ"_s, u"țara mea"_s,       u"Țara Mea"_s,
                                   u"Tata știe"_s,       u"casa de piatra"_s, u"țara mea"_s,
                                   u"Fără POTRIVIRE"_s,  u"fara potrivire"_s};
        QTest::newRow("the page's list with twins, own quotes written otherwise")
            << Stored + twins << ownTwins;
        QTest::newRow("empty entries, an empty own quote")
            << QStringList{QString(), u"Țara"_s, QString()}
            << QStringList{u"O țară"_s, QString(), u"O țară"_s};
        QTest::newRow("100000 mixed quotes") << mixed << QStringList();
        QTest::newRow("100000 mixed quotes, own quotes") << mixed << own;
    }
    void storedSearchIsTheListSearch()
    {
        QFETCH(QStringList, quotes);
        QFETCH(QStringList, own);
        core::Quotes record;
        record.List = quotes;
        record.BuildNumber = 5;
        const QByteArray file = core::nrbf::WriteRecord(record);
        const QStringList keywords{u"ța"_s,    u"ta"_s,     u"TA"_s,   u"a"_s,          u"ă"_s,
                                   u"ţa"_s,    u"şa"_s,     u"ș"_s,    u"i̇"_s,          u"i"_s,
                                   u"k"_s,     u"\u212A"_s, u"ß"_s,    u"😀"_s,          u"𐐨"_s,
                                   u"𐐀"_s,     u"@"_s,      u"  "_s,   u"țară"_s,       u"tata"_s,
                                   u"viața"_s, u"iubire"_s, u"xyz0"_s, u"ÂĂÎâăîȘșȚț"_s, u"\u00A0"_s,
                                   u"€"_s,     u"zzzz"_s,   QString()};
        for (const QString& keyword : keywords) {
            const QString lowered = QLocale().toLower(keyword);
            const core::Result<QStringList> found =
                StringHelper::SearchStoredQuotes(file, lowered, own);
            QVERIFY2(found, qPrintable(found ? QString() : found.GetError().ToString()));
            QStringList expected = StringHelper::SearchQuotes(quotes, lowered);
            ownquotes::AppendOwnMatches(expected, own, lowered);
            if (found.Value() != expected) {
                QFAIL(qPrintable(u"keyword \"%1\": %2 found on the bytes, %3 in the list"_s.arg(
                    keyword, QString::number(found.Value().size()),
                    QString::number(expected.size()))));
            }
            for (qsizetype i = 0; i < expected.size(); ++i)
                QCOMPARE(found.Value()[i].isNull(), expected[i].isNull());
        }
    }

    // Every piece of every job runs once and is done when Wait returns, however many helpers
    // the pool has (none: the waiting thread does it all), with jobs overlapping, with the
    // waiting thread taking pieces one at a time first, and when a job is left to its
    // destructor.
    void workerPoolRunsEveryPieceOnce_data()
    {
        QTest::addColumn<unsigned>("helpers");
        QTest::newRow("no helper") << 0u;
        QTest::newRow("one helper") << 1u;
        QTest::newRow("three helpers") << 3u;
    }
    void workerPoolRunsEveryPieceOnce()
    {
        QFETCH(unsigned, helpers);
        search::WorkerPool pool(helpers);
        QCOMPARE(pool.Helpers(), helpers);
        for (std::size_t count = 0; count < 200; ++count) {
            std::vector<std::atomic<int>> first(count);
            std::vector<std::atomic<int>> second(count % 7);
            {
                search::WorkerPool::Job a = pool.Start(
                    first.size(), [&](std::size_t i) { ++first[i]; }, helpers);
                search::WorkerPool::Job b = pool.Start(
                    second.size(), [&](std::size_t i) { ++second[i]; }, helpers);
                if (count % 2 == 1) {
                    while (a.RunOne()) {
                    }
                }
                a.Wait();
                for (const std::atomic<int>& runs : first)
                    QCOMPARE(runs.load(), 1);
            } // b waits here
            for (const std::atomic<int>& runs : second)
                QCOMPARE(runs.load(), 1);
        }
    }

    // A file the full read refuses is refused on the bytes too, wherever the fault is: in a
    // quote that matches, in one that does not, in a text outside the list, or in the
    // records themselves.
    void storedSearchRefusesWhatTheReadRefuses_data()
    {
        QTest::addColumn<QByteArray>("file");
        core::Quotes record;
        record.List = {u"O țară frumoasă"_s, u"Fără"_s, u"Alt citat"_s};
        const QByteArray good = core::nrbf::WriteRecord(record);
        const auto replaced = [&](const QByteArray& text, const QByteArray& bad) {
            QByteArray file = good;
            const qsizetype at = file.indexOf(text);
            return file.replace(at, bad.size(), bad);
        };
        QTest::newRow("a matching quote") << replaced("O \xC8\x9B", "O \xC8\x28");
        QTest::newRow("a quote not found") << replaced("F\xC4\x83", "F\xC0\xAF");
        QTest::newRow("a lone surrogate") << replaced("Alt", "\xED\xA0\x80");
        QTest::newRow("cut short") << good.left(good.size() - 20);
        core::Quotes longer;
        for (int i = 0; i < 5000; ++i)
            longer.List.append(u"Citatul %1 ță"_s.arg(i));
        QByteArray twoFaults = core::nrbf::WriteRecord(longer);
        for (const char* number : {"4000", "100"}) {
            const QByteArray text = QByteArray("Citatul ") + number + " \xC8\x9B";
            const QByteArray bad = QByteArray("Citatul ") + number + " \xC8\x28";
            twoFaults.replace(twoFaults.indexOf(text), text.size(), bad);
        }
        QTest::newRow("faults far apart") << twoFaults;
        QTest::newRow("not a stored file") << QByteArray("plain text, not a record");
        QTest::newRow("another record") << core::nrbf::WriteRecord(core::Categories{{u"ta"_s}});
    }
    void storedSearchRefusesWhatTheReadRefuses()
    {
        QFETCH(QByteArray, file);
        const core::Result<core::Quotes> read = core::nrbf::ReadRecord<core::Quotes>(file);
        QVERIFY(!read);
        for (const QString& keyword : {u"ta"_s, u"zzz"_s}) {
            const core::Result<QStringList> found =
                StringHelper::SearchStoredQuotes(file, keyword, {u"ta"_s});
            QVERIFY(!found);
            QCOMPARE(found.GetError().ToString(), read.GetError().ToString());
        }
    }

    void viewsAndLabels()
    {
        SearchPage page;
        QVERIFY(page.manager.startSearching()->shown());
        page.search(u"Casă"_s);
        QCOMPARE(page.manager.searchedKeywordText(), u"Casă"_s);
        // An accepted search empties the input, while the keyword stays on show with its accents
        // and case as typed.
        QCOMPARE(page.manager.searchInput(), QString());
        QVERIFY(!page.manager.startSearching()->shown());
        QVERIFY(page.manager.resultSearching()->shown());
        // Rows show real line breaks.
        page.search(u"doilea"_s);
        const QModelIndex first = page.manager.searchAdapter()->index(0);
        QCOMPARE(first.data(search::SearchAdapter::TitleRole).toString(),
                 u"Primul rând\nal doilea rând"_s);
        QCOMPARE(first.data(search::SearchAdapter::StoredTextRole).toString(), Stored.at(6));

        // The back key: back to the start view, the page stays; then home.
        page.pages.BackKeyPressed();
        page.frames();
        QVERIFY(page.manager.startSearching()->shown());
        QCOMPARE(page.pages.currentPageName(), SearchQuoteManager::PageName);
        // Going back hides the results without dropping them.
        QCOMPARE(page.manager.searchedQuotes().size(), 1);
        page.pages.BackKeyPressed();
        page.clock.AdvanceBy(0.5);
        QCOMPARE(page.pages.currentPageName(), CommonVariables::HomepageObjectName);
    }

    // The own quotes are found as the stored ones are, after them, in their own order.
    void ownQuotesAreFoundAfterTheStoredOnes()
    {
        SearchPage page;
        page.own = {u"Țara mea@— Eu"_s, u"Fără legătură"_s, u"O TARĂ a mea"_s, Stored.at(0)};
        QCOMPARE(page.search(u"țară"_s), (QStringList{Stored.at(0), Stored.at(1), Stored.at(8),
                                                      page.own.at(0), page.own.at(2)}));
        QCOMPARE(page.manager.resultCountText(), u"Rezultate - 5 citate"_s);
        const QModelIndex mine = page.manager.searchAdapter()->index(3);
        QCOMPARE(mine.data(search::SearchAdapter::TitleRole).toString(), u"Țara mea\n— Eu"_s);
    }

    // A stored quote with an own quote's text, as the search compares texts, is found once:
    // as the own quote, where the first such stored one stood; stored ones written exactly
    // as the own quote are the list's, and stay where they are, repeats and all.
    void anOwnQuotesStoredTwinIsFoundOnceInItsPlace_data()
    {
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("in capitals in the list")
            << QStringList{u"Țara mea"_s} << QStringList{Stored.at(0), u"Țara mea"_s, Stored.at(8)};
        QTest::newRow("twice in the list, without diacritics")
            << QStringList{u"o tara frumoasa"_s} << QStringList{u"o tara frumoasa"_s, Stored.at(1)};
        QTest::newRow("written alike, twice in the list")
            << QStringList{Stored.at(0)} << QStringList{Stored.at(0), Stored.at(1), Stored.at(8)};
        QTest::newRow("and one more of its own")
            << QStringList{u"țara MEA"_s, u"Țara noastră"_s}
            << QStringList{Stored.at(0), u"țara MEA"_s, Stored.at(8), u"Țara noastră"_s};
    }
    void anOwnQuotesStoredTwinIsFoundOnceInItsPlace()
    {
        QFETCH(QStringList, own);
        QFETCH(QStringList, found);
        SearchPage page;
        page.own = own;
        QCOMPARE(page.search(u"țară"_s), found);
        QCOMPARE(page.manager.resultCountText(), u"Rezultate - %1 citate"_s.arg(found.size()));
        QCOMPARE(page.manager.searchAdapter()->rowCount(), found.size());
    }

    void tooShortAndMissingList()
    {
        SearchPage page;
        LogCapture log;
        page.manager.setSearchInput(u"a"_s);
        page.manager.BeginSearch();
        QCOMPARE(page.toast.shown, QStringList{CommonVariables::Error_LessCharacters});
        QVERIFY(log.Lines().contains(u"Enter a larger text"_s));
        QCOMPARE(page.manager.searchInput(), u"a"_s);
        QVERIFY(page.manager.startSearching()->shown());

        page.search(u"piatră"_s);
        QFile::remove(page.folder.filePath(CommonVariables::QuotesListPathFile));
        page.manager.SwitchPanelsUI();
        // No earlier results under the new keyword: the list is empty and says why.
        QCOMPARE(page.search(u"tata"_s), QStringList());
        QCOMPARE(page.manager.searchedKeywordText(), u"tata"_s);
        QCOMPARE(page.manager.resultCountText(), CommonVariables::Search_QuotesUnreadable);
        QCOMPARE(page.manager.searchAdapter()->rowCount(), 0);
        QVERIFY(log.Lines().contains(u"[#] ERROR! Please contact a game developer."_s));

        // Once the list is back, so are the results and their count.
        core::Quotes record;
        record.List = Stored;
        QVERIFY(page.files.Write(CommonVariables::QuotesListPathFile, record));
        page.manager.SwitchPanelsUI();
        QCOMPARE(page.search(u"tata"_s), pick({2}));
        QCOMPARE(page.manager.resultCountText(), u"Rezultate - 1 citate"_s);
    }

    void returnKeyRunsTheSearchFromTheStartView()
    {
        SearchPage page;
        page.manager.setSearchInput(u"frumoasă"_s);
        page.manager.ReturnKeyPressed();
        QVERIFY(page.manager.searchedQuotes().isEmpty()); // seen by the next frame
        page.frames();
        QCOMPARE(page.manager.searchedQuotes(), pick({0, 8}));
        // In the results view, Return does nothing.
        page.manager.setSearchInput(u"tata"_s);
        // A search for tata would find quote 2, so the unchanged pair shows that none ran.
        page.manager.ReturnKeyPressed();
        page.frames();
        QCOMPARE(page.manager.searchedQuotes(), pick({0, 8}));
    }

    void heartWithOnlyGeneralFilesAtOnce()
    {
        SearchPage page;
        page.search(u"doilea"_s);
        auto row = page.row(0);
        row->OpenCategories();
        QVERIFY(!row->picker());
        QCOMPARE(row->heartColor(), accent());
        // Filed in the home page's form (line breaks for "@"), which its heart looks for.
        QCOMPARE(page.storedFavorites(),
                 (FavoritesFolder::Favorites{{u"Primul rând\nal doilea rând"_s, General}}));
        QVERIFY(page.handler->CheckThisForFavorite(u"Primul rând\nal doilea rând"_s));
        row->OpenCategories();
        QCOMPARE(row->heartColor(), white());
        QVERIFY(page.storedFavorites().isEmpty());
    }

    void pickerFilesAndCloses()
    {
        SearchPage page({General, u"Work"_s, u"Acasă"_s});
        page.search(u"tata"_s);
        auto row = page.row(0);
        row->OpenCategories();
        QVERIFY(row->categoriesOpen());
        favorites::HomeCategories* picker = row->picker();
        QVERIFY(picker);
        page.frames(4);
        QCOMPARE(picker->rowCount(), 3);
        QCOMPARE(row->pickerX(), 935.0);
        page.clock.AdvanceBy(0.8);
        // The fully open row stands at -840, the closed one at 0.
        QCOMPARE(row->offset(), -840.0);

        row->SelectCategory(1);
        row->SelectCategory(2); // every button is inactive after the first tap
        QCOMPARE(page.storedFavorites(), (FavoritesFolder::Favorites{{Stored.at(2), u"Work"_s}}));
        QCOMPARE(picker->Item(1)->nameColor(), accent());
        QCOMPARE(row->heartColor(), accent());
        page.clock.AdvanceBy(0.19);
        // The row waits about 0.2 s after the tap before it slides back, and the chosen name shows
        // its colour meanwhile: nothing moves at 0.19 s, and the slide is under way at 0.24 s.
        QVERIFY(!row->isExpanding);
        page.clock.AdvanceBy(0.05);
        QVERIFY(row->isExpanding);
        page.clock.AdvanceBy(0.8);
        QCOMPARE(row->offset(), 0.0);
        QVERIFY(!row->categoriesOpen());
        QVERIFY(!row->picker());
    }

    void oneOpenRowAtATime()
    {
        SearchPage page({General, u"Work"_s});
        page.search(u"ta"_s);
        auto first = page.row(0);
        auto second = page.row(1);
        first->OpenCategories();
        page.clock.AdvanceBy(0.3); // still sliding open
        // Opening another row closes the first even in the middle of its slide; it still has to
        // end at 0 with its picker gone.
        second->OpenCategories();
        QVERIFY(first->isExpanding);
        QVERIFY(second->categoriesOpen());
        page.clock.AdvanceBy(0.8);
        QCOMPARE(first->offset(), 0.0);
        QVERIFY(!first->picker());

        // The heart again closes it without filing; a drag of the list closes it too.
        second->OpenCategories();
        page.clock.AdvanceBy(0.8);
        QCOMPARE(second->offset(), 0.0);
        second->OpenCategories();
        page.clock.AdvanceBy(0.8);
        page.manager.ResetPrefabsOnDrag();
        page.clock.AdvanceBy(0.8);
        QCOMPARE(second->offset(), 0.0);
        QVERIFY(!second->categoriesOpen());
        QVERIFY(page.handler->favoriteTovis().isEmpty());
    }

    // A row handed another quote by the list view shows nothing of the one before.
    void recycledRowIsClosed()
    {
        SearchPage page({General, u"Work"_s});
        page.search(u"ta"_s);
        page.handler->TryFavorite(Stored.at(1), General);
        auto row = page.row(0);
        row->OpenCategories();
        page.clock.AdvanceBy(0.3);
        // Reuse goes in this order: disable, new quote, enable. OnDisable comes in the middle of
        // the slide here and has to end it.
        row->OnDisable();
        row->setQuoteName(page.manager.searchedQuotes().at(1));
        row->OnEnable();
        QCOMPARE(row->offset(), 0.0);
        QVERIFY(!row->picker());
        QVERIFY(!row->categoriesOpen());
        // The new quote was filed beforehand, so the heart must show its state and not that of the
        // quote before.
        QCOMPARE(row->heartColor(), accent());
        // A slide left over from the earlier quote would move the row during this second.
        page.clock.AdvanceBy(1.0);
        QCOMPARE(row->offset(), 0.0);
    }

    // The data tool finds what the page finds, in the stored form, one quote a line.
    void dataToolSearch()
    {
        SearchPage page;
        QProcess tool;
        tool.start(QStringLiteral(TOVI_DATA_EXE),
                   {u"search"_s, u"ȚA"_s, u"--data-dir"_s, page.folder.path()});
        // The tool is a separate process that reads the list the page wrote into the folder; its
        // exit code means something just after it has finished.
        QVERIFY(tool.waitForFinished(30'000));
        QCOMPARE(tool.exitCode(), 0);
        const QString output = QString::fromUtf8(tool.readAllStandardOutput());
        // Stored quotes have an @ in place of a line break, so splitting at line ends gives one
        // entry for each quote. ȚA folds to the same hits as ta.
        QCOMPARE(output.split(u'\n', Qt::SkipEmptyParts), pick({0, 1, 2, 8}));
    }

    // The scene opens the quote on the home page (the main scene's tests).
    void tapSaysWhichQuoteWasChosen()
    {
        SearchPage page;
        page.search(u"doilea"_s);
        QSignalSpy chosen(page.manager.searchAdapter(), &search::SearchAdapter::quoteChosen);
        page.row(0)->AssignQuote();
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.front().front().toString(), Stored.at(6));
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
