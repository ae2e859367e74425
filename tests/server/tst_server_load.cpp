// Many clients at once, a server killed under load, slow and oversized clients, the connection
// cap: against a real tovi-server over HTTPS, on SQLite or PostgreSQL (TOVI_TEST_DATABASE).
// Every phase is bounded: a few hundred connections for a few seconds.
#include "ServerTestDatabase.h"
#include "TestHttps.h"
#include "ToviServerFixture.h"

#include <SubmissionStore.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QSslConfiguration>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace {

// The database a second server shares with `server`: its PostgreSQL database, or its SQLite file.
QString SharedDatabaseOf(const ToviServerFixture& server)
{
    return server.DatabaseUrl().isEmpty() ? QStringLiteral("sqlite:") + server.DataDir() +
                                                QStringLiteral("/tovi-server.sqlite")
                                          : server.DatabaseUrl();
}

// One keep-alive connection that sends the requests its source gives, one after another, on
// the test's event loop.
class LoadClient : public QObject {
public:
    using Source = std::function<QByteArray(int index)>; // empty: no more requests
    using Sink = std::function<void(int index, const HttpResponse&)>;

    // from: the local address the connection is made from (default: the system's choice).
    LoadClient(quint16 port, const QSslConfiguration& tls, Source source, Sink sink,
               const QString& from = QString())
        : m_source(std::move(source))
        , m_sink(std::move(sink))
    {
        m_socket.setSslConfiguration(tls);
        if (!from.isEmpty())
            m_socket.bind(QHostAddress(from));
        connect(&m_socket, &QSslSocket::encrypted, this, [this] { SendNext(); });
        connect(&m_socket, &QSslSocket::readyRead, this, [this] { OnData(); });
        connect(&m_socket, &QSslSocket::disconnected, this, [this] { m_done = true; });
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

    // Readers and submitters side by side, each sending a fixed number of requests (however
    // long the machine takes for them). The quotes whose submission was acknowledged with 201
    // are collected.
    struct Load {
        std::vector<std::unique_ptr<LoadClient>> clients;
        std::set<QString> acknowledged;
        std::map<int, int> statuses;
        int badReads = 0;
        std::map<QByteArray, QByteArray> expected;
    };
    void StartLoad(Load& load, int readers, int submitters, int readsEach, int submissionsEach)
    {
        // Every read must be the whole answer, byte for byte, plain or gzip.
        for (const QByteArray& path : {QByteArray("/api/version"), QByteArray("/api/quotes")}) {
            HttpsConnection connection(m_server->Port(), m_server->CaFile());
            if (connection.Connect())
                load.expected[path] = connection.Request("GET", path)->body;
        }
        for (int r = 0; r < readers; ++r) {
            load.clients.push_back(std::make_unique<LoadClient>(
                m_server->Port(), m_tls,
                [r, readsEach](int i) {
                    return i < readsEach ? GetRequest(PathOf(i), (i + r) % 2) : QByteArray();
                },
                [&load](int i, const HttpResponse& response) {
                    ++load.statuses[response.status];
                    const QByteArray body = response.Header("content-encoding") == "gzip"
                                                ? Gunzip(response.body)
                                                : response.body;
                    if (response.status != 200 || body != load.expected[PathOf(i)])
                        ++load.badReads;
                }));
        }
        for (int s = 0; s < submitters; ++s) {
            auto quoteOf = [s](int i) {
                return QStringLiteral("Trimis de clientul %1, numărul %2.").arg(s).arg(i);
            };
            load.clients.push_back(std::make_unique<LoadClient>(
                m_server->Port(), m_tls,
                [quoteOf, submissionsEach](int i) {
                    return i < submissionsEach ? SubmitRequest(quoteOf(i)) : QByteArray();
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
    QStringList ServeArguments() const
    {
        // The slow clients' test waits for these time-outs to cut its clients off, so they
        // are short there. The handshake shares the header's deadline, and hundreds of
        // clients starting at once on a busy machine can take longer than 2 s to shake
        // hands, so the other tests have room.
        const bool slowClients =
            qstrcmp(QTest::currentTestFunction(), "slowAndOversizedClientsDoNotHoldOthersUp") == 0;
        const QString timeout = slowClients ? QStringLiteral("2") : QStringLiteral("20");
        return {QStringLiteral("--submission-limit"), QStringLiteral("1000000/12"),
                QStringLiteral("--header-timeout"),   timeout,
                QStringLiteral("--body-timeout"),     timeout};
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
        constexpr int Readers = 150;
        constexpr int Submitters = 50;
        constexpr int ReadsEach = 4;
        constexpr int SubmissionsEach = 4;
        StartLoad(load, Readers, Submitters, ReadsEach, SubmissionsEach);
        QVERIFY(QTest::qWaitFor([&] { return AllDone(load); }, 120000));
        for (std::size_t i = 0; i < load.clients.size(); ++i) {
            QVERIFY(!load.clients[i]->Failed());
            QCOMPARE(load.clients[i]->Answered(), i < Readers ? ReadsEach : SubmissionsEach);
        }
        QCOMPARE(load.badReads, 0);
        // Nothing but successes: no refusals, no errors under load; every request answered.
        for (const auto& [status, count] : load.statuses)
            QVERIFY2(status == 200 || status == 201, qPrintable(QString::number(status)));
        QCOMPARE(load.statuses[200], Readers * ReadsEach);
        QCOMPARE(load.acknowledged.size(), std::size_t(Submitters * SubmissionsEach));
        qInfo() << load.statuses[200] << "reads and" << load.acknowledged.size() << "submissions";

        // Every acknowledged submission is stored exactly once, and nothing else is.
        const std::map<QString, int> stored = StoredQuoteCounts();
        QCOMPARE(stored.size(), load.acknowledged.size());
        for (const QString& quote : load.acknowledged) {
            const auto found = stored.find(quote);
            QVERIFY2(found != stored.end() && found->second == 1, qPrintable(quote));
        }
    }

    void killedUnderLoadLosesNoAcknowledgedSubmission()
    {
        Load load;
        // More than can be done before the kill below: the clients end when it comes.
        StartLoad(load, 50, 100, 1000000, 1000000);
        QVERIFY(QTest::qWaitFor([&] { return load.acknowledged.size() >= 100; }, 60000));
        m_server->Kill();
        QVERIFY(QTest::qWaitFor([&] { return AllDone(load); }, 20000));
        QVERIFY(!load.acknowledged.empty());
        qInfo() << load.acknowledged.size() << "submissions acknowledged before the kill";

        QVERIFY2(m_server->Start(ServeArguments()), qPrintable(m_server->Error()));
        const std::map<QString, int> stored = StoredQuoteCounts();
        for (const QString& quote : load.acknowledged) {
            const auto found = stored.find(quote);
            QVERIFY2(found != stored.end() && found->second == 1, qPrintable(quote));
        }
        for (const auto& [quote, count] : stored)
            QCOMPARE(count, 1);
        // The restarted server serves and takes submissions on the same database.
        HttpsConnection connection(m_server->Port(), m_server->CaFile());
        QVERIFY(connection.Connect());
        QCOMPARE(connection.Request("GET", "/api/version")->status, 200);
        QVERIFY(connection.SendRaw(SubmitRequest(QStringLiteral("După repornire."))));
        QCOMPARE(connection.ReadResponse()->status, 201);
    }

    // One sender's submissions arrive all at once at two servers on one database: the limit
    // takes exactly as many as it allows, whichever server each one reached.
    void limitIsExactAcrossServersUnderConcurrency()
    {
        constexpr int Limit = 10;
        constexpr int Clients = 60;
        const QStringList limited = {QStringLiteral("--submission-limit"),
                                     QStringLiteral("%1/12").arg(Limit)};
        m_server->Stop();
        QVERIFY(m_server->Start(limited));
        ToviServerFixture second(SharedDatabaseOf(*m_server));
        QVERIFY2(second.Start(limited), qPrintable(second.Error()));
        // The second server has a test CA of its own.
        const QSslConfiguration secondTls = HttpsConnection::TrustingOnly(second.CaFile());
        Load load;
        for (int c = 0; c < Clients; ++c) {
            const QString quote = QStringLiteral("Deodată, numărul %1.").arg(c);
            load.clients.push_back(std::make_unique<LoadClient>(
                c % 2 ? second.Port() : m_server->Port(), c % 2 ? secondTls : m_tls,
                [quote](int i) { return i == 0 ? SubmitRequest(quote) : QByteArray(); },
                [&load, quote](int, const HttpResponse& response) {
                    ++load.statuses[response.status];
                    if (response.status == 201)
                        load.acknowledged.insert(quote);
                }));
        }
        QVERIFY(QTest::qWaitFor([&] { return AllDone(load); }, 60000));
        QCOMPARE(load.statuses[201], Limit);
        QCOMPARE(load.statuses[429], Clients - Limit);
        const std::map<QString, int> stored = StoredQuoteCounts();
        QCOMPARE(stored.size(), std::size_t(Limit));
        for (const QString& quote : load.acknowledged)
            QVERIFY2(stored.count(quote) == 1, qPrintable(quote));
    }

    // Many senders, each sending more than the limit at once to two servers on one database:
    // the servers store the submissions of different senders together, and still every
    // sender gets exactly as many as the limit allows, each stored once.
    void limitIsExactForManySendersAcrossServers()
    {
        constexpr int Limit = 3;
        constexpr int Senders = 12;
        constexpr int Each = 8;
        const QStringList limited = {QStringLiteral("--submission-limit"),
                                     QStringLiteral("%1/12").arg(Limit)};
        m_server->Stop();
        QVERIFY(m_server->Start(limited));
        ToviServerFixture second(SharedDatabaseOf(*m_server));
        QVERIFY2(second.Start(limited), qPrintable(second.Error()));
        const QSslConfiguration secondTls = HttpsConnection::TrustingOnly(second.CaFile());
        Load load;
        std::map<QString, int> acknowledgedBy;
        for (int i = 0; i < Each; ++i) {
            for (int s = 0; s < Senders; ++s) {
                const QString sender = QStringLiteral("127.0.0.%1").arg(10 + s);
                const QString quote = QStringLiteral("De la %1, numărul %2.").arg(sender).arg(i);
                const bool toSecond = (s + i) % 2;
                load.clients.push_back(std::make_unique<LoadClient>(
                    toSecond ? second.Port() : m_server->Port(), toSecond ? secondTls : m_tls,
                    [quote](int n) { return n == 0 ? SubmitRequest(quote) : QByteArray(); },
                    [&load, &acknowledgedBy, quote, sender](int, const HttpResponse& response) {
                        ++load.statuses[response.status];
                        if (response.status == 201) {
                            load.acknowledged.insert(quote);
                            ++acknowledgedBy[sender];
                        }
                    },
                    sender));
            }
        }
        QVERIFY(QTest::qWaitFor([&] { return AllDone(load); }, 60000));
        QCOMPARE(load.statuses[201], Senders * Limit);
        QCOMPARE(load.statuses[429], Senders * (Each - Limit));
        for (int s = 0; s < Senders; ++s)
            QCOMPARE(acknowledgedBy[QStringLiteral("127.0.0.%1").arg(10 + s)], Limit);
        auto db = ServerTestDatabase::Open(*m_server);
        QVERIFY(db);
        std::map<QString, int> storedBy;
        std::set<QString> stored;
        for (const server::Submission& row :
             server::SubmissionStore(*db).List(true).value_or(std::vector<server::Submission>{})) {
            ++storedBy[row.sender];
            QVERIFY2(stored.insert(row.form.quote).second, qPrintable(row.form.quote));
        }
        QCOMPARE(stored, load.acknowledged);
        for (const auto& [sender, count] : storedBy)
            QCOMPARE(count, Limit);
        QCOMPARE(storedBy.size(), std::size_t(Senders));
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

    void connectionCap()
    {
        m_server->Stop();
        QVERIFY(m_server->Start({QStringLiteral("--max-connections"), QStringLiteral("20"),
                                 QStringLiteral("--max-connections-per-address"),
                                 QStringLiteral("40")}));
        std::vector<std::unique_ptr<HttpsConnection>> admitted;
        for (int i = 0; i < 20; ++i) {
            admitted.push_back(
                std::make_unique<HttpsConnection>(m_server->Port(), m_server->CaFile()));
            QVERIFY(admitted.back()->Connect());
        }
        // Over the cap, while every connection is still on its first request, a client is told
        // so and when to come back.
        std::vector<std::unique_ptr<HttpsConnection>> over;
        for (int i = 0; i < 5; ++i) {
            over.push_back(std::make_unique<HttpsConnection>(m_server->Port(), m_server->CaFile()));
            QVERIFY(over.back()->Connect());
            const auto reply = over.back()->Request("GET", "/api/version");
            QVERIFY(reply);
            QCOMPARE(reply->status, 503);
            QVERIFY(reply->Header("retry-after").toInt() > 0);
            QCOMPARE(reply->Header("connection"), QByteArray("close"));
        }
        for (auto& connection : over)
            QVERIFY(connection->WaitForClosed(5000));
        QVERIFY(m_server->WaitForLog("refused 127.0.0.1: the cap of 20 connections is reached"));
        // The refusals are logged at a bounded rate, not one line each.
        QVERIFY(m_server->Log().count("the cap of 20 connections") < 5);
        for (auto& connection : admitted)
            QCOMPARE(connection->Request("GET", "/api/version")->status, 200);

        // Now they all wait for a next request: a new client takes the place of one of them.
        HttpsConnection newcomer(m_server->Port(), m_server->CaFile());
        QVERIFY(newcomer.Connect());
        QCOMPARE(newcomer.Request("GET", "/api/quotes")->status, 200);
        int stillServed = 0;
        for (auto& connection : admitted) {
            const auto reply = connection->Request("GET", "/api/version");
            stillServed += reply && reply->status == 200;
        }
        QCOMPARE(stillServed, 19);
        admitted.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                HttpsConnection again(m_server->Port(), m_server->CaFile());
                return again.Connect(2000) && again.Request("GET", "/api/version")->status == 200;
            },
            10000));
    }

    // One address opens connections up to the cap and holds them, sending nothing more (as a
    // client that sends a request every few seconds on each); another address reads meanwhile.
    void oneAddressCannotTakeEveryConnection()
    {
        constexpr int Cap = 64;
        m_server->Stop();
        QVERIFY(m_server->Start({QStringLiteral("--max-connections"), QString::number(Cap)}));
        const auto timedReads = [this](int count, QList<double>* milliseconds) {
            int answered = 0;
            for (int i = 0; i < count; ++i) {
                QElapsedTimer timer;
                timer.start();
                HttpsConnection reader(m_server->Port(), m_server->CaFile());
                const bool ok =
                    reader.Connect(10000) &&
                    reader.Request("GET", i % 2 ? "/api/quotes" : "/api/version")->status == 200;
                answered += ok;
                milliseconds->append(static_cast<double>(timer.nsecsElapsed()) / 1e6);
            }
            std::sort(milliseconds->begin(), milliseconds->end());
            return answered;
        };
        QList<double> quiet;
        QCOMPARE(timedReads(40, &quiet), 40);

        std::vector<std::unique_ptr<HttpsConnection>> flood;
        std::map<int, int> floodStatuses;
        for (int i = 0; i < Cap; ++i) {
            auto connection =
                std::make_unique<HttpsConnection>(m_server->Port(), m_server->CaFile());
            connection->BindTo(QStringLiteral("127.0.0.2"));
            if (!connection->Connect(5000))
                continue;
            const auto reply = connection->Request("GET", "/api/version");
            ++floodStatuses[reply ? reply->status : -1];
            flood.push_back(std::move(connection));
        }
        // The address holds its share (an eighth of the cap); the rest is told to come back.
        QCOMPARE(floodStatuses[200], Cap / 8);
        QCOMPARE(floodStatuses[503], Cap - Cap / 8);
        QVERIFY(m_server->WaitForLog("refused 127.0.0.2: the address holds its share of 8"));

        QList<double> flooded;
        QCOMPARE(timedReads(40, &flooded), 40);
        qInfo("reads from another address, ms (median / slowest): quiet %.2f / %.2f, during "
              "the flood %.2f / %.2f",
              quiet[quiet.size() / 2], quiet.last(), flooded[flooded.size() / 2], flooded.last());

        // Many addresses together fill the cap with kept-alive connections: a new client is
        // still served, in the place of one that waits.
        for (int a = 3; flood.size() < std::size_t(Cap) * 2 && a < 3 + Cap / 8; ++a) {
            for (int i = 0; i < Cap / 8; ++i) {
                auto connection =
                    std::make_unique<HttpsConnection>(m_server->Port(), m_server->CaFile());
                connection->BindTo(QStringLiteral("127.0.0.%1").arg(a));
                if (connection->Connect(5000) && connection->Request("GET", "/api/version"))
                    flood.push_back(std::move(connection));
            }
        }
        QList<double> full;
        QCOMPARE(timedReads(20, &full), 20);
        qInfo("with the cap filled by many addresses: median %.2f ms, slowest %.2f ms",
              full[full.size() / 2], full.last());
    }
};

// The clients need an event loop and sockets but no window, so a core application is enough.
QTEST_GUILESS_MAIN(ServerLoadTest)
#include "tst_server_load.moc"
