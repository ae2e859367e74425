#include "client/ApiRecords.h"
#include "client/JsonHelper.h"

#include <QTest>

using namespace Qt::StringLiterals;
using client::JsonHelper;
using client::Quote;

class TestApiAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The elements are counted before the answer is parsed: commas and brackets inside texts
    // and nested values are not separators, and a list of exactly the limit is read.
    void aListIsCountedByItsOwnElements_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("read"); // -1: refused
        QTest::newRow("at the limit") << QByteArray("[{\"quote\":\"a\"},{\"quote\":\"b\"}]") << 2;
        QTest::newRow("one past the limit")
            << QByteArray("[{\"quote\":\"a\"},{\"quote\":\"b\"},{\"quote\":\"c\"}]") << -1;
        QTest::newRow("commas and brackets in texts")
            << QByteArray("[{\"quote\":\"a, b], [c\"},{\"quote\":\"{d,e}\"}]") << 2;
        QTest::newRow("escaped quotation marks")
            << QByteArray("[{\"quote\":\"\\\"a\\\",\\\\\"},{\"quote\":\"\\\",\"}]") << 2;
        QTest::newRow("nested values")
            << QByteArray("[{\"quote\":\"a\",\"x\":[1,2,3],\"y\":{\"p\":1,\"q\":2}},"
                          "{\"quote\":\"b\"}]")
            << 2;
        QTest::newRow("white space")
            << QByteArray(" [ {\"quote\":\"a\"} ,\n{\"quote\":\"b\"} ] ") << 2;
        QTest::newRow("empty") << QByteArray("[]") << 0;
    }
    void aListIsCountedByItsOwnElements()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, read);
        const std::optional<QList<Quote>> quotes = JsonHelper::getJsonArray<Quote>(json, 2);
        QCOMPARE(quotes ? int(quotes->size()) : -1, read);
    }
};

QTEST_GUILESS_MAIN(TestApiAnswers)
#include "tst_apianswers.moc"
