// One search over 100,000 stored quotes as the search page runs it (the stored file read, its
// texts decoded, checked and matched in pieces side by side, only those found kept), side by
// side with the Mono peer's read alone of the same file and with `grep -c -i` over the same
// quotes as text; then the same with 10,000 own quotes beside them (the page's search with
// its own pass, grep over all 110,000). The search over the list parsed whole, with the own
// pass over its finds, must find the same number.
//
//   bench_search    prints
//                   search 100000 quotes: tovi T ms, peer read P ms, grep G ms, tovi/grep R,
//                   peer/tovi X
//                   search 100000 quotes + 10000 own: tovi T ms, grep G ms, tovi/grep R
//                   and under each the spread: every run's median and slowest
//   bench_search --profile [N]
//                   only N searches (200 unless told), for a profiler
//
// The searches and grep take turns, run by run, so that both meet the same load on a busy
// machine; best of several runs after a warm-up on every side; the files are in the page
// cache.

#include "../BenchQuotes.h"
#include "CommonVariables.h"
#include "StoredFiles.h"
#include "ownquotes/OwnQuotesSearch.h"
#include "search/StringHelper.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype Count = 100'000;
constexpr qsizetype OwnCount = 10'000;
// The peer is given this same number, so its best and ours are taken over equally many timed runs.
constexpr int Runs = 15;
constexpr int WarmUpRuns = 2;
// The search gets this lower-cased, while grep gets it as written and leaves case to `-i`.
const QString Keyword = u"ța"_s;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_search: %s\n", qUtf8Printable(message));
    std::exit(1);
}

// Every run's time of one operation.
struct Timings {
    std::vector<double> ms;

    template <class Operation>
    void Time(Operation&& operation)
    {
        const auto start = std::chrono::steady_clock::now();
        operation();
        const auto end = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::vector<double> Sorted() const
    {
        std::vector<double> sorted(ms.begin() + WarmUpRuns, ms.end());
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
    double Best() const { return Sorted().front(); }
    double Median() const { return Sorted()[std::size_t(Runs / 2)]; }
    double Slowest() const { return Sorted().back(); }
};

// The operations take turns, warm-up runs first.
template <class... Operations>
void takeTurns(std::pair<Timings*, Operations>... operations)
{
    for (int i = 0; i < WarmUpRuns + Runs; ++i)
        (operations.first->Time(operations.second), ...);
}

template <class Operation>
double bestMs(Operation operation)
{
    Timings timings;
    takeTurns(std::pair{&timings, operation});
    return timings.Best();
}

QString figure(double ms)
{
    return QString::number(ms, 'f', 1);
}

// Returns what the program wrote to standard output; its error output goes straight to ours and
// cannot mix with the figures. The exit code is not looked at, only that the program did not
// crash: grep exits with 1 when no line matches.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(60'000) || !process.waitForFinished(-1) ||
        process.exitStatus() != QProcess::NormalExit)
        fail(program + u" did not run: " + process.errorString());
    return process.readAllStandardOutput();
}

// The search as the page runs it, which lets go of the last search's results on a helper.
qsizetype searchStoredList(const QString& file, const QStringList& own = {})
{
    QByteArray bytes;
    QString reason;
    if (search::StringHelper::ReadStoredFile(file, bytes, reason) !=
        core::StoredFiles::ReadStatus::Loaded)
        fail(file + u" cannot be read: " + reason);
    core::Result<QStringList> found =
        search::StringHelper::SearchStoredQuotes(bytes, QLocale().toLower(Keyword), own);
    if (!found)
        fail(file + u" does not load: " + found.GetError().ToString());
    const qsizetype count = found.Value().size();
    search::StringHelper::ReleaseLater(std::move(found).Value());
    return count;
}

// The search as it ran before it matched on the stored bytes: the list parsed whole, then
// every quote folded and matched, then the own quotes. Its count must be the same.
qsizetype searchParsedList(const QString& file, const QStringList& own = {})
{
    auto parsed = core::StoredFiles::Parse<core::Quotes>(file);
    if (parsed.status != core::StoredFiles::ReadStatus::Loaded)
        fail(file + u" does not load");
    const QString lowered = QLocale().toLower(Keyword);
    QStringList found = search::StringHelper::SearchQuotes(parsed.record.Value().List, lowered);
    ownquotes::AppendOwnMatches(found, own, lowered);
    return found.size();
}

// Own quotes as a user would have them: written apart from the list, a few copied from it.
QStringList makeOwnQuotes(const QStringList& stored)
{
    std::mt19937 random(25);
    QStringList own;
    for (qsizetype i = 0; i < OwnCount; ++i)
        own.append(i % 100 == 0 ? stored[qsizetype(random() % stored.size())]
                                : bench::makeQuote(random));
    return own;
}

void writeText(const QString& path, const QStringList& quotes)
{
    QFile plain(path);
    if (!plain.open(QIODevice::WriteOnly) || plain.write(quotes.join(u'\n').toUtf8()) < 0)
        fail(u"cannot write the plain quotes"_s);
}

// Milliseconds of the peer's best read, or -1 in a build without the peer, which `main` tests for
// before it prints a ratio.
double peerReadMs(const QString& file)
{
#ifdef TOVI_PEER_EXE
    const QString output =
        QString::fromUtf8(run(QStringLiteral(TOVI_MONO), {QStringLiteral(TOVI_PEER_EXE), u"bench"_s,
                                                          file, QString::number(Runs)}));
    // The `.*` skips the write figure in between: "read_ms=12.5 write_ms=9.0 count=100000" gives
    // 12.5 and 100000.
    static const QRegularExpression figures(uR"(read_ms=([0-9.]+) .*count=([0-9]+))"_s);
    const QRegularExpressionMatch match = figures.match(output);
    if (!match.hasMatch() || match.captured(2).toLongLong() != Count)
        fail(u"the peer printed no figures: "_s + output.trimmed());
    return match.captured(1).toDouble();
#else
    Q_UNUSED(file);
    return -1.0;
#endif
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const core::Quotes quotes = bench::makeQuotes(Count);
    core::StoredFiles files(folder.path());
    if (!files.Write(core::CommonVariables::QuotesListPathFile, quotes))
        fail(u"cannot write the quote list"_s);
    const QString stored = files.PathOf(core::CommonVariables::QuotesListPathFile);
    const QString text = folder.filePath(u"quotes.txt"_s);
    writeText(text, quotes.List);
    const QStringList own = makeOwnQuotes(quotes.List);
    const QString allText = folder.filePath(u"all-quotes.txt"_s);
    writeText(allText, quotes.List + own);

    if (argc > 1 && QByteArrayView(argv[1]) == "--profile") {
        const int searches = argc > 2 ? std::atoi(argv[2]) : 200;
        for (int i = 0; i < searches; ++i)
            searchStoredList(stored, own);
        return 0;
    }

    qsizetype found = 0;
    qsizetype foundWithOwn = 0;
    QByteArray grepCount;
    QByteArray grepAllCount;
    Timings tovi, toviOwn, grep, grepAll;
    takeTurns(
        std::pair{&tovi, [&] { found = searchStoredList(stored); }},
        std::pair{&grep,
                  [&] {
                      grepCount = run(u"grep"_s, {u"-c"_s, u"-i"_s, Keyword, text}).trimmed();
                  }},
        std::pair{&toviOwn, [&] { foundWithOwn = searchStoredList(stored, own); }},
        std::pair{&grepAll, [&] {
                      grepAllCount = run(u"grep"_s, {u"-c"_s, u"-i"_s, Keyword, allText}).trimmed();
                  }});
    qsizetype foundParsed = 0;
    const double parsedMs = bestMs([&] { foundParsed = searchParsedList(stored); });
    if (foundParsed != found)
        fail(u"the search found %1 quotes, the whole-list search %2"_s.arg(found).arg(foundParsed));
    if (const qsizetype expected = searchParsedList(stored, own); expected != foundWithOwn) {
        fail(u"the search with own quotes found %1, the whole-list search %2"_s.arg(foundWithOwn)
                 .arg(expected));
    }
    const double readMs = bestMs([&] { core::StoredFiles::Parse<core::Quotes>(stored); });
    const double peerMs = peerReadMs(stored);
    const double toviMs = tovi.Best();
    const double grepMs = grep.Best();

    QString line = u"search %1 quotes: tovi %2 ms"_s.arg(Count).arg(figure(toviMs));
    if (peerMs >= 0) {
        line += u", peer read %1 ms"_s.arg(figure(peerMs));
    } else {
        line += u", peer read (no Mono peer in this build)"_s;
    }
    line += u", grep %1 ms, tovi/grep %2"_s.arg(figure(grepMs),
                                                QString::number(toviMs / grepMs, 'f', 2));
    if (peerMs >= 0)
        line += u", peer/tovi %1"_s.arg(QString::number(peerMs / toviMs, 'f', 1));
    std::printf("%s\n", qUtf8Printable(line));
    const auto spread = [](const Timings& a, const Timings& b) {
        return u"    median tovi %1 ms, grep %2 ms; slowest tovi %3 ms, grep %4 ms"_s.arg(
            figure(a.Median()), figure(b.Median()), figure(a.Slowest()), figure(b.Slowest()));
    };
    std::printf("%s\n", qUtf8Printable(spread(tovi, grep)));
    std::printf("%s\n",
                qUtf8Printable(u"search %1 quotes + %2 own: tovi %3 ms, grep %4 ms, "
                               u"tovi/grep %5"_s.arg(Count)
                                   .arg(OwnCount)
                                   .arg(figure(toviOwn.Best()), figure(grepAll.Best()),
                                        QString::number(toviOwn.Best() / grepAll.Best(), 'f', 2))));
    std::printf("%s\n", qUtf8Printable(spread(toviOwn, grepAll)));
    std::fprintf(stderr,
                 "(%lld found by the search, %s lines by grep, keyword \"%s\"; with the own "
                 "quotes %lld and %s; the whole list read alone %.1f ms, then searched %.1f ms)\n",
                 static_cast<long long>(found), grepCount.constData(), qUtf8Printable(Keyword),
                 static_cast<long long>(foundWithOwn), grepAllCount.constData(), readMs, parsedMs);
    return 0;
}
