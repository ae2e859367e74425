/*
 * Checks the state behind the home page: which quote is drawn, how the back and forward histories
 * and the unseen list change with it, how its text splits into body and author, and how the heart
 * and the log line move when it is made a favorite. Home prepares the disk and the unseen list
 * before building the page; Init() then shows the first quote and Generate() moves on to another.
 * Animations are checked by advancing the fixture's clock to chosen moments. ScreenRatio is shared
 * static state, changed before a test and restored after it.
 */
#include "../TestSupport.h"
#include "CommonVariables.h"
#include "FileManager.h"
#include "HomeFixture.h"
#include "home/GesturesManager.h"
#include "home/GlobalManager.h"
#include "platform/doubles/PlatformDoubles.h"
#include "records/Categories.h"
#include "records/Quotes.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using home::GlobalManager;

namespace {

constexpr double Frame = HomeFixture::Frame;

QStringList numberedQuotes(int count)
{
    QStringList quotes;
    for (int i = 1; i <= count; ++i)
        quotes.append(u"Citatul %1"_s.arg(i, 2, 10, QChar(u'0')));
    return quotes;
}

QColor colorOf(const core::Color& c)
{
    return QColor::fromRgbF(c.r, c.g, c.b, c.a);
}

// The home page over a data folder of its own. `stored` is the list on disk, which the page
// reloads once its own view of the list runs low; `unseen` is that view to start from.
struct Home : HomeFixture {
    explicit Home(const QStringList& stored, const QStringList& unseen, std::uint32_t seed = 7)
        : HomeFixture(seed)
    {
        // An empty list writes no file at all, rather than a file with no quotes in it;
        // noQuoteListShowsTheMessage() starts from that state.
        if (!stored.isEmpty())
            files.Write(CommonVariables::QuotesListPathFile,
                        core::Quotes{stored, 1, core::DateTime::Now()});
        fileManager.SetUpCategories();
        quotes.UnseenQuotes = unseen;
        Build();
        page = scope->globalManager();
        favorites = favoritesScope->logic();
        gestures = scope->gestures();
    }

    GlobalManager* page = nullptr;
    favorites::FavoritesLogicHandler* favorites = nullptr;
    home::GesturesManager* gestures = nullptr;
};

} // namespace

class TestGlobalManager : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init and cleanup around every test function and data row, also when one fails.
    // With a ratio of 1, pixels and layout units would be equal; at 0.5 a value in the wrong unit,
    // such as logShift(), no longer matches.
    void init() { CommonVariables::ScreenRatio = 0.5f; }
    void cleanup() { CommonVariables::ScreenRatio = 1.0f; }

    void firstQuoteHasNoHistory()
    {
        Home home(numberedQuotes(5), numberedQuotes(5));
        home.page->Init();
        QVERIFY(home.page->hasQuote());
        QVERIFY(numberedQuotes(5).contains(home.page->currentQuoteText()));
        QCOMPARE(home.page->CurrentTovi(), home.page->currentQuoteText());
        QVERIFY(home.page->LeftQuotes.isEmpty());
        QVERIFY(home.page->RightQuotes.isEmpty());
    }

    void backHistoryKeepsTheTenBeforeTheCurrent()
    {
        // Twenty quotes against thirteen draws: the unseen list does not run down to a refill,
        // which could bring back a quote already shown.
        Home home(numberedQuotes(20), numberedQuotes(20));
        home.page->Init();
        QStringList shown{home.page->currentQuoteText()};
        for (int i = 0; i < 12; ++i) {
            home.page->Generate();
            shown.append(home.page->currentQuoteText());
        }
        QCOMPARE(shown.size(), 13);
        QCOMPARE(QSet<QString>(shown.begin(), shown.end()).size(), 13); // nothing drawn twice
        // The 1st and 2nd fell off the front; the 13th is the one on screen.
        QCOMPARE(home.page->LeftQuotes, shown.mid(2, 10));
        QVERIFY(home.page->RightQuotes.isEmpty());
    }

    void newQuoteAfterGoingBackForgetsTheForwardHistory()
    {
        Home home(numberedQuotes(10), numberedQuotes(10));
        home::GesturesManager& gestures = *home.gestures;
        home.page->Init();
        home.page->Generate();
        home.page->Generate();
        const QString third = home.page->currentQuoteText();
        gestures.SwipeQuotes(u"Left"_s);
        const QString second = home.page->currentQuoteText();
        QCOMPARE(home.page->RightQuotes, QStringList{third});

        // A "Right" swipe would return to the third quote here; Generate draws instead, so the
        // forward history no longer follows from the quote on screen and is dropped.
        home.page->Generate();
        QVERIFY(home.page->RightQuotes.isEmpty());
        QCOMPARE(home.page->LeftQuotes.last(), second);
        QVERIFY(home.page->currentQuoteText() != second);
    }

    void quoteIsLaidOutAsTextAndAuthor_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("author");
        QTest::addColumn<double>("fontSize");
        // Exactly at the limit, which still gets the normal size; one character more switches to
        // the small one.
        const QString longText = QString(GlobalManager::LongQuoteLength, u'a');
        const double normal = GlobalManager::QuoteFontSize;
        const double small = GlobalManager::LongQuoteFontSize;
        QTest::newRow("no author")
            << u"Fii tu însuți."_s << u"Fii tu însuți."_s << QString() << normal;
        QTest::newRow("author") << u"Ai răbdare.@— Seneca"_s << u"Ai răbdare."_s << u"— Seneca"_s
                                << normal;
        QTest::newRow("several lines and an author")
            << u"Unu@doi@— Autor"_s << u"Unu\ndoi"_s << u"— Autor"_s << normal;
        QTest::newRow("only the last dash line is the author")
            << u"Unu@— doi@— Autor"_s << u"Unu\n— doi"_s << u"— Autor"_s << normal;
        // A dash line becomes the author only when there is text before it, otherwise the body
        // would be left empty.
        QTest::newRow("a dash line alone is text")
            << u"— Autor"_s << u"— Autor"_s << QString() << normal;
        QTest::newRow("a dash inside a line is text")
            << u"Azi — mâine"_s << u"Azi — mâine"_s << QString() << normal;
        QTest::newRow("long text at the limit") << longText << longText << QString() << normal;
        QTest::newRow("long text past the limit")
            << longText + u"a"_s << longText + u"a"_s << QString() << small;
        // The author's line does not count towards the length.
        QTest::newRow("long text with its author")
            << longText + u"@— Autor"_s << longText << u"— Autor"_s << normal;
    }
    void quoteIsLaidOutAsTextAndAuthor()
    {
        QFETCH(QString, stored);
        QFETCH(QString, body);
        QFETCH(QString, author);
        QFETCH(double, fontSize);
        // The only quote both on disk and unseen, so whichever way Init picks, it shows this one.
        Home home({stored}, {stored});
        home.page->Init();
        QCOMPARE(home.page->quoteBody(), body);
        QCOMPARE(home.page->quoteAuthor(), author);
        QCOMPARE(home.page->quoteFontSize(), fontSize);
    }

    void lineMarksShowAsLineFeedsAndTheStoredFormIsRemoved()
    {
        // Each quote has at least one mark, so whichever is drawn has to show a line feed.
        const QStringList stored{u"a@b"_s, u"c@d@e"_s, u"f@— Autor"_s};
        Home home(stored, stored);
        home.page->Init();
        const QString shown = home.page->currentQuoteText();
        QVERIFY2(!shown.contains(u'@'), qPrintable(shown));
        QVERIFY2(shown.contains(u'\n'), qPrintable(shown));
        // Turning line feeds back into marks gives the stored text again, since none of the stored
        // quotes has a line feed of its own.
        QString storedForm = shown;
        storedForm.replace(u'\n', u'@');
        QVERIFY(stored.contains(storedForm));
        QVERIFY(home.quotes.UnseenQuotes.contains(storedForm)); // not gone before moving on

        home.page->Generate();
        QStringList expected = stored;
        expected.removeOne(storedForm);
        QCOMPARE(home.quotes.UnseenQuotes, expected);
    }

    void lastUnseenQuoteRefillsFromTheStoredList_data()
    {
        QTest::addColumn<uint>("seed");
        // The draw after the refill depends on the seed; several seeds make it unlikely that the
        // quote on screen is avoided by luck alone.
        for (uint seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::addRow("seed %u", seed) << seed;
    }
    void lastUnseenQuoteRefillsFromTheStoredList()
    {
        QFETCH(uint, seed);
        const QStringList stored{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
        Home home(stored, {}, seed);
        home.quotes.UnseenQuotes = {u"A"_s, u"B"_s};
        // Shows A without a draw. Moving on then takes A out of the unseen list and leaves B as
        // the only possible next quote, whatever the seed.
        home.page->pressedNotificationContent = u"A"_s;
        home.page->Init();
        QCOMPARE(home.page->currentQuoteText(), u"A"_s);

        home.page->Generate();
        QCOMPARE(home.page->currentQuoteText(), u"B"_s);
        QCOMPARE(home.quotes.UnseenQuotes, QStringList{u"B"_s});

        // B was the last one: the list comes back from the file, without the quote on screen.
        home.page->Generate();
        const QString next = home.page->currentQuoteText();
        QVERIFY2(next != u"B"_s, qPrintable(next));
        QVERIFY2(stored.contains(next), qPrintable(next));
        // Moving on from B empties the list, so all four come back from the file and B is taken
        // out. A returns although it was shown before, and the newly drawn quote stays in until
        // the page moves on.
        QCOMPARE(home.quotes.UnseenQuotes, (QStringList{u"A"_s, u"C"_s, u"D"_s}));
        QCOMPARE(home.page->LeftQuotes, (QStringList{u"A"_s, u"B"_s}));
    }

    void notificationQuoteIsShownFirstOnce()
    {
        Home home(numberedQuotes(4), numberedQuotes(4));
        home.page->pressedNotificationContent = u"Din notificare@— Autor"_s;
        home.page->Init();
        QCOMPARE(home.page->currentQuoteText(), u"Din notificare\n— Autor"_s);
        QVERIFY(home.page->hasQuote());
        QVERIFY(home.page->pressedNotificationContent.isEmpty());
        QVERIFY(home.page->LeftQuotes.isEmpty());
        // The notification's text was not drawn from the list, so showing it uses up none of the
        // unseen quotes.
        QCOMPARE(home.quotes.UnseenQuotes, numberedQuotes(4));

        home.page->SetGlobalQuote();
        QVERIFY(numberedQuotes(4).contains(home.page->currentQuoteText()));
    }

    void multiLineRemover_data()
    {
        QTest::addColumn<QString>("phrase");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QChar>("replace");
        QTest::addColumn<QString>("expected");
        const QChar at(u'@');
        const QChar lf(u'\n');
        QTest::newRow("marks to line feeds")
            << u"Unu@Doi@Trei"_s << at << lf << u"Unu\nDoi\nTrei"_s;
        QTest::newRow("line feeds to marks") << u"Unu\nDoi"_s << lf << at << u"Unu@Doi"_s;
        QTest::newRow("nothing to replace") << u"Fără rânduri"_s << at << lf << u"Fără rânduri"_s;
        // Replacement is one for one: neighbouring marks and marks at the ends become empty lines
        // and are not merged or trimmed.
        QTest::newRow("marks side by side and at the ends")
            << u"@Unu@@Doi@"_s << at << lf << u"\nUnu\n\nDoi\n"_s;
        QTest::newRow("empty") << QString() << at << lf << QString();
        QTest::newRow("other characters untouched")
            << u"ș@ț \r\t#"_s << at << lf << u"ș\nț \r\t#"_s;
    }
    void multiLineRemover()
    {
        QFETCH(QString, phrase);
        QFETCH(QChar, delimiter);
        QFETCH(QChar, replace);
        QFETCH(QString, expected);
        QCOMPARE(GlobalManager::MultiLineRemover(phrase, delimiter, replace), expected);
    }

    void subtextFollowsTheQuoteHeight_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("offset");
        // The four rows lie on one line, offset = 14.65 + 0.55 * height: 137 gives 14.65 + 75.35 =
        // 90, and a height of 0 leaves the bare 14.65.
        QTest::newRow("one line") << 137.0 << 90.0;
        QTest::newRow("taller") << 337.0 << 200.0;
        QTest::newRow("shorter") << 37.0 << 35.0;
        QTest::newRow("nothing measured") << 0.0 << 14.65;
    }
    void subtextFollowsTheQuoteHeight()
    {
        QFETCH(double, height);
        QFETCH(double, offset);
        Home home(numberedQuotes(3), numberedQuotes(3));
        // A height none of the rows uses, so the next call is a real change and has to signal
        // exactly once.
        home.page->SetQuoteTextHeight(500.0);
        QSignalSpy changed(home.page, &GlobalManager::subtextOffsetChanged);
        home.page->SetQuoteTextHeight(height);
        QVERIFY(qAbs(home.page->subtextOffset() - offset) < 1e-9);
        QCOMPARE(changed.size(), 1);
        // A new quote of the same height keeps it where it is.
        home.page->Generate();
        QVERIFY(qAbs(home.page->subtextOffset() - offset) < 1e-9);
    }

    void favoritingTwicePopsTheHeartAndRunsTheLogLine()
    {
        Home home(numberedQuotes(5), numberedQuotes(5));
        home.page->Init();
        const QString quote = home.page->CurrentTovi();
        QCOMPARE(home.page->heartColor(), colorOf(CommonVariables::WhiteColor));
        const double shift = GlobalManager::LogDistance; // in layout units

        home.page->Favorite(QString(), CommonVariables::DefaultCategory);
        QVERIFY(home.page->isFavorite());
        QCOMPARE(home.favorites->favoriteCount(), 1);
        QCOMPARE(home.favorites->favoriteTovis().first().Text, quote);
        QCOMPARE(home.page->heartColor(), colorOf(CommonVariables::AppColor));
        QCOMPARE(home.page->logText(), u"adăugat la favorite"_s);
        QVERIFY(home.page->inProgressLog());

        // The heart reaches 1.2 at 0.3 s, is still on its way at 0.8 and is back to 1 by 1.3. The
        // log line moves out until 0.7 s, rests for 1 s and returns in 0.3, which ends it at 2.0.
        home.advance(0.3);
        QVERIFY2(qAbs(home.page->heartScale() - 1.2) < 1e-6,
                 qPrintable(QString::number(home.page->heartScale())));
        home.advance(0.4); // 0.7 s: the log line is all the way out, and rests there
        QVERIFY(qAbs(home.page->logShift() - shift) < 1e-6);
        home.advance(0.1);
        QVERIFY2(qAbs(home.page->heartScale() - 1.0) > 1e-3, "the heart is back too early");
        home.advance(0.5); // 1.3 s
        QVERIFY2(qAbs(home.page->heartScale() - 1.0) < 1e-6,
                 qPrintable(QString::number(home.page->heartScale())));
        QVERIFY(qAbs(home.page->logShift() - shift) < 1e-6);
        QVERIFY(home.page->inProgressLog());

        // Favorite was called before the clock had been advanced, so clock time equals time since
        // the call. From 1.3 s this goes on to one frame before 2.0, where the line must still be
        // moving.
        home.advance(2.0 - Frame - home.clock.Time());
        QVERIFY(home.page->inProgressLog());
        QVERIFY(home.page->logShift() > 0.0);
        home.clock.Advance(Frame); // 0.7 + 1 + 0.3 s
        QVERIFY(!home.page->inProgressLog());
        QVERIFY(qAbs(home.page->logShift()) < 1e-9);

        // The second time takes it away: white heart, no pop, the other text.
        home.page->Favorite(QString(), CommonVariables::DefaultCategory);
        QVERIFY(!home.page->isFavorite());
        QCOMPARE(home.favorites->favoriteCount(), 0);
        QCOMPARE(home.page->heartColor(), colorOf(CommonVariables::WhiteColor));
        QCOMPARE(home.page->logText(), u"eliminat din favorite"_s);
        QVERIFY(home.page->inProgressLog());
        home.advance(0.3);
        // At this same moment the first time the heart stood at 1.2; taking a favorite away must
        // leave its size alone.
        QCOMPARE(home.page->heartScale(), 1.0);
        home.advance(1.7);
        QVERIFY(!home.page->inProgressLog());
        QVERIFY(qAbs(home.page->logShift()) < 1e-9);
    }

    void heartFollowsTheQuoteOnScreen()
    {
        Home home(numberedQuotes(5), numberedQuotes(5));
        home.page->Init();
        const QString first = home.page->CurrentTovi();
        home.page->Favorite(QString(), CommonVariables::DefaultCategory);
        // Moving on takes the first quote out of the unseen list, so the one drawn here is a
        // different text and not a favorite.
        home.page->Generate();
        QVERIFY(!home.page->isFavorite());
        QCOMPARE(home.page->heartColor(), colorOf(CommonVariables::WhiteColor));
        // Puts the earlier text back directly, without a draw, so the heart has to be looked up
        // again for it.
        home.page->SetOnlyQuote(first);
        QVERIFY(home.page->isFavorite());
        QCOMPARE(home.page->heartColor(), colorOf(CommonVariables::AppColor));
    }

    void noQuoteListShowsTheMessage()
    {
        Home home({}, {});
        home.page->Init();
        // The message is spelled out here and compared with NoQuoteText further down, so a change
        // to the constant's wording fails this test.
        QCOMPARE(home.page->currentQuoteText(),
                 u"Niciun citat de arătat deocamdată. Revino puțin mai târziu."_s);
        QVERIFY(!home.page->hasQuote());
        // With nothing to draw, moving on must neither count the message as a quote nor put it
        // among the unseen ones.
        home.page->Generate();
        home.page->Generate();
        home.advance(0.1);
        QCOMPARE(home.page->currentQuoteText(), GlobalManager::NoQuoteText);
        QVERIFY(!home.page->hasQuote());
        QVERIFY(home.quotes.UnseenQuotes.isEmpty());
    }
};

// QColor is a plain value type, so comparing heart colors works without a GUI application.
QTEST_GUILESS_MAIN(TestGlobalManager)
#include "tst_globalmanager.moc"
