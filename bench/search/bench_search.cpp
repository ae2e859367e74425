// One search over 100,000 stored quotes as the search page runs it (the stored file read,
// every quote decoded, folded and matched in a small buffer, only those found kept), side by
// side with the Mono peer's read alone of the same file and with `grep -c -i` over the same
// quotes as text. The search over the list parsed whole must find the same number.
//
//   bench_search    prints
//                   search 100000 quotes: tovi T ms, peer read P ms, grep G ms, tovi/grep R,
//                   peer/tovi X
//
// Best of several runs after a warm-up on every side; the file is in the page cache.

#include "../BenchQuotes.h"
#include "CommonVariables.h"
#include "StoredFiles.h"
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
#include <limits>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype Count = 100'000;
constexpr int Runs = 15;
constexpr int WarmUpRuns = 2;
const QString Keyword = u"ța"_s;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_search: %s\n", qUtf8Printable(message));
    std::exit(1);
}

template <class Operation>
double bestMs(Operation operation)
{
    for (int i = 0; i < WarmUpRuns; ++i)
        operation();
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < Runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        operation();
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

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

qsizetype searchStoredList(const QString& file)
{
    QByteArray bytes;
    QString reason;
    if (core::StoredFiles::ReadBytes(file, bytes, reason) != core::StoredFiles::ReadStatus::Loaded)
        fail(file + u" cannot be read: " + reason);
    const core::Result<QStringList> found =
        search::StringHelper::SearchStoredQuotes(bytes, QLocale().toLower(Keyword));
    if (!found)
        fail(file + u" does not load: " + found.GetError().ToString());
    return found.Value().size();
}

// The search as it ran before it matched on the stored bytes: the list parsed whole, then
// every quote folded and matched. Its count must be the same.
qsizetype searchParsedList(const QString& file)
{
    auto parsed = core::StoredFiles::Parse<core::Quotes>(file);
    if (parsed.status != core::StoredFiles::ReadStatus::Loaded)
        fail(file + u" does not load");
    return search::StringHelper::SearchQuotes(parsed.record.Value().List,
                                              QLocale().toLower(Keyword))
        .size();
}

double peerReadMs(const QString& file)
{
#ifdef TOVI_PEER_EXE
    const QString output =
        QString::fromUtf8(run(QStringLiteral(TOVI_MONO), {QStringLiteral(TOVI_PEER_EXE), u"bench"_s,
                                                          file, QString::number(Runs)}));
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
    QFile plain(text);
    if (!plain.open(QIODevice::WriteOnly) || plain.write(quotes.List.join(u'\n').toUtf8()) < 0)
        fail(u"cannot write the plain quotes"_s);
    plain.close();

    qsizetype found = 0;
    const double toviMs = bestMs([&] { found = searchStoredList(stored); });
    qsizetype foundParsed = 0;
    const double parsedMs = bestMs([&] { foundParsed = searchParsedList(stored); });
    if (foundParsed != found)
        fail(u"the search found %1 quotes, the whole-list search %2"_s.arg(found).arg(foundParsed));
    const double readMs = bestMs([&] { core::StoredFiles::Parse<core::Quotes>(stored); });
    const double peerMs = peerReadMs(stored);
    QByteArray grepCount;
    const double grepMs = bestMs([&] {
        grepCount = run(u"grep"_s, {u"-c"_s, u"-i"_s, Keyword, text}).trimmed();
    });

    QString line =
        u"search %1 quotes: tovi %2 ms"_s.arg(Count).arg(QString::number(toviMs, 'f', 1));
    if (peerMs >= 0) {
        line += u", peer read %1 ms"_s.arg(QString::number(peerMs, 'f', 1));
    } else {
        line += u", peer read (no Mono peer in this build)"_s;
    }
    line += u", grep %1 ms, tovi/grep %2"_s.arg(QString::number(grepMs, 'f', 1),
                                                QString::number(toviMs / grepMs, 'f', 2));
    if (peerMs >= 0)
        line += u", peer/tovi %1"_s.arg(QString::number(peerMs / toviMs, 'f', 1));
    std::printf("%s\n", qUtf8Printable(line));
    std::fprintf(stderr,
                 "(%lld found by the search, %s lines by grep, keyword \"%s\"; the whole list "
                 "read alone %.1f ms, then searched %.1f ms)\n",
                 static_cast<long long>(found), grepCount.constData(), qUtf8Printable(Keyword),
                 readMs, parsedMs);
    return 0;
}
