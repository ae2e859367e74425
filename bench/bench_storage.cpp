// bench_storage: how fast the stored quote list reads and writes, against .NET's own
// BinaryFormatter (the Mono peer, when the build has it), and how much memory a read takes
// next to the list it produces.
//
//   bench_storage                 prints one line per operation and size
//   bench_storage --peak FILE     (internal) one read of FILE in a fresh process, printing
//                                 peak_bytes=<n> list_bytes=<n> count=<n>
//
// Timings are in process on bytes already in memory, best of several runs after a warm-up,
// so disk and start-up stay out of them on both sides. A read goes through the parse the app
// reads its files with, the one fed a piece at a time: the bytes are handed to it as its
// file hands them, in whatever pieces it asks for, as the peer reads from a stream over them.
// "Warm" includes the heap: Mono's collector keeps the memory it has grown to from one run
// to the next, while glibc hands freed blocks back to the kernel and then pays a page fault
// for every 4 KiB of them again (a third of a 100,000-quote read on a VM where a fault costs
// about 2.5 µs). The timing process therefore tells glibc to keep its heap; the memory runs
// use the defaults.
//
// The floor is what no reader can go below: reading the file's bytes (from the page cache)
// and transcoding the quotes' UTF-8 once, in one piece, with the fastest decoder there is.

#include "BenchQuotes.h"
#include "DateTime.h"
#include "StoredFiles.h"
#include "nrbf/RecordFile.h"
#include "nrbf/Utf8.h"
#include "records/Quotes.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using bench::makeQuotes;
using core::Quotes;
using core::nrbf::WriteRecord;

// Bytes in memory as the stream a stored file is read through: each read copies as much as
// the parse has room for, as the system's read of a file in the page cache does.
class MemoryStream final : public core::nrbf::ByteStream {
public:
    explicit MemoryStream(QByteArrayView bytes) : m_bytes(bytes) {}

    qint64 Read(char* into, qint64 capacity) override
    {
        const qint64 count = std::min(capacity, qint64(m_bytes.size()) - m_at);
        std::memcpy(into, m_bytes.data() + m_at, std::size_t(count));
        m_at += count;
        return count;
    }
    qint64 ExpectedSize() const override { return m_bytes.size(); }

private:
    QByteArrayView m_bytes;
    qint64 m_at = 0;
};

// A read as the app makes it.
core::Result<Quotes> readAsTheAppDoes(QByteArrayView bytes)
{
    MemoryStream stream(bytes);
    return core::nrbf::ReadRecord<Quotes>(stream);
}

struct Size {
    qsizetype quotes;
    int runs; // timed runs per operation, on each side
};
constexpr Size sizes[] = {{1'000, 200}, {10'000, 50}, {100'000, 10}};
constexpr int warmUpRuns = 2; // as many as the peer does

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_storage: %s\n", qUtf8Printable(message));
    std::exit(1);
}

void printLine(const QString& line)
{
    std::fputs(qUtf8Printable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// --- timing --------------------------------------------------------------------------

// Best of `runs` after the warm-up, in milliseconds. The operation's result is destroyed
// outside the timed part, as the peer's garbage collector frees its results outside its own.
template <class Operation>
double bestMs(int runs, Operation operation)
{
    for (int i = 0; i < warmUpRuns; ++i)
        operation();
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        [[maybe_unused]] const auto result = operation(); // freed after `end`
        const auto end = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::milli>(end - start).count());
    }
    return best;
}

struct PeerFigures {
    double readMs = 0;
    double writeMs = 0;
};

QByteArray runToCompletion(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    const QString command = (QStringList{program} + arguments).join(u' ');
    if (!process.waitForStarted(60'000))
        fail(command + u": " + process.errorString());
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        fail(command + u" failed (exit code %1)"_s.arg(process.exitCode()));
    return process.readAllStandardOutput();
}

std::optional<PeerFigures> peerFigures(const QString& file, qsizetype count, int runs)
{
#ifdef TOVI_PEER_EXE
    const QString output = QString::fromUtf8(
        runToCompletion(QStringLiteral(TOVI_MONO),
                        {QStringLiteral(TOVI_PEER_EXE), u"bench"_s, file, QString::number(runs)}));
    static const QRegularExpression figures(
        uR"(read_ms=([0-9.]+) write_ms=([0-9.]+) count=([0-9]+))"_s);
    const QRegularExpressionMatch match = figures.match(output);
    if (!match.hasMatch())
        fail(u"the peer printed no figures: "_s + output.trimmed());
    if (match.captured(3).toLongLong() != count)
        fail(u"the peer read %1 quotes, not %2"_s.arg(match.captured(3)).arg(count));
    return PeerFigures{match.captured(1).toDouble(), match.captured(2).toDouble()};
#else
    Q_UNUSED(file);
    Q_UNUSED(count);
    Q_UNUSED(runs);
    return std::nullopt;
#endif
}

QString timingLine(const char* operation, qsizetype count, double toviMs,
                   std::optional<double> peerMs)
{
    QString line = u"%1 %2 quotes: tovi %3 ms"_s.arg(QLatin1StringView(operation))
                       .arg(count)
                       .arg(QString::number(toviMs, 'f', 1));
    if (peerMs) {
        line += u", peer %1 ms, peer/tovi %2"_s.arg(QString::number(*peerMs, 'f', 1),
                                                    QString::number(*peerMs / toviMs, 'f', 1));
    }
    return line;
}

// The floor's operation: the file read whole, then all of the quotes' text decoded once.
double floorMs(const QString& file, const Quotes& quotes, int runs)
{
    QByteArray text;
    for (const QString& quote : quotes.List)
        text += quote.toUtf8();
    const qsizetype textSize = text.size();
    text.append(QByteArray(core::nrbf::Utf8::ReadSlack, '\0'));
    std::vector<char16_t> units(std::size_t(textSize + core::nrbf::Utf8::WriteSlack));
    return bestMs(runs, [&] {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            fail(file + u": " + in.errorString());
        const QByteArray bytes = in.readAll();
        const qsizetype decoded = core::nrbf::Utf8::DecodePadded(
            reinterpret_cast<const unsigned char*>(text.constData()), textSize, units.data());
        if (decoded < 0 || bytes.size() < textSize)
            fail(u"the floor's text does not decode"_s);
        return bytes;
    });
}

// --- memory --------------------------------------------------------------------------

// A /proc/self/status figure such as "VmRSS:", in bytes; -1 if the system has none.
qint64 statusBytes(QByteArrayView key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Makes the peak resident set start again from the current one; false where the kernel
// does not offer that.
bool resetPeak()
{
    QFile clearRefs(u"/proc/self/clear_refs"_s);
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

qint64 peakSoFar(bool wasReset)
{
    if (wasReset) {
        if (const qint64 hwm = statusBytes("VmHWM:"); hwm >= 0)
            return hwm;
    }
    // The peak since the process started: with nothing before the read but start-up and a
    // tiny warm-up, that is still the read's.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return qint64(usage.ru_maxrss) * 1024;
}

// What the loaded list needs to occupy: for every entry its QString in the QList's array
// (sizeof(QString)) and its text's block (a 16-byte header and the UTF-16 with its
// terminator), plus the array's own 16-byte header. A block that several texts share counts
// once, whole. Spare capacity in the array or in a text's own block and the allocator's
// overhead are left out: they are part of what a read costs beyond the list, which is what
// the ratio is about.
qint64 listFootprint(const QStringList& list)
{
    constexpr qint64 blockHeader = 16; // QArrayData: reference count, flags, capacity
    qint64 bytes = blockHeader + qint64(list.size()) * qint64(sizeof(QString));
    struct Use {
        qsizetype texts = 0;
        qint64 units = 0;
    };
    QHash<QArrayData*, Use> blocks;
    for (const QString& text : list) {
        if (QArrayData* block = const_cast<QString&>(text).data_ptr().d_ptr()) {
            Use& use = blocks[block];
            ++use.texts;
            use.units = text.size() + 1;
        }
    }
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it) {
        const qint64 units =
            it.value().texts > 1 ? it.key()->allocatedCapacity() : it.value().units;
        bytes += blockHeader + units * 2;
    }
    return bytes;
}

// The child's side: one read of the file, as the app loads it. "Peak" is the highest
// resident set during the read above the one just before it, so it counts the parse's window
// onto the file, the parsed graph that exists while the record is bound, the list, and
// whatever the allocator holds on to meanwhile.
int measurePeak(const QString& path)
{
    // A read of a tiny file first, so that faulting in the reader's code and Qt's UTF-8
    // tables does not count as the read's memory.
    {
        Quotes tiny;
        tiny.List = {u"Înțelepciunea își are rădăcina în școală."_s};
        if (!readAsTheAppDoes(WriteRecord(tiny)))
            fail(u"the tiny warm-up file does not read back"_s);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(path + u": " + file.errorString());
    }

    const bool wasReset = resetPeak();
    const qint64 baseline = statusBytes("VmRSS:");
    if (baseline < 0)
        fail(u"no /proc/self/status to measure memory with"_s);
    qint64 peak = 0;
    qint64 listBytes = 0;
    qsizetype count = 0;
    {
        const core::StoredFiles::ParsedFile<Quotes> parsed = core::StoredFiles::Parse<Quotes>(path);
        peak = std::max(peakSoFar(wasReset), statusBytes("VmRSS:"));
        if (parsed.status != core::StoredFiles::ReadStatus::Loaded)
            fail(path + u": " + parsed.reason);
        listBytes = listFootprint(parsed.record.Value().List);
        count = parsed.record.Value().List.size();
    }
    std::printf("peak_bytes=%lld list_bytes=%lld count=%lld\n",
                static_cast<long long>(peak - baseline), static_cast<long long>(listBytes),
                static_cast<long long>(count));
    return 0;
}

QString memoryLine(const QString& file, qsizetype count)
{
    const QString output = QString::fromUtf8(
        runToCompletion(QCoreApplication::applicationFilePath(), {u"--peak"_s, file}));
    static const QRegularExpression figures(
        uR"(peak_bytes=(-?[0-9]+) list_bytes=([0-9]+) count=([0-9]+))"_s);
    const QRegularExpressionMatch match = figures.match(output);
    if (!match.hasMatch())
        fail(u"the memory run printed no figures: "_s + output.trimmed());
    if (match.captured(3).toLongLong() != count)
        fail(u"the memory run read %1 quotes, not %2"_s.arg(match.captured(3)).arg(count));
    const double peak = match.captured(1).toDouble();
    const double list = match.captured(2).toDouble();
    constexpr double megabyte = 1'000'000.0;
    return u"read %1 quotes: peak %2 MB, list %3 MB, peak/list %4"_s.arg(count).arg(
        QString::number(peak / megabyte, 'f', 1), QString::number(list / megabyte, 'f', 1),
        QString::number(peak / list, 'f', 2));
}

// --- the run -------------------------------------------------------------------------

void benchmark(const QTemporaryDir& dir, const Size& size)
{
    const Quotes quotes = makeQuotes(size.quotes);
    const QByteArray bytes = WriteRecord(quotes);
    const QString file = dir.filePath(u"quotes_%1.bin"_s.arg(size.quotes));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            fail(file + u": " + out.errorString());
    }

    // Timing something that gives the wrong answer would be pointless.
    const core::Result<Quotes> readBack = readAsTheAppDoes(bytes);
    if (!readBack || !(readBack.Value() == quotes))
        fail(u"%1 quotes do not read back as written"_s.arg(size.quotes));
    if (WriteRecord(readBack.Value()) != bytes)
        fail(u"%1 quotes do not write back byte for byte"_s.arg(size.quotes));

    const double readMs = bestMs(size.runs, [&] { return readAsTheAppDoes(bytes); });
    const double writeMs = bestMs(size.runs, [&] { return WriteRecord(quotes); });
    const std::optional<PeerFigures> peer = peerFigures(file, size.quotes, size.runs);

    printLine(
        timingLine("read", size.quotes, readMs, peer ? std::optional(peer->readMs) : std::nullopt));
    printLine(timingLine("write", size.quotes, writeMs,
                         peer ? std::optional(peer->writeMs) : std::nullopt));
    printLine(u"floor %1 quotes: %2 ms"_s.arg(size.quotes)
                  .arg(QString::number(floorMs(file, quotes, size.runs), 'f', 1)));
    printLine(memoryLine(file, size.quotes));
}

} // namespace

int main(int argc, char** argv)
{
    // The memory run stays as bare as possible: no application object, nothing but the read.
    if (argc == 3 && QByteArrayView(argv[1]) == "--peak")
        return measurePeak(QString::fromLocal8Bit(argv[2]));
    if (argc != 1) {
        std::fprintf(stderr, "usage: bench_storage\n");
        return 2;
    }

    // Nothing up to the largest buffer of a run (the 100,000-quote file) goes to mmap, and
    // nothing freed is trimmed: see the top of the file.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());

    QCoreApplication app(argc, argv);
#ifndef TOVI_PEER_EXE
    std::fprintf(stderr, "bench_storage: built without the Mono peer; printing our figures only\n");
#endif
    const QTemporaryDir dir;
    if (!dir.isValid())
        fail(u"no temporary directory: "_s + dir.errorString());
    for (const Size& size : sizes)
        benchmark(dir, size);
    return 0;
}
