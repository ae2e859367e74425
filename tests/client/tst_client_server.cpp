/*
 * Drives the client's background check, updates page and submission form against a real
 * tovi-server, and against canned servers where an answer has to be wrong, late or missing. Each
 * test builds a session with a data folder of its own, puts a list and version in it, starts a
 * check or a form, and turns the event loop and the hand-driven clock together until the work
 * ends. It then compares what the user is shown with what is in memory and on disk. The real
 * server is started once and shared, so its log and its stored submissions carry over from test to
 * test. The data-driven tests pair a slot with a `_data` slot whose rows hold raw HTTP answers.
 */
#include "CannedHttpsServer.h"
#include "ClientSession.h"
#include "TestHttps.h"
#include "ToviServerFixture.h"
#include "client/FormEncoding.h"
#include "client/RequestsHandler.h"
#include "client/UpdatesManager.h"
#include "ownquotes/OwnQuotesSearch.h"
#include "records/FavoritesList.h"
#include "records/OwnQuotes.h"
#include "search/StringHelper.h"
#include "startup/PagesManipulator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using core::CommonVariables;

// Lets the enum travel in a QVariant, which is how QTest::addColumn and QFETCH carry a row's
// value.
Q_DECLARE_METATYPE(client::CheckFailure)

namespace {

// Counts from 1: numbered("Local", 3) gives "Local 1", "Local 2", "Local 3", and a count of 0
// gives an empty list.
QStringList numbered(const QString& stem, int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list.append(stem + u' ' + QString::number(i));
    return list;
}

// Asks over a connection of its own, not through the client under test. -1 stands for no
// connection, no answer, or a body whose "number" is missing or no integer, so callers that need a
// real version check for a positive one.
std::int32_t serverVersion(const ToviServerFixture& server)
{
    HttpsConnection connection(server.Port(), server.CaFile());
    if (!connection.Connect())
        return -1;
    const auto answer = connection.Request("GET", "/api/version");
    return answer ? QJsonDocument::fromJson(answer->body).object().value(u"number").toInt(-1) : -1;
}

// The server is shared by the whole class, so the number means something only as a difference:
// take it before the step under test and again after.
int listRequests(ToviServerFixture& server)
{
    return int(server.Log().count("/api/quotes"));
}

// The submission form over a session, with the pages it switches between, opened.
struct FormSession {
    // The form takes references to the toast and to the page looked up in `pages`, so the form
    // page's name has to be in the list given to `pages`: the lookup's result is dereferenced at
    // once.
    explicit FormSession(ClientSession& app)
        : app(app)
        , pages(app.clock,
                {CommonVariables::HomepageObjectName, client::RequestsHandler::FormPageName,
                 client::RequestsHandler::ResultPageName},
                {})
        , form({.web = app.web,
                .server = app.server,
                .quotes = app.quotes,
                .files = app.fileManager,
                .toast = toast,
                .pages = pages,
                .page = *pages.page(client::RequestsHandler::FormPageName),
                .clock = app.clock})
    {
    }

    // The form on screen, as the user has it when they submit.
    bool Open()
    {
        // Also works from the result page, which is how a test sends several quotes in a row with
        // one form.
        pages.SwitchPageTo(client::RequestsHandler::FormPageName);
        return app.RunUntil([&] { return OnPage(client::RequestsHandler::FormPageName); });
    }
    // The name alone is not enough: the switch has to be over as well, or a test would go on in
    // the middle of a page change.
    bool OnPage(const QString& name) const
    {
        return pages.currentPageName() == name && !pages.isSwitching();
    }
    // Submits and waits for the answer, and for the result page.
    bool Submit()
    {
        form.SubmitForm();
        // Both conditions are needed, because the answer's arrival and the end of the switch to
        // the result page are separate events. False means that they did not both come within
        // RunUntil's 20 seconds.
        return app.RunUntil(
            [&] { return !form.isSending() && OnPage(client::RequestsHandler::ResultPageName); });
    }
    // The count in memory; what was written to disk has to be read back through the file manager.
    std::int32_t Sent() const { return app.quotes.PersonalData.Requests.CurrentRequestsSent; }

    // Held by reference, so the session has to be declared before the form session and outlive it.
    ClientSession& app;
    // Members are built in the order they are declared and `form` refers to `pages` and `toast`,
    // so both have to stay above it.
    startup::PagesManipulator pages;
    platform::doubles::RecordingToast toast;
    client::RequestsHandler form;
};

} // namespace

// Tests that need only a well-behaved server use `m_server`; the others start a CannedHttpsServer
// with its certificate and key, so that the same CA file makes the client accept both.
class TestClientServer : public QObject {
    Q_OBJECT

    // No raw string literals in this file: moc does not read them.
    ToviServerFixture m_server;
    // Sixteen quotes in all, a number that the tests of the new-quotes count build on. The last
    // one has an "@" and diacritics, for the test in which an own quote has the same text in
    // another spelling.
    QStringList m_serverList = numbered(u"Citat de pe server"_s, 15) << u"Gând@pe două rânduri"_s;

private Q_SLOTS:
    // The quotes are imported before the server starts. The version has to be above 0 because many
    // tests store their local list as version 0 and count on the server's being different.
    void initTestCase()
    {
        QVERIFY(m_server.ImportQuotes(m_serverList));
        QVERIFY2(m_server.Start(), qPrintable(m_server.Error()));
        QVERIFY(serverVersion(m_server) > 0);
    }
    void cleanupTestCase() { m_server.Stop(); }

    // With equal versions the check has nothing to fetch, so the list address is not asked for and
    // the local quote stays, although the server's list is another one.
    void unchangedVersionStopsAfterTheVersionCall()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, serverVersion(m_server));
        // Taken after the session is set up and right before the check, so that only the check can
        // change the count.
        const int before = listRequests(m_server);
        QVERIFY(app.Check());
        QVERIFY(!app.versions.newUpdates());
        QCOMPARE(listRequests(m_server), before);
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});
        QVERIFY(app.notifications.shown.isEmpty());
    }

    // Follows one update through every place that holds the list: the file, the quotes still to be
    // shown, the cache, the version, the log and the notification.
    void changedVersionReplacesTheListAndTellsHowManyAreNew()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList(numbered(u"Local"_s, 4), 0);
        // Cut down to one quote, as if the others had been seen, so that the comparison below
        // proves the update refills it with the whole new list.
        app.quotes.UnseenQuotes = {u"Local 2"_s};
        // Has to exist before the check runs, to catch the lines it logs.
        LogCapture log;
        QVERIFY(app.Check());

        const core::Quotes stored = app.StoredList();
        QCOMPARE(stored.List, m_serverList);
        QCOMPARE(stored.BuildNumber, serverVersion(m_server));
        QCOMPARE(app.quotes.CurrentVersion, stored.BuildNumber);
        QCOMPARE(app.quotes.UnseenQuotes, m_serverList);
        QCOMPARE(app.cache.GetCacheList(), m_serverList);
        // The count is the difference in length, not a comparison of texts: 16 on the server less
        // 4 stored gives 12, although none of the 16 was there before.
        QCOMPARE(app.versions.newQuotesCount(), 12);
        QVERIFY(log.Lines().contains(u"[#] Created quotes list with success"_s));
        QVERIFY(log.Lines().contains(u"[#] Local version of quotes is set to "_s +
                                     QString::number(stored.BuildNumber)));

        // One update gives one notification, whatever the number of quotes it brought.
        QCOMPARE(app.notifications.shown.size(), 1);
        const platform::Notification& told = app.notifications.shown.front();
        QCOMPARE(told.Title, u"Tovi - actualizări"_s);
        QCOMPARE(told.Body, u"Au fost adăugate 12 citate noi."_s);
        QCOMPARE(told.Channel, u"quotes_notification1"_s);
        QCOMPARE(app.notifications.channels.size(), 1);
        QCOMPARE(app.notifications.channels.front().Importance, 4);
    }

    // The server's new list brings a quote the user also has as an own quote, written
    // otherwise only in its capitals and diacritics: the home page draws it once, as the own
    // quote, the search finds it once, and the own quote and its favorite stay as they were.
    void anUpdateWithAnOwnQuotesTextShowsItOnce()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        const QString own = u"GÂND@pe doua rânduri"_s;
        QVERIFY(app.fileManager.SaveOwnQuotes({own, u"Doar al meu"_s}));
        // The favorite has a line break where the own quote has "@". It is compared in this very
        // form after the update, so any rewriting of it would show.
        app.favorites.favoriteTovis = {{u"GÂND\npe doua rânduri"_s, u"General"_s}};
        app.favorites.favoriteCount = 1;
        QVERIFY(app.fileManager.SaveFavoritesFile());
        app.StoreList(numbered(u"Local"_s, 3), 0);
        // Before the update the own quote is already among the quotes to show, once; the update
        // must not add a second.
        QCOMPARE(app.quotes.UnseenQuotes.count(own), 1);

        QVERIFY(app.Check());
        // The file keeps the server's list whole, the twin included. Only what is shown leaves the
        // twin out, so the two comparisons here differ on purpose.
        QCOMPARE(app.StoredList().List, m_serverList);
        QStringList expected = m_serverList;
        // The server's spelling goes and the own quotes follow at the end: 16 - 1 + 2 = 17 quotes.
        expected.removeOne(u"Gând@pe două rânduri"_s);
        expected << own << u"Doar al meu"_s;
        QCOMPARE(app.quotes.UnseenQuotes, expected);

        QFile stored(app.files.PathOf(core::CommonVariables::QuotesListPathFile));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray storedBytes = stored.readAll();
        // Searches the bytes of the file itself, where the twin still is. "gand" finds "Gând", so
        // the search looks past capitals and diacritics. The result is not const because the next
        // step changes it.
        core::Result<QStringList> found =
            search::StringHelper::SearchStoredQuotes(storedBytes, u"gand"_s);
        QVERIFY(found);
        QCOMPARE(found.Value(), QStringList{u"Gând@pe două rânduri"_s});
        // Adding the own matches replaces the twin instead of standing beside it: one result
        // before, one after, now in the user's spelling.
        ownquotes::AppendOwnMatches(found.Value(), app.quotes.OwnQuotes, u"gand"_s);
        QCOMPARE(found.Value(), QStringList{own});
        // The search as the page runs it, the own quotes in the same pass.
        const core::Result<QStringList> inOnePass =
            search::StringHelper::SearchStoredQuotes(storedBytes, u"gand"_s, app.quotes.OwnQuotes);
        QVERIFY(inOnePass);
        QCOMPARE(inOnePass.Value(), QStringList{own});

        QCOMPARE(
            app.files.Read<core::OwnQuotes>(core::CommonVariables::OwnQuotesPathFile).record.List,
            (QStringList{own, u"Doar al meu"_s}));
        const auto favorites =
            app.files.Read<core::FavoritesList>(core::CommonVariables::FavoriteListPathFile);
        QCOMPARE(favorites.record.Quotes.size(), 1);
        QCOMPARE(favorites.record.Quotes.front().Text, u"GÂND\npe doua rânduri"_s);

        // A later start draws it once too.
        core::QuoteState later;
        // Only the quote state is new, with the personal data carried over; files, favorites and
        // cache are the session's. The filter belongs to a file manager, so the new one has to be
        // given it again.
        later.PersonalData = app.quotes.PersonalData;
        core::FileManager restarted(app.files, later, app.favorites, app.cache);
        restarted.SetOwnTwinFilter(&ownquotes::WithoutOwnTwins);
        QCOMPARE(restarted.LoadOwnQuotesFile(), core::FileManager::LoadResult::Loaded);
        QCOMPARE(restarted.LoadQuotesFile(), core::FileManager::LoadResult::Loaded);
        QCOMPARE(later.UnseenQuotes, expected);
    }

    // The switch silences the notification, not the update: the list is still replaced.
    void newQuotesSwitchOffReplacesSilently()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList(numbered(u"Local"_s, 40), 0);
        app.quotes.PersonalData.Notifications.NewQuotesNotification = false;
        QVERIFY(app.Check());
        QCOMPARE(app.StoredList().List, m_serverList);
        // A shorter list gives a negative count: 16 - 40 = -24.
        QVERIFY(app.versions.newQuotesCount() < 0);
        QVERIFY(app.notifications.shown.isEmpty());
    }

    // The handshake fails before any answer can be read, so the check ends as failed and the local
    // list stays.
    void aCertificateThatDoesNotVerifyIsAConnectionError()
    {
        // Without the test CA the server's certificate is not trusted.
        ClientSession app(m_server.BaseUrl(), QString());
        app.StoreList({u"Local"_s}, 0);
        LogCapture log;
        // True says only that the check came to its end in time; whether it failed is asked
        // separately.
        QVERIFY(app.Check());
        QVERIFY(!app.versions.newUpdates());
        QVERIFY(app.versions.checkFailed());
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});
        QVERIFY(!log.LinesStartingWith(u"Error: "_s).isEmpty());
    }

    // Each row gives the answer to the version call, the answer to the list call and the failure
    // expected. An empty version is a server that never answers; an empty list marks a row in
    // which the list must not be asked for at all.
    void badAnswersChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("version");
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<client::CheckFailure>("failure");
        using enum client::CheckFailure;
        // A good version, unlike the 7 stored locally, so that the check goes on to the list and
        // the row's list decides the outcome.
        const QByteArray v =
            CannedHttpsServer::Http(200, "{\"id\":1,\"number\":99,\"last_update\":\"\"}");
        auto list = [](const QByteArray& json) { return CannedHttpsServer::Http(200, json); };
        // Joins `count` copies with commas: an element x taken 3 times gives [x,x,x].
        auto repeated = [](const QByteArray& element, int count) -> QByteArray {
            QByteArray json = "[";
            for (int i = 0; i < count; ++i) {
                if (i > 0)
                    json += ',';
                json += element;
            }
            json += ']';
            return json;
        };
        QTest::newRow("html page") << CannedHttpsServer::Http(200, "<html>Ups</html>", "text/html")
                                   << QByteArray() << UnreadableAnswer;
        // The body would be a good version, so it is the status alone that makes this a failure.
        QTest::newRow("version as error status")
            << CannedHttpsServer::Http(500, "{\"number\":99}") << QByteArray() << ServerError;
        // A number written as text is not converted, even when its digits would fit.
        QTest::newRow("version in quotes") << CannedHttpsServer::Http(200, "{\"number\":\"903\"}")
                                           << QByteArray() << UnreadableAnswer;
        // 1e12 is a whole number but far above 2147483647, the largest that a signed 32-bit
        // version holds.
        QTest::newRow("version past 32 bits") << CannedHttpsServer::Http(200, "{\"number\":1e12}")
                                              << QByteArray() << UnreadableAnswer;
        // A fraction is refused, not rounded to a version.
        QTest::newRow("version not whole")
            << CannedHttpsServer::Http(200, "{\"number\":8.5}") << QByteArray() << UnreadableAnswer;
        QTest::newRow("no version")
            << CannedHttpsServer::Http(200, "{\"id\":1}") << QByteArray() << UnreadableAnswer;
        QTest::newRow("date not text")
            << CannedHttpsServer::Http(200, "{\"number\":99,\"last_update\":20240115}")
            << QByteArray() << UnreadableAnswer;
        QTest::newRow("list as error status")
            << v << CannedHttpsServer::Http(503, "[{\"quote\":\"a\"}]") << ServerError;
        // Http() takes the length from the text it is given, so this answer arrives complete and
        // only the JSON is cut. The row "body cut off" is the other case, where the transfer
        // itself ends early.
        QTest::newRow("truncated json") << v << list("[{\"quote\":\"a\"},{\"quo") << RefusedList;
        QTest::newRow("object, not array") << v << list("{}") << RefusedList;
        QTest::newRow("null") << v << list("null") << RefusedList;
        QTest::newRow("numbers in the array") << v << list("[1, 2]") << RefusedList;
        // An empty array is valid JSON, but taking it would leave the user without quotes.
        QTest::newRow("empty list") << v << list("[]") << RefusedList;
        QTest::newRow("entries without text")
            << v << list(repeated("{\"id\":7,\"text\":\"a\",\"favorites\":0}", 2000))
            << RefusedList;
        // One entry without text refuses the whole list; the two good ones around it are not taken
        // on their own.
        QTest::newRow("one entry without text")
            << v << list("[{\"quote\":\"a\"},{\"id\":2},{\"quote\":\"b\"}]") << RefusedList;
        QTest::newRow("text null") << v << list("[{\"quote\":null}]") << RefusedList;
        QTest::newRow("text a number") << v << list("[{\"quote\":5}]") << RefusedList;
        QTest::newRow("id as text") << v << list("[{\"id\":\"1\",\"quote\":\"a\"}]") << RefusedList;
        // 4294967296 is 2 to the power of 32, one more than even an unsigned 32-bit number holds.
        QTest::newRow("favorites past 32 bits")
            << v << list("[{\"quote\":\"a\",\"favorites\":4294967296}]") << RefusedList;
        // One above the limit, with every entry valid by itself.
        QTest::newRow("more quotes than a list holds")
            << v << list(repeated("{\"quote\":\"a\"}", int(client::Downloader::MaxListQuotes) + 1))
            << RefusedList;
        // The head promises 900 bytes and the connection closes after 14.
        QTest::newRow("body cut off") << v
                                      << QByteArray("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n"
                                                    "[{\"quote\":\"a\"}")
                                      << RefusedList;
        // The length is right, 4 bytes for 4, but they are not gzip data, so the body cannot be
        // unpacked.
        QTest::newRow("gzip that is not")
            << v
            << QByteArray("HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n"
                          "Content-Length: 4\r\n\r\nabcd")
            << RefusedList;
        // The client's own time-out ends this one, which is why the test gives the session a short
        // one.
        QTest::newRow("no answer at all") << QByteArray() << QByteArray() << TimedOut;
    }
    // Whatever the fault, the file, the version, the quotes still to be shown and the cache have
    // to be as they were, and the user is not notified.
    void badAnswersChangeNothing()
    {
        QFETCH(QByteArray, version);
        QFETCH(QByteArray, list);
        QFETCH(client::CheckFailure, failure);
        CannedHttpsServer bad(m_server.CertFile(), m_server.KeyFile());
        // 1500 ms in place of the default 10 seconds keeps the row without an answer short and
        // well inside RunUntil's 20 seconds.
        ClientSession app(bad.BaseUrl(), m_server.CaFile(), 1500);
        app.StoreList({u"Local"_s, u"Al doilea"_s}, 7);
        // Differs from the stored list on purpose: a check that reset it to the full list would be
        // noticed.
        app.quotes.UnseenQuotes = {u"Al doilea"_s};

        // A good list waits behind a bad version: a version misread must not fetch it.
        bad.AnswerFor("/api/version", version);
        bad.AnswerFor("/api/quotes", list.isEmpty()
                                         ? CannedHttpsServer::Http(200, "[{\"quote\":\"Nou\"}]")
                                         : list);
        QVERIFY(app.Check());

        QCOMPARE(app.versions.failure(), failure);
        // No request for the list after a bad version, and exactly one after a good version: a
        // refused list is not asked for again within the same check.
        QCOMPARE(bad.Requests("/api/quotes"), list.isEmpty() ? 0 : 1);
        QCOMPARE(app.StoredList().List, (QStringList{u"Local"_s, u"Al doilea"_s}));
        QCOMPARE(app.quotes.CurrentVersion, 7);
        QCOMPARE(app.quotes.UnseenQuotes, QStringList{u"Al doilea"_s});
        QCOMPARE(app.cache.GetCacheList().size(), 2);
        QVERIFY(app.notifications.shown.isEmpty());
    }

    // Empty texts and repeated ones are texts all the same: the list is taken as it is.
    void emptyAndRepeatedTextsAreTaken()
    {
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        ClientSession app(server.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, 7);
        // -3 is lower than the stored 7 and still leads to an update: a version only has to
        // differ, not to grow.
        server.AnswerFor("/api/version", CannedHttpsServer::Http(200, "{\"number\":-3}"));
        // Also shows what an entry may have: an unknown key is ignored, and 2.0 passes as an id
        // because its value is whole.
        server.AnswerFor("/api/quotes", CannedHttpsServer::Http(
                                            200, "[{\"quote\":\"\"},{\"quote\":\"b\",\"x\":null},"
                                                 "{\"quote\":\"b\",\"id\":2.0}]"));
        QVERIFY(app.Check());
        QVERIFY(!app.versions.checkFailed());
        // A null QString and an empty one compare equal, so QString() matches the empty text here.
        QCOMPARE(app.StoredList().List, (QStringList{QString(), u"b"_s, u"b"_s}));
        QCOMPARE(app.quotes.CurrentVersion, -3);
    }

    // A server that sends its answer a byte at a time, never pausing long enough for the
    // stall time-out, holds no check up: the call ends at its deadline, and the next check
    // goes out on time.
    void aTricklingServerHoldsNoCheckUp_data()
    {
        QTest::addColumn<bool>("listTrickles");
        QTest::newRow("version") << false;
        QTest::newRow("list") << true;
    }
    void aTricklingServerHoldsNoCheckUp()
    {
        QFETCH(bool, listTrickles);
        CannedHttpsServer slow(m_server.CertFile(), m_server.KeyFile());
        ClientSession app(slow.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, 7);
        // An answer set for one path is sent whole even while the server trickles, so in the
        // "list" row the version comes at once and only the list is slow.
        if (listTrickles)
            slow.AnswerFor("/api/version", CannedHttpsServer::Http(200, "{\"number\":8}"));
        // Spaces may lead a JSON text, so nothing looks wrong while they come in. The body has
        // 4002 bytes; one goes out with the head and one with each Drip(), so the 1000 frames
        // below bring at most 1001 and the answer is never whole.
        slow.Trickle(CannedHttpsServer::Http(200, QByteArray(4000, ' ') + "{}"));
        std::optional<double> finishedAt;
        // value_or keeps the time of the first end; a later check that finishes does not overwrite
        // it.
        connect(&app.versions, &client::VersionManager::checkFinished, this,
                [&] { finishedAt = finishedAt.value_or(app.clock.Time()); });

        app.versions.Start();
        // Brings the first check due at once instead of waiting for it in real time.
        app.clock.Advance(client::VersionManager::FirstCheckSeconds);
        const QByteArray trickled = listTrickles ? "/api/quotes" : "/api/version";
        QVERIFY(app.RunUntil([&] { return slow.Requests(trickled) == 1; }));
        // Read when the request has reached the server, a little after the call began, so the time
        // measured from here can only be shorter than the call's own.
        const double started = app.clock.Time();
        // The deadline depends on the largest body the call may take, so the version call and the
        // list call have different ones.
        const double deadline = client::Downloader::DeadlineSeconds(
            listTrickles ? client::Downloader::MaxListBytes : client::Downloader::MaxVersionBytes);
        // From here one frame is a second on the clock but hardly any real time, so the client's
        // real-time stall limit plays no part and the deadline has to end the call.
        for (int frame = 0; frame < 1000 && !finishedAt; ++frame) {
            slow.Drip();
            QCoreApplication::processEvents();
            app.clock.Advance(1.0);
        }
        QVERIFY(finishedAt);
        // One second more than the deadline is allowed because the clock moves in steps of one
        // second.
        QVERIFY2(*finishedAt - started <= deadline + 1.0, qPrintable(QString::number(*finishedAt)));
        QCOMPARE(app.versions.failure(), client::CheckFailure::TimedOut);
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});

        // Counted from the start of the clock, not from the end of the failed check: the slow call
        // must not push the next one back.
        const double nextCheck =
            client::VersionManager::FirstCheckSeconds + client::VersionManager::CheckEverySeconds;
        // Stops one second short of the next check, where still only one version request may have
        // come. The 2 seconds that follow pass the due time by one.
        app.clock.AdvanceBy(nextCheck - 1.0 - app.clock.Time(), 10.0);
        QCoreApplication::processEvents();
        QCOMPARE(slow.Requests("/api/version"), 1);
        app.clock.AdvanceBy(2.0);
        QVERIFY(app.RunUntil([&] { return slow.Requests("/api/version") == 2; }));
    }

    // Only a redirect within the server is followed: the calls and the form, with the
    // user's e-mail, never go where an answer names.
    void redirectsStayWithTheServer_data()
    {
        // The ports are known only once the servers listen, which is after the rows are built, so
        // SELF/ and OTHER/ stand in for their addresses until the test runs.
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("followed");
        QTest::newRow("same server") << u"/api/version-now"_s << true;
        QTest::newRow("same server, whole address") << u"SELF/api/version-now"_s << true;
        QTest::newRow("another https server") << u"OTHER/api/version"_s << false;
        QTest::newRow("plain http") << u"http://127.0.0.1:9/api/version"_s << false;
    }
    void redirectsStayWithTheServer()
    {
        QFETCH(QString, location);
        QFETCH(bool, followed);
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        CannedHttpsServer other(m_server.CertFile(), m_server.KeyFile());
        const QByteArray version = CannedHttpsServer::Http(200, "{\"number\":8}");
        // BaseUrl() ends in a slash, which is why the slash is part of what gets replaced.
        location.replace(u"SELF/"_s, server.BaseUrl()).replace(u"OTHER/"_s, other.BaseUrl());
        server.AnswerFor("/api/version", "HTTP/1.1 302 Found\r\nLocation: " + location.toUtf8() +
                                             "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        server.AnswerFor("/api/version-now", version);
        // The other server would give a perfectly good version, so following the redirect would
        // show both as an update and as a request counted there.
        other.Answer(version);
        ClientSession app(server.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, 7);
        engine::Task check = app.versions.DownloadUpdates();
        // When the redirect is followed, the check goes on to the list, which this server never
        // answers. Waiting for the new version as well spares the test that wait.
        QVERIFY(app.RunUntil([&] { return app.versions.newUpdates() || check.Done(); }));
        QCOMPARE(app.versions.newUpdates(), followed);
        QCOMPARE(other.Requests(), 0);
        if (!followed)
            QCOMPARE(app.versions.failure(), client::CheckFailure::Unreachable);
    }

    void aListThatCannotBeStoredIsNotTakenOver()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList({u"Local"_s}, 0);
        // A folder in the file's place: the write fails.
        QFile::remove(app.files.PathOf(CommonVariables::QuotesListPathFile));
        // The old file has to be gone first: mkdir fails while the name is taken.
        QVERIFY(QDir(app.dir.path()).mkdir(CommonVariables::QuotesListPathFile));
        QVERIFY(app.Check());
        // The version must not move before the list is on disk. At 0 it still differs from the
        // server's, and that is what makes the next check fetch the list again.
        QCOMPARE(app.quotes.CurrentVersion, 0);
        QCOMPARE(app.quotes.UnseenQuotes, QStringList{u"Local"_s});
        QVERIFY(app.notifications.shown.isEmpty());
        // The next check tries again.
        QDir(app.dir.path()).rmdir(CommonVariables::QuotesListPathFile);
        QVERIFY(app.Check());
        QCOMPARE(app.StoredList().List, m_serverList);
    }

    // Reads the submission back from the server's own database, so encoding on one side and
    // decoding on the other are tested together.
    void aSubmissionArrivesByteForByte()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        FormSession send(app);
        QVERIFY(send.Open());
        // Full of characters that mean something in an encoded form, such as % and &, along with
        // letters of more than one byte. The e-mail below adds a "+", which would arrive as a
        // space if it were sent unencoded.
        const QString quote = u"Țara mea, ș-așa: 100% \"gând\" & <inimă> #1 (ok) ~ *!"_s;
        // The spaces around the age are meant: fields are sent as typed, not trimmed.
        send.form.SetupInputFields(u"Ana-Maria Pop"_s, u" 30 "_s, quote, u"@ana.pop_"_s,
                                   u"Ana <ana+tovi@pop.ro>"_s, u"#viață"_s);
        QVERIFY(send.Submit());
        QCOMPARE(send.form.bigTitle(), CommonVariables::Request_Success_TopText);
        QVERIFY(send.form.sendMoreShown());
        QCOMPARE(send.Sent(), 1);

        // A named connection, so that the default one is left alone.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"check"_s);
        db.setDatabaseName(QDir(m_server.DataDir()).filePath(u"tovi-server.sqlite"_s));
        QVERIFY(db.open());
        {
            // The newest row is the one just sent, even when other tests have left submissions in
            // the shared server. The block ends the query before the database is closed, as an
            // open query would still be using it.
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

    // Only a send the server took counts against the three: the result page says what the
    // server answered.
    void aSubmissionCountsOnlyWhenTheServerTookIt_data()
    {
        // An empty answer is no silence here: the test turns it into an answer that trickles in
        // and never ends.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("info");
        QTest::addColumn<bool>("tryAgain");
        QTest::addColumn<int>("counted");
        QTest::newRow("stored") << CannedHttpsServer::Http(201, "Expediat!", "text/plain")
                                << CommonVariables::Request_Success_TopText
                                << CommonVariables::Request_Success_InfoText << false << 1;
        QTest::newRow("server error")
            << CannedHttpsServer::Http(500, "nu") << CommonVariables::Request_Error_TopText
            << CommonVariables::Request_Error_InfoText << true << 0;
        // A quote that is too long can be shortened, so trying again is offered; at the limit in
        // the next row it is not.
        QTest::newRow("too long") << CannedHttpsServer::Http(413, "Cererea este prea mare.")
                                  << u"Citat prea lung"_s
                                  << u"Citatul este prea lung pentru server. Scurtează-l și "
                                     "încearcă din nou."_s
                                  << true << 0;
        QTest::newRow("limit reached")
            << CannedHttpsServer::Http(429, CommonVariables::Request_ExceededLimit.toUtf8())
            << u"Limită atinsă"_s << CommonVariables::Request_ExceededLimit << false << 0;
        QTest::newRow("no answer in time")
            << QByteArray() << CommonVariables::Request_Error_TopText
            << u"Serverul nu a răspuns la timp. Te rugăm să mai încerci mai târziu."_s << true << 0;
    }
    void aSubmissionCountsOnlyWhenTheServerTookIt()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        QFETCH(QString, info);
        QFETCH(bool, tryAgain);
        QFETCH(int, counted);
        CannedHttpsServer server(m_server.CertFile(), m_server.KeyFile());
        ClientSession app(server.BaseUrl(), m_server.CaFile());
        FormSession send(app);
        QVERIFY(send.Open());
        // The head with its 201 goes out at once and only the body is missing, so this row also
        // shows that a status of success does not count until the whole answer is in.
        if (answer.isEmpty())
            server.Trickle(CannedHttpsServer::Http(201, QByteArray(1000, ' ')));
        else
            server.Answer(answer);
        send.form.SetupInputFields({}, {}, u"Un citat al meu"_s, {}, u"ana@pop.ro"_s, {});
        send.form.SubmitForm();
        // Checked before the event loop has turned once: the loading page does not wait for the
        // network.
        QVERIFY(send.form.loadingShown());
        if (answer.isEmpty()) {
            // Bytes keep coming, but not the whole answer: the deadline ends the wait.
            QVERIFY(app.RunUntil([&] { return server.Requests() == 1; }));
            // The hand clock starts to run fast only after the request has arrived, or the
            // deadline could pass before the connection was made. 200 frames of half a second
            // allow 100 seconds, while at most 201 of the 1000 bytes are sent.
            for (int frame = 0; frame < 200 && send.form.isSending(); ++frame) {
                server.Drip();
                QCoreApplication::processEvents();
                app.clock.Advance(0.5);
            }
        }
        QVERIFY(app.RunUntil([&] {
            return !send.form.isSending() && send.OnPage(client::RequestsHandler::ResultPageName);
        }));
        QVERIFY(!send.form.loadingShown());
        QCOMPARE(send.form.bigTitle(), title);
        QCOMPARE(send.form.infoText(), info);
        QCOMPARE(send.form.tryAgainShown(), tryAgain);
        QCOMPARE(send.Sent(), counted);
        // As the next start finds it.
        QCOMPARE(app.fileManager.LoadPersonalData().Requests.CurrentRequestsSent, counted);
    }

    // The longest form the inputs take, of the characters that encode longest, is what the
    // real server takes: a quote at its limit is never refused as too long.
    void theLongestFormIsTakenByTheServer()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        FormSession send(app);
        QVERIFY(send.Open());
        using client::RequestsHandler;
        // Three UTF-8 bytes each, nine once encoded.
        auto longest = [](int units) { return QString(units, u'€'); };
        // The last three characters replace three of the filler, so the e-mail is exactly at its
        // limit and still has an "@" inside.
        const QString email = longest(RequestsHandler::EmailMaxLength - 3) + u"@€€"_s;
        send.form.SetupInputFields(
            longest(RequestsHandler::FullNameMaxLength), longest(RequestsHandler::AgeMaxLength),
            longest(RequestsHandler::QuoteMaxLength), longest(RequestsHandler::InstagramMaxLength),
            email, longest(RequestsHandler::HashtagMaxLength));
        // The form took the quote uncut. The limit counts QString units, and each of these
        // characters is one unit.
        QCOMPARE(send.form.quote().size(), RequestsHandler::QuoteMaxLength);
        const qsizetype body = send.form.FormBody().size();
        QVERIFY2(body <= RequestsHandler::ServerBodyLimit, qPrintable(QString::number(body)));
        QVERIFY(send.Submit());
        QCOMPARE(send.form.bigTitle(), CommonVariables::Request_Success_TopText);
        QCOMPARE(send.Sent(), 1);

        // A few characters more than the quote input takes, and the body is past the
        // server's limit, which refuses it.
        const QByteArray tooLong = client::FormEncoding::Encode(
            {{u"fullName"_s, longest(RequestsHandler::FullNameMaxLength)},
             {u"age"_s, longest(RequestsHandler::AgeMaxLength)},
             {u"quote"_s, longest(RequestsHandler::QuoteMaxLength + 2)},
             {u"instagram"_s, longest(RequestsHandler::InstagramMaxLength)},
             {u"email"_s, email},
             {u"hashtag"_s, longest(RequestsHandler::HashtagMaxLength)}});
        // Two more characters add 2 x 9 = 18 bytes. That this is already too much shows how
        // closely the quote's limit is set to the server's: raising either constant alone can
        // break this test.
        QVERIFY(tooLong.size() > RequestsHandler::ServerBodyLimit);
        // Posted straight through the web client, as the form's own limits are not what is tested
        // here.
        std::unique_ptr<platform::WebReply> reply =
            app.web.PostForm(app.server.RequestPublishLink(), tooLong);
        QVERIFY(app.RunUntil([&] { return reply->IsFinished(); }));
        QCOMPARE(reply->Response().status, 413);
    }

    // Two devices behind one address: the second hears from the real server that the
    // address has sent its three, and that send does not count on the device.
    void theServersLimitIsToldAsSuch()
    {
        ToviServerFixture server;
        QVERIFY(server.ImportQuotes({u"Un citat"_s}));
        QVERIFY2(server.Start(), qPrintable(server.Error()));
        ClientSession first(server.BaseUrl(), server.CaFile());
        FormSession firstForm(first);
        for (int i = 0; i < CommonVariables::Request_MaxSends; ++i) {
            QVERIFY(firstForm.Open());
            firstForm.form.SetupInputFields({}, {}, u"Citatul meu %1"_s.arg(i), {}, u"ana@pop.ro"_s,
                                            {});
            QVERIFY(firstForm.Submit());
            QCOMPARE(firstForm.form.bigTitle(), CommonVariables::Request_Success_TopText);
        }
        // A new data folder with no sends counted, so the refusal can come only from the server
        // and not from the device's own count.
        ClientSession second(server.BaseUrl(), server.CaFile());
        FormSession secondForm(second);
        QVERIFY(secondForm.Open());
        secondForm.form.SetupInputFields({}, {}, u"Al patrulea citat"_s, {}, u"ion@pop.ro"_s, {});
        QVERIFY(secondForm.Submit());
        QCOMPARE(secondForm.form.bigTitle(), u"Limită atinsă"_s);
        QCOMPARE(secondForm.form.infoText(), CommonVariables::Request_ExceededLimit);
        QCOMPARE(secondForm.Sent(), 0);
        server.Stop();
    }

    // Goes through the page's states in order: check, offer, progress, finished. At each one it
    // looks at which buttons are shown.
    void updatesPageRunsARealUpdate()
    {
        ClientSession app(m_server.BaseUrl(), m_server.CaFile());
        app.StoreList(numbered(u"Local"_s, 3), 0);
        // Declared before the manager that refers to it, so it is destroyed after it.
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
        // The check alone only finds the update: the button to check gives way to the one that
        // starts it.
        QCOMPARE(updates.availabilityText(), CommonVariables::Updates_UpdatesExist);
        QVERIFY(updates.updateButtonShown());
        QVERIFY(!updates.checkButtonShown());

        updates.StartUpdate();
        QCOMPARE(updates.progressPercentage(), u"0%"_s);
        QVERIFY(updates.cancelButtonShown());
        QVERIFY(!updates.availabilityShown());
        // The list is in before the curve ends; the run still shows its four seconds.
        QVERIFY(app.RunUntil([&] { return app.versions.listReplaced(); }));
        // The clock may jump only now that the list is in; earlier, the jump could run into the
        // download's deadline.
        app.clock.AdvanceBy(client::UpdatesManager::ProgressSeconds);
        QVERIFY(app.RunUntil([&] { return !updates.isUpdating(); }));

        QCOMPARE(updates.availabilityText(), CommonVariables::Updates_UpdatesFinished);
        QCOMPARE(updates.progressPercentage(), u"100%"_s);
        // Asked from the server again, since the version is the server's to choose and not a
        // number fixed here.
        const QString version = QString::number(serverVersion(m_server));
        QCOMPARE(updates.buildNumberText(), u"Build "_s + version);
        QCOMPARE(app.StoredList().List, m_serverList);
        QCOMPARE(app.StoredList().BuildNumber, serverVersion(m_server));
        QVERIFY(updates.checkButtonShown());
        QVERIFY(!updates.cancelButtonShown());
    }

    // Cancels between the two calls' answers, when the new version is known and the list has been
    // asked for but has not come.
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
        // Answers every path, so it has to be changed as soon as the version has been read, or the
        // list call would get it too.
        slow.Answer(CannedHttpsServer::Http(200, "{\"number\":2}"));
        updates.StartUpdate();
        QVERIFY(app.RunUntil([&] { return app.versions.newUpdates(); }));
        // Client and server run on the same event loop, so nothing can be answered between the
        // wait above and this line.
        slow.Answer({}); // the list never comes
        // The version request and the list request make two; only then is there a download to
        // cancel.
        QVERIFY(app.RunUntil([&] { return slow.Requests() >= 2; }));
        updates.CancelUpdate();
        // Checked without another turn of the event loop: cancelling takes effect within the call
        // itself, and the update is offered again.
        QCOMPARE(updates.availabilityText(), CommonVariables::Updates_UpdatesExist);
        QVERIFY(updates.updateButtonShown());
        QVERIFY(!app.versions.IsChecking());
        QCOMPARE(app.quotes.CurrentVersion, 1);
        QCOMPARE(app.StoredList().List, QStringList{u"Local"_s});
    }

    // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
    // without any server being started.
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

    // The first column is in tenths of a percent, so 125 stands for 12.5. Halves are exact in a
    // float, which makes 12.5 and 13.5 true ties: they go to the even neighbours 12 and 14, while
    // 12.6 simply rounds up to 13.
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

// Supplies main(). The moc output is included after it because the class with Q_OBJECT is defined
// in this source file and not in a header.
QTEST_MAIN(TestClientServer)
#include "tst_client_server.moc"
