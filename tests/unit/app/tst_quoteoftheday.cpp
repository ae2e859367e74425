#include "app/QuoteOfTheDay.h"
#include "app/TrayIcon.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using app::QuoteOfTheDay;

namespace {

const QStringList Quotes{u"Unu@— Ion"_s, u"Doi"_s,   u"Trei"_s, u"Patru"_s, u"Cinci"_s,
                         u"Șase"_s,      u"Șapte"_s, u"Opt"_s,  u"Nouă"_s,  u"Zece"_s};

// Runs of the app over one data folder, on a calendar the test turns by hand.
struct Runs {
    QTemporaryDir folder;
    QDate today{2026, 12, 23};
    std::uint32_t seed = 1;

    // One start of the app: a fresh object over the same file, with its own random draws.
    std::unique_ptr<QuoteOfTheDay> start()
    {
        random.Seed(seed++);
        auto day = std::make_unique<QuoteOfTheDay>(folder.path(), random, [this] { return today; });
        day->Refresh(Quotes);
        return day;
    }
    QString file() const { return folder.filePath(QuoteOfTheDay::FileName); }

    engine::Random random;
};

} // namespace

class TestQuoteOfTheDay : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // However often the app starts in a day, its quote stays; the next day brings a new draw
    // (the seeds differ at each start, so a new draw is seen as soon as it happens).
    void keptForTheDayAndDrawnAgainTheNext()
    {
        Runs runs;
        const QString first = runs.start()->quote();
        QVERIFY(!first.isEmpty());
        for (int i = 0; i < 5; ++i)
            QCOMPARE(runs.start()->quote(), first);

        // Within one run too: asking again the same day draws nothing.
        auto run = runs.start();
        QSignalSpy changed(run.get(), &QuoteOfTheDay::quoteChanged);
        run->Refresh(Quotes);
        QCOMPARE(changed.count(), 0);

        // Past midnight, the running app draws anew when asked.
        runs.today = runs.today.addDays(1);
        QStringList nextDays;
        run->Refresh(Quotes);
        QCOMPARE(changed.count(), 1);
        nextDays.append(run->quote());
        for (int i = 0; i < 6; ++i) {
            runs.today = runs.today.addDays(1);
            nextDays.append(runs.start()->quote());
            QCOMPARE(runs.start()->quote(), nextDays.last());
        }
        // Seven later days do not all repeat the first day's quote.
        QVERIFY(nextDays.count(first) < nextDays.size());
    }

    // A quote the kept one is not among (another source was chosen, the favorite is gone) is
    // drawn from the quotes given, the same day; it then stays, also at the next start.
    void drawnAgainWhenNotAmongTheQuotes()
    {
        Runs runs;
        const QString first = runs.start()->quote();
        const QStringList favorites{u"Favoritul@— Ana"_s, u"Alt favorit"_s};
        QuoteOfTheDay day(runs.folder.path(), runs.random, [&runs] { return runs.today; });
        QCOMPARE(day.quote(), first);
        QSignalSpy changed(&day, &QuoteOfTheDay::quoteChanged);
        day.Refresh(favorites);
        QCOMPARE(changed.count(), 1);
        QVERIFY2(day.quote() == u"Favoritul\n— Ana"_s || day.quote() == u"Alt favorit"_s,
                 qPrintable(day.quote()));
        const QString favorite = day.quote();
        day.Refresh(favorites);
        QCOMPARE(changed.count(), 1);
        QuoteOfTheDay later(runs.folder.path(), runs.random, [&runs] { return runs.today; });
        later.Refresh(favorites);
        QCOMPARE(later.quote(), favorite);
        // Nothing to draw from keeps what there is.
        later.Refresh({});
        QCOMPARE(later.quote(), favorite);
    }

    // The quote is drawn from the list in its stored form and shown with line feeds.
    void shownWithLineBreaks()
    {
        QTemporaryDir folder;
        engine::Random random(3);
        QuoteOfTheDay day(folder.path(), random, [] { return QDate(2026, 1, 1); });
        QVERIFY(day.quote().isEmpty());
        day.Refresh({u"a@b@— c"_s});
        QCOMPARE(day.quote(), u"a\nb\n— c"_s);
        // No list yet (the start-up has not read it): nothing drawn, nothing written.
        QTemporaryDir other;
        QuoteOfTheDay empty(other.path(), random, [] { return QDate(2026, 1, 1); });
        empty.Refresh({});
        QVERIFY(empty.quote().isEmpty());
        QVERIFY(!QFile::exists(other.filePath(QuoteOfTheDay::FileName)));
    }

    // The tray switch is off at first, kept across starts, and written without leftovers.
    void keepInTraySwitch()
    {
        Runs runs;
        auto first = runs.start();
        QVERIFY(!first->keepInTray());
        const QString quote = first->quote();
        first->setKeepInTray(true);
        first.reset();
        auto second = runs.start();
        QVERIFY(second->keepInTray());
        QCOMPARE(second->quote(), quote);
        QCOMPARE(QDir(runs.folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QuoteOfTheDay::FileName});
    }

    // A damaged or unreadable file starts the day anew instead of stopping the app.
    void damagedFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not json") << QByteArray("{\"day\": \"2026-12-23\", \"quo");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("bad day") << QByteArray(R"({"day": "ieri", "quote": "Vechi"})");
    }
    void damagedFile()
    {
        QFETCH(QByteArray, bytes);
        Runs runs;
        QFile file(runs.file());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        auto day = runs.start();
        QVERIFY(!day->quote().isEmpty());
        QVERIFY(day->quote() != u"Vechi"_s);
        QVERIFY(!day->keepInTray());
        QCOMPARE(runs.start()->quote(), day->quote());
    }

    // The tray menu's line: long quotes wrapped at word ends, the author on its own line,
    // an ampersand shown as itself.
    void menuText_data()
    {
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("menu");
        QTest::newRow("short") << u"Fii bun."_s << u"Fii bun."_s;
        QTest::newRow("author") << u"Fii bun.\n— Seneca"_s << u"Fii bun.\n— Seneca"_s;
        QTest::newRow("wrapped")
            << u"Nu te opri niciodată din a visa, pentru că visele sunt cele care ne țin vii."_s
            << u"Nu te opri niciodată din a visa, pentru că\nvisele sunt cele care ne țin vii."_s;
        QTest::newRow("ampersand") << u"Pace & liniște"_s << u"Pace && liniște"_s;
    }
    void menuText()
    {
        QFETCH(QString, quote);
        QFETCH(QString, menu);
        QCOMPARE(app::TrayIcon::MenuText(quote), menu);
    }
};

QTEST_GUILESS_MAIN(TestQuoteOfTheDay)
#include "tst_quoteoftheday.moc"
