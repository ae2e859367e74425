// The app's reading of its server's list and version answers, on the bodies alone.
#include "client/ApiRecords.h"
#include "client/Downloader.h"
#include "client/JsonHelper.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Each slot runs once per row of its _data table and works on bytes alone, so no server or network
// object is needed.
class ApiAnswersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
        // An accepted list without elements has no row here, because an empty column already
        // stands for a refusal; the "empty" row of the next test covers that case.
        QTest::addColumn<QStringList>("quotes"); // empty: refused
        QTest::newRow("list") << QByteArray("[{\"id\":1,\"quote\":\"Unu\"},{\"quote\":\"Doi\"}]")
                              << QStringList{u"Unu"_s, u"Doi"_s};
        QTest::newRow("spaces around")
            << QByteArray(" \n[{\"quote\":\"Unu\"}]\r\n ") << QStringList{u"Unu"_s};
        QTest::newRow("object") << QByteArray("{\"array\":[{\"quote\":\"Unu\"}]}") << QStringList();
        QTest::newRow("numbers") << QByteArray("[1, 2]") << QStringList();
        QTest::newRow("truncated") << QByteArray("[{\"quote\":\"Unu\"},{\"quo") << QStringList();
        // Text after the array must not be read as members of anything.
        QTest::newRow("array, then another")
            << QByteArray("[], \"array\": [{\"quote\":\"Strecurat\"}]") << QStringList();
        // The first array is complete and readable, yet the body is refused: the array has to be
        // the whole body, apart from white space.
        QTest::newRow("array, then a member")
            << QByteArray("[{\"quote\":\"Unu\"}], \"b\": 1") << QStringList();
        QTest::newRow("number, then an array")
            << QByteArray("1, \"array\": [{\"quote\":\"Strecurat\"}]") << QStringList();
        QTest::newRow("array closing the object early")
            << QByteArray("[{\"quote\":\"Unu\"}]} garbage") << QStringList();
    }
    void listBodies()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, quotes);
        const std::optional<QList<client::Quote>> read = client::Downloader::ReadListAnswer(body);
        // Whether the body was taken is settled first; a refused row then ends, as it has no texts
        // to compare.
        QCOMPARE(read.has_value(), !quotes.isEmpty());
        if (!read)
            return;
        QStringList texts;
        for (const client::Quote& quote : *read)
            texts.append(quote.quote);
        QCOMPARE(texts, quotes);
    }

    // The elements are counted before the answer is parsed: commas and brackets inside texts
    // and nested values are not separators, and a list of exactly the limit is read.
    void aListIsCountedByItsOwnElements_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("read"); // -1: refused
        QTest::newRow("at the limit") << QByteArray("[{\"quote\":\"a\"},{\"quote\":\"b\"}]") << 2;
        QTest::newRow("one past the limit")
            << QByteArray("[{\"quote\":\"a\"},{\"quote\":\"b\"},{\"quote\":\"c\"}]") << -1;
        // Counting every comma would give 4, so 5 elements and a refusal at the limit of 2; only
        // the comma between the two objects separates elements.
        QTest::newRow("commas and brackets in texts")
            << QByteArray("[{\"quote\":\"a, b], [c\"},{\"quote\":\"{d,e}\"}]") << 2;
        // The first text ends in an escaped backslash, so the quotation mark after it does close
        // the text. Taking it for an escaped one would run on into the next object.
        QTest::newRow("escaped quotation marks")
            << QByteArray("[{\"quote\":\"\\\"a\\\",\\\\\"},{\"quote\":\"\\\",\"}]") << 2;
        QTest::newRow("nested values")
            << QByteArray("[{\"quote\":\"a\",\"x\":[1,2,3],\"y\":{\"p\":1,\"q\":2}},"
                          "{\"quote\":\"b\"}]")
            << 2;
        QTest::newRow("white space")
            << QByteArray(" [ {\"quote\":\"a\"} ,\n{\"quote\":\"b\"} ] ") << 2;
        // An empty array is an answer with 0 elements, not a refusal, which would read as -1.
        QTest::newRow("empty") << QByteArray("[]") << 0;
    }
    void aListIsCountedByItsOwnElements()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, read);
        const std::optional<QList<client::Quote>> quotes =
            client::JsonHelper::getJsonArray<client::Quote>(json, 2);
        // The refusal is mapped to -1 because 0 is a valid size.
        QCOMPARE(quotes ? int(quotes->size()) : -1, read);
    }
};

QTEST_GUILESS_MAIN(ApiAnswersTest)
#include "tst_apianswers.moc"
