// Many clients at once, a server killed under load, slow and oversized clients, the connection
// cap: against a real tovi-server over HTTPS, on SQLite or PostgreSQL (TOVI_TEST_DATABASE).
// Every phase is bounded: a few hundred connections for a few seconds.
#include "ServerTestDatabase.h"
#include "TestHttps.h"
#include "ToviServerFixture.h"

#include <SubmissionStore.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// One keep-alive connection that sends the requests its source gives, one after another, on
// the test's event loop.
class LoadClient : public QObject {
public:
    using Source = std::function<QByteArray(int index)>; // empty: no more requests
    using Sink = std::function<void(int index, const HttpResponse&)>;

    // Connecting is the last step, after the handlers are in place, so no signal can be missed.
    // From then on the client runs by itself whenever the test's event loop turns.
    LoadClient(quint16 port, const QSslConfiguration& tls, Source source, Sink sink)
        : m_source(std::move(source))
        , m_sink(std::move(sink))
    {
        m_socket.setSslConfiguration(tls);
        connect(&m_socket, &QSslSocket::encrypted, this, [this] { SendNext(); });
        connect(&m_socket, &QSslSocket::readyRead, this, [this] { OnData(); });
        // A connection the server drops also ends the client, even with a request still
        // unanswered. It counts as done but not as failed, which lets the kill test wait for its
        // clients in the usual way.
        connect(&m_socket, &QSslSocket::disconnected, this, [this] { m_done = true; });
        // A refused connection never reaches the connected state, so it may give no disconnected
        // signal; without this the client would never be done. An error on a socket that is still
        // connected is left to the disconnected handler.
        connect(&m_socket, &QSslSocket::errorOccurred, this, [this](auto) {
            if (!m_done && m_socket.state() != QAbstractSocket::ConnectedState)
                m_done = true;
        });
        m_socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
    }

    bool Done() const { return m_done; }
    bool Failed() const { return m_failed; }
    int Answered() const { return m_index; }

private:
    // At most one request is outstanding: the next goes out after the handshake or after an
    // answer. m_index therefore names both the request being sent and the answer awaited.
    void SendNext()
    {
        const QByteArray request = m_source(m_index);
        if (request.isEmpty()) {
            // Set before disconnecting, so an error while the connection closes finds the client
            // already done.
            m_done = true;
            m_socket.disconnectFromHost();
            return;
        }
        m_socket.write(request);
    }
    // One read may hold part of an answer or more than one, so the parser keeps the bytes and the
    // loop takes out what is complete. The sink gets the index before it is raised, the same
    // number the source was given for that request.
    void OnData()
    {
        m_parser.Feed(m_socket.readAll());
        while (std::optional<HttpResponse> response = m_parser.Next()) {
            m_sink(m_index, *response);
            ++m_index;
            SendNext();
        }
        // Bytes that cannot be read as a response are the one thing that marks a client as failed;
        // refusals and error statuses go to the sink like other answers.
        if (m_parser.Broken())
            m_failed = m_done = true;
    }

    QSslSocket m_socket;
    ResponseParser m_parser;
    Source m_source;
    Sink m_sink;
    int m_index = 0;
    bool m_done = false;
    bool m_failed = false;
};

// The reader's source and its sink both call this with the same index, so the path need not be
// remembered between request and answer. Indexes 0, 4, 8 ask for the version and the rest for the
// quotes.
QByteArray PathOf(int request)
{
    return request % 4 == 0 ? "/api/version" : "/api/quotes";
}

QByteArray GetRequest(const QByteArray& path, bool gzip)
{
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
           (gzip ? QByteArray("Accept-Encoding: gzip\r\n") : QByteArray()) + "\r\n";
}

// Content-Length is the size of the encoded body, after diacritics and spaces have been escaped;
// the length of the quote itself would be too small and the server would cut the body short.
QByteArray SubmitRequest(const QString& quote)
{
    const QByteArray body = AppFormEncode({{QStringLiteral("fullName"), QStringLiteral("Ion")},
                                           {QStringLiteral("age"), QStringLiteral("30")},
                                           {QStringLiteral("quote"), quote},
                                           {QStringLiteral("instagram"), QString()},
                                           {QStringLiteral("email"), QStringLiteral("ion@pop.ro")},
                                           {QStringLiteral("hashtag"), QString()}});
    return "POST /api/request HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
           "application/x-www-form-urlencoded\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// The number keeps the quotes distinct, and the diacritics make byte lengths differ from character
// counts.
QStringList ManyQuotes(int count)
{
    QStringList quotes;
    for (int i = 0; i < count; ++i)
        quotes.append(QStringLiteral("Citatul numărul %1, cu diacritice: ăâîșț.").arg(i));
    return quotes;
}

} // namespace

class ServerLoadTest : public QObject {
    Q_OBJECT

    ServerTestDatabase m_databases;
    std::unique_ptr<ToviServerFixture> m_server;
    QSslConfiguration m_tls;

    // Readers and submitters side by side; they stop sending when stopSending runs out. The
    // quotes whose submission was acknowledged with 201 are collected.
    struct Load {
        // The clients' callbacks hold a reference to their Load, so it has to stay where it is for
        // as long as its clients run.
        std::vector<std::unique_ptr<LoadClient>> clients;
        // Filled on the client's side from the answers, to be compared later with what the
        // database holds.
        std::set<QString> acknowledged;
        std::map<int, int> statuses;
        int badReads = 0;
        std::map<QByteArray, QByteArray> expected;
        QDeadlineTimer stopSending;
    };
    // Returns as soon as the clients are created; the load itself runs while the caller waits on
    // the event loop. The runMs limit applies to sending, so answers to requests already sent
    // still arrive after it.
    void StartLoad(Load& load, int readers, int submitters, int runMs)
    {
        // Every read must be the whole answer, byte for byte, plain or gzip.
        for (const QByteArray& path : {QByteArray("/api/version"), QByteArray("/api/quotes")}) {
            HttpsConnection connection(m_server->Port(), m_server->CaFile());
            if (connection.Connect())
                load.expected[path] = connection.Request("GET", path)->body;
        }
        // Started after the expected bodies are fetched, so that those two requests take nothing
        // from the sending time.
        load.stopSending = QDeadlineTimer(runMs);
        for (int r = 0; r < readers; ++r) {
            load.clients.push_back(std::make_unique<LoadClient>(
                m_server->Port(), m_tls,
                [&load, r](int i) {
                    if (load.stopSending.hasExpired())
                        return QByteArray();
                    // The reader's number shifts the alternation. The version is asked for at even
                    // indexes, so without r it would never be requested with gzip: at i = 4,
                    // reader 0 asks for plain and reader 1 for gzip.
                    return GetRequest(PathOf(i), (i + r) % 2);
                },
                [&load](int i, const HttpResponse& response) {
                    ++load.statuses[response.status];
                    // The answer's own header decides, not what was asked for, so both forms are
                    // compared as the same unpacked bytes.
                    const QByteArray body = response.Header("content-encoding") == "gzip"
                                                ? Gunzip(response.body)
                                                : response.body;
                    // If the expected body could not be fetched, the lookup gives an empty one and
                    // the reads count as bad instead of passing unnoticed.
                    if (response.status != 200 || body != load.expected[PathOf(i)])
                        ++load.badReads;
                }));
        }
        for (int s = 0; s < submitters; ++s) {
            // Client and request number make each quote unique, so a count of two in the database
            // can only mean one submission stored twice. Both callbacks keep their own copy, as
            // they outlive this loop.
            auto quoteOf = [s](int i) {
                return QStringLiteral("Trimis de clientul %1, numărul %2.").arg(s).arg(i);
            };
            load.clients.push_back(std::make_unique<LoadClient>(
                m_server->Port(), m_tls,
                [&load, quoteOf](int i) {
                    return load.stopSending.hasExpired() ? QByteArray() : SubmitRequest(quoteOf(i));
                },
                [&load, quoteOf](int i, const HttpResponse& response) {
                    ++load.statuses[response.status];
                    if (response.status == 201)
                        load.acknowledged.insert(quoteOf(i));
                }));
        }
    }
    static bool AllDone(const Load& load)
    {
        for (const auto& client : load.clients) {
            if (!client->Done())
                return false;
        }
        return true;
    }
    // Reads the database directly rather than through the HTTP interface. When it cannot be opened
    // the map is empty, which the load tests then see as lost submissions.
    std::map<QString, int> StoredQuoteCounts()
    {
        std::map<QString, int> counts;
        auto db = ServerTestDatabase::Open(*m_server);
        if (!db)
            return counts;
        for (const server::Submission& row :
             server::SubmissionStore(*db).List(true).value_or(std::vector<server::Submission>{}))
            ++counts[row.form.quote];
        return counts;
    }
    // Used for the first start and again after the kill, so both runs follow the same limits. The
    // short time-outs let the slow clients be cut off within the 15 seconds their test allows.
    QStringList ServeArguments() const
    {
        return {QStringLiteral("--submission-limit"), QStringLiteral("1000000/12"),
                QStringLiteral("--header-timeout"),   QStringLiteral("2"),
                QStringLiteral("--body-timeout"),     QStringLiteral("2")};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString reason;
        if (!m_databases.Prepare(&reason))
            QSKIP(qPrintable(reason));
    }

    // Runs before each test, so every test has a newly started server with 2000 quotes. The TLS
    // settings come last because they are read from that server's certificate file.
    void init()
    {
        QString error;
        m_server = m_databases.StartServer(ManyQuotes(2000), ServeArguments(), &error);
        QVERIFY2(m_server, qPrintable(error));
        m_tls = HttpsConnection::TrustingOnly(m_server->CaFile());
    }

    void cleanup() { ServerTestDatabase::Finish(m_server); }

    void concurrentReadsAndSubmissions()
    {
        Load load;
        // 200 connections send for three seconds; the minute allowed below is for the answers
        // still on their way.
        StartLoad(load, 150, 50, 3000);
        QVERIFY(QTest::qWaitFor([&] { return AllDone(load); }, 60000));
        for (const auto& client : load.clients)
            QVERIFY(!client->Failed());
        QCOMPARE(load.badReads, 0);
        // Nothing but successes: no refusals, no errors under load.
        for (const auto& [status, count] : load.statuses)
            QVERIFY2(status == 200 || status == 201, qPrintable(QString::number(status)));
        QVERIFY(load.statuses[200] > 150);
        // With 50 submitters, more than 50 acknowledged quotes prove that at least one connection
        // carried several submissions.
        QVERIFY(load.acknowledged.size() > 50);
        qInfo() << load.statuses[200] << "reads and" << load.acknowledged.size() << "submissions";

        // Every acknowledged submission is stored exactly once, and nothing else is.
        const std::map<QString, int> stored = StoredQuoteCounts();
        // Equal sizes, together with each acknowledged quote being found below, rule out stored
        // quotes that nobody was told about.
        QCOMPARE(stored.size(), load.acknowledged.size());
        for (const QString& quote : load.acknowledged) {
            const auto found = stored.find(quote);
            QVERIFY2(found != stored.end() && found->second == 1, qPrintable(quote));
        }
    }

    void killedUnderLoadLosesNoAcknowledgedSubmission()
    {
        Load load;
        // The sending time is far longer than the 1.5 seconds before the kill, so requests are
        // still under way when the server dies. The clients then end through their socket signals,
        // not through the deadline.
        StartLoad(load, 50, 100, 20000);
        QTest::qWait(1500);
        m_server->Kill();
        QVERIFY(QTest::qWaitFor([&] { return AllDone(load); }, 20000));
        // Without an acknowledged submission the checks after the restart would pass without
        // testing anything.
        QVERIFY(!load.acknowledged.empty());
        qInfo() << load.acknowledged.size() << "submissions acknowledged before the kill";

        QVERIFY2(m_server->Start(ServeArguments()), qPrintable(m_server->Error()));
        const std::map<QString, int> stored = StoredQuoteCounts();
        for (const QString& quote : load.acknowledged) {
            const auto found = stored.find(quote);
            QVERIFY2(found != stored.end() && found->second == 1, qPrintable(quote));
        }
        // The number of stored quotes is not compared here: the kill can fall between storing a
        // submission and answering it, so an unacknowledged quote may rightly be present. It still
        // must not be there twice.
        for (const auto& [quote, count] : stored)
            QCOMPARE(count, 1);
        // The restarted server serves and takes submissions on the same database.
        HttpsConnection connection(m_server->Port(), m_server->CaFile());
        QVERIFY(connection.Connect());
        QCOMPARE(connection.Request("GET", "/api/version")->status, 200);
        QVERIFY(connection.SendRaw(SubmitRequest(QStringLiteral("După repornire."))));
        QCOMPARE(connection.ReadResponse()->status, 201);
    }

    void slowAndOversizedClientsDoNotHoldOthersUp()
    {
        // Clients that trickle one byte a second into a header or a body.
        std::vector<std::unique_ptr<QSslSocket>> slow;
        // The blank line that would end the header never comes; each further byte only lengthens
        // the X-Slow value. The other request has a complete header but would need 4000 drips to
        // fill its body.
        const QByteArray header = "GET /api/quotes HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
        const QByteArray post = "POST /api/request HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                                "application/x-www-form-urlencoded\r\nContent-Length: 4000\r\n\r\n";
        for (int i = 0; i < 60; ++i) {
            auto socket = std::make_unique<QSslSocket>();
            socket->setSslConfiguration(m_tls);
            QSslSocket* raw = socket.get();
            // Even numbers send the body kind and odd ones the header kind, 30 of each.
            const QByteArray start = i % 2 ? header : post;
            connect(raw, &QSslSocket::encrypted, raw, [raw, start] { raw->write(start); });
            auto* drip = new QTimer(raw);
            // The timer starts before the handshake and goes on after the server has hung up, so
            // the state is checked at each tick. As a child of the socket it goes away with it.
            connect(drip, &QTimer::timeout, raw, [raw] {
                if (raw->state() == QAbstractSocket::ConnectedState && raw->isEncrypted())
                    raw->write("a");
            });
            drip->start(1000);
            raw->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server->Port());
            slow.push_back(std::move(socket));
        }
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(slow.begin(), slow.end(),
                                   [](const auto& s) { return s->isEncrypted(); });
            },
            10000));

        // Clients that announce bodies far over the cap.
        std::vector<std::unique_ptr<HttpsConnection>> oversized;
        for (int i = 0; i < 20; ++i) {
            auto connection =
                std::make_unique<HttpsConnection>(m_server->Port(), m_server->CaFile());
            QVERIFY(connection->Connect());
            // Only the announcement of 900000000 bytes is sent, no body, so the 413 must come from
            // the header alone.
            QVERIFY(connection->SendRaw(QByteArray(post).replace("4000", "900000000")));
            oversized.push_back(std::move(connection));
        }
        for (auto& connection : oversized)
            QCOMPARE(connection->ReadResponse(5000)->status, 413);

        // Meanwhile everybody else is served.
        for (int i = 0; i < 30; ++i) {
            // A new connection for each request, so that accepting and the handshake are tested
            // too, not just answering.
            HttpsConnection other(m_server->Port(), m_server->CaFile());
            QVERIFY(other.Connect(5000));
            const auto reply = other.Request("GET", i % 2 ? "/api/quotes" : "/api/version");
            QVERIFY(reply);
            QCOMPARE(reply->status, 200);
        }
        const auto stillOpen = std::count_if(slow.begin(), slow.end(), [](const auto& s) {
            return s->state() == QAbstractSocket::ConnectedState;
        });
        // Shows that the two groups really overlapped. As there are 30 of each kind, more than 30
        // open sockets also means that both kinds were still connected.
        QVERIFY2(stillOpen > 30, "the others were served while the slow clients were connected");

        // The slow clients are cut off by the time-outs.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::none_of(slow.begin(), slow.end(), [](const auto& s) {
                    return s->state() == QAbstractSocket::ConnectedState;
                });
            },
            15000));
        // Neither the unfinished bodies nor the oversized ones may leave a submission behind.
        QVERIFY(StoredQuoteCounts().empty());
    }

    // The cap is a start argument, so the server from init() is stopped and started again with it.
    void connectionCap()
    {
        m_server->Stop();
        QVERIFY(m_server->Start({QStringLiteral("--max-connections"), QStringLiteral("20")}));
        std::vector<std::unique_ptr<QSslSocket>> sockets;
        for (int i = 0; i < 40; ++i) {
            auto socket = std::make_unique<QSslSocket>();
            socket->setSslConfiguration(m_tls);
            socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_server->Port());
            sockets.push_back(std::move(socket));
        }
        // A fixed wait, because the test must also show that no 21st connection comes up; waiting
        // for the twentieth would end too early to see one.
        QTest::qWait(1500);
        const auto encrypted = std::count_if(sockets.begin(), sockets.end(),
                                             [](const auto& s) { return s->isEncrypted(); });
        QCOMPARE(encrypted, 20);
        // Destroying the sockets closes them and gives their places back. The server notices this
        // in its own time, hence the repeated attempts below.
        sockets.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                HttpsConnection again(m_server->Port(), m_server->CaFile());
                return again.Connect(2000) && again.Request("GET", "/api/version")->status == 200;
            },
            10000));
    }
};

// The clients need an event loop and sockets but no window, so a core application is enough.
QTEST_GUILESS_MAIN(ServerLoadTest)
#include "tst_server_load.moc"
