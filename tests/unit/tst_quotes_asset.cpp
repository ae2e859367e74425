// The quote text the app ships with: one quote per line in the form the app shows them.

#include <QFile>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

// Loads the quote file once, then checks its rules on the shared text and list. Qt Test runs
// initTestCase first and skips the other tests if it fails, so they can rely on both members being
// filled.
class TestQuotesAsset : public QObject {
    Q_OBJECT

    QString m_text;
    QStringList m_quotes;

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(QStringLiteral(TOVI_QUOTES_ASSET));
        // Opened without the Text flag, so a carriage return survives for the line-end check to
        // find.
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        m_text = QString::fromUtf8(file.readAll());
        // Empty parts are kept: a newline at the file's end adds an empty last quote, which
        // noEmptyQuoteOrStrayLineEnd refuses.
        m_quotes = m_text.split(u'\n');
    }

    void enoughQuotes() { QVERIFY(m_quotes.size() >= 300); }

    void noEmptyQuoteOrStrayLineEnd()
    {
        QVERIFY(!m_text.contains(u'\r'));
        for (const QString& quote : m_quotes) {
            QVERIFY2(!quote.isEmpty(), "an empty line becomes an empty quote");
            QVERIFY2(quote.trimmed() == quote, qPrintable(quote));
        }
    }

    void commaBelowLettersOnly()
    {
        // On failure the message shows up to 60 characters before the first cedilla letter.
        for (QChar cedilla : {u'ş', u'Ş', u'ţ', u'Ţ'})
            QVERIFY2(!m_text.contains(cedilla),
                     qPrintable(m_text.section(cedilla, 0, 0).right(60)));
    }

    void noDuplicates()
    {
        QSet<QString> seen;
        for (const QString& quote : m_quotes) {
            QVERIFY2(!seen.contains(quote), qPrintable(quote));
            seen.insert(quote);
        }
    }

    void authorOnlyAfterTheFinalBreak()
    {
        for (const QString& quote : m_quotes) {
            const qsizetype author = quote.indexOf(u"@— "_s);
            if (author < 0) {
                QVERIFY2(!quote.contains(u'—'), qPrintable(quote));
                continue;
            }
            QVERIFY2(quote.indexOf(u"@— "_s, author + 1) < 0, qPrintable(quote));
            QVERIFY2(!quote.mid(author + 3).contains(u'@'), qPrintable(quote));
            // The marker takes 3 units, so more than 4 demands a name of at least 2: "@— X" fails,
            // "@— Xy" passes.
            QVERIFY2(author > 0 && quote.size() - author > 4, qPrintable(quote));
        }
    }

    void shortEnoughForTheHomePage()
    {
        for (const QString& quote : m_quotes) {
            // Without a marker this is the whole quote; any @ breaks count towards the length.
            const QString text = quote.section(u"@— "_s, 0, 0);
            QVERIFY2(text.size() >= 20 && text.size() <= 220, qPrintable(quote));
        }
    }
};

QTEST_GUILESS_MAIN(TestQuotesAsset)
#include "tst_quotes_asset.moc"
