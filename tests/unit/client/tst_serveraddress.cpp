/*
 * Checks which server addresses are turned down, using only the text of the address and the flag
 * that allows plain http on this machine. Each row goes through ServerAddress::Refusal, which
 * returns nothing for an address that is taken and a message for one that is not. The rows pair
 * the same address with and without the flag where the flag makes the difference.
 */
#include "client/ServerAddress.h"

#include <QTest>

using namespace Qt::StringLiterals;
using client::ServerAddress;

class TestServerAddress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only HTTPS reaches a server; plain http only on this machine, and only when asked.
    void onlyHttpsIsTaken_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loopbackHttp");
        QTest::addColumn<bool>("taken");
        QTest::newRow("https") << u"https://tovi.ro"_s << false << true;
        QTest::newRow("https, port and folder") << u"https://tovi.ro:8443/app/"_s << false << true;
        // Schemes are compared without regard to case, as URLs require.
        QTest::newRow("https in capitals") << u"HTTPS://tovi.ro"_s << false << true;
        QTest::newRow("http") << u"http://tovi.ro"_s << false << false;
        // The flag does not open plain http in general; the host must also be this machine.
        QTest::newRow("http, flag given") << u"http://tovi.ro"_s << true << false;
        QTest::newRow("http loopback") << u"http://127.0.0.1:8080"_s << false << false;
        QTest::newRow("http loopback, flag given") << u"http://127.0.0.1:8080"_s << true << true;
        QTest::newRow("http localhost, flag given") << u"http://localhost:8080/"_s << true << true;
        QTest::newRow("http ::1, flag given") << u"http://[::1]:8080/"_s << true << true;
        QTest::newRow("http 127.x, flag given") << u"http://127.8.9.1/"_s << true << true;
        // Starts like a loopback address but is an ordinary domain name, so comparing only the
        // beginning of the host would wrongly let it through.
        QTest::newRow("http lookalike, flag given")
            << u"http://127.0.0.1.tovi.ro/"_s << true << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << true << false;
        QTest::newRow("ftp") << u"ftp://tovi.ro/"_s << false << false;
        QTest::newRow("no scheme") << u"tovi.ro"_s << false << false;
        // After the two slashes the host is empty, and "api" belongs to the path.
        QTest::newRow("no host") << u"https:///api"_s << false << false;
        QTest::newRow("empty") << QString() << false << false;
    }
    void onlyHttpsIsTaken()
    {
        QFETCH(QString, address);
        QFETCH(bool, loopbackHttp);
        QFETCH(bool, taken);
        const std::optional<QString> refusal = ServerAddress::Refusal(address, loopbackHttp);
        QCOMPARE(!refusal.has_value(), taken);
        // The message must quote the address, so whoever reads it can see which setting was
        // refused.
        if (refusal)
            QVERIFY2(refusal->contains(address), qPrintable(*refusal));
    }
};

QTEST_GUILESS_MAIN(TestServerAddress)
#include "tst_serveraddress.moc"
