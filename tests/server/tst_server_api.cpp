// The three calls, the review commands and the export against a real tovi-server over HTTPS,
// on SQLite or PostgreSQL (TOVI_TEST_DATABASE).
#include "ServerTestDatabase.h"
#include "TestHttps.h"
#include "ToviServerFixture.h"

#include <QuoteStore.h>
#include <SubmissionStore.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QTest>
#include <QThread>

#include <sys/resource.h>

using Fields = QList<std::pair<QString, QString>>;

namespace {

// Import order gives these the ids 1 to 3, so the next published quote is expected to get id 4.
// They cover the "@" that stands for a line break, characters JSON must escape, and letters of
// more than one UTF-8 byte.
const QStringList BaseQuotes = {
    u"Primul citat@pe două rânduri"_qs,
    u"Citat cu \"ghilimele\", \\ bară și tab\t."_qs,
    u"ăâîșț ĂÂÎȘȚ"_qs,
};

// Tests change single values by position, so the order matters: 0 full name, 1 age, 2 quote, 3
// instagram, 4 e-mail, 5 hashtag.
Fields ValidForm(const QString& quote = u"Un citat al meu."_qs)
{
    return {{u"fullName"_qs, u"Ion Pop"_qs},
            {u"age"_qs, u"20"_qs},
            {u"quote"_qs, quote},
            {u"instagram"_qs, u"@ion"_qs},
            {u"email"_qs, u"ion@pop.ro"_qs},
            {u"hashtag"_qs, u"#tovi"_qs}};
}

// The default headers of Post. A list passed to Post replaces this one completely, which is how a
// test sends a form with another content type or none.
const QList<std::pair<QByteArray, QByteArray>> FormType = {
    {"Content-Type", "application/x-www-form-urlencoded"}};

// Headers only, up to and including the blank line. Each test appends its own chunk sizes, data
// and trailers, well formed or not.
const QByteArray ChunkedPost = "POST /api/request HTTP/1.1\r\nHost: x\r\nContent-Type: "
                               "application/x-www-form-urlencoded\r\nTransfer-Encoding: "
                               "chunked\r\n\r\n";

// Runs a command of the server's program without the fixture's database arguments.
int RunServer(const QStringList& arguments, QString* output = nullptr)
{
    QProcess process;
    // Both streams come back as one text, so a test can search for a message without knowing which
    // stream it was written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(ToviServerFixture::Executable(), arguments);
    // This is also false when the program could not be started. The second wait lets a killed
    // child end before its output is read and the QProcess is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        if (output)
            *output = QString::fromUtf8(process.readAll());
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

// Qt Test runs init and cleanup around every test and every data row, so each one gets its own
// server that serves BaseQuotes as version 1 and has no submissions. The tests count on this: they
// expect exact ids, versions and row counts. A slot ending in _data supplies the rows for the slot
// of the same name.
class ServerApiTest : public QObject {
    Q_OBJECT

    ServerTestDatabase m_databases;
    // Many tests stop this server and start it again with other arguments on the same data. Each
    // start listens on a new free port, so the helpers below ask for Port() on every call instead
    // of keeping it.
    std::unique_ptr<ToviServerFixture> m_server;

    // The connection is returned even when the handshake failed. The warning then explains why a
    // later request in the test got no answer.
    HttpsConnection Connect()
    {
        HttpsConnection connection(m_server->Port(), m_server->CaFile());
        if (!connection.Connect())
            qWarning() << "TLS:" << connection.Socket().errorString();
        return connection;
    }
    // Every call opens a connection of its own, so no kept-alive state passes from one request to
    // the next. Tests of reuse or pipelining hold an HttpsConnection instead. No value means that
    // the handshake failed or that no complete answer came.
    std::optional<HttpResponse> Get(const QByteArray& path,
                                    const QList<std::pair<QByteArray, QByteArray>>& headers = {})
    {
        HttpsConnection connection(m_server->Port(), m_server->CaFile());
        if (!connection.Connect())
            return std::nullopt;
        return connection.Request("GET", path, headers);
    }
    // Sends the body as it is, so the caller does the form encoding, or deliberately gets it
    // wrong. Like Get it uses a new connection each time.
    std::optional<HttpResponse>
    Post(const QByteArray& body, const QList<std::pair<QByteArray, QByteArray>>& headers = FormType)
    {
        HttpsConnection connection(m_server->Port(), m_server->CaFile());
        if (!connection.Connect())
            return std::nullopt;
        return connection.Request("POST", "/api/request", headers, body);
    }
    // Reads the rows through a database handle of the test's own and not through the server, so it
    // shows what was really stored. It therefore also works after the server has exited.
    std::vector<server::Submission> Stored()
    {
        auto db = ServerTestDatabase::Open(*m_server);
        if (!db)
            return {};
        return server::SubmissionStore(*db).List(true).value_or(std::vector<server::Submission>{});
    }
    // Counts the senders that have a limit record. A refused form must not use up any of its
    // sender's allowance, and zero rows here shows that. The result is -1 when the query yields no
    // row.
    int SenderLimitRows()
    {
        auto db = ServerTestDatabase::Open(*m_server);
        QSqlQuery query = db->NewQuery();
        db->Exec(query, u"SELECT COUNT(*) FROM sender_limits"_qs);
        return query.next() ? query.value(0).toInt() : -1;
    }
    // Gives -1 both when no answer came and when the body has no "number", so a failed request
    // never looks like a version.
    int ServedVersion()
    {
        const auto reply = Get("/api/version");
        return reply ? QJsonDocument::fromJson(reply->body)[u"number"_qs].toInt(-1) : -1;
    }
    // The running server takes up a change made by another process within its refresh time.
    bool WaitForServedVersion(int number)
    {
        // Ten seconds is generous next to the 0.2 second refresh set in init. The comparison is
        // for equality, so a version that has already gone past the number is not accepted.
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (ServedVersion() == number)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString reason;
        // A skip in initTestCase skips every test of the class, for instance when the chosen
        // database cannot be set up here.
        if (!m_databases.Prepare(&reason))
            QSKIP(qPrintable(reason));
    }

    void init()
    {
        QString error;
        // The short refresh interval lets the running server notice changes made by other
        // processes quickly. Without it the tests that wait for a new version would depend on the
        // server's default interval.
        m_server =
            m_databases.StartServer(BaseQuotes, {u"--refresh-interval"_qs, u"0.2"_qs}, &error);
        QVERIFY2(m_server, qPrintable(error));
    }

    void cleanup() { ServerTestDatabase::Finish(m_server); }

    void readAnswersHaveExactBodies()
    {
        const auto version = Get("/api/version");
        QVERIFY(version);
        QCOMPARE(version->status, 200);
        QCOMPARE(version->Header("content-type"), QByteArray("application/json; charset=utf-8"));
        const QJsonObject object = QJsonDocument::fromJson(version->body).object();
        // QJsonObject returns its keys sorted by name, so this checks only which keys there are.
        // The order in which they were sent is checked by the byte comparison further down.
        QCOMPARE(object.keys(), (QStringList{u"id"_qs, u"last_update"_qs, u"number"_qs}));
        QCOMPARE(object[u"number"_qs].toInt(), 1);
        const QDateTime lastUpdate =
            QDateTime::fromString(object[u"last_update"_qs].toString(), Qt::ISODate);
        // The difference is taken in both directions, so a time up to two minutes in the past or
        // in the future passes.
        QVERIFY(qAbs(lastUpdate.secsTo(QDateTime::currentDateTimeUtc())) < 120);
        // The one value that changes from run to run is taken from the answer and put back into
        // the expected text. Everything else, including key order and the lack of spaces, must
        // then match byte for byte.
        QCOMPARE(version->body, QByteArray("{\"id\":1,\"number\":1,\"last_update\":\"") +
                                    object[u"last_update"_qs].toString().toUtf8() + "\"}");

        const auto quotes = Get("/api/quotes");
        QVERIFY(quotes);
        QCOMPARE(quotes->status, 200);
        QCOMPARE(quotes->Header("content-type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(quotes->body,
                 QString(u"[{\"id\":1,\"quote\":\"Primul citat@pe două rânduri\",\"favorites\":0},"
                         "{\"id\":2,\"quote\":\"Citat cu \\\"ghilimele\\\", \\\\ bară și "
                         "tab\\u0009.\",\"favorites\":0},"
                         "{\"id\":3,\"quote\":\"ăâîșț ĂÂÎȘȚ\",\"favorites\":0}]"_qs)
                     .toUtf8());
        // Decoding the same body again shows that the escapes above lead back to the imported
        // text.
        QStringList parsed;
        for (const QJsonValue& item : QJsonDocument::fromJson(quotes->body).array())
            parsed.append(item[u"quote"_qs].toString());
        QCOMPARE(parsed, BaseQuotes);
        // "no-cache" lets a cache keep the answer but makes it ask again before each use. That
        // question is cheap only with a tag to send along, so the two headers are checked
        // together.
        for (const auto& reply : {*version, *quotes}) {
            QVERIFY(!reply.Header("etag").isEmpty());
            QCOMPARE(reply.Header("cache-control"), QByteArray("public, no-cache"));
        }
    }

    void conditionalGetAndGzip_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("version") << QByteArray("/api/version");
        QTest::newRow("quotes") << QByteArray("/api/quotes");
    }
    void conditionalGetAndGzip()
    {
        QFETCH(QByteArray, path);
        const auto plain = Get(path);
        const auto zipped = Get(path, {{"Accept-Encoding", "gzip, deflate"}});
        QVERIFY(plain && zipped);
        QCOMPARE(zipped->Header("content-encoding"), QByteArray("gzip"));
        QCOMPARE(Gunzip(zipped->body), plain->body);
        QVERIFY(plain->Header("content-encoding").isEmpty());
        // A tag stands for one exact sequence of bytes. If the plain and the gzip answer shared
        // one, a cache could be told that its copy is current while holding the other encoding.
        QVERIFY(plain->Header("etag") != zipped->Header("etag"));
        // The plain answer carries Vary too; otherwise a shared cache could hand it on without
        // regard to the Accept-Encoding of the next client.
        QCOMPARE(plain->Header("vary"), QByteArray("Accept-Encoding"));

        const auto same = Get(path, {{"If-None-Match", plain->Header("etag")}});
        QVERIFY(same);
        // The 304 has no body but repeats the tag, so the client knows which stored copy it may go
        // on using.
        QCOMPARE(same->status, 304);
        QVERIFY(same->body.isEmpty());
        QCOMPARE(same->Header("etag"), plain->Header("etag"));
        const auto sameZipped =
            Get(path, {{"Accept-Encoding", "gzip"}, {"If-None-Match", zipped->Header("etag")}});
        QCOMPARE(sameZipped->status, 304);
        // The plain copy's tag does not vouch for the gzip one.
        QCOMPARE(Get(path, {{"Accept-Encoding", "gzip"}, {"If-None-Match", plain->Header("etag")}})
                     ->status,
                 200);

        // After a change the old tag no longer matches.
        QVERIFY(m_server->ImportQuotes({u"Alt citat"_qs}));
        // The import runs in another process, so the server answers from its old list until it
        // refreshes. Asking with the old tag before that could still give 304.
        QVERIFY(WaitForServedVersion(2));
        QCOMPARE(Get(path, {{"If-None-Match", plain->Header("etag")}})->status, 200);

        HttpsConnection connection = Connect();
        // The Content-Length of the HEAD answer is the length a GET would have. It is compared
        // below with the body of a real GET on the same connection.
        const auto head = connection.Request("HEAD", path);
        QVERIFY(head);
        QCOMPARE(head->status, 200);
        QVERIFY(head->Header("content-length").toInt() > 0);
        // The connection is still usable: HEAD sent no body.
        QCOMPARE(connection.Request("GET", path)->body.size(),
                 head->Header("content-length").toInt());
    }

    void submissionRoundTrips_data()
    {
        QTest::addColumn<Fields>("form");
        QTest::addColumn<QByteArray>("body"); // empty: encoded the app's way
        // Contains the characters with a meaning in form encoding, such as "&", "=", "+" and "%",
        // next to ones that matter in JSON, SQL or HTML. Losing or double decoding any of them
        // changes the stored text.
        const QString every = u"@&;:<>=?\"'/\\!#%+$,{}|^[]` ~()*-._"_qs;
        // The age and the e-mail keep their ordinary values; the other four fields carry the whole
        // set.
        Fields listed = ValidForm(u"Citat: "_qs + every);
        listed[0].second = every;
        listed[3].second = every;
        listed[5].second = every;
        QTest::newRow("every listed character") << listed << QByteArray();
        Fields romanian = ValidForm(u"Și țara își are rădăcinile. ĂÂÎȘȚ"_qs);
        romanian[0].second = u"Ștefan Țăranu"_qs;
        romanian[4].second = u"ștefan@țară.ro"_qs;
        QTest::newRow("Romanian letters") << romanian << QByteArray();
        // A line feed and a carriage return followed by a line feed are both accepted in a quote
        // and stored unchanged. A carriage return on its own is refused, as
        // controlCharactersAreRefused shows.
        Fields lines = ValidForm(u"Rândul unu\nRândul doi\r\nTrei"_qs);
        lines[1].second = QString();
        QTest::newRow("line breaks and an empty age") << lines << QByteArray();
        Fields spaced = ValidForm(u"  a b  c  "_qs);
        // With its spaces this address has 8 characters and is accepted and kept untrimmed, while
        // the 4 characters of "a@cd" are refused as too short in the refusal test.
        spaced[4].second = u"  a@bc  "_qs;
        QTest::newRow("untrimmed values") << spaced << QByteArray();
        // These characters take four bytes in UTF-8 and two UTF-16 units in a QString, so code
        // that handles single units would damage them.
        QTest::newRow("outside the BMP")
            << ValidForm(QString::fromUtf8("Zâmbet 😀 și 𝄞")) << QByteArray();
        QTest::newRow("SQL text stays text")
            << ValidForm(u"'); DROP TABLE submissions; --"_qs) << QByteArray();
        // The expected form has four empty values, while the body below does not mention those
        // fields at all. A field that is left out must be stored as empty and must not cause a
        // refusal.
        Fields onlyTwo = ValidForm(u"Doar citatul și adresa."_qs);
        for (auto& [name, value] : onlyTwo) {
            if (name != u"quote"_qs && name != u"email"_qs)
                value.clear();
        }
        QTest::newRow("fields left out are empty")
            << onlyTwo << QByteArray("quote=Doar%20citatul%20%C8%99i%20adresa.&email=ion%40pop.ro");
        // Other clients may encode differently from the app, which writes "%20" and lowercase hex.
        // Here "Ion+Pop" must become "Ion Pop", and "citat%2C%20cu" must become "citat, cu".
        QTest::newRow("uppercase hex and plus")
            << ValidForm(u"Un citat, cu spații"_qs)
            << QByteArray("fullName=Ion+Pop&age=20&quote=Un+citat%2C%20cu%20spa%C8%9Bii&"
                          "instagram=%40ion&email=ion%40pop.ro&hashtag=%23tovi");
    }
    void submissionRoundTrips()
    {
        QFETCH(Fields, form);
        QFETCH(QByteArray, body);
        // An empty body column means that the form is encoded the app's way. Otherwise the row's
        // own bytes are sent, and the form column holds only the expected result.
        const auto reply = Post(body.isEmpty() ? AppFormEncode(form) : body);
        QVERIFY(reply);
        QCOMPARE(reply->status, 201);
        const std::vector<server::Submission> stored = Stored();
        QCOMPARE(stored.size(), std::size_t(1));
        const server::SubmissionForm& got = stored[0].form;
        // The stored fields are put back into the order of ValidForm, so one comparison covers
        // names, values and order.
        const Fields roundTrip = {{u"fullName"_qs, got.fullName}, {u"age"_qs, got.age},
                                  {u"quote"_qs, got.quote},       {u"instagram"_qs, got.instagram},
                                  {u"email"_qs, got.email},       {u"hashtag"_qs, got.hashtag}};
        QCOMPARE(roundTrip, form);
        QCOMPARE(stored[0].sender, u"127.0.0.1"_qs);
        QCOMPARE(stored[0].state, u"new"_qs);
        // receivedAt is in milliseconds since 1970, so 120000 allows two minutes.
        QVERIFY(qAbs(stored[0].receivedAt - QDateTime::currentMSecsSinceEpoch()) < 120000);
    }

    void refusalsLeaveDatabaseUnchanged_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        const QByteArray type = "application/x-www-form-urlencoded";
        // Position 4 is the e-mail. Each row starts from a valid form and breaks one thing, so the
        // status can only come from that one.
        Fields shortMail = ValidForm();
        shortMail[4].second = u"a@cd"_qs;
        Fields badMail = ValidForm();
        badMail[4].second = u"ion.pop.ro"_qs;
        QTest::newRow("e-mail too short") << AppFormEncode(shortMail) << type << 400;
        QTest::newRow("e-mail without at sign") << AppFormEncode(badMail) << type << 400;
        QTest::newRow("quote too short") << AppFormEncode(ValidForm(u"Scurt"_qs)) << type << 400;
        // The bytes FF and FE never occur in UTF-8. They are put in front of the encoded quote, so
        // "quote=Un..." becomes "quote=%ff%feUn...", and the form must be refused instead of
        // stored with replacement characters.
        QTest::newRow("bad UTF-8")
            << AppFormEncode(ValidForm()).replace("quote=Un", "quote=%ff%feUn") << type << 400;
        // With two values for one field there is no right one to pick, so the whole form is
        // refused.
        QTest::newRow("field twice")
            << AppFormEncode(ValidForm()) + "&quote=altceva" << type << 400;
        QTest::newRow("JSON instead of a form")
            << QByteArray("{\"quote\":\"Un citat al meu.\",\"email\":\"ion@pop.ro\"}")
            << QByteArray("application/json") << 415;
        // An empty type stands for sending no Content-Type header at all.
        QTest::newRow("no content type") << AppFormEncode(ValidForm()) << QByteArray() << 415;
        // The 9000 letters push the body over the size cap, so the answer is 413 and not the 400
        // given for a bad field.
        QTest::newRow("too long") << AppFormEncode(ValidForm(QString(9000, u'a'))) << type << 413;
    }
    void refusalsLeaveDatabaseUnchanged()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (!contentType.isEmpty())
            headers.append({"Content-Type", contentType});
        const auto reply = Post(body, headers);
        QVERIFY(reply);
        QTEST(reply->status, "status");
        QVERIFY(!reply->body.isEmpty());
        // A refusal is one line of text that ends in a line feed, so its body has exactly one.
        QCOMPARE(reply->body.count('\n'), 1);
        QVERIFY(Stored().empty());
        // Besides the missing submission there must be no limit record either: a form that was
        // refused for its content does not count towards the sender's limit.
        QCOMPARE(SenderLimitRows(), 0);
        // The server goes on taking good submissions.
        QCOMPARE(Post(AppFormEncode(ValidForm()))->status, 201);
    }

    void bodyRefusedBeforeItIsRead()
    {
        // A huge announced body is answered at once, without waiting for its bytes.
        HttpsConnection connection = Connect();
        // Announces 50,000,000 bytes but sends only the six of "quote=". An answer within five
        // seconds can only come from the announced length, because the rest of the body never
        // arrives.
        QVERIFY(connection.SendRaw("POST /api/request HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                   "application/x-www-form-urlencoded\r\nContent-Length: "
                                   "50000000\r\n\r\nquote="));
        const auto reply = connection.ReadResponse(5000);
        QVERIFY(reply);
        QCOMPARE(reply->status, 413);
        // The connection cannot be used again: the server has not read the body, and whatever came
        // next would be taken for a new request.
        QCOMPARE(reply->Header("connection"), QByteArray("close"));
        // A chunked body is cut off at the cap as well.
        HttpsConnection chunked = Connect();
        QByteArray request = "POST /api/request HTTP/1.1\r\nHost: x\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nTransfer-Encoding: "
                             "chunked\r\n\r\n";
        // The chunk size 400 is hexadecimal, so each chunk has 1024 bytes and the twenty make
        // 20480. No length is announced and no final chunk is sent, so the server has to count the
        // data as it comes in.
        for (int i = 0; i < 20; ++i)
            request += "400\r\n" + QByteArray(1024, 'a') + "\r\n";
        QVERIFY(chunked.SendRaw(request));
        QCOMPARE(chunked.ReadResponse(5000)->status, 413);
        QVERIFY(Stored().empty());
    }

    void limitPerSender()
    {
        for (int i = 0; i < 3; ++i)
            QCOMPARE(Post(AppFormEncode(ValidForm(u"Citatul numărul %1"_qs.arg(i))))->status, 201);
        const auto refused = Post(AppFormEncode(ValidForm(u"Al patrulea citat"_qs)));
        QCOMPARE(refused->status, 429);
        QCOMPARE(refused->body, u"Ați depășit limita de 3 citate la 12 ore.\n"_qs.toUtf8());
        // The fourth submission was refused and must not have been stored either.
        QCOMPARE(Stored().size(), std::size_t(3));

        // A new window starts at the first submission after the old one ran out.
        auto db = ServerTestDatabase::Open(*m_server);
        QSqlQuery query = db->NewQuery();
        // Moves the end of the window one millisecond into the past instead of waiting 12 hours.
        // The row is changed behind the running server's back, so this works only because the
        // server takes the limit from the database and not from its own memory.
        QVERIFY(db->Exec(query, u"UPDATE sender_limits SET next_reset = ?"_qs,
                         {QDateTime::currentMSecsSinceEpoch() - 1}));
        QCOMPARE(Post(AppFormEncode(ValidForm(u"Fereastră nouă"_qs)))->status, 201);
        QVERIFY(db->Exec(query, u"SELECT sent, next_reset FROM sender_limits"_qs));
        QVERIFY(query.next());
        // The counter starts again at 1 for the submission just sent and does not go on to 4.
        QCOMPARE(query.value(0).toInt(), 1);
        // The new window lasts 12 hours from now. Checking for more than 11 hours, 39,600,000 ms,
        // leaves room for the time the test itself takes.
        QVERIFY(query.value(1).toLongLong() > QDateTime::currentMSecsSinceEpoch() + 11 * 3600000LL);
    }

    void serversOnOneDatabaseShareTheLimitAndTheList()
    {
        // With no URL the first server uses the SQLite file in its data folder. The second fixture
        // has a folder of its own, so the first one's file has to be named to it in full.
        const QString shared = m_server->DatabaseUrl().isEmpty()
                                   ? u"sqlite:"_qs + m_server->DataDir() + u"/tovi-server.sqlite"_qs
                                   : m_server->DatabaseUrl();
        ToviServerFixture second(shared);
        QVERIFY2(second.Start({u"--refresh-interval"_qs, u"0.2"_qs}), qPrintable(second.Error()));
        // Posts a valid form to the given server and returns the status, or -1 when the handshake
        // fails, so that a failed comparison shows a number.
        const auto postTo = [](const ToviServerFixture& to, const QString& quote) {
            HttpsConnection connection(to.Port(), to.CaFile());
            return connection.Connect() ? connection
                                              .Request("POST", "/api/request", FormType,
                                                       AppFormEncode(ValidForm(quote)))
                                              ->status
                                        : -1;
        };
        // One submission on the first server and two on the second make three together, so after
        // that both refuse. With a count kept in each process the first server would still accept
        // its second one.
        QCOMPARE(postTo(*m_server, u"Primul, pe serverul unu"_qs), 201);
        QCOMPARE(postTo(second, u"Al doilea, pe serverul doi"_qs), 201);
        QCOMPARE(postTo(second, u"Al treilea, pe serverul doi"_qs), 201);
        QCOMPARE(postTo(*m_server, u"Al patrulea, pe serverul unu"_qs), 429);
        QCOMPARE(postTo(second, u"Al cincilea, pe serverul doi"_qs), 429);
        QCOMPARE(Stored().size(), std::size_t(3));

        // An approval made on the host reaches both servers.
        QCOMPARE(second.Run({u"submissions"_qs, u"approve"_qs, u"2"_qs}), 0);
        QVERIFY(WaitForServedVersion(2));
        HttpsConnection connection(second.Port(), second.CaFile());
        QVERIFY(connection.Connect());
        const QDeadlineTimer deadline(10000);
        QByteArray body;
        // WaitForServedVersion asks only m_server, so the second server is polled here in the same
        // way.
        while (!deadline.hasExpired() && !body.contains("\"number\":2")) {
            body = connection.Request("GET", "/api/version")->body;
            QThread::msleep(50);
        }
        QVERIFY(body.contains("\"number\":2"));
    }

    void approvalPublishesToTheRunningServer()
    {
        // In a new database these two get the ids 1 and 2, which the commands below use.
        QCOMPARE(Post(AppFormEncode(ValidForm(u"Rândul unu\nRândul doi"_qs)))->status, 201);
        QCOMPARE(Post(AppFormEncode(ValidForm(u"Acesta va fi respins."_qs)))->status, 201);
        QString out;
        QCOMPARE(m_server->Run({u"submissions"_qs, u"list"_qs}, &out), 0);
        // `list` shows a line break as the sign ␤ so that each submission stays on one line; the
        // two line feeds counted next are the ends of two rows. `show` prints the quote with its
        // real line breaks.
        QVERIFY(out.contains(u"Rândul unu␤Rândul doi"_qs));
        QCOMPARE(out.count(u'\n'), 2);
        QCOMPARE(m_server->Run({u"submissions"_qs, u"show"_qs, u"1"_qs}, &out), 0);
        QVERIFY(out.contains(u"email: ion@pop.ro"_qs));
        QVERIFY(out.contains(u"Rândul unu\nRândul doi"_qs));

        QCOMPARE(m_server->Run({u"submissions"_qs, u"approve"_qs, u"1"_qs}), 0);
        QCOMPARE(m_server->Run({u"submissions"_qs, u"reject"_qs, u"2"_qs}), 0);
        // One approval and one rejection take the version from 1 to 2: the approval raises it by
        // one and the rejection not at all.
        QVERIFY(WaitForServedVersion(2));
        const QJsonArray quotes = QJsonDocument::fromJson(Get("/api/quotes")->body).array();
        QCOMPARE(quotes.size(), BaseQuotes.size() + 1);
        // On approval the line feed becomes "@", the sign the published list uses for a line
        // break.
        QCOMPARE(quotes.last()[u"quote"_qs].toString(), u"Rândul unu@Rândul doi"_qs);
        // The three base quotes have the ids 1 to 3, so the approved one follows as 4.
        QCOMPARE(quotes.last()[u"id"_qs].toInt(), 4);

        // A reviewed submission stays as it was; rejecting publishes nothing.
        QString error;
        // A review is final. Approving again, approving what was rejected and approving an unknown
        // id such as 99 all exit with 1.
        QCOMPARE(m_server->Run({u"submissions"_qs, u"approve"_qs, u"1"_qs}, nullptr, &error), 1);
        QVERIFY(error.contains(u"already reviewed"_qs));
        QCOMPARE(m_server->Run({u"submissions"_qs, u"approve"_qs, u"2"_qs}), 1);
        QCOMPARE(m_server->Run({u"submissions"_qs, u"approve"_qs, u"99"_qs}), 1);
        QCOMPARE(m_server->Run({u"submissions"_qs, u"list"_qs}, &out), 0);
        QCOMPARE(out, u"no new submissions\n"_qs);
        QCOMPARE(m_server->Run({u"submissions"_qs, u"list"_qs, u"--all"_qs}, &out), 0);
        QVERIFY(out.contains(u"approved"_qs) && out.contains(u"rejected"_qs));
        // None of the failed commands raised the version, so clients are not made to fetch an
        // unchanged list.
        QCOMPARE(ServedVersion(), 2);
    }

    void importReplacesTheListAndRaisesTheVersion()
    {
        QVERIFY(m_server->ImportQuotes({u"Doar unul"_qs, u"Și altul"_qs}));
        QVERIFY(WaitForServedVersion(2));
        const QJsonArray quotes = QJsonDocument::fromJson(Get("/api/quotes")->body).array();
        // Two quotes and not five: the import replaces the three base quotes and does not add to
        // them.
        QCOMPARE(quotes.size(), 2);
        QCOMPARE(quotes[1][u"quote"_qs].toString(), u"Și altul"_qs);

        // Text that is not UTF-8, and an empty file, change nothing.
        const QString bad = QDir(m_server->DataDir()).filePath(u"bad.txt"_qs);
        QFile file(bad);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // C3 announces a two-byte character, but 28 is "(" and cannot continue it. The first line
        // is good, so this also shows that one bad line rejects the whole file and not just
        // itself.
        file.write("Bun\n\xc3\x28\n");
        file.close();
        QString error;
        QCOMPARE(m_server->Run({u"quotes"_qs, u"import"_qs, bad}, nullptr, &error), 1);
        QVERIFY(error.contains(u"UTF-8"_qs));
        // Opening with Truncate and closing at once leaves an empty file. Importing it must fail
        // instead of emptying the served list.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.close();
        QCOMPARE(m_server->Run({u"quotes"_qs, u"import"_qs, bad}), 1);
        QCOMPARE(ServedVersion(), 2);
        QCOMPARE(QJsonDocument::fromJson(Get("/api/quotes")->body).array().size(), 2);
    }

    void exportWritesTheServedAnswers()
    {
        // The export mirrors the request paths below the folder: "/api/version" becomes the file
        // static/api/version, and its gzip copy is the same name with .gz added.
        const QString dir = QDir(m_server->DataDir()).filePath(u"static"_qs);
        QCOMPARE(m_server->Run({u"export"_qs, dir}), 0);
        for (const QByteArray& path : {QByteArray("/api/version"), QByteArray("/api/quotes")}) {
            QFile plain(dir + QString::fromLatin1(path));
            QFile zipped(dir + QString::fromLatin1(path) + u".gz"_qs);
            QVERIFY(plain.open(QIODevice::ReadOnly) && zipped.open(QIODevice::ReadOnly));
            const auto served = Get(path, {{"Accept-Encoding", "gzip"}});
            QCOMPARE(plain.readAll(), Get(path)->body);
            // This compares the compressed bytes and not just the text inside them, so the export
            // and the server have to compress in the same way. A change to the compression in only
            // one of them fails here.
            QCOMPARE(zipped.readAll(), served->body);
        }
    }

    // A list of a few megabytes goes out in many TLS records and several writes: every answer
    // whole and in order on one connection, also when several are asked for at once and the
    // client reads none of them until all are sent.
    void largeAnswersWholeOnOneConnection()
    {
        QStringList many;
        // Multiplying by 7919 spreads the numbers, so that neighbouring quotes differ in more than
        // their last digits. The largest is 29999 * 7919 = 237,562,081, which fits in an int.
        for (int i = 0; i < 30000; ++i)
            many.append(u"Citatul %1 al listei mari, cu diacritice: ăâîșț ĂÂÎȘȚ."_qs.arg(i * 7919));
        QVERIFY(m_server->ImportQuotes(many));
        QVERIFY(WaitForServedVersion(2));

        HttpsConnection connection = Connect();
        const auto plain = connection.Request("GET", "/api/quotes");
        QVERIFY(plain);
        QCOMPARE(plain->status, 200);
        // 30000 entries have to average about 70 bytes each to pass 2 MiB. The check guards the
        // test itself: a smaller answer would no longer need many records and writes.
        QVERIFY(plain->body.size() > 2 * 1024 * 1024);
        QStringList parsed;
        for (const QJsonValue& item : QJsonDocument::fromJson(plain->body).array())
            parsed.append(item[u"quote"_qs].toString());
        QCOMPARE(parsed, many);
        const auto zipped = connection.Request("GET", "/api/quotes", {{"Accept-Encoding", "gzip"}});
        QVERIFY(zipped);
        // A TLS record holds at most 16 KiB of data, so more than 64 KiB needs at least five
        // records even for the compressed answer.
        QVERIFY(zipped->body.size() > 64 * 1024);
        QCOMPARE(Gunzip(zipped->body), plain->body);
        QCOMPARE(connection.Request("GET", "/api/version")->status, 200);

        const QByteArray get = "GET /api/quotes HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray getZipped =
            "GET /api/quotes HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n\r\n";
        const QByteArray version = "GET /api/version HTTP/1.1\r\nHost: x\r\n\r\n";
        const QByteArray head = "HEAD /api/quotes HTTP/1.1\r\nHost: x\r\n\r\n";
        // Seven requests go out together before any answer is read: plain, gzip, version, HEAD,
        // plain, plain, gzip. HTTP/1.1 gives answers no number, so they can be told apart only by
        // coming back in this order.
        QVERIFY(connection.SendRaw(get + getZipped + version + head + get + get + getZipped));
        // Fetched over another connection, because the next answer on this one belongs to the
        // first of the seven requests.
        const QByteArray versionBody = Get("/api/version")->body;
        // The body each answer must have, and whether it answers the HEAD.
        const QList<std::pair<QByteArray, bool>> expected = {
            {plain->body, false}, {zipped->body, false}, {versionBody, false}, {QByteArray(), true},
            {plain->body, false}, {plain->body, false},  {zipped->body, false}};
        for (int i = 0; i < expected.size(); ++i) {
            // The HEAD answer announces the length of the full list but carries no body. Without
            // the flag the parser would wait for those bytes and take the following answers for
            // them.
            const auto answer = connection.ReadResponse(20000, expected[i].second);
            QVERIFY2(answer, qPrintable(QString::number(i)));
            QCOMPARE(answer->status, 200);
            // On failure this prints only the position in the list and not several megabytes of
            // text.
            QVERIFY2(answer->body == expected[i].first, qPrintable(QString::number(i)));
            if (expected[i].second)
                QCOMPARE(answer->Header("content-length").toLongLong(), plain->body.size());
        }
        // One more request after the seven shows that no bytes were left over or missing on the
        // connection.
        QCOMPARE(connection.Request("GET", "/api/quotes")->body, plain->body);
    }

    void pagesAndOtherPaths()
    {
        for (const QByteArray& path : {QByteArray("/privacy"), QByteArray("/terms")}) {
            const auto page = Get(path);
            QCOMPARE(page->status, 200);
            QCOMPARE(page->Header("content-type"), QByteArray("text/html; charset=utf-8"));
            QVERIFY(page->body.contains("<html lang=\"ro\">"));
        }
        // An unknown path gives 404. A known path with the wrong method gives 405, and there the
        // Allow header names the methods that would work.
        QCOMPARE(Get("/nu-exista")->status, 404);
        QCOMPARE(Get("/api/request")->status, 405);
        HttpsConnection connection = Connect();
        const auto wrongMethod = connection.Request("DELETE", "/api/quotes");
        QCOMPARE(wrongMethod->status, 405);
        QCOMPARE(wrongMethod->Header("allow"), QByteArray("GET, HEAD"));

        // An operator's own page replaces the built-in one at the next start.
        QVERIFY(QDir(m_server->DataDir()).mkpath(u"pages"_qs));
        QFile own(QDir(m_server->DataDir()).filePath(u"pages/terms.html"_qs));
        QVERIFY(own.open(QIODevice::WriteOnly));
        own.write("<p>Termenii noștri</p>");
        own.close();
        // The server has to be restarted for the new page to count. Start clears the log and finds
        // a new port, which Get then uses.
        m_server->Stop();
        QVERIFY(m_server->Start());
        QCOMPARE(Get("/terms")->body, u"<p>Termenii noștri</p>"_qs.toUtf8());
    }

    void headerLimits()
    {
        // A single value of 9000 bytes is over the header size limit.
        QCOMPARE(Get("/api/version", {{"X-Big", QByteArray(9000, 'a')}})->status, 431);
        QList<std::pair<QByteArray, QByteArray>> many;
        // Each of these headers takes at most 9 bytes, such as "X-69: 1" with its line end, so all
        // 70 are far below the size refused above. The refusal therefore comes from their number.
        for (int i = 0; i < 70; ++i)
            many.append({"X-" + QByteArray::number(i), "1"});
        QCOMPARE(Get("/api/version", many)->status, 431);
        // A length that is not a number leaves the end of the body unknown, so the request is
        // refused and the length is not read as zero.
        QCOMPARE(Get("/api/version", {{"Content-Length", "unu"}})->status, 400);
        QCOMPARE(Get("/api/version")->status, 200);
    }

    void framingOverTheLimitIsRefused_data()
    {
        QTest::addColumn<QByteArray>("request");
        // 300 KiB of one element that never ends. The rows carry at most five bytes of body data,
        // so a cap on the body alone would never stop them; the framing around the data needs a
        // limit of its own.
        const QByteArray endless(300 * 1024, 'a');
        QTest::newRow("endless chunk extension") << ChunkedPost + "5;" + endless;
        QTest::newRow("endless extension value") << ChunkedPost + "5;name=\"" + endless;
        // However many zeros arrive, the size they spell is still 0, so only counting the digits
        // can end this.
        QTest::newRow("endless size digits") << ChunkedPost + QByteArray(300 * 1024, '0');
        QTest::newRow("endless trailer field")
            << ChunkedPost + "5\r\nquote\r\n0\r\nX-Trailer: " + endless;
        QByteArray manyTrailers = ChunkedPost + "5\r\nquote\r\n0\r\n";
        // Here every trailer field is short and complete, and it is the section as a whole that
        // never ends. A limit for each line would not be enough.
        for (int i = 0; i < 20000; ++i)
            manyTrailers += "X-" + QByteArray::number(i) + ": 1\r\n";
        QTest::newRow("endless trailer section") << manyTrailers;
    }
    void framingOverTheLimitIsRefused()
    {
        QFETCH(QByteArray, request);
        HttpsConnection connection = Connect();
        QVERIFY(connection.SendRaw(request));
        bool closed = false;
        const QList<HttpResponse> replies = connection.ReadUntilClosed(10000, &closed);
        QVERIFY(closed);
        // Exactly one answer and then the close: the bytes after the refusal are not read as
        // further requests.
        QCOMPARE(replies.size(), 1);
        QCOMPARE(replies[0].status, 400);
        QCOMPARE(replies[0].Header("connection"), QByteArray("close"));
        // The other framing errors give 400 as well; this text in the log shows that it was the
        // limit that refused the request.
        QVERIFY(m_server->WaitForLog("over the limit"));
        QVERIFY(Stored().empty());
        QCOMPARE(Get("/api/version")->status, 200);
    }

    void transferCodingsOtherThanChunkedAreRefused_data()
    {
        QTest::addColumn<QByteArray>("framing");
        QTest::addColumn<int>("status");
        QTest::newRow("gzip") << QByteArray("Transfer-Encoding: gzip\r\n") << 400;
        QTest::newRow("xchunked") << QByteArray("Transfer-Encoding: xchunked\r\n") << 400;
        // Only a chunked coding that comes last marks where the body ends. Behind it "identity"
        // takes the last place, so the request is refused, whether the codings stand in one field
        // or in two.
        QTest::newRow("chunked, identity")
            << QByteArray("Transfer-Encoding: chunked, identity\r\n") << 400;
        QTest::newRow("chunked then identity in two fields")
            << QByteArray("Transfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n") << 400;
        // The two headers give two different ends for the same body. Servers that choose
        // differently would disagree on where the next request starts, so neither header is
        // believed.
        QTest::newRow("chunked and a length")
            << QByteArray("Transfer-Encoding: chunked\r\nContent-Length: 40\r\n") << 400;
        // Chunked is last here, so the framing itself is in order. The server does not undo gzip
        // on requests, which is the difference between 501 and 400.
        QTest::newRow("gzip, chunked is not decoded")
            << QByteArray("Transfer-Encoding: gzip, chunked\r\n") << 501;
    }
    void transferCodingsOtherThanChunkedAreRefused()
    {
        QFETCH(QByteArray, framing);
        // The body, if it were taken for the next request, asks for another page.
        const QByteArray smuggled = "GET /terms HTTP/1.1\r\nHost: x\r\n\r\n";
        HttpsConnection connection = Connect();
        QVERIFY(connection.SendRaw("POST /api/request HTTP/1.1\r\nHost: x\r\nContent-Type: "
                                   "application/x-www-form-urlencoded\r\n" +
                                   framing + "\r\n" + smuggled));
        bool closed = false;
        const QList<HttpResponse> replies = connection.ReadUntilClosed(10000, &closed);
        QVERIFY(closed);
        // Two answers would mean that the bytes after the headers were taken for a request of
        // their own. The log is searched for the same reason.
        QCOMPARE(replies.size(), 1);
        QTEST(replies[0].status, "status");
        QVERIFY(!m_server->Log().contains("GET /terms"));
        QVERIFY(Stored().empty());
    }

    void http11Framing_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("status");
        // HTTP/1.1 requires exactly one Host header, so both none and two are refused, while
        // HTTP/1.0 does not know this rule.
        QTest::newRow("no Host") << QByteArray("GET /api/version HTTP/1.1\r\nAccept: */*\r\n\r\n")
                                 << 400;
        QTest::newRow("two Hosts")
            << QByteArray("GET /api/version HTTP/1.1\r\nHost: a\r\nHost: b\r\n\r\n") << 400;
        QTest::newRow("HTTP/1.0 needs no Host")
            << QByteArray("GET /api/version HTTP/1.0\r\n\r\n") << 200;
        QTest::newRow("absolute form")
            << QByteArray("GET https://127.0.0.1/api/version HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            << 200;
        // The scheme is in capitals, the host is not the address that was called, and there is a
        // port and a query. The path must still be found, so "/api/quotes" is served.
        QTest::newRow("absolute form with a query")
            << QByteArray("GET HTTP://tovi.ro:443/api/quotes?x=1 HTTP/1.1\r\nHost: tovi.ro\r\n\r\n")
            << 200;
        QTest::newRow("bad chunk size") << ChunkedPost + "zz\r\nquote\r\n0\r\n\r\n" << 400;
        // Many number parsers accept a sign, but a chunk size consists of hexadecimal digits only.
        QTest::newRow("chunk size with a sign") << ChunkedPost + "-5\r\nquote\r\n0\r\n\r\n" << 400;
        // The same 9216 bytes give 414 in the request target and 431 in a header, so the two
        // limits are told apart.
        QTest::newRow("9 KB target")
            << "GET /api/version?" + QByteArray(9 * 1024, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n"
            << 414;
        QTest::newRow("9 KB header")
            << "GET /api/version HTTP/1.1\r\nHost: x\r\nX-Big: " + QByteArray(9 * 1024, 'a') +
                   "\r\n\r\n"
            << 431;
    }
    void http11Framing()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, status);
        HttpsConnection connection = Connect();
        QVERIFY(connection.SendRaw(request));
        const auto reply = connection.ReadResponse(10000);
        QVERIFY(reply);
        QCOMPARE(reply->status, status);
        if (status == 200) {
            // A request for the quotes must get a JSON array and the others the version object.
            // This shows that the path was read correctly, which the status 200 alone would not.
            QVERIFY(reply->body.startsWith(request.contains("quotes") ? "[" : "{\"id\""));
        } else {
            // After a request that breaks the rules, the place where the next one starts is
            // uncertain, so the server announces the close and then really closes.
            QCOMPARE(reply->Header("connection"), QByteArray("close"));
            QVERIFY(connection.WaitForClosed(5000));
        }
    }

    void controlCharactersAreRefused_data()
    {
        // The position of the field in ValidForm, so 0 is the name and 2 the quote. Only that
        // field is changed, and the message must be the one for that field.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        const QString quote = u"Citatul nu poate conține caractere de control."_qs;
        const QString name = u"Numele nu poate conține rânduri noi sau caractere de control."_qs;
        // The escape character starts commands to a terminal. A reviewer reads the submissions in
        // one, where such a quote could change colours, the window title or text already shown.
        QTest::newRow("ANSI colour in the quote")
            << 2 << u"Un \x1b[31mcitat\x1b[0m bun"_qs << quote;
        QTest::newRow("OSC title in the quote")
            << 2 << u"Un citat\x1b]0;aprobat\x07 bun"_qs << quote;
        // A carriage return alone moves the cursor back to the start of the line, so the second
        // text would cover the first. Followed by a line feed it is an ordinary line break and is
        // accepted.
        QTest::newRow("carriage return alone in the quote")
            << 2 << u"Un citat bun\rAlt citat"_qs << quote;
        // BaseQuotes contains a tab and is imported without complaint: this rule is for submitted
        // forms, not for the imported list.
        QTest::newRow("tab in the quote") << 2 << u"Un citat\tbun"_qs << quote;
        // U+009B is the one-character form of escape followed by "[", so checking for the escape
        // character alone would miss it.
        QTest::newRow("C1 control in the quote") << 2 << u"Un citat \u009b31m bun"_qs << quote;
        // This character and the isolate below change the direction in which the text is
        // displayed, so a reader would see another order than the one stored.
        QTest::newRow("right-to-left override in the quote")
            << 2 << u"Un citat \u202eнu bun"_qs << quote;
        QTest::newRow("isolate in the quote") << 2 << u"Un citat \u2067bun"_qs << quote;
        // The fields other than the quote have a single line, so even a plain line feed is refused
        // in them. In a quote it is allowed.
        QTest::newRow("line break in the name") << 0 << u"Ion\nPop"_qs << name;
        QTest::newRow("escape in the name") << 0 << u"Ion \x1b[2K Pop"_qs << name;
        QTest::newRow("override in the name") << 0 << u"Ion \u202dPop"_qs << name;
        // U+2028 is no control character by its class but still breaks the line, so the one-line
        // fields have to refuse it by name.
        QTest::newRow("line separator in the name") << 0 << u"Ion\u2028Pop"_qs << name;
        // The e-mail has no message of its own for control characters; it is simply not a valid
        // address.
        QTest::newRow("line break in the e-mail") << 4 << u"ion@pop.ro\nemail: alt@pop.ro"_qs
                                                  << u"Introduceți o adresă de email validă."_qs;
        QTest::newRow("line break in the age")
            << 1 << u"20\nemail: x"_qs
            << u"Vârsta nu poate conține rânduri noi sau caractere de control."_qs;
        QTest::newRow("bell in the instagram account")
            << 3 << u"@ion\x07"_qs
            << u"Contul de Instagram nu poate conține rânduri noi sau caractere de control."_qs;
        QTest::newRow("DEL in the hashtag")
            << 5 << u"#tovi\x7f"_qs
            << u"Hashtagul nu poate conține rânduri noi sau caractere de control."_qs;
    }
    void controlCharactersAreRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, value);
        Fields form = ValidForm();
        form[field].second = value;
        const auto reply = Post(AppFormEncode(form));
        QVERIFY(reply);
        QCOMPARE(reply->status, 400);
        QFETCH(QString, message);
        // Compares the whole body, so the answer holds this one message, a line feed and nothing
        // else.
        QCOMPARE(QString::fromUtf8(reply->body), message + u'\n');
        QVERIFY(Stored().empty());
    }

    void reviewOutputShowsControlsAsText()
    {
        // Stored before the form refused them: the review commands must not pass them on.
        server::SubmissionForm form;
        form.fullName = u"Ion\x1b]8;;http://x\x07 Pop\r\nsender: 1.2.3.4"_qs;
        form.age = u"20"_qs;
        // These sequences move the cursor up, erase a line and return to its start, so in a
        // terminal the second text would take the place of the first. The quote also holds a real
        // line break and a change of direction.
        form.quote =
            u"Citatul adevărat\x1b[1A\x1b[2K\rCitatul fals\nRândul doi \u202erevo\u202c"_qs;
        form.email = u"ion@pop.ro\x1b[8m"_qs;
        form.instagram = u"@ion\u0085"_qs;
        form.hashtag = u"#tovi\u2066"_qs;
        {
            // The form goes straight into the store, past the check the server makes on a post.
            // The block ends the handle's life before the commands open the same database.
            auto db = ServerTestDatabase::Open(*m_server);
            QVERIFY(db);
            QCOMPARE(server::SubmissionStore(*db).Add(form, u"127.0.0.1"_qs, u"127.0.0.1"_qs,
                                                      {3, 12}, QDateTime::currentMSecsSinceEpoch()),
                     server::SubmissionStore::AddResult::Stored);
        }
        QString list;
        QString show;
        QCOMPARE(m_server->Run({u"submissions"_qs, u"list"_qs}, &list), 0);
        QCOMPARE(m_server->Run({u"submissions"_qs, u"show"_qs, u"1"_qs}, &show), 0);
        // Both outputs are checked character by character, so a control that none of the exact
        // comparisons below mentions is found too. A failure prints its code in hexadecimal.
        for (const QString& out : {list, show}) {
            for (const QChar c : out) {
                // The list's columns are parted by tabs.
                QVERIFY2(c == u'\n' || c == u'\t' ||
                             !server::SubmissionForm::IsTerminalControl(c.unicode()),
                         qPrintable(QString::number(c.unicode(), 16)));
            }
        }
        // The single line feed is the end of the one row, although the name and the quote both
        // contain line breaks.
        QCOMPARE(list.count(u'\n'), 1);
        // Controls are written as their code, such as <U+001B> for the escape. In the list a line
        // feed becomes ␤ even inside the quote.
        QVERIFY(list.contains(u"Citatul adevărat<U+001B>[1A<U+001B>[2K<U+000D>Citatul fals␤"_qs));
        // The carriage return and the line feed together give one ␤, while the lone carriage
        // return of the quote is shown as <U+000D>. The imitated "sender:" thus stays within the
        // fullName line.
        QVERIFY(
            show.contains(u"fullName: Ion<U+001B>]8;;http://x<U+0007> Pop␤sender: 1.2.3.4\n"_qs));
        QVERIFY(show.contains(u"email: ion@pop.ro<U+001B>[8m\n"_qs));
        QVERIFY(show.contains(u"instagram: @ion<U+0085>\n"_qs));
        QVERIFY(show.contains(u"hashtag: #tovi<U+2066>\n"_qs));
        // The quote keeps its line breaks, as it will be published.
        QVERIFY(show.contains(
            u"quote:\nCitatul adevărat<U+001B>[1A<U+001B>[2K<U+000D>Citatul fals\nRândul doi "
            "<U+202E>revo<U+202C>\n"_qs));
    }

    // Submissions of several senders stored in one statement keep every character of every
    // field, whatever the text looks like to the database; a sender at its limit is refused
    // among them and the others are still stored.
    void submissionsStoredTogetherKeepTheirText()
    {
        // Text that has a meaning of its own when many values travel in one statement: quotation
        // marks, commas, braces, backslashes, the word NULL with and without quotation marks, and
        // the empty string, which must not turn into NULL.
        const QStringList texts = {
            u"Ghilimele \"duble\", virgule, {acolade} și \\ backslash \\\""_qs,
            u"NULL"_qs,
            u"\"NULL\""_qs,
            u""_qs,
            u"  spații la capete  "_qs,
            u"Rând unu\nRând doi\tcu tab"_qs,
            u"ăâîșț ĂÂÎȘȚ 😀 {\"a\":[1,2]}"_qs,
            u"'; DROP TABLE submissions; --"_qs,
        };
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        std::vector<server::SubmissionStore::Pending> pending;
        // Each field takes the text one place further on, wrapping round at the end, so that every
        // text passes through every field. For i = 7 the name gets text 7, the age text 0 and the
        // quote text 1.
        for (qsizetype i = 0; i < texts.size(); ++i) {
            server::SubmissionStore::Pending one;
            one.form.fullName = texts[i];
            one.form.age = texts[(i + 1) % texts.size()];
            one.form.quote = u"Citatul %1: "_qs.arg(i) + texts[(i + 2) % texts.size()];
            one.form.instagram = texts[(i + 3) % texts.size()];
            one.form.email = texts[(i + 4) % texts.size()];
            one.form.hashtag = texts[(i + 5) % texts.size()];
            one.sender = u"10.0.0.%1"_qs.arg(i);
            one.senderKey = one.sender;
            pending.push_back(one);
        }
        auto db = ServerTestDatabase::Open(*m_server);
        QVERIFY(db);
        server::SubmissionStore store(*db);
        // The last sender already used its one submission of the window.
        QCOMPARE(store.Add(pending.back().form, pending.back().sender, pending.back().senderKey,
                           {1, 12}, now),
                 server::SubmissionStore::AddResult::Stored);
        // AddAll gives one result for each submission in the order they were passed. Seven are
        // stored, and the eighth is refused without undoing the others.
        const auto results = store.AddAll(pending, {1, 12}, now);
        QCOMPARE(results.size(), pending.size());
        for (std::size_t i = 0; i + 1 < pending.size(); ++i)
            QCOMPARE(results[i], server::SubmissionStore::AddResult::Stored);
        QCOMPARE(results.back(), server::SubmissionStore::AddResult::OverLimit);

        const std::vector<server::Submission> stored = Stored();
        // One row from the single Add and seven from AddAll make eight, the same number as in
        // pending although one of those was refused.
        QCOMPARE(stored.size(), pending.size());
        // The first row is the last sender's earlier one; the others follow in their order.
        for (std::size_t i = 0; i + 1 < pending.size(); ++i) {
            // The earlier row takes position 0, so pending[0] is found at stored[1], and so on.
            const server::Submission& row = stored[i + 1];
            QCOMPARE(row.form.fullName, pending[i].form.fullName);
            QCOMPARE(row.form.age, pending[i].form.age);
            QCOMPARE(row.form.quote, pending[i].form.quote);
            QCOMPARE(row.form.instagram, pending[i].form.instagram);
            QCOMPARE(row.form.email, pending[i].form.email);
            QCOMPARE(row.form.hashtag, pending[i].form.hashtag);
            QCOMPARE(row.sender, pending[i].sender);
            // The time is the one passed in, the same for the whole group, and not the moment at
            // which the database wrote the row.
            QCOMPARE(row.receivedAt, now);
            QCOMPARE(row.state, u"new"_qs);
        }
    }

    void tls12OffersOnlyForwardSecrecyWithAead_data()
    {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("chosen"); // empty: no handshake
        // All three CBC suites use the same key exchange as the accepted ones below, so they have
        // forward secrecy. They must fail because their encryption is not of the AEAD kind.
        QTest::newRow("CBC with SHA-1") << QStringList{u"ECDHE-ECDSA-AES128-SHA"_qs} << QString();
        QTest::newRow("CBC with SHA-256")
            << QStringList{u"ECDHE-ECDSA-AES128-SHA256"_qs} << QString();
        QTest::newRow("CBC with SHA-384")
            << QStringList{u"ECDHE-ECDSA-AES256-SHA384"_qs} << QString();
        QTest::newRow("AES-GCM") << QStringList{u"ECDHE-ECDSA-AES256-GCM-SHA384"_qs}
                                 << u"ECDHE-ECDSA-AES256-GCM-SHA384"_qs;
        QTest::newRow("ChaCha20") << QStringList{u"ECDHE-ECDSA-CHACHA20-POLY1305"_qs}
                                  << u"ECDHE-ECDSA-CHACHA20-POLY1305"_qs;
        // The server's order wins over the client's.
        QTest::newRow("server's preference")
            << QStringList{u"ECDHE-ECDSA-AES128-SHA"_qs, u"ECDHE-ECDSA-CHACHA20-POLY1305"_qs,
                           u"ECDHE-ECDSA-AES256-GCM-SHA384"_qs, u"ECDHE-ECDSA-AES128-GCM-SHA256"_qs}
            << u"ECDHE-ECDSA-AES128-GCM-SHA256"_qs;
    }
    void tls12OffersOnlyForwardSecrecyWithAead()
    {
        QFETCH(QStringList, offered);
        QFETCH(QString, chosen);
        QSslConfiguration config = HttpsConnection::TrustingOnly(m_server->CaFile());
        // Fixes the version at TLS 1.2. With TLS 1.3 allowed, the handshake would use that
        // version's own suites and succeed whatever the row offers.
        config.setProtocol(QSsl::TlsV1_2);
        QList<QSslCipher> ciphers;
        for (const QString& name : offered) {
            const QSslCipher cipher(name);
            // A TLS library may leave out old suites. Without the skip the client would offer an
            // empty or shorter list, and a failed handshake would say nothing about the server.
            if (cipher.isNull())
                QSKIP(qPrintable(name + u" is not offered by this TLS library"_qs));
            ciphers.append(cipher);
        }
        config.setCiphers(ciphers);
        QSslSocket socket;
        socket.setSslConfiguration(config);
        socket.connectToHostEncrypted(u"127.0.0.1"_qs, m_server->Port());
        const bool encrypted = socket.waitForEncrypted(5000);
        // An empty `chosen` means that the handshake has to fail, and any other value that it has
        // to succeed.
        QCOMPARE(encrypted, !chosen.isEmpty());
        if (encrypted)
            QCOMPARE(socket.sessionCipher().name(), chosen);
    }

    void unsafeOrWrongSettingsDoNotStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // A range of length 0, in IPv4 or in IPv6, covers every address. Any client could then
        // name its own sender address and so get round the limit, which is why the server does not
        // start at all.
        QTest::newRow("a proxy trusted everywhere")
            << QStringList{u"--insecure-http"_qs, u"--trust-proxy"_qs, u"0.0.0.0/0"_qs}
            << u"trusts every address"_qs;
        QTest::newRow("every IPv6 address as a proxy")
            << QStringList{u"--trust-proxy=::/0"_qs} << u"trusts every address"_qs;
        // The header is believed by comparing addresses, so a host name is refused and not looked
        // up.
        QTest::newRow("a proxy by name")
            << QStringList{u"--trust-proxy=proxy.example"_qs} << u"not an address"_qs;
    }
    void unsafeOrWrongSettingsDoNotStart()
    {
        QFETCH(QStringList, arguments);
        m_server->Stop();
        // The server exits by itself, so Start returns as soon as it sees the process gone and not
        // after its full waiting time. Its log is then part of Error(), where the message is
        // looked for.
        QVERIFY(!m_server->Start(arguments));
        QFETCH(QString, message);
        QVERIFY2(m_server->Error().contains(message), qPrintable(m_server->Error()));
    }

    void keyOfAnotherTypeDoesNotStart()
    {
        // An RSA key beside the test's EC certificate.
        const QString key = QDir(m_server->DataDir()).filePath(u"rsa.key"_qs);
        QProcess make;
        // openssl writes the key into the data folder, so it goes away with the fixture. Finding
        // the primes can take a while, hence the wait of a minute.
        make.start(u"openssl"_qs, {u"genpkey"_qs, u"-algorithm"_qs, u"RSA"_qs, u"-pkeyopt"_qs,
                                   u"rsa_keygen_bits:2048"_qs, u"-out"_qs, key});
        QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
        m_server->Stop();
        // This --key follows the one the fixture passes itself, and the later one has to win. The
        // certificate stays the same, so the pair no longer matches.
        QVERIFY(!m_server->Start({u"--key"_qs, key}));
        QVERIFY2(m_server->Error().contains(u"does not belong to the certificate"_qs),
                 qPrintable(m_server->Error()));
        // Error() holds the whole log, so this shows that the key was refused before the port was
        // opened for clients.
        QVERIFY(!m_server->Error().contains(u"listening"_qs));
    }

    void keyReadableByOthersAndFailedHandshakesAreLogged()
    {
        QFile key(m_server->KeyFile());
        // The loose permission is only warned about: the restart below must still succeed. It is
        // taken back afterwards.
        QVERIFY(key.setPermissions(key.permissions() | QFileDevice::ReadOther));
        m_server->Stop();
        QVERIFY(m_server->Start());
        QVERIFY(m_server->WaitForLog("is readable by every user"));
        QVERIFY(key.setPermissions(key.permissions() & ~QFileDevice::ReadOther));
        // A client that does not trust the certificate ends the handshake with an alert.
        for (int i = 0; i < 20; ++i) {
            // This socket uses the system's certificate authorities, which do not include the test
            // CA, so it ends each of the twenty handshakes itself.
            QSslSocket stranger;
            stranger.connectToHostEncrypted(u"127.0.0.1"_qs, m_server->Port());
            QVERIFY(!stranger.waitForEncrypted(5000));
        }
        QCOMPARE(Get("/api/version")->status, 200);
        // Logged, but not a line for each of them.
        QVERIFY(m_server->WaitForLog("TLS handshake with 127.0.0.1 failed"));
        // Fewer lines than failures shows that the server holds back repeated messages. Otherwise
        // clients that cannot connect could fill the log.
        QVERIFY(m_server->Log().count("TLS handshake with") < 20);
    }

    void proxyHeaderOnlyFromNamedProxies()
    {
        m_server->Stop();
        QVERIFY(m_server->Start({u"--insecure-http"_qs, u"--trust-proxy"_qs, u"10.0.0.0/8"_qs}));
        QTcpSocket socket;
        socket.connectToHost(u"127.0.0.1"_qs, m_server->Port());
        QVERIFY(socket.waitForConnected(5000));
        const QByteArray body = AppFormEncode(ValidForm());
        socket.write("POST /api/request HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 198.51.100.4\r\n"
                     "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                     QByteArray::number(body.size()) + "\r\n\r\n" + body);
        ResponseParser parser;
        std::optional<HttpResponse> reply;
        // An answer may arrive in several pieces, so the parser is fed until it has a whole one or
        // until nothing comes for five seconds.
        while (!reply && socket.waitForReadyRead(5000)) {
            parser.Feed(socket.readAll());
            reply = parser.Next();
        }
        QVERIFY(reply);
        QCOMPARE(reply->status, 201);
        // 127.0.0.1 is not one of the named proxies: its header names nobody.
        QCOMPARE(Stored().at(0).sender, u"127.0.0.1"_qs);
    }

    void plainHttpOffLoopbackIsWarnedOf()
    {
        m_server->Stop();
        QVERIFY(m_server->Start({u"--insecure-http"_qs, u"--listen"_qs, u"0.0.0.0:0"_qs}));
        QVERIFY(m_server->WaitForLog("warning: --insecure-http on 0.0.0.0"));
        m_server->Stop();
        QVERIFY(m_server->Start({u"--insecure-http"_qs}));
        // Start has cleared the log, so the warning of the first run cannot be found here. On
        // loopback the data does not leave the machine, and no warning is due.
        QVERIFY(!m_server->Log().contains("warning"));
    }

    void fileLimitIsRaisedOrStartIsRefused_data()
    {
        QTest::addColumn<int>("hardLimit");
        QTest::addColumn<bool>("starts");
        // The server is asked for 2048 connections, and each needs an open file. A hard limit of
        // 1024 can never hold them, while 4096 can once the server raises its own soft limit.
        QTest::newRow("hard limit below the cap's need") << 1024 << false;
        QTest::newRow("soft limit raised to the cap's need") << 4096 << true;
    }
    void fileLimitIsRaisedOrStartIsRefused()
    {
        QFETCH(int, hardLimit);
        QFETCH(bool, starts);
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Runs in the child between fork and exec, so the low limits apply to the server under
        // test and not to the test program.
        process.setChildProcessModifier([hardLimit] {
            rlimit limit{};
            // Both rows begin with a soft limit of 256, too few for the cap. A process may raise
            // its soft limit only as far as the hard one, and this decides between the two
            // outcomes.
            limit.rlim_cur = 256;
            limit.rlim_max = static_cast<rlim_t>(hardLimit);
            setrlimit(RLIMIT_NOFILE, &limit);
        });
        // The fixture's Start has no way to set limits for the child, so its arguments are
        // repeated here, with the certificate, the key and the data of the server started in init.
        QStringList arguments = {u"serve"_qs,
                                 u"--listen"_qs,
                                 u"127.0.0.1:0"_qs,
                                 u"--cert"_qs,
                                 m_server->CertFile(),
                                 u"--key"_qs,
                                 m_server->KeyFile(),
                                 u"--data-dir"_qs,
                                 m_server->DataDir(),
                                 u"--max-connections"_qs,
                                 u"2048"_qs};
        if (!m_server->DatabaseUrl().isEmpty())
            arguments << u"--database"_qs << m_server->DatabaseUrl();
        process.start(ToviServerFixture::Executable(), arguments);
        QByteArray output;
        const QDeadlineTimer deadline(20000);
        // Ends when the server reports that it listens or when it has exited, so neither outcome
        // has to wait for the full 20 seconds.
        while (!deadline.hasExpired() && !output.contains("listening") &&
               process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            output += process.readAll();
        }
        if (starts) {
            QVERIFY2(output.contains("listening"), output.constData());
            // The soft limit was raised for the cap: it holds more connections than 256 files.
            const QString limits = QString::fromLatin1([&] {
                QFile file(u"/proc/%1/limits"_qs.arg(process.processId()));
                return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            }());
            // The first number on this line of /proc/PID/limits is the soft limit, which began at
            // 256.
            static const QRegularExpression openFiles(u"Max open files\\s+(\\d+)"_qs);
            const auto match = openFiles.match(limits);
            QVERIFY(match.hasMatch());
            QVERIFY(match.captured(1).toInt() >= 2048);
            process.terminate();
            QVERIFY(process.waitForFinished(10000));
        } else {
            QVERIFY(process.state() == QProcess::NotRunning || process.waitForFinished(10000));
            // Whatever was written just before the exit may not have been read in the loop yet,
            // and the message searched for below is among the last output.
            output += process.readAll();
            QCOMPARE(process.exitCode(), 1);
            // The message must name LimitNOFILE, the systemd setting for this limit, so the
            // operator learns what to change.
            QVERIFY2(output.contains("needs") && output.contains("LimitNOFILE"),
                     output.constData());
            QVERIFY(!output.contains("listening"));
        }
    }

    void missingOrEmptyDatabaseIsNotANewOne_data()
    {
        QTest::addColumn<QString>("setup"); // "empty file", "missing folder", "empty database"
        QTest::newRow("empty SQLite file") << u"empty file"_qs;
        QTest::newRow("mistyped data folder") << u"missing folder"_qs;
        QTest::newRow("PostgreSQL database without tables") << u"empty database"_qs;
    }
    void missingOrEmptyDatabaseIsNotANewOne()
    {
        QFETCH(QString, setup);
        const QString root = QDir(m_server->DataDir()).filePath(u"other"_qs);
        QString dataDir = root;
        QStringList database;
        // The file or the kind of database that the error has to name, so that a mistyped path can
        // be recognised in the message.
        QString named;
        if (setup == u"empty database"_qs) {
            // This row needs a PostgreSQL server to make a database on; with SQLite it is skipped
            // and the other two run.
            if (!m_databases.Cluster())
                QSKIP("a PostgreSQL case");
            const QString url = m_databases.NewDatabaseUrl();
            database = {u"--database"_qs, url};
            named = u"PostgreSQL"_qs;
        } else if (setup == u"empty file"_qs) {
            QVERIFY(QDir().mkpath(root));
            // SQLite takes a file of zero bytes for a valid database without tables, so opening it
            // succeeds. The server has to notice by itself that its tables are not there.
            QFile file(root + u"/tovi-server.sqlite"_qs);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            named = root + u"/tovi-server.sqlite"_qs;
        } else {
            // Not even the parent folder exists here, so anything made by accident on the way
            // would show up in the check below.
            dataDir = root + u"/mistyped"_qs;
            named = dataDir + u"/tovi-server.sqlite"_qs;
        }
        const QStringList where = QStringList{u"--data-dir"_qs, dataDir} + database;
        QString output;
        // RunServer is used because the fixture's Run would add its own database arguments. The
        // server has to exit with 1 by itself; one that kept running would give -1 after the
        // time-out.
        QCOMPARE(RunServer(QStringList{u"serve"_qs, u"--listen"_qs, u"127.0.0.1:0"_qs, u"--cert"_qs,
                                       m_server->CertFile(), u"--key"_qs, m_server->KeyFile()} +
                               where,
                           &output),
                 1);
        QVERIFY2(output.contains(named) && output.contains(u"tovi-server init"_qs),
                 qPrintable(output));
        QVERIFY(!output.contains(u"listening"_qs));
        // The other commands must not make a database either. An empty list of submissions from a
        // mistyped path would look like a correct answer.
        for (const QString& command : {u"submissions"_qs, u"export"_qs}) {
            QStringList arguments{command};
            if (command == u"export"_qs)
                arguments.append(root + u"/static"_qs);
            QCOMPARE(RunServer(arguments + where, &output), 1);
            QVERIFY2(output.contains(named), qPrintable(output));
        }
        // Nothing was made on the way: a mistyped folder stays missing.
        if (setup == u"missing folder"_qs)
            QVERIFY(!QFileInfo::exists(dataDir));
        // Asked for, the database is made, and then it serves an empty list.
        QCOMPARE(RunServer(QStringList{u"init"_qs} + where, &output), 0);
        QCOMPARE(RunServer(QStringList{u"submissions"_qs} + where, &output), 0);
        // `submissions` without a further word answers like `submissions list`, and here its
        // output shows that the tables now exist.
        QCOMPARE(output, u"no new submissions\n"_qs);
    }

    void healthAndCounters()
    {
        m_server->Stop();
        QVERIFY(m_server->Start({u"--metrics-listen"_qs, u"127.0.0.1:0"_qs}));
        static const QRegularExpression metricsLine(u"metrics on 127.0.0.1:(\\d+)"_qs);
        // The log is read without waiting, so the metrics line has to be written before the line
        // about listening that ends Start.
        const auto match = metricsLine.match(QString::fromUtf8(m_server->Log()));
        QVERIFY(match.hasMatch());
        const quint16 metricsPort = static_cast<quint16>(match.captured(1).toUInt());

        const auto health = Get("/healthz");
        QCOMPARE(health->status, 200);
        QCOMPARE(health->body, QByteArray("ok\n"));
        QCOMPARE(Get("/api/version")->status, 200);
        QCOMPARE(Get("/api/version")->status, 200);
        QCOMPARE(Get("/nu-exista")->status, 404);
        QCOMPARE(Get("/api/version", {{"X-Big", QByteArray(9000, 'a')}})->status, 431);
        // Three of these are stored and the fourth goes over the limit, which gives the counts 3
        // for status 201, 1 for 429 and 1 for the cause "rate" below.
        for (int i = 0; i < 4; ++i)
            Post(AppFormEncode(ValidForm(u"Citatul numărul %1"_qs.arg(i))));
        HttpsConnection bad = Connect();
        // The missing Host header makes this the one refusal with the cause "framing". The large
        // header above is the one with the cause "limit".
        QVERIFY(bad.SendRaw("GET /api/version HTTP/1.1\r\n\r\n"));
        QCOMPARE(bad.ReadResponse()->status, 400);

        QTcpSocket scrape;
        scrape.connectToHost(u"127.0.0.1"_qs, metricsPort);
        QVERIFY(scrape.waitForConnected(5000));
        scrape.write("GET /metrics HTTP/1.1\r\nHost: x\r\n\r\n");
        QByteArray text;
        // Reads until the server closes the connection or sends nothing for five seconds, since
        // the answer may come in several parts.
        while (scrape.waitForReadyRead(5000))
            text += scrape.readAll();
        QVERIFY2(text.startsWith("HTTP/1.1 200"), text.constData());
        QVERIFY(text.contains("Content-Type: text/plain; version=0.0.4"));
        // Each expected line ends in a line feed so that the whole number is compared: without it
        // a count of 20 would pass for 2. The third version request was refused with 431 and is
        // not among the two with status 200.
        for (const QByteArray& line :
             {QByteArray("tovi_requests_total{route=\"version\",status=\"200\"} 2\n"),
              QByteArray("tovi_requests_total{route=\"healthz\",status=\"200\"} 1\n"),
              QByteArray("tovi_requests_total{route=\"other\",status=\"404\"} 1\n"),
              QByteArray("tovi_requests_total{route=\"request\",status=\"201\"} 3\n"),
              QByteArray("tovi_requests_total{route=\"request\",status=\"429\"} 1\n"),
              QByteArray("tovi_refusals_total{cause=\"limit\"} 1\n"),
              QByteArray("tovi_refusals_total{cause=\"framing\"} 1\n"),
              QByteArray("tovi_refusals_total{cause=\"rate\"} 1\n"),
              QByteArray("tovi_refusals_total{cause=\"cap\"} 0\n")})
            QVERIFY2(text.contains(line), line.constData());
        // The bad request's connection may be counted until its close is done.
        QVERIFY(text.contains("\ntovi_open_connections "));
        // The line feed in front makes sure that the name starts a line and was not found in a
        // comment line of the metrics text.
        QVERIFY(text.contains("\ntovi_database_seconds_total "));
        // The counters are not on the public port.
        QCOMPARE(Get("/metrics")->status, 404);
    }

    void databaseOutage()
    {
        PostgresCluster* cluster = m_databases.Cluster();
        // With SQLite there is no separate database server that could be stopped, so there is
        // nothing to play the outage on.
        if (!cluster)
            QSKIP("an outage is played on the PostgreSQL server");
        QCOMPARE(Post(AppFormEncode(ValidForm(u"Înainte de pană."_qs)))->status, 201);
        QCOMPARE(Get("/healthz")->status, 200);
        QVERIFY2(cluster->Pause(), qPrintable(cluster->Error()));
        // Reads go on from memory; a submission that cannot be stored is not acknowledged.
        QCOMPARE(Get("/api/quotes")->status, 200);
        const auto refused = Post(AppFormEncode(ValidForm(u"În timpul penei."_qs)));
        QVERIFY(refused);
        // A 201 promises that the submission is stored. While the database is away the server must
        // answer 503, so the sender knows that the text was not taken.
        QCOMPARE(refused->status, 503);
        // The health check asks about the database too, so it fails although the quotes are still
        // being served.
        QCOMPARE(Get("/healthz")->status, 503);
        // The log says why, in the driver's words.
        QVERIFY(m_server->WaitForLog("submission not stored"));
        const QList<QByteArray> lines = m_server->Log().split('\n');
        const auto notStored = std::find_if(lines.begin(), lines.end(), [](const QByteArray& line) {
            return line.contains("submission not stored");
        });
        QVERIFY(notStored != lines.end());
        // The wording depends on whether an existing connection broke or a new one could not be
        // made, so either is accepted.
        QVERIFY2(notStored->contains("connect") || notStored->contains("server closed"),
                 notStored->constData());
        QVERIFY2(cluster->Resume(), qPrintable(cluster->Error()));
        // The workers connect again by themselves.
        int status = 0;
        const QDeadlineTimer deadline(10000);
        // The first attempts may still meet a lost connection and get 503, so the post is repeated
        // until one is stored. The loop stops at the first 201, so just one of them may leave a
        // row.
        while (!deadline.hasExpired() && status != 201) {
            status = Post(AppFormEncode(ValidForm(u"După pană."_qs)))->status;
            QThread::msleep(100);
        }
        QCOMPARE(status, 201);
        QCOMPARE(Get("/healthz")->status, 200);
        QStringList quotes;
        for (const server::Submission& row : Stored())
            quotes.append(row.form.quote);
        // Exactly two rows: neither the post refused during the outage nor a failed attempt after
        // it was stored later without the sender's knowledge.
        QCOMPARE(quotes, (QStringList{u"Înainte de pană."_qs, u"După pană."_qs}));
    }

    void behindATrustedProxy()
    {
        m_server->Stop();
        // Given without a value, --trust-proxy accepts loopback as the proxy. The test connects
        // from there, so its X-Forwarded-For header is believed.
        QVERIFY(m_server->Start({u"--insecure-http"_qs, u"--trust-proxy"_qs}));
        // Plays the proxy: sends a valid form with the given header over a new connection and
        // returns the status, or -1 when no whole answer comes.
        const auto postFrom = [this](const QByteArray& forwardedFor, const QString& quote) {
            QTcpSocket socket;
            socket.connectToHost(u"127.0.0.1"_qs, m_server->Port());
            if (!socket.waitForConnected(5000))
                return -1;
            const QByteArray body = AppFormEncode(ValidForm(quote));
            socket.write(
                "POST /api/request HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: " + forwardedFor +
                "\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                "Content-Length: " +
                QByteArray::number(body.size()) + "\r\n\r\n" + body);
            ResponseParser parser;
            while (socket.waitForReadyRead(5000)) {
                parser.Feed(socket.readAll());
                if (const auto reply = parser.Next())
                    return reply->status;
            }
            return -1;
        };
        // The proxy appends the address it saw; what the client wrote before it is not trusted.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(postFrom("10.0.0.1, 198.51.100.4", u"Prin proxy, numărul %1"_qs.arg(i)), 201);
        // The first address differs from that of the earlier posts, but the last one is the same,
        // so this is the fourth submission of 198.51.100.4. If the first address counted, a client
        // could start afresh by making up another one.
        QCOMPARE(postFrom("10.0.0.2, 198.51.100.4", u"Al patrulea prin proxy"_qs), 429);
        QCOMPARE(postFrom("198.51.100.5", u"Alt expeditor prin proxy"_qs), 201);
        const std::vector<server::Submission> stored = Stored();
        // Three from the first address and one from the second; the refused one is missing. The
        // first and the last row show which address was stored as the sender.
        QCOMPARE(stored.size(), std::size_t(4));
        QCOMPARE(stored.front().sender, u"198.51.100.4"_qs);
        QCOMPARE(stored.back().sender, u"198.51.100.5"_qs);
    }

    void refusesUntrustedAndPlainClients()
    {
        // A client that does not trust the test CA gets no answer.
        QSslSocket stranger;
        // A socket with the default settings trusts the system's authorities and not the test CA,
        // so the handshake fails on the client's side.
        stranger.connectToHostEncrypted(u"127.0.0.1"_qs, m_server->Port());
        QVERIFY(!stranger.waitForEncrypted(5000));
        // Plain HTTP on the TLS port is not served.
        QTcpSocket plain;
        plain.connectToHost(u"127.0.0.1"_qs, m_server->Port());
        QVERIFY(plain.waitForConnected(5000));
        plain.write("GET /api/version HTTP/1.1\r\nHost: x\r\n\r\n");
        // The result of the wait is not checked, because the server may answer with a TLS alert,
        // close or stay silent. What counts is that the version never comes back unencrypted.
        plain.waitForReadyRead(2000);
        QVERIFY(!plain.readAll().contains("\"number\""));
    }

    void sigtermFinishesTheRequestsUnderWay()
    {
        const QByteArray body = AppFormEncode(ValidForm(u"Trimis chiar la oprire."_qs));
        HttpsConnection busy = Connect();
        // Announces the full length but sends only the first 10 bytes of the body, so this request
        // is under way when the signal arrives.
        QVERIFY(busy.SendRaw("POST /api/request HTTP/1.1\r\nHost: x\r\nContent-Type: "
                             "application/x-www-form-urlencoded\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body.first(10)));
        HttpsConnection idle = Connect();
        // This connection has finished its request and is only being kept open, which makes it the
        // one the server may close at once.
        QCOMPARE(idle.Request("GET", "/api/version")->status, 200);
        QTest::qWait(200); // the half-sent request has reached the server

        // Terminate is used because Stop would wait for the exit, and the server cannot exit
        // before the rest of the body is sent below.
        m_server->Terminate();
        QVERIFY(idle.WaitForClosed(5000));
        // The idle connection is already closed while the process still runs, because it is
        // waiting for the unfinished request.
        QVERIFY(m_server->IsRunning());
        QVERIFY(busy.SendRaw(body.mid(10)));
        const auto reply = busy.ReadResponse();
        QVERIFY(reply);
        QCOMPARE(reply->status, 201);
        // The answer tells the client not to send another request on this connection, as the
        // server is about to leave.
        QCOMPARE(reply->Header("connection"), QByteArray("close"));
        QVERIFY(m_server->WaitForExit(10000));
        // A stop by SIGTERM counts as a normal end. Dying from the signal would give -1 here.
        QCOMPARE(m_server->ExitCode(), 0);
        QVERIFY(m_server->Log().contains("stopped"));
        QCOMPARE(Stored().size(), std::size_t(1));
    }
};

QTEST_GUILESS_MAIN(ServerApiTest)
#include "tst_server_api.moc"
