#include "CommonVariables.h"
#include "HomeFixture.h"
#include "home/GlobalManager.h"
#include "home/ReadAloud.h"
#include "records/Quotes.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using home::ReadAloud;

namespace {

constexpr double Frame = HomeFixture::Frame;

// The home page with one quote on screen; what it says and the music's gain are recorded.
struct Reader : HomeFixture {
    explicit Reader(const QString& storedQuote, bool hasVoice = true)
    {
        speech.hasVoice = hasVoice;
        const QStringList quotes{storedQuote, u"Alt citat"_s};
        core::StoredFiles(folder.path())
            .Write(CommonVariables::QuotesListPathFile,
                   core::Quotes{quotes, 1, core::DateTime::Now()});
        Build();
        page = scope->globalManager();
        reader = scope->readAloud();
        page->Init();
        page->AssignQuote(storedQuote);
    }

    // Lets the engine finish what it says and the pause after it pass.
    void finishAndWait(double seconds)
    {
        speech.Finish();
        advance(seconds);
    }

    home::GlobalManager* page = nullptr;
    ReadAloud* reader = nullptr;
};

using Pieces = QList<ReadAloud::Piece>;

} // namespace

Q_DECLARE_METATYPE(Pieces)

class TestReadAloud : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The quote as shown (line feeds for the stored "@") is said line by line, the author of
    // a final "— " line after a longer pause.
    void pieces_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Pieces>("expected");
        const double line = ReadAloud::LinePause;
        const double author = ReadAloud::AuthorPause;
        QTest::newRow("one line") << u"Fii bun."_s << Pieces{{u"Fii bun."_s, 0.0}};
        QTest::newRow("author") << u"Fii bun.\n— Seneca"_s
                                << Pieces{{u"Fii bun."_s, 0.0}, {u"Seneca"_s, author}};
        QTest::newRow("lines and author") << u"Primul rând,\nal doilea rând.\n— Lucian Blaga"_s
                                          << Pieces{{u"Primul rând,"_s, 0.0},
                                                    {u"al doilea rând."_s, line},
                                                    {u"Lucian Blaga"_s, author}};
        QTest::newRow("empty lines are no extra pauses")
            << u"\nA\n\nB\n"_s << Pieces{{u"A"_s, 0.0}, {u"B"_s, line}};
        QTest::newRow("a dash inside is no author")
            << u"Azi — mâine"_s << Pieces{{u"Azi — mâine"_s, 0.0}};
        QTest::newRow("a lone dash line is the quote")
            << u"— Doar atât"_s << Pieces{{u"— Doar atât"_s, 0.0}};
    }
    void pieces()
    {
        QFETCH(QString, shown);
        QFETCH(Pieces, expected);
        QCOMPARE(ReadAloud::Pieces(shown), expected);
    }

    // Through the page: each piece waits for the one before to be spoken and for its pause;
    // the music is at half while the quote is read and whole again after.
    void readsTheQuoteWithPausesAndDucksTheMusic()
    {
        Reader r(u"Primul rând,@al doilea.@— Autorul"_s);
        QSignalSpy speaking(r.reader, &ReadAloud::speakingChanged);
        r.reader->Toggle();
        QVERIFY(r.reader->speaking());
        QCOMPARE(r.speech.said, QStringList{u"Primul rând,"_s});
        QCOMPARE(r.music.gain(), ReadAloud::DuckGain);

        // Not before the pause has passed.
        r.finishAndWait(ReadAloud::LinePause - 2 * Frame);
        QCOMPARE(r.speech.said.size(), 1);
        r.advance(3 * Frame);
        QCOMPARE(r.speech.said.last(), u"al doilea."_s);

        r.finishAndWait(ReadAloud::AuthorPause - 2 * Frame);
        QCOMPARE(r.speech.said.size(), 2);
        r.advance(3 * Frame);
        QCOMPARE(r.speech.said.last(), u"Autorul"_s);
        QCOMPARE(r.music.gain(), ReadAloud::DuckGain);

        r.finishAndWait(2 * Frame);
        QVERIFY(!r.reader->speaking());
        QCOMPARE(r.music.gains, (QList<double>{ReadAloud::DuckGain, 1.0}));
        QCOMPARE(speaking.count(), 2);
    }

    // Stopping it by hand, moving to another quote or leaving the page ends the reading at
    // once, tells the engine, and gives the music back.
    void stops_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("toggle again") << u"toggle"_s;
        QTest::newRow("new quote") << u"generate"_s;
        QTest::newRow("page hidden") << u"hide"_s;
    }
    void stops()
    {
        QFETCH(QString, how);
        Reader r(u"Unu@Doi"_s);
        r.homePage.SetShown(true);
        r.reader->Toggle();
        QVERIFY(r.reader->speaking());
        if (how == u"toggle")
            r.reader->Toggle();
        else if (how == u"generate")
            r.page->Generate();
        else
            r.homePage.SetShown(false);
        QVERIFY(!r.reader->speaking());
        QCOMPARE(r.speech.stops, 1);
        QCOMPARE(r.music.gain(), 1.0);
        // The engine's late answer for the stopped piece starts nothing more.
        r.finishAndWait(1.0);
        QCOMPARE(r.speech.said, QStringList{u"Unu"_s});
    }

    // Without a Romanian voice nothing is said and the music is left alone; a voice found
    // later makes the control available.
    void withoutVoice()
    {
        Reader r(u"Citatul"_s, false);
        QVERIFY(!r.reader->available());
        r.reader->Toggle();
        QVERIFY(!r.reader->speaking());
        QVERIFY(r.speech.said.isEmpty());
        QVERIFY(r.music.gains.isEmpty());

        QSignalSpy available(r.reader, &ReadAloud::availableChanged);
        r.speech.SetHasVoice(true);
        QCOMPARE(available.count(), 1);
        QVERIFY(r.reader->available());
    }
};

QTEST_GUILESS_MAIN(TestReadAloud)
#include "tst_readaloud.moc"
