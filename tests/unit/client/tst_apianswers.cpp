// The app's reading of its server's list and version answers, on the bodies alone.
#include "client/ApiRecords.h"
#include "client/Downloader.h"

#include <QTest>

using namespace Qt::StringLiterals;

class ApiAnswersTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listBodies_data()
    {
        QTest::addColumn<QByteArray>("body");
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
        QCOMPARE(read.has_value(), !quotes.isEmpty());
        if (!read)
            return;
        QStringList texts;
        for (const client::Quote& quote : *read)
            texts.append(quote.quote);
        QCOMPARE(texts, quotes);
    }
};

QTEST_GUILESS_MAIN(ApiAnswersTest)
#include "tst_apianswers.moc"
