/*
 * Checks the user's own quotes on their way through the program: cleaning and storing what is
 * typed, testing it against the submission limits, importing text and CSV files, searching, and
 * choosing the pool from which quotes are drawn. The stored form ties these together: lines are
 * joined by an @ and the author follows as a last line opened by a dash. Texts are compared
 * without regard to case and diacritics, which decides what counts as a duplicate. Where an own
 * quote and a quote of the list have the same text, the own writing is the one kept.
 */
#include "SubmissionLimits.h"
#include "nrbf/RecordFile.h"
#include "ownquotes/OwnQuote.h"
#include "ownquotes/OwnQuotesImport.h"
#include "ownquotes/OwnQuotesSearch.h"
#include "ownquotes/QuotePool.h"
#include "records/Quotes.h"
#include "search/StringHelper.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace ownquotes;
using core::SubmissionLimits;

using Format = OwnQuotesImport::Format;

// The functions under test get their input as arguments and return values, so there is no fixture
// and nothing carries over from one test to the next.
class TestOwnQuotes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What the editor takes in is stored as the list's quotes are, and comes back as typed.
    void quoteIsStoredAsTheListsQuotesAre_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("textBack");
        QTest::newRow("text alone")
            << u"Fii bun cu tine."_s << QString() << u"Fii bun cu tine."_s << u"Fii bun cu tine."_s;
        QTest::newRow("with an author") << u"Fii bun cu tine."_s << u"Ana"_s
                                        << u"Fii bun cu tine.@— Ana"_s << u"Fii bun cu tine."_s;
        // Each line is trimmed and the last, empty one is dropped. In the author, runs of blanks
        // inside the name shrink to one as well.
        QTest::newRow("line breaks and blanks trimmed")
            << u"  Primul rând  \r\n  al doilea\n"_s << u"  Ion   Popescu "_s
            << u"Primul rând@al doilea@— Ion Popescu"_s << u"Primul rând\nal doilea"_s;
        QTest::newRow("a last line opened by a dash is the author")
            << u"Fii bun.\n— Ana\n"_s << QString() << u"Fii bun.@— Ana"_s << u"Fii bun."_s;
        // An author takes a single line when stored, so Ana, an empty line and Pop are joined to
        // Ana Pop.
        QTest::newRow("lines after the dash's are the author's")
            << u"Fii bun.\n— Ana\n\nPop"_s << QString() << u"Fii bun.@— Ana Pop"_s << u"Fii bun."_s;
        // An @ in the author's name would read as a line break in the stored form, so it becomes a
        // blank. On the way back only the last line opened by a dash is taken as the author, which
        // leaves the line "— zise ea" in the text.
        QTest::newRow("with an author given, the dash's line is the text's")
            << u"Fii bun.\n— zise ea"_s << u"Ana@Pop"_s << u"Fii bun.@— zise ea@— Ana Pop"_s
            << u"Fii bun.\n— zise ea"_s;
        QTest::newRow("an @ is a line break")
            << u"Unu@doi și trei"_s << QString() << u"Unu@doi și trei"_s << u"Unu\ndoi și trei"_s;
    }
    void quoteIsStoredAsTheListsQuotesAre()
    {
        QFETCH(QString, text);
        QFETCH(QString, author);
        QFETCH(QString, stored);
        QFETCH(QString, textBack);
        const OwnQuote quote = OwnQuote::Cleaned(text, author);
        QCOMPARE(quote.Stored(), stored);
        // Starts from the expected column, so reading is checked apart from writing. The author is
        // compared with the cleaned one, since the typed blanks are not meant to come back.
        const OwnQuote back = OwnQuote::FromStored(stored);
        QCOMPARE(back.text, textBack);
        QCOMPARE(back.author, quote.author);
    }

    // The limits apply to the cleaned quote, so three blanks are empty and not too short. Six
    // characters are the least that is accepted. The upper limits come from SubmissionLimits, so
    // the rows follow when those change.
    void limitsAreTheSubmissionForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("problem");
        const int max = SubmissionLimits::QuoteMaxLength;
        QTest::newRow("empty") << u"   "_s << QString() << int(OwnQuote::Problem::Empty);
        QTest::newRow("five letters")
            << u"Scurt"_s << QString() << int(OwnQuote::Problem::TooShort);
        QTest::newRow("six letters") << u"Scurt!"_s << QString() << int(OwnQuote::Problem::None);
        QTest::newRow("at the limit")
            << QString(max, u'a') << QString() << int(OwnQuote::Problem::None);
        QTest::newRow("one over") << QString(max + 1, u'a') << QString()
                                  << int(OwnQuote::Problem::TooLong);
        // The author line counts: the whole quote must fit the form's quote input.
        QTest::newRow("with its author over")
            << QString(max - 4, u'a') << u"Ion"_s << int(OwnQuote::Problem::TooLong);
        QTest::newRow("author at its limit")
            << u"Citat destul de lung."_s << QString(SubmissionLimits::FullNameMaxLength, u'b')
            << int(OwnQuote::Problem::None);
        QTest::newRow("author over its limit")
            << u"Citat destul de lung."_s << QString(SubmissionLimits::FullNameMaxLength + 1, u'b')
            << int(OwnQuote::Problem::AuthorTooLong);
    }
    void limitsAreTheSubmissionForms()
    {
        QFETCH(QString, text);
        QFETCH(QString, author);
        QFETCH(int, problem);
        const OwnQuote quote = OwnQuote::Cleaned(text, author);
        QCOMPARE(int(quote.Check()), problem);
        // A message exists exactly when there is a problem. The comparison with 0 relies on
        // Problem::None having that value.
        QCOMPARE(OwnQuote::TextOf(quote.Check()).isEmpty(), problem == 0);
    }

    // Columns: the bytes of the file, its format, the quotes added in stored form, the number
    // skipped, and the lines refused. Empty entries and duplicates are skipped and merely counted,
    // while a quote that breaks a rule is refused with its line, so that the user can find it.
    void importReadsTextAndCsv_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<QList<int>>("refusedLines");
        const QString tooLong(SubmissionLimits::QuoteMaxLength + 1, u'x');

        // A long dash or a hyphen with blanks around it parts the text from the author. Both come
        // out as the long dash of the stored form.
        QTest::newRow("text, authors after either dash")
            << "Prima zi din restul vie\xc8\x9bii \xe2\x80\x94 Ana\n"
               "Cine cite\xc8\x99te, cre\xc8\x99te - Proverb\n"
               "F\xc4\x83r\xc4\x83 autor aici.\n"_ba
            << int(Format::Text)
            << QStringList{u"Prima zi din restul vieții@— Ana"_s,
                           u"Cine citește, crește@— Proverb"_s, u"Fără autor aici."_s}
            << 0 << QList<int>{};
        // The dash parts nothing here: the first line has no author after it and the second no
        // text before it, so both stay whole apart from the trimming.
        QTest::newRow("text, a dash with nothing after is the text's")
            << "Un gând - \n - doar autor\n"_ba << int(Format::Text)
            << QStringList{u"Un gând -"_s, u"- doar autor"_s} << 0 << QList<int>{};
        // The three bytes at the front are a UTF-8 byte order mark, which must not become part of
        // the first quote. The two skipped lines are the empty one and the one holding only
        // blanks.
        QTest::newRow("text, empty lines and Windows line ends")
            << "\xef\xbb\xbfUnu din dou\xc4\x83\r\n\r\n   \r\nDoi din dou\xc4\x83\r\n"_ba
            << int(Format::Text) << QStringList{u"Unu din două"_s, u"Doi din două"_s} << 2
            << QList<int>{};
        // The first literal is split because the letter a is also a hexadecimal digit and would be
        // read as part of the escape before it. Three lines are skipped: one repeats the line
        // above it without diacritics and in capitals, and two are among the quotes known before
        // the import.
        QTest::newRow("text, duplicates as the search compares them")
            << "\xc8\x9a"
               "ara mea \xe2\x80\x94 Eu\nTARA MEA \xe2\x80\x94 eu\nDin list\xc4\x83 deja\n"
               "Al meu de dinainte\n"_ba
            << int(Format::Text) << QStringList{u"Țara mea@— Eu"_s} << 3 << QList<int>{};
        // A refused line does not stop the import, and the good line after the three bad ones is
        // still added. Line numbers start at 1.
        QTest::newRow("text, too long, too short and not UTF-8, by line")
            << ("Bun de p\xc4\x83strat.\n" + tooLong.toUtf8() +
                "\nScurt\nr\xe2u\xff\n"
                "Tot bun de p\xc4\x83strat.\n")
            << int(Format::Text) << QStringList{u"Bun de păstrat."_s, u"Tot bun de păstrat."_s} << 0
            << QList<int>{2, 3, 4};
        QTest::newRow("csv with its header, quoted fields")
            << "text,author\n\"Un citat, cu virgul\xc4\x83\",Autor Unu\n"
               "\"Pe dou\xc4\x83\nr\xc3\xa2nduri \"\"citat\"\"\",\n"
               "F\xc4\x83r\xc4\x83 coloana autorului\n"
               ",\n"
               "Scurt,Ion\n"_ba
            << int(Format::Csv)
            << QStringList{u"Un citat, cu virgulă@— Autor Unu"_s, u"Pe două@rânduri \"citat\""_s,
                           u"Fără coloana autorului"_s}
            << 1 << QList<int>{7};
        // The semicolon is recognised as the separator and the Romanian column names as a header,
        // so the first row is not imported. An empty author column leaves the quote without an
        // author line.
        QTest::newRow("csv without a header, Romanian header, semicolons")
            << "citat;autor\nPrimul citat;Ana\nAl doilea citat;\n"_ba << int(Format::Csv)
            << QStringList{u"Primul citat@— Ana"_s, u"Al doilea citat"_s} << 0 << QList<int>{};
        // The first row is dropped only when it holds column names. Here it is a quote and has to
        // be kept.
        QTest::newRow("csv whose first row is a quote")
            << "Primul citat,Ana\n\"Al doilea, \xc3\xaen ghilimele\"\n"_ba << int(Format::Csv)
            << QStringList{u"Primul citat@— Ana"_s, u"Al doilea, în ghilimele"_s} << 0
            << QList<int>{};
        QTest::newRow("csv, invalid UTF-8 and an open quote, by the line they start on")
            << "text,author\n\"Citat\nbun de tot\",Ana\nr\xe2u r\xe2u,Ion\n\"f\xc4\x83r\xc4\x83 sf\xc3\xa2r\xc8\x99it\n"_ba
            << int(Format::Csv) << QStringList{u"Citat@bun de tot@— Ana"_s} << 0
            << QList<int>{4, 5};
        QTest::newRow("empty file")
            << QByteArray() << int(Format::Text) << QStringList{} << 0 << QList<int>{};
    }
    void importReadsTextAndCsv()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, format);
        QFETCH(QStringList, added);
        QFETCH(int, skipped);
        QFETCH(QList<int>, refusedLines);
        // These are the quotes that exist before the import, one from the list and one of the
        // user's own. A file line with the same text is skipped.
        OwnQuotesImport import({u"Din listă deja"_s, u"Al meu de dinainte"_s});
        const OwnQuotesImport::Plan plan = import.Read(file, Format(format));
        QCOMPARE(plan.added, added);
        QCOMPARE(plan.skipped, skipped);
        QList<int> lines;
        for (const OwnQuotesImport::Refusal& refusal : plan.refused) {
            lines.append(refusal.line);
            QVERIFY(!refusal.reason.isEmpty());
        }
        QCOMPARE(lines, refusedLines);
    }

    // The ending is compared without regard to case, and a name with another ending or none is
    // read as text.
    void formatFollowsTheFileName()
    {
        QCOMPARE(OwnQuotesImport::FormatOf(u"/tmp/citate.CSV"_s), Format::Csv);
        QCOMPARE(OwnQuotesImport::FormatOf(u"/tmp/citate.txt"_s), Format::Text);
        QCOMPARE(OwnQuotesImport::FormatOf(u"/tmp/citate"_s), Format::Text);
    }

    // The number in each text keeps the ten thousand quotes apart. The extra line differs from
    // number 17 only by the small letter in the author, so it is the one that is skipped. The last
    // quote added shows that the order of the file is kept.
    void largeFileImportsWhole()
    {
        QByteArray file;
        for (int i = 0; i < 10000; ++i)
            file += "Citatul meu cu num\xc4\x83rul " + QByteArray::number(i) + " \xe2\x80\x94 Eu\n";
        file += "Citatul meu cu num\xc4\x83rul 17 \xe2\x80\x94 eu\n";
        OwnQuotesImport import({});
        const OwnQuotesImport::Plan plan = import.Read(file, Format::Text);
        QCOMPARE(plan.added.size(), 10000);
        QCOMPARE(plan.added.back(), u"Citatul meu cu numărul 9999@— Eu"_s);
        QCOMPARE(plan.skipped, 1);
        QVERIFY(plan.refused.isEmpty());
    }

    // Romanian has one form for 1 and another for the rest, and puts "de" between the number and
    // the noun from 20 on, but not after numbers that end in 01 to 19.
    void summaryCountsInRomanian_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("refused");
        QTest::addColumn<QString>("summary");
        QTest::newRow("ones") << 1 << 1 << 1 << u"1 citat adăugat, 1 sărit, 1 refuzat"_s;
        QTest::newRow("few") << 3 << 0 << 2 << u"3 citate adăugate, 0 sărite, 2 refuzate"_s;
        QTest::newRow("many") << 20 << 101 << 119
                              << u"20 de citate adăugate, 101 sărite, 119 refuzate"_s;
    }
    void summaryCountsInRomanian()
    {
        QFETCH(int, added);
        QFETCH(int, skipped);
        QFETCH(int, refused);
        QFETCH(QString, summary);
        OwnQuotesImport::Plan plan;
        for (int i = 0; i < added; ++i)
            plan.added.append(QString::number(i));
        plan.skipped = skipped;
        for (int i = 0; i < refused; ++i)
            plan.refused.append({i + 1, u"motiv"_s});
        QCOMPARE(OwnQuotesImport::Summary(plan), summary);
    }

    // After the stored quotes found, in their own order, and never twice.
    void searchFindsOwnQuotesAfterTheList()
    {
        QStringList found{u"Țara din listă"_s};
        // The matches are added to the list passed in. "Alt citat" lacks the keyword and "Țara din
        // listă" is there already, so two of the four are added, one of them found through its
        // capitals and missing diacritics.
        ownquotes::AppendOwnMatches(
            found, {u"Alt citat"_s, u"O țară a mea"_s, u"Țara din listă"_s, u"TARA mea@— Eu"_s},
            u"tara"_s);
        QCOMPARE(found, (QStringList{u"Țara din listă"_s, u"O țară a mea"_s, u"TARA mea@— Eu"_s}));
    }

    // A stored quote with an own quote's text, as the search compares texts (an update of
    // the list may bring one), is found once: as the own quote, where the stored one stood.
    void searchShowsAnOwnQuoteOnceBesideItsStoredTwin_data()
    {
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("found");
        const QString own = u"Încet, încet se face oțetul."_s;
        // The own quote takes the place of its twin in the middle, and the order around it does
        // not change.
        QTest::newRow("without diacritics")
            << QStringList{u"Încep încet"_s, u"Incet, incet se face otetul."_s, u"Încet și sigur"_s}
            << QStringList{own} << QStringList{u"Încep încet"_s, own, u"Încet și sigur"_s};
        QTest::newRow("in capitals") << QStringList{u"ÎNCET, ÎNCET SE FACE OȚETUL."_s}
                                     << QStringList{own} << QStringList{own};
        QTest::newRow("written alike") << QStringList{own, u"Încet și sigur"_s} << QStringList{own}
                                       << QStringList{own, u"Încet și sigur"_s};
        // The list holds the text in both writings. The one written alike stays where it is and
        // the other goes, instead of the own quote taking the first place and then appearing again
        // at the end.
        QTest::newRow("otherwise, then alike")
            << QStringList{u"Incet, incet se face otetul."_s, u"Încet și sigur"_s, own}
            << QStringList{own} << QStringList{u"Încet și sigur"_s, own};
        // The first twin is replaced by the own quote and the second is removed.
        QTest::newRow("twice otherwise")
            << QStringList{u"Incet, incet se face otetul."_s, u"Încet și sigur"_s,
                           u"INCET, INCET SE FACE OTETUL."_s}
            << QStringList{own} << QStringList{own, u"Încet și sigur"_s};
        // These two letters are a capital and its small form, each taking two UTF-16 units.
        // Lowering the case unit by unit would leave them different and miss the twin.
        QTest::newRow("a capital outside the first plane")
            << QStringList{u"\U00010400 încet"_s} << QStringList{u"\U00010428 INCET"_s}
            << QStringList{u"\U00010428 INCET"_s};
        // The list's own repeats are the list's.
        QTest::newRow("alike, twice")
            << QStringList{own, u"Încet și sigur"_s, own} << QStringList{own}
            << QStringList{own, u"Încet și sigur"_s, own};
        // As long, and holding the keyword, but another text.
        QTest::newRow("another text as long")
            << QStringList{u"Încet, încet se face oțetar."_s} << QStringList{own}
            << QStringList{u"Încet, încet se face oțetar."_s, own};
        // Of two own quotes with one text as the search compares texts, the later one.
        QTest::newRow("two own quotes alike")
            << QStringList{u"Incet, incet se face otetul."_s, u"Încet și sigur"_s}
            << QStringList{u"ÎNCET, ÎNCET SE FACE OȚETUL."_s, own}
            << QStringList{own, u"Încet și sigur"_s, u"ÎNCET, ÎNCET SE FACE OȚETUL."_s};
        // The author belongs to the text that is compared. The second stored quote has the same
        // words but no author, so it is another quote and stays.
        QTest::newRow("with the author")
            << QStringList{u"Incet se face.@— ANONIM"_s, u"Încet se face."_s}
            << QStringList{u"Încet se face.@— Anonim"_s}
            << QStringList{u"Încet se face.@— Anonim"_s, u"Încet se face."_s};
    }
    void searchShowsAnOwnQuoteOnceBesideItsStoredTwin()
    {
        QFETCH(QStringList, stored);
        QFETCH(QStringList, own);
        QFETCH(QStringList, found);
        QStringList results = search::StringHelper::SearchQuotes(stored, u"incet"_s);
        // The keyword has to find every stored quote of the row, so that a difference further down
        // can only come from adding the own ones.
        QCOMPARE(results, stored);
        ownquotes::AppendOwnMatches(results, own, u"incet"_s);
        QCOMPARE(results, found);

        // The search over the stored file, own quotes and all in one pass, as the page and
        // tovi-data run it.
        core::Quotes record;
        record.List = stored;
        // This second way reads the quotes from the bytes of a written record and takes the own
        // quotes along. It has to give the same list in the same order as the two steps above.
        const core::Result<QStringList> onFile = search::StringHelper::SearchStoredQuotes(
            core::nrbf::WriteRecord(record), u"incet"_s, own);
        QVERIFY(onFile);
        QCOMPARE(onFile.Value(), found);
    }

    // What the notifications and the tray draw from: the chosen source, or all the quotes
    // when it has none yet.
    void poolOfEachSource_data()
    {
        QTest::addColumn<int>("source");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<bool>("includeOwn");
        QTest::addColumn<QStringList>("quotes");
        QTest::addColumn<bool>("fellBack");
        const QStringList own{u"Al meu@— Eu"_s, u"Din listă"_s};
        const QStringList favorites{u"Favoritul\n— Ion"_s, u"Din listă"_s};
        // The list comes first and the own quotes after it. "Din listă" is in both and is drawn
        // from once, so it does not get a double chance.
        const QStringList all{u"Din listă"_s, u"Alt citat"_s, u"Al meu@— Eu"_s};
        const auto source = [](core::QuoteSource s) { return int(s); };
        QTest::newRow("all, own quotes drawn at home")
            << source(core::QuoteSource::All) << own << favorites << true << all << false;
        QTest::newRow("all, own quotes not drawn at home")
            << source(core::QuoteSource::All) << own << favorites << false
            << QStringList{u"Din listă"_s, u"Alt citat"_s} << false;
        // The own writing is kept here too, but unlike in the search results it goes to the end
        // with the other own quotes and not into the twin's place.
        QTest::newRow("all, an own quote written otherwise than in the list")
            << source(core::QuoteSource::All) << QStringList{u"din LISTA"_s} << favorites << true
            << QStringList{u"Alt citat"_s, u"din LISTA"_s} << false;
        QTest::newRow("favorites, as stored")
            << source(core::QuoteSource::Favorites) << own << favorites << true
            << QStringList{u"Favoritul@— Ion"_s, u"Din listă"_s} << false;
        // The includeOwn setting matters only for the pool of all quotes. Choosing the own quotes
        // as the source uses them whatever it says.
        QTest::newRow("own quotes, also when not drawn at home")
            << source(core::QuoteSource::OwnQuotes) << own << favorites << false << own << false;
        // An empty source gives the same pool as choosing all would, and fellBack tells the caller
        // that this happened.
        QTest::newRow("no favorites")
            << source(core::QuoteSource::Favorites) << own << QStringList() << true << all << true;
        QTest::newRow("no own quotes")
            << source(core::QuoteSource::OwnQuotes) << QStringList() << favorites << true
            << QStringList{u"Din listă"_s, u"Alt citat"_s} << true;
    }
    void poolOfEachSource()
    {
        QFETCH(int, source);
        QFETCH(QStringList, own);
        QFETCH(QStringList, favorites);
        QFETCH(bool, includeOwn);
        QFETCH(QStringList, quotes);
        QFETCH(bool, fellBack);
        const QStringList list{u"Din listă"_s, u"Alt citat"_s};
        QList<core::QuoteWithCategory> filed;
        // Filed with line feeds, as the home page shows them, and under two categories.
        for (const QString& text : favorites)
            filed.append({{text, u"General"_s}, {text, u"Muncă"_s}});
        const QuotePool pool =
            PoolOf(core::QuoteSource(source),
                   {.list = list, .own = own, .favorites = filed, .includeOwn = includeOwn});
        QCOMPARE(pool.quotes, quotes);
        QCOMPARE(pool.fellBack, fellBack);
    }
};

QTEST_GUILESS_MAIN(TestOwnQuotes)
#include "tst_ownquotes.moc"
