// bench_startup: how long a later run of the app takes from the moment it is started to its
// first frame and to having every stored file in memory, next to the first frame of a bare
// Qt Quick window of the same size (bare_window) started the same way.
//
//   bench_startup      prints, per list size, one line of the figures, then the medians of
//                      the CPU time to ready and of the parts of the start:
//   startup 100000 quotes: first frame 120 ms, data ready 135 ms, bare window 110 ms,
//   ready/bare 1.23
//     CPU time to ready: 130.0 ms (bare window 90.0 ms to its first frame)
//     start to main: 18.0 ms (bare window 14.0 ms)       loading the libraries
//     main to set-up: 6.0 ms (bare window 2.0 ms)        the app's objects, its first scene
//     set-up to engine: 3.0 ms (bare window 3.0 ms)      the QML engine
//     engine to layouts: 9.0 ms (bare window 6.0 ms)     loading the window's layouts
//     layouts to first frame: 1.0 ms (bare window 1.0 ms)
//   bench_startup --prepare DIR [QUOTES]
//                      only writes a later run's data folder (100000 quotes by default) into
//                      DIR, for a look at the app's start with a profiler
//
// Each figure is the median of several runs in fresh processes, after a warm-up run of each
// program so that the binaries, the Qt libraries and the data files are in the page cache:
// what is measured is the start-up work, not the disk. The platform plugin is the one
// QT_QPA_PLATFORM names, offscreen when it names none; run it under xvfb-run with
// QT_QPA_PLATFORM=xcb to include a real X server.

#include "CommonVariables.h"
#include "DateTime.h"
#include "nrbf/RecordFile.h"
#include "records/Categories.h"
#include "records/PersonalData.h"
#include "records/Quotes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <random>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

using core::CommonVariables;

constexpr qsizetype sizes[] = {10'000, 100'000};
constexpr int timedRuns = 5;
constexpr int runTimeoutMs = 120'000;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_startup: %s\n", qUtf8Printable(message));
    std::exit(1);
}

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// --- the data folder -----------------------------------------------------------------

// Romanian words with every diacritic in both cases. About one character in seven comes out
// as a two-byte UTF-8 sequence, rather more than in ordinary prose, so decoding the list at
// start-up is measured on the hard side.
constexpr QStringView words[] = {
    u"răbdarea", u"încrederea", u"înțelege",   u"știe",      u"mâna",     u"țărmul",   u"fără",
    u"gândul",   u"săracul",    u"bogăția",    u"prietenul", u"sufletul", u"cântecul", u"pădurea",
    u"câmpul",   u"zâmbetul",   u"ușa",        u"își",       u"găsește",  u"drumul",   u"către",
    u"casă",     u"vântul",     u"ploaia",     u"și",        u"în",       u"nu",       u"se",
    u"o",        u"un",         u"ca",         u"mai",       u"cel",      u"care",     u"când",
    u"dacă",     u"până",       u"doar",       u"totul",     u"nimic",    u"lucrul",   u"muncit",
    u"Ștefan",   u"Țepeș",      u"Înțeleptul", u"Brâncuși",  u"Creangă",  u"Sibiu",    u"ÎNVAȚĂ",
    u"ȘTIINȚA",  u"ȚARA",       u"MÂINE",      u"ĂSTA",      u"Ăla",
};

constexpr QStringView authors[] = {
    u"Mihai Eminescu",      u"Ion Creangă",   u"Lucian Blaga",  u"Nicolae Iorga",
    u"Constantin Brâncuși", u"Tudor Arghezi", u"George Coșbuc", u"Mircea Eliade",
};

// One quote of 40 to 200 characters. Plain modulo rather than a distribution, whose
// results differ between standard libraries: the list must be the same everywhere. About
// one in five carries its author on a line of its own ("@" is the stored line break).
QString makeQuote(std::mt19937& random)
{
    const auto length = qsizetype(40 + random() % 161);
    QString tail;
    if (random() % 5 == 0)
        tail = u"@— "_s + authors[random() % std::size(authors)].toString();

    // The sentence, with room kept for its full stop.
    const qsizetype body = length - tail.size() - 1;
    QString text;
    text.reserve(length + 16);
    bool capital = true;
    while (text.size() < body) {
        QStringView word = words[random() % std::size(words)];
        if (capital) {
            text += word.first(1).toString().toUpper();
            word = word.sliced(1);
        }
        text += word;
        const unsigned pause = random() % 10;
        capital = pause == 0;
        text += pause == 0 ? u". "_s : pause == 1 ? u", "_s : u" "_s;
    }
    text.truncate(body);
    while (text.back() == u' ' || text.back() == u',' || text.back() == u'.')
        text.chop(1);
    // Cutting at a pause may have left the sentence a little short: make up the length drawn.
    while (body - text.size() >= 3)
        text += u" și"_s;
    while (text.size() < body)
        text += u'ă';
    text += u'.';
    text += tail;
    return text;
}

core::Quotes makeQuotes(qsizetype count)
{
    std::mt19937 random(4012); // fixed: every run and every machine gets the same list
    core::Quotes quotes;
    quotes.List.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        quotes.List.append(makeQuote(random));
    quotes.BuildNumber = 318;
    quotes.LastUpdateTime = core::DateTime(638'500'000'000'000'000, core::DateTimeKind::Local);
    return quotes;
}

template <class Record>
void writeRecord(const QDir& folder, const QString& fileName, const Record& record)
{
    QFile file(folder.filePath(fileName));
    const QByteArray bytes = core::nrbf::WriteRecord(record);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        fail(u"cannot write "_s + file.fileName() + u": "_s + file.errorString());
}

// The folder of a later run: the app has been started before, so the stored files exist
// and the first-run preference is set.
void prepareLaterRun(const QDir& folder, qsizetype quoteCount)
{
    writeRecord(folder, CommonVariables::QuotesListPathFile, makeQuotes(quoteCount));
    writeRecord(folder, CommonVariables::PersonalDataPathFile, core::PersonalData{});
    writeRecord(folder, CommonVariables::CategoriesPathFile,
                core::Categories{QStringList{CommonVariables::DefaultCategory}});

    QSettings preferences(folder.filePath(u"preferences.ini"_s), QSettings::IniFormat);
    preferences.setValue(CommonVariables::PrefsFirstRun, u"Mon Jan 15 09:30:00 2024"_s);
    preferences.sync();
    if (preferences.status() != QSettings::NoError)
        fail(u"cannot write "_s + preferences.fileName());
}

// What a run must leave alone: a first run, or a list found damaged, would rewrite or
// move the quote file, and the run would then measure something else.
struct FileStamp {
    qint64 size = -1;
    QDateTime modified;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

FileStamp stampOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {info.size(), info.lastModified()};
}

// --- running the programs ------------------------------------------------------------

// A desktop session's runtime folder (XDG_RUNTIME_DIR) is in memory (tmpfs). Without one,
// Qt puts it in /tmp, which may be on the disk: the app's single-instance socket is then
// made where the file system's journal can keep it waiting behind the writes of the run
// before, which no user's session has. Both programs get a folder in memory instead.
QString runtimeFolderInMemory()
{
    static QTemporaryDir folder(u"/dev/shm/bench_startup-runtime-XXXXXX"_s);
    return folder.isValid() ? folder.path() : QString();
}

QProcessEnvironment reportingEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"TOVI_STARTUP_REPORT"_s, u"1"_s);
    if (environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (environment.value(u"XDG_RUNTIME_DIR"_s).isEmpty() && !runtimeFolderInMemory().isEmpty())
        environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeFolderInMemory());
    return environment;
}

// What one run reported, in milliseconds from just before the process was started: the
// moments named `first-frame-ns`, `data-ready-ns`, ..., the points of its start in the order
// reached (`point-ns NAME`), and its CPU time (`cpu-ns`, all its threads).
struct Report {
    std::map<QByteArray, double> at;
    std::vector<std::pair<QByteArray, double>> points;
    double cpuMs = 0;
};

Report timedRun(const QString& program, const QStringList& arguments,
                const std::vector<QByteArray>& keys)
{
    static const QProcessEnvironment environment = reportingEnvironment();
    QProcess process;
    process.setProcessEnvironment(environment);
    const qint64 startNs = monotonicNanoseconds();
    process.start(program, arguments);
    const QString command = (QStringList{program} + arguments).join(u' ');
    if (!process.waitForStarted(runTimeoutMs))
        fail(command + u": "_s + process.errorString());
    if (!process.waitForFinished(runTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        fail(command + u" did not finish in time; its errors:\n"_s +
             QString::fromLocal8Bit(process.readAllStandardError()));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        fail(command + u" failed (exit code %1); its errors:\n"_s.arg(process.exitCode()) +
             QString::fromLocal8Bit(process.readAllStandardError()));
    }

    const QByteArray output = process.readAllStandardOutput();
    const auto sinceStart = [startNs](const QByteArray& ns) {
        return double(ns.toLongLong() - startNs) / 1e6;
    };
    Report report;
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 2 && fields[0] == "cpu-ns")
            report.cpuMs = double(fields[1].toLongLong()) / 1e6;
        else if (fields.size() == 2)
            report.at[fields[0]] = sinceStart(fields[1]);
        else if (fields.size() == 3 && fields[0] == "point-ns")
            report.points.emplace_back(fields[1], sinceStart(fields[2]));
    }
    for (const QByteArray& key : keys) {
        if (report.at.count(key) == 0 || report.at[key] <= 0)
            fail(command + u" reported no "_s + QString::fromLatin1(key) + u" after its start: "_s +
                 QString::fromLocal8Bit(output));
    }
    return report;
}

Report runApp(const QString& dataFolder)
{
    return timedRun(QStringLiteral(TOVI_APP_EXE), {u"--data-dir"_s, dataFolder},
                    {QByteArrayLiteral("first-frame-ns"), QByteArrayLiteral("data-ready-ns")});
}

Report runBareWindow()
{
    return timedRun(QStringLiteral(TOVI_BARE_WINDOW_EXE), {},
                    {QByteArrayLiteral("first-frame-ns")});
}

// The app starts its notification agent only when it has planned something, which a later
// run with the default settings has not: an agent still serving the folder once the runs are
// over is a fault, said so, and stopped, so that no run leaves one behind. The folder's lock
// file names its pid; only a tovi-notifier given this very folder is signalled.
void stopAgentOf(const QString& dataFolder)
{
    QFile lock(QDir(dataFolder).filePath(u"notifier.lock"_s));
    if (!lock.open(QIODevice::ReadOnly))
        return;
    bool ok = false;
    const qint64 pid = lock.readLine().trimmed().toLongLong(&ok);
    if (!ok || pid <= 0)
        return;
    const QString proc = u"/proc/"_s + QString::number(pid);
    QFile commandLine(proc + u"/cmdline"_s);
    if (!QFileInfo(QFileInfo(proc + u"/exe"_s).symLinkTarget())
             .fileName()
             .startsWith(u"tovi-notifier"_s) ||
        !commandLine.open(QIODevice::ReadOnly) ||
        !commandLine.readAll().split('\0').contains(QFile::encodeName(dataFolder)))
        return;
    std::fprintf(stderr,
                 "bench_startup: the app left its notification agent running (pid %lld); "
                 "stopping it\n",
                 pid);
    ::kill(pid_t(pid), SIGTERM);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QString ms(double value)
{
    return QString::number(value, 'f', 0);
}

QString tenths(double value)
{
    return QString::number(value, 'f', 1);
}

// The parts of a start, run by run: from the process's start to each point it reported, then
// from one point to the next, the last to its first frame.
struct Parts {
    std::vector<QByteArray> names;
    std::map<QByteArray, std::vector<double>> ms;

    void add(const Report& report)
    {
        double from = 0;
        QByteArray fromName = "start";
        auto part = [&](const QByteArray& to, double at) {
            const QByteArray name = fromName + " to " + to;
            if (ms.count(name) == 0)
                names.push_back(name);
            ms[name].push_back(at - from);
            from = at;
            fromName = to;
        };
        for (const auto& [name, at] : report.points)
            part(name, at);
        part("first frame", report.at.at("first-frame-ns"));
    }
};

// One line per part, the app's median beside the bare window's where it has the same part.
void printParts(const Parts& app, const Parts& bare)
{
    for (const QByteArray& name : app.names) {
        QString line =
            u"  %1: %2 ms"_s.arg(QString::fromLatin1(name), tenths(median(app.ms.at(name))));
        if (bare.ms.count(name) != 0)
            line += u" (bare window %1 ms)"_s.arg(tenths(median(bare.ms.at(name))));
        std::puts(qUtf8Printable(line));
    }
}

void measure(qsizetype quoteCount)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        fail(u"cannot create a data folder: "_s + folder.errorString());
    prepareLaterRun(QDir(folder.path()), quoteCount);
    const QString quotesFile = QDir(folder.path()).filePath(CommonVariables::QuotesListPathFile);
    const FileStamp stamp = stampOf(quotesFile);

    auto appRun = [&] {
        const Report report = runApp(folder.path());
        if (stampOf(quotesFile) != stamp)
            fail(u"the app changed "_s + quotesFile + u": it did not start as a later run"_s);
        return report;
    };

    // Warm-up: the page cache, the dynamic loader's and fontconfig's caches, the QML disk
    // cache of the bare window's inline document.
    appRun();
    runBareWindow();

    // Taking turns, so that whatever else the machine is doing weighs on both alike.
    std::vector<double> firstFrame, dataReady, ready, bare, appCpu, bareCpu;
    Parts appParts, bareParts;
    for (int run = 0; run < timedRuns; ++run) {
        const Report app = appRun();
        const double appFirstFrame = app.at.at("first-frame-ns");
        const double appDataReady = app.at.at("data-ready-ns");
        firstFrame.push_back(appFirstFrame);
        dataReady.push_back(appDataReady);
        ready.push_back(std::max(appFirstFrame, appDataReady));
        appCpu.push_back(app.cpuMs);
        appParts.add(app);
        const Report window = runBareWindow();
        bare.push_back(window.at.at("first-frame-ns"));
        bareCpu.push_back(window.cpuMs);
        bareParts.add(window);
    }

    // The app is ready for the user once it has shown a frame and has its quotes in
    // memory, whichever comes later; the splash animation that then plays on is the app's
    // choice and is not counted (the start-up task ends, and the app reports, without
    // waiting for it). A bare Qt Quick window's first frame is the least any window on
    // this machine and platform can cost, so ready/bare is how much the app's own start-up
    // adds on top: 1.00 would be nothing at all. Both are medians, the ready time taken run
    // by run so that it is the later of the two in the same process.
    stopAgentOf(folder.path());

    const double bareMs = median(bare);
    const double readyMs = median(ready);
    const QString line = u"startup %1 quotes: first frame %2 ms, data ready %3 ms, "
                         u"bare window %4 ms, ready/bare %5\n"_s.arg(quoteCount)
                             .arg(ms(median(firstFrame)), ms(median(dataReady)), ms(bareMs),
                                  QString::number(readyMs / bareMs, 'f', 2));
    std::fputs(qUtf8Printable(line), stdout);
    // Where the time goes, for whoever wants to make it shorter; the CPU time is what the
    // run cost the machine, its threads together, which a busy machine changes least.
    std::puts(
        qUtf8Printable(u"  CPU time to ready: %1 ms (bare window %2 ms to its first frame)"_s.arg(
            tenths(median(appCpu)), tenths(median(bareCpu)))));
    printParts(appParts, bareParts);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    if (argc >= 3 && QByteArrayView(argv[1]) == "--prepare") {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const qsizetype count = argc >= 4 ? QByteArray(argv[3]).toLongLong() : sizes[1];
        if (!QDir().mkpath(folder) || count <= 0)
            fail(u"usage: bench_startup [--prepare DIR [QUOTES]]"_s);
        prepareLaterRun(QDir(folder), count);
        return 0;
    }
    for (const qsizetype count : sizes)
        measure(count);
    return 0;
}
