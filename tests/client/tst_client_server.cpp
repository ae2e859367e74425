#include "CannedHttpsServer.h"
#include "ClientSession.h"
#include "TestHttps.h"
#include "ToviServerFixture.h"
#include "client/RequestsHandler.h"
#include "client/UpdatesManager.h"
#include "startup/PagesManipulator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;

namespace {

QStringList numbered(const QString& stem, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(stem + u' ' + QString::number(i));
    return list;
}

std::int32_t serverVersion(const ToviServerFixture& server)
{
    HttpsConnection connection(server.Port(), server.CaFile());
    if (!connection.Connect())
        return -1;
    const auto answer = connection.Request("GET", "/api/version");
    return answer ? QJsonDocument::fromJson(answer->body).object().value(u"number").toInt(-1) : -1;
}

int listRequests(ToviServerFixture& server)
{
    return int(server.Log().count("/api/quotes"));
}

} // namespace

class TestClientServer : public QObject {
    Q_OBJECT

    // No raw string literals in this file: moc does not read them.
    ToviServerFixture m_server;
    QStringList m_serverList = numbered(u"Citat de pe server"_s, 15) << u"Gând@pe două rânduri"_s;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.ImportQuotes(m_serverList));
        QVERIFY2(m_server.Start(), qPrintable(m_server.Error()));
        QVERIFY(serverVersion(m_server) > 0);
    }
    void cleanupTestCase() { m_server.Stop(); }

    void unchangedVersionStopsAfterTheVersionCall()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, serverVersion(m_server));
        const int before = listRequests(m_server);
        QVERIFY(app.Check());
        QVERIFY(!app.versions.newUpdates());
        QCOMPARE(listRequests(m_server), before);
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});
        QVERIFY(app.notifications.shown.isEmpty());
    }

    void changedVersionReplacesTheListAndTellsHowManyAreNew()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList(numbered(u"Local"_s, 4), 0);
        app.quotes.UnseenQuotes = {u"Local 2"_s};
        LogCapture log;
        QVERIFY(app.Check());

        const core::Quotes stored = app.StoredList();
        QCOMPARE(stored.List, m_serverList);
        QCOMPARE(stored.BuildNumber, serverVersion(m_server));
        QCOMPARE(app.quotes.CurrentVersion, stored.BuildNumber);
        QCOMPARE(app.quotes.UnseenQuotes, m_serverList);
        QCOMPARE(app.cache.GetCacheList(), m_serverList);
        QCOMPARE(app.versions.newQuotesCount(), 12);
        QVERIFY(log.Lines().contains(u"[#] Created quotes list with success"_s));
        QVERIFY(log.Lines().contains(u"[#] Local version of quotes is set to "_s +
                                     QString::number(stored.BuildNumber)));

        QCOMPARE(app.notifications.shown.size(), 1);
        const platform::Notification& told = app.notifications.shown.front();
        QCOMPARE(told.Title, u"Tovi - actualizări"_s);
        QCOMPARE(told.Body, u"Au fost adăugate 12 citate noi."_s);
        QCOMPARE(told.Channel, u"quotes_notification1"_s);
        QCOMPARE(app.notifications.channels.size(), 1);
        QCOMPARE(app.notifications.channels.front().Importance, 4);
    }

    void newQuotesSwitchOffReplacesSilently()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList(numbered(u"Local"_s, 40), 0);
        app.quotes.PersonalData.Notifications.NewQuotesNotification = false;
        QVERIFY(app.Check());
        QCOMPARE(app.StoredList().List, m_serverList);
        QVERIFY(app.versions.newQuotesCount() < 0);
        QVERIFY(app.notifications.shown.isEmpty());
    }

    void aCertificateThatDoesNotVerifyIsAConnectionError()
    {
        // Without the test CA the server's certificate is not trusted.
        ClientSession app(m_server.BaseUrl(), QString());
        app.StoreList({u"Local"_s}, 0);
        LogCapture log;
        QVERIFY(app.Check());
        QVERIFY(!app.versions.newUpdates());
        QVERIFY(app.versions.checkFailed());
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});
        QVERIFY(!log.LinesStartingWith(u"Error: "_s).isEmpty());
    }

    void badAnswersChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("list");
        const QByteArray v =
            CannedHttpsServer::Http(200, "{\"id\":1,\"number\":99,\"last_update\":\"\"}");
        QTest::newRow("html page")
            << CannedHttpsServer::Http(200, "<html>Ups</html>", "text/html") << QByteArray();
        QTest::newRow("version as error status")
            << CannedHttpsServer::Http(500, "{\"number\":99}") << QByteArray();
        QTest::newRow("list as error status")
            << v << CannedHttpsServer::Http(503, "[{\"quote\":\"a\"}]");
        QTest::newRow("truncated json")
            << v << CannedHttpsServer::Http(200, "[{\"quote\":\"a\"},{\"quo");
        QTest::newRow("object, not array") << v << CannedHttpsServer::Http(200, "{}");
        QTest::newRow("null") << v << CannedHttpsServer::Http(200, "null");
        QTest::newRow("numbers in the array") << v << CannedHttpsServer::Http(200, "[1, 2]");
        QTest::newRow("empty list") << v << CannedHttpsServer::Http(200, "[]");
        QTest::newRow("body cut off") << v
                                      << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n"
                                                    "[{\"quote\":\"a\"}");
        QTest::newRow("gzip that is not")
            << v
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                          "Content-Length: 4\r\n\r\nabcd");
        QTest::newRow("no answer at all") << QByteArray() << QByteArray();
    }
    void badAnswersChangeNothing()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, list);
        CannedHttpsServer bad(m_server.CertFile(), m_server.KeyFile());
        ClientSession app(bad.BaseUrl(), m_server.CaFile(), 1500);
        app.StoreList({u"Local"_s, u"Al doilea"_s}, 7);
        app.quotes.UnseenQuotes = {u"Al doilea"_s};

        bad.Answer(version);
        engine::Task check = app.versions.DownloadUpdates();
        if (!list.isEmpty()) {
            QVERIFY(app.RunUntil([&] { return app.versions.newUpdates() || check.Done(); }));
            bad.Answer(list);
        }
        QVERIFY(app.RunUntil([&] { return check.Done(); }));

        QVERIFY(app.versions.checkFailed());
        QCOMPARE(app.StoredList().List, (QStringList{u"Local"_s, u"Al doilea"_s}));
        QCOMPARE(app.quotes.CurrentVersion, 7);
        QCOMPARE(app.quotes.UnseenQuotes, QStringList{u"Al doilea"_s});
        QCOMPARE(app.cache.GetCacheList().size(), 2);
        QVERIFY(app.notifications.shown.isEmpty());
    }

    void aListThatCannotBeStoredIsNotTakenOver()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, 0);
        // A folder in the file's place: the write fails.
        QFile::remove(app.files.PathOf(CommonVariables::QuotesListPathFile));
        QVERIFY(QDir(app.dir.path()).mkdir(CommonVariables::QuotesListPathFile));
        QVERIFY(app.Check());
        QCOMPARE(app.quotes.CurrentVersion, 0);
        QCOMPARE(app.quotes.UnseenQuotes, QStringList{u"Local"_s});
        QVERIFY(app.notifications.shown.isEmpty());
        // The next check tries again.
        QDir(app.dir.path()).rmdir(CommonVariables::QuotesListPathFile);
        QVERIFY(app.Check());
        QCOMPARE(app.StoredList().List, m_serverList);
    }

    void aSubmissionArrivesByteForByte()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        startup::PagesManipulator pages(app.clock,
                                        {CommonVariables::HomepageObjectName,
                                         client::RequestsHandler::FormPageName,
                                         client::RequestsHandler::ResultPageName},
                                        {});
        platform::doubles::RecordingToast toast;
        client::RequestsHandler form({.web = app.web,
                                      .server = app.server,
                                      .quotes = app.quotes,
                                      .files = app.fileManager,
                                      .toast = toast,
                                      .pages = pages,
                                      .page = *pages.page(client::RequestsHandler::FormPageName),
                                      .clock = app.clock});
        const QString quote = u"Țara mea, ș-așa: 100% \"gând\" & <inimă> #1 (ok) ~ *!"_s;
        form.SetupInputFields(u"Ana-Maria Pop"_s, u" 30 "_s, quote, u"@ana.pop_"_s,
                              u"Ana <ana+tovi@pop.ro>"_s, u"#viață"_s);
        form.SubmitForm();
        QVERIFY(app.RunUntil([&] { return !form.isSending() && !form.bigTitle().isEmpty(); }));
        QCOMPARE(form.bigTitle(), CommonVariables::Request_Success_TopText);
        QVERIFY(form.sendMoreShown());
        QVERIFY(app.RunUntil([&] { return pages.currentPageName() == u"RequestSubmit"_s; }));

        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(QDir(m_server.DataDir()).filePath(u"tovi-server.sqlite"_s));
        QVERIFY(db.open());
        {
            QSqlQuery row(
                u"SELECT full_name, age, quote, instagram, email, hashtag FROM submissions"
                " ORDER BY id DESC LIMIT 1"_s,
                db);
            QVERIFY(row.next());
            QCOMPARE(row.value(0).toString(), u"Ana-Maria Pop"_s);
            QCOMPARE(row.value(1).toString(), u" 30 "_s);
            QCOMPARE(row.value(2).toString(), quote);
            QCOMPARE(row.value(3).toString(), u"@ana.pop_"_s);
            QCOMPARE(row.value(4).toString(), u"Ana <ana+tovi@pop.ro>"_s);
            QCOMPARE(row.value(5).toString(), u"#viață"_s);
        }
        db.close();
    }

    void aRefusedSubmissionShowsTheFailurePage()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        CannedHttpsServer bad(m_server.CertFile(), m_server.KeyFile());
        bad.Answer(CannedHttpsServer::Http(500, "nu"));
        client::ServerAddress badAddress(bad.BaseUrl());
        startup::PagesManipulator pages(app.clock,
                                        {CommonVariables::HomepageObjectName,
                                         client::RequestsHandler::FormPageName,
                                         client::RequestsHandler::ResultPageName},
                                        {});
        platform::doubles::RecordingToast toast;
        client::RequestsHandler form({.web = app.web,
                                      .server = badAddress,
                                      .quotes = app.quotes,
                                      .files = app.fileManager,
                                      .toast = toast,
                                      .pages = pages,
                                      .page = *pages.page(client::RequestsHandler::FormPageName),
                                      .clock = app.clock});
        form.SetupInputFields({}, {}, u"Un citat al meu"_s, {}, u"ana@pop.ro"_s, {});
        form.SubmitForm();
        QVERIFY(app.RunUntil([&] { return !form.isSending() && !form.bigTitle().isEmpty(); }));
        QCOMPARE(form.bigTitle(), CommonVariables::Request_Error_TopText);
        QVERIFY(form.tryAgainShown());
        QCOMPARE(app.quotes.PersonalData.Requests.CurrentRequestsSent, 1);
    }

    void updatesPageRunsARealUpdate()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList(numbered(u"Local"_s, 3), 0);
        engine::Page page(u"Updates"_s);
        client::UpdatesManager updates({.versionManager = app.versions,
                                        .web = app.web,
                                        .server = app.server,
                                        .quotes = app.quotes,
                                        .page = page,
                                        .clock = app.clock});
        page.SetShown(true);
        QCOMPARE(updates.buildNumberText(), u"Build 0"_s);

        updates.CheckForUpdates();
        QVERIFY(app.RunUntil([&] { return !updates.checking(); }));
        QCOMPARE(updates.availabilityText(), CommonVariables::Updates_UpdatesExist);
        QVERIFY(updates.updateButtonShown());
        QVERIFY(!updates.checkButtonShown());

        updates.StartUpdate();
        QCOMPARE(updates.progressPercentage(), u"0%"_s);
        QVERIFY(updates.cancelButtonShown());
        QVERIFY(!updates.availabilityShown());
        // The list is in before the curve ends; the run still shows its four seconds.
        QVERIFY(app.RunUntil([&] { return app.versions.listReplaced(); }));
        app.clock.AdvanceBy(client::UpdatesManager::ProgressSeconds);
        QVERIFY(app.RunUntil([&] { return !updates.isUpdating(); }));

        QCOMPARE(updates.availabilityText(), CommonVariables::Updates_UpdatesFinished);
        QCOMPARE(updates.progressPercentage(), u"100%"_s);
        const QString version = QString::number(serverVersion(m_server));
        QCOMPARE(updates.buildNumberText(), u"Build "_s + version);
        QCOMPARE(app.StoredList().List, m_serverList);
        QCOMPARE(app.StoredList().BuildNumber, serverVersion(m_server));
        QVERIFY(updates.checkButtonShown());
        QVERIFY(!updates.cancelButtonShown());
    }

    void cancelDuringTheDownloadStoresNothing()
    {
        CannedHttpsServer slow(m_server.CertFile(), m_server.KeyFile());
        ClientSession app(slow.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, 1);
        engine::Page page(u"Updates"_s);
        client::UpdatesManager updates({.versionManager = app.versions,
                                        .web = app.web,
                                        .server = app.server,
                                        .quotes = app.quotes,
                                        .page = page,
                                        .clock = app.clock});
        slow.Answer(CannedHttpsServer::Http(200, "{\"number\":2}"));
        updates.StartUpdate();
        QVERIFY(app.RunUntil([&] { return app.versions.newUpdates(); }));
        slow.Answer({}); // the list never comes
        QVERIFY(app.RunUntil([&] { return slow.Requests() >= 2; }));
        updates.CancelUpdate();
        QCOMPARE(updates.availabilityText(), CommonVariables::Updates_UpdatesExist);
        QVERIFY(updates.updateButtonShown());
        QVERIFY(!app.versions.IsChecking());
        QCOMPARE(app.quotes.CurrentVersion, 1);
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});
    }

    void aCheckThatCannotReachTheServerSaysSo()
    {
        ClientSession app(u"https://127.0.0.1:1/"_s, m_server.CaFile());
        engine::Page page(u"Updates"_s);
        client::UpdatesManager updates({.versionManager = app.versions,
                                        .web = app.web,
                                        .server = app.server,
                                        .quotes = app.quotes,
                                        .page = page,
                                        .clock = app.clock});
        updates.CheckForUpdates();
        QVERIFY(app.RunUntil([&] { return !updates.checking(); }));
        QCOMPARE(updates.availabilityText(), CommonVariables::Error_InternalError);
    }

    void percentageRoundsHalfToEven_data()
    {
        QTest::addColumn<int>("tweenValue");
        QTest::addColumn<QString>("shown");
        QTest::newRow("0") << 0 << u"0%"_s;
        QTest::newRow("12.5") << 125 << u"12%"_s;
        QTest::newRow("13.5") << 135 << u"14%"_s;
        QTest::newRow("12.6") << 126 << u"13%"_s;
        QTest::newRow("100") << 1000 << u"100%"_s;
    }
    void percentageRoundsHalfToEven()
    {
        QFETCH(int, tweenValue);
        QFETCH(QString, shown);
        QCOMPARE(client::UpdatesManager::FormatPercentage(float(tweenValue) / 10.0f), shown);
    }
};

QTEST_MAIN(TestClientServer)
#include "tst_client_server.moc"
