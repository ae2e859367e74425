/*
 * Turns the command line into one run of the server or one task on the database, and answers the
 * exit code. RunCommandLine reads options and words, settles the data folder and the database,
 * then picks the command. Serve checks its options first, then builds the answers from the stored
 * list over a short-lived connection, and only then listens. The other commands open a database
 * here and, apart from init, hand it on to the function that does the work. Failures found here
 * end with 2 for a wrong command line and 1 when the work itself fails.
 */
#include "Commands.h"

#include "HttpServer.h"
#include "QuoteStore.h"
#include "ReadAnswers.h"
#include "RequestLog.h"
#include "ReviewCommands.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace server {

namespace {

// The default code stands for a wrong command line; callers pass 1 when a folder, the database or
// the listening socket fails. The message goes to stderr, apart from the regular output on stdout.
int Fail(const QString& message, int code = 2)
{
    std::fprintf(stderr, "tovi-server: %s\n", qPrintable(message));
    return code;
}

// Plain text that no code here ties to the limits and commands it names: whoever changes one of
// them has to change it here too.
const char* const CommandsHelp = R"(Commands:
  init                       create the database (an SQLite file in the data folder, or the
                             tables in the --database); every other command refuses to run on
                             a database that does not exist yet, unless given --create
  serve                      serve the app's API over HTTPS (needs --cert and --key)
  quotes import FILE         publish the quotes of FILE, one a line, as a new version
  submissions [list]         the submissions waiting for review (--all: every one)
  submissions show ID        one submission in full
  submissions approve ID     publish its quote: it joins the list, the version rises
  submissions reject ID      mark it rejected
  export DIR                 write DIR/api/version and DIR/api/quotes (and .gz copies)
                             for a static web host

Fixed limits of serve: request bodies up to 8 KB (larger: 413 before they are read),
headers up to 8 KB and 64 fields (431), request lines up to 8 KB (414), 60 s to write an
answer. Over the connection cap, or over one address's share of it, a client is answered 503
with Retry-After. GET /healthz answers 200 while the database answers, 503 otherwise.)";

// The options are members so that RunCommandLine and Serve ask the parser with the same objects
// instead of repeating names. Defaults mentioned in the descriptions are only text: an option that
// is not given leaves the value in ServeOptions alone or is worked out later.
struct Parsed {
    QCommandLineParser parser;
    QCommandLineOption database{QStringLiteral("database"),
                                QStringLiteral("postgresql://user@host/db (empty parts from "
                                               "PGHOST, PGUSER, ...) or sqlite:PATH; default "
                                               "an SQLite file in the data folder."),
                                QStringLiteral("URL")};
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("The server's data folder (SQLite file, pages/)."),
                               QStringLiteral("DIR")};
    // The one option with a default known to the parser, so its value can be parsed whether or not
    // it was given.
    QCommandLineOption listen{QStringLiteral("listen"),
                              QStringLiteral("Address and port, e.g. 0.0.0.0:443 or [::]:443; "
                                             "port 0 picks a free one."),
                              QStringLiteral("ADDRESS:PORT"), QStringLiteral("127.0.0.1:8443")};
    QCommandLineOption cert{QStringLiteral("cert"),
                            QStringLiteral("PEM certificate chain of the server."),
                            QStringLiteral("FILE")};
    QCommandLineOption key{QStringLiteral("key"), QStringLiteral("PEM private key."),
                           QStringLiteral("FILE")};
    QCommandLineOption insecureHttp{QStringLiteral("insecure-http"),
                                    QStringLiteral("Plain HTTP, for a TLS proxy in front.")};
    QCommandLineOption trustProxy{
        QStringLiteral("trust-proxy"),
        QStringLiteral("From these proxies (addresses or networks, e.g. 127.0.0.1,10.0.0.0/8; "
                       "alone: this host's loopback) take the sender from the last address of "
                       "X-Forwarded-For. The header of any other client is ignored."),
        QStringLiteral("ADDRESSES")};
    QCommandLineOption metricsListen{QStringLiteral("metrics-listen"),
                                     QStringLiteral("Serve counters (Prometheus text) at "
                                                    "http://ADDRESS:PORT/metrics (default: "
                                                    "off)."),
                                     QStringLiteral("ADDRESS:PORT")};
    QCommandLineOption maxPerAddress{QStringLiteral("max-connections-per-address"),
                                     QStringLiteral("Open connections one address (an IPv6 /64) "
                                                    "may hold (default: an eighth of "
                                                    "--max-connections)."),
                                     QStringLiteral("N")};
    QCommandLineOption create{QStringLiteral("create"),
                              QStringLiteral("Create the database if it does not exist yet.")};
    QCommandLineOption threads{QStringLiteral("threads"),
                               QStringLiteral("I/O threads (default: one per processor)."),
                               QStringLiteral("N")};
    QCommandLineOption dbWorkers{QStringLiteral("db-workers"),
                                 QStringLiteral("Database connections (default: on PostgreSQL an "
                                                "eighth of its max_connections, 2 to 32; on "
                                                "SQLite 2)."),
                                 QStringLiteral("N")};
    QCommandLineOption maxConnections{QStringLiteral("max-connections"),
                                      QStringLiteral("Open connections at most (default 2048)."),
                                      QStringLiteral("N")};
    QCommandLineOption submissionLimit{QStringLiteral("submission-limit"),
                                       QStringLiteral("Submissions per sender and window "
                                                      "(default 3/12: 3 in 12 hours)."),
                                       QStringLiteral("COUNT/HOURS")};
    QCommandLineOption headerTimeout{QStringLiteral("header-timeout"),
                                     QStringLiteral("Seconds for the TLS handshake and the "
                                                    "first request's header (default 10)."),
                                     QStringLiteral("SECONDS")};
    QCommandLineOption idleTimeout{QStringLiteral("idle-timeout"),
                                   QStringLiteral("Seconds a kept-alive connection may wait for "
                                                  "its next request (default 20)."),
                                   QStringLiteral("SECONDS")};
    QCommandLineOption bodyTimeout{QStringLiteral("body-timeout"),
                                   QStringLiteral("Seconds for a request body (default 10)."),
                                   QStringLiteral("SECONDS")};
    QCommandLineOption refreshInterval{QStringLiteral("refresh-interval"),
                                       QStringLiteral("Seconds between looks for a list changed "
                                                      "by another process (default 1)."),
                                       QStringLiteral("SECONDS")};
    QCommandLineOption all{QStringLiteral("all"),
                           QStringLiteral("submissions list: reviewed ones as well.")};

    // The members above are complete before this body runs, so they can be handed to the parser
    // here. A new option has to join the addOptions list as well, or the parser treats it as
    // unknown and ends the process.
    Parsed()
    {
        parser.setApplicationDescription(QStringLiteral("The quote server of the Tovi app.\n\n") +
                                         QString::fromUtf8(CommandsHelp));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({database, dataDir, listen, cert, key, insecureHttp, trustProxy,
                           metricsListen, threads, dbWorkers, maxConnections, maxPerAddress,
                           submissionLimit, headerTimeout, idleTimeout, bodyTimeout,
                           refreshInterval, create, all});
        parser.addPositionalArgument(QStringLiteral("command"),
                                     QStringLiteral("init, serve, quotes, submissions or export."),
                                     QStringLiteral("COMMAND [ARGS...]"));
    }
};

// "--trust-proxy" given without addresses trusts a proxy on this host.
QStringList WithTrustProxyValue(const QStringList& arguments)
{
    QStringList out;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        out.append(arguments[i]);
        Networks ignored;
        std::string error;
        if (i > 0 && arguments[i] == QLatin1String("--trust-proxy") &&
            (i + 1 == arguments.size() || arguments[i + 1].startsWith(u'-') ||
             !Networks::Parse(arguments[i + 1].toStdString(), &ignored, &error)))
            out.last() = QStringLiteral("--trust-proxy=127.0.0.0/8,::1");
    }
    return out;
}

// Decides only whether Serve warns about plain HTTP. Text that is not a numeric address, a host
// name such as `localhost` included, counts as not loopback; the error_code form of make_address
// reports it without throwing.
bool IsLoopback(const std::string& address)
{
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address(address, ec);
    return !ec && Unmapped(parsed).is_loopback();
}

// Splits at the last colon, because an IPv6 address has colons of its own: `[::]:443` gives the
// host `::` and port 443. Both a missing colon (-1) and an empty host (0) are refused. Port 0
// passes, as it asks for a free port. The options change only on success, and whether the host is
// a real address is not checked here.
bool ParseListen(const QString& text, ServeOptions& options)
{
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon <= 0)
        return false;
    QString host = text.first(colon);
    if (host.startsWith(u'[') && host.endsWith(u']'))
        host = host.mid(1, host.size() - 2);
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok);
    if (!ok || port > 65535)
        return false;
    options.address = host.toStdString();
    options.port = static_cast<unsigned short>(port);
    return true;
}

// Parses into a ServeOptions of its own, so the --listen address already stored by Serve stays
// untouched and the outputs are written only on success.
bool ParseAddressPort(const QString& text, std::string& address, unsigned short& port)
{
    ServeOptions parsed;
    if (!ParseListen(text, parsed))
        return false;
    address = parsed.address;
    port = parsed.port;
    return true;
}

// An option that is not given is a success that leaves `out` at its default, which lets Serve
// chain the calls. Fractions are allowed: 0.5 gives 500 ms. Zero, negative numbers and more than a
// day (86400 s) are refused.
bool ParseSeconds(const QCommandLineParser& parser, const QCommandLineOption& option,
                  std::chrono::milliseconds& out)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    const double seconds = parser.value(option).toDouble(&ok);
    if (!ok || seconds <= 0 || seconds > 86400)
        return false;
    out = std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
    return true;
}

// Like ParseSeconds, succeeds without touching `out` when the option is not given. On text that is
// no number toInt leaves 0 in `out`, so a caller must not go on with the value after false.
bool ParseCount(const QCommandLineParser& parser, const QCommandLineOption& option, int& out)
{
    if (!parser.isSet(option))
        return true;
    bool ok = false;
    out = parser.value(option).toInt(&ok);
    return ok && out > 0;
}

// Expects `options` to hold the data folder and the database already. All options are checked
// before the database is opened, so a mistake in one of them ends with code 2 before --create can
// make any tables.
int Serve(const Parsed& p, ServeOptions options)
{
    const QCommandLineParser& parser = p.parser;
    if (!ParseListen(parser.value(p.listen), options))
        return Fail(QStringLiteral("--listen takes ADDRESS:PORT"));
    options.tls = !parser.isSet(p.insecureHttp);
    if (parser.isSet(p.trustProxy)) {
        std::string error;
        if (!Networks::Parse(parser.value(p.trustProxy).toStdString(), &options.trustedProxies,
                             &error))
            return Fail(QStringLiteral("--trust-proxy: ") + QString::fromStdString(error));
        if (options.trustedProxies.Empty())
            return Fail(QStringLiteral("--trust-proxy takes the proxies' addresses"));
        // Every client could then write its own X-Forwarded-For and escape the limit.
        if (options.trustedProxies.HasEverything())
            return Fail(QStringLiteral("--trust-proxy ") + parser.value(p.trustProxy) +
                        QStringLiteral(" trusts every address: name the proxies"));
    }
    if (parser.isSet(p.metricsListen) &&
        !ParseAddressPort(parser.value(p.metricsListen), options.metricsAddress,
                          options.metricsPort))
        return Fail(QStringLiteral("--metrics-listen takes ADDRESS:PORT"));
    // Only a warning, since the operator may know the network to be private. The default --listen
    // address is loopback and does not cause it.
    if (!options.tls && !IsLoopback(options.address))
        RequestLog::Message("warning: --insecure-http on " + options.address +
                            ", which is not loopback: submissions and addresses cross the "
                            "network in plain text unless the network itself is private");
    // Whoever can connect from these networks decides which sender the server sees, and
    // submissions are limited per sender, so the log names the networks.
    if (!options.trustedProxies.Empty() && !options.trustedProxies.OnlyLoopback())
        RequestLog::Message("warning: X-Forwarded-For is taken from " +
                            options.trustedProxies.Describe() +
                            ": make sure only your proxies can reach this server from there");
    if (options.tls && (!parser.isSet(p.cert) || !parser.isSet(p.key)))
        return Fail(QStringLiteral("serve needs --cert FILE and --key FILE (or --insecure-http "
                                   "behind a TLS proxy)"));
    // Both are empty when the options are missing, which the check above lets through only with
    // --insecure-http.
    options.certFile = parser.value(p.cert).toStdString();
    options.keyFile = parser.value(p.key).toStdString();
    // The first bad value stops the chain, and the message names all four options because it
    // cannot tell which one failed.
    if (!ParseCount(parser, p.threads, options.ioThreads) ||
        !ParseCount(parser, p.dbWorkers, options.databaseWorkers) ||
        !ParseCount(parser, p.maxConnections, options.maxConnections) ||
        !ParseCount(parser, p.maxPerAddress, options.maxConnectionsPerAddress))
        return Fail(QStringLiteral("--threads, --db-workers, --max-connections and "
                                   "--max-connections-per-address take a positive number"));
    if (!ParseSeconds(parser, p.headerTimeout, options.headerTimeout) ||
        !ParseSeconds(parser, p.idleTimeout, options.idleTimeout) ||
        !ParseSeconds(parser, p.bodyTimeout, options.bodyTimeout) ||
        !ParseSeconds(parser, p.refreshInterval, options.refreshInterval))
        return Fail(QStringLiteral("time-outs and intervals take a positive number of seconds"));
    if (parser.isSet(p.submissionLimit)) {
        // `3/12` gives two parts, count 3 and hours 12. `3` gives one part and `3/12/1` three, so
        // both flags stay false and the value is refused; `3/0` parses but fails the lower bound.
        const QStringList parts = parser.value(p.submissionLimit).split(u'/');
        bool countOk = false;
        bool hoursOk = false;
        if (parts.size() == 2) {
            options.submissionLimit.count = parts[0].toInt(&countOk);
            options.submissionLimit.hours = parts[1].toInt(&hoursOk);
        }
        if (!countOk || !hoursOk || options.submissionLimit.count < 1 ||
            options.submissionLimit.hours < 1)
            return Fail(QStringLiteral("--submission-limit takes COUNT/HOURS, e.g. 3/12"));
    }

    // The answers exist before the first connection is taken.
    std::shared_ptr<const ReadAnswers> answers;
    {
        // This connection is for the start only: the end of the block closes it before the server
        // is made. It is also the one place where serve honours --create.
        Database db(options.database);
        if (!db.Open(p.parser.isSet(p.create)))
            return Fail(db.LastError(), 1);
        // An unset result means that the read failed, and the server does not start without a
        // list.
        const std::optional<QuoteList> list = QuoteStore(db).Read();
        if (!list)
            return Fail(QStringLiteral("cannot read the list: ") + db.LastError(), 1);
        answers = ReadAnswers::Build(*list);
        // Still 0 or less only when --db-workers was not given, as ParseCount refuses such values.
        // The question needs the open connection, hence its place inside the block. A PostgreSQL
        // server with 100 connections, 3 of them reserved, gives 97 / 8 = 12; SQLite gives 2.
        if (options.databaseWorkers <= 0)
            options.databaseWorkers = db.SuggestedWorkers();
    }
    // Has to come before the server is made, because `answers` is moved into it and is null
    // afterwards.
    RequestLog::Message("database " + options.database.Describe().toStdString() +
                        ", list version " + std::to_string(answers->version.number) + " with " +
                        std::to_string(answers->quoteCount) + " quotes, " +
                        std::to_string(options.databaseWorkers) + " connections");
    HttpServer server(options, Pages::Load(options.dataDir), std::move(answers));
    std::string error;
    if (!server.Listen(&error))
        return Fail(QString::fromStdString(error), 1);
    server.Run();
    return 0;
}

} // namespace

// Options are read first, then the data folder, the database address and the command, each step
// ending the run with a message when it fails. The order matters: the default SQLite file lies in
// the data folder, so the folder must be known before the database address is worked out.
int RunCommandLine(const QStringList& arguments)
{
    Parsed p;
    QCommandLineParser& parser = p.parser;
    // --help, --version and unknown options end the process here
    parser.process(WithTrustProxyValue(arguments));
    // The program name and the options are not among these, so the first word is the command
    // wherever the options stand.
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty())
        return Fail(QStringLiteral("no command; see --help"));

    ServeOptions options;
    // AppDataLocation is made from the organization and application names of QCoreApplication;
    // they have to be set before this call, and changing them moves the default folder.
    options.dataDir = parser.isSet(p.dataDir)
                          ? parser.value(p.dataDir)
                          : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Only a command that creates the database makes its folder: a mistyped --data-dir is an
    // error, not a new server.
    const bool create = parser.isSet(p.create) || words.first() == QLatin1String("init");
    // mkpath also succeeds on a folder that is there already, so init can be run again.
    if (create && !QDir().mkpath(options.dataDir))
        return Fail(QStringLiteral("cannot create the data folder ") + options.dataDir, 1);
    QString error;
    const std::optional<DatabaseConfig> config =
        DatabaseConfig::FromUrl(parser.value(p.database), options.dataDir, &error);
    if (!config)
        return Fail(error);
    options.database = *config;

    const QString& command = words.first();
    // Handled ahead of the shared Open below, because Serve opens a database itself and closes it
    // again before it starts to listen.
    if (command == QLatin1String("serve")) {
        if (words.size() != 1)
            return Fail(QStringLiteral("serve takes options only"));
        return Serve(p, std::move(options));
    }
    if (command == QLatin1String("init")) {
        if (words.size() != 1)
            return Fail(QStringLiteral("init takes options only"));
        // init creates with or without --create. On an existing database Open only applies the
        // migrations it does not have yet, so the stored data is kept and a second init does no
        // harm.
        Database db(options.database);
        if (!db.Open(true))
            return Fail(db.LastError(), 1);
        std::printf("database ready: %s\n", qPrintable(options.database.Describe()));
        return 0;
    }
    // Checked before the database is opened, so that a mistyped command together with --create
    // makes no tables. The word counts cover the command itself: `quotes import FILE` is 3,
    // `export DIR` is 2. For submissions any number passes, as ReviewSubmissions gets the
    // remaining words.
    const bool known = (command == QLatin1String("quotes") && words.size() == 3 &&
                        words[1] == QLatin1String("import")) ||
                       (command == QLatin1String("export") && words.size() == 2) ||
                       command == QLatin1String("submissions");
    if (!known)
        return Fail(QStringLiteral("unknown command; see --help"));
    Database db(options.database);
    // Without --create this refuses a missing or empty database, so quotes are not published into
    // a new one by a mistyped path.
    if (!db.Open(parser.isSet(p.create)))
        return Fail(db.LastError(), 1);
    // The check of `known` has made sure that words[2] exists here and words[1] for export.
    if (command == QLatin1String("quotes"))
        return ImportQuotes(db, words[2]);
    if (command == QLatin1String("export"))
        return ExportAnswers(db, words[1]);
    // Only submissions comes this far. The command word is dropped: `submissions approve 7` passes
    // on `approve` and `7`, and a bare `submissions` an empty list.
    return ReviewSubmissions(db, words.mid(1), parser.isSet(p.all));
}

} // namespace server
