// 10,000 own quotes imported from a plain text file into a data folder that holds 100,000
// stored quotes, as `tovi-data import-own` and the page do it: the stored list and the own
// quotes read, every line of the file decoded, checked and compared with all of them as the
// search compares, and the own quotes written. Then one search over the stored list with
// the own quotes after it, as the search page runs it.
//
//   bench_own_import   prints
//                      import 10000 own quotes beside 100000 stored: T ms (read R ms,
//                      plan P ms, write W ms); search with them: S ms, without: L ms
//
// Best of several runs after a warm-up; the files are in the page cache. Each import starts
// from the same folder, without the own quotes of the run before.

#include "../BenchQuotes.h"
#include "CommonVariables.h"
#include "StoredFiles.h"
#include "nrbf/RecordFile.h"
#include "ownquotes/OwnQuotesImport.h"
#include "records/OwnQuotes.h"
#include "search/StringHelper.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;
using core::CommonVariables;
using core::StoredFiles;

namespace {

constexpr qsizetype StoredCount = 100'000;
constexpr int OwnCount = 10'000;
constexpr int Runs = 9;
constexpr int WarmUpRuns = 2;

[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "bench_own_import: %s\n", qUtf8Printable(message));
    std::exit(1);
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

struct Timing {
    double total = std::numeric_limits<double>::max();
    double read = 0, plan = 0, write = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    if (!folder.isValid())
        fail(u"no temporary folder"_s);
    StoredFiles files(folder.path());
    if (!files.Write(CommonVariables::QuotesListPathFile, bench::makeQuotes(StoredCount)))
        fail(u"could not write the stored list"_s);

    std::mt19937 random(25);
    QByteArray text;
    for (int i = 0; i < OwnCount; ++i)
        text += (bench::makeQuote(random).left(400) + u" " + QString::number(i) + u" — Autorul " +
                 QString::number(i % 97) + u'\n')
                    .toUtf8();
    const QString source = folder.filePath(u"citate.txt"_s);
    {
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            fail(u"could not write the text file"_s);
    }

    const QString ownPath = folder.filePath(CommonVariables::OwnQuotesPathFile);
    Timing best;
    qsizetype added = 0;
    for (int run = 0; run < WarmUpRuns + Runs; ++run) {
        QFile::remove(ownPath);
        const auto start = std::chrono::steady_clock::now();
        QByteArray bytes;
        QString reason;
        if (StoredFiles::ReadBytes(source, bytes, reason) != StoredFiles::ReadStatus::Loaded)
            fail(reason);
        auto stored =
            StoredFiles::Parse<core::Quotes>(files.PathOf(CommonVariables::QuotesListPathFile));
        auto own = StoredFiles::Parse<core::OwnQuotes>(ownPath);
        QStringList known =
            own.status == StoredFiles::ReadStatus::Loaded ? own.record.Value().List : QStringList();
        known += stored.record.Value().List;
        const double read = msSince(start);
        const auto planned = std::chrono::steady_clock::now();
        ownquotes::OwnQuotesImport import(known);
        const ownquotes::OwnQuotesImport::Plan plan =
            import.Read(bytes, ownquotes::OwnQuotesImport::FormatOf(source));
        const double planMs = msSince(planned);
        const auto writing = std::chrono::steady_clock::now();
        core::OwnQuotes record;
        record.List = plan.added;
        if (!StoredFiles::WriteWhole(ownPath, core::nrbf::WriteRecord(record), reason))
            fail(reason);
        const double writeMs = msSince(writing);
        const double total = msSince(start);
        added = plan.added.size();
        if (run >= WarmUpRuns && total < best.total)
            best = {total, read, planMs, writeMs};
    }
    if (added != OwnCount)
        fail(u"the import added %1 of %2 quotes"_s.arg(added).arg(OwnCount));

    const QStringList ownList = StoredFiles::Parse<core::OwnQuotes>(ownPath).record.Value().List;
    double search = std::numeric_limits<double>::max();
    double listOnly = std::numeric_limits<double>::max();
    for (int run = 0; run < WarmUpRuns + Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        QByteArray bytes;
        QString reason;
        search::StringHelper::ReadStoredFile(files.PathOf(CommonVariables::QuotesListPathFile),
                                             bytes, reason);
        if (!search::StringHelper::SearchStoredQuotes(bytes, u"ța"_s))
            fail(u"the stored list could not be searched"_s);
        if (run >= WarmUpRuns)
            listOnly = std::min(listOnly, msSince(start));
    }
    for (int run = 0; run < WarmUpRuns + Runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        QByteArray bytes;
        QString reason;
        search::StringHelper::ReadStoredFile(files.PathOf(CommonVariables::QuotesListPathFile),
                                             bytes, reason);
        const core::Result<QStringList> found =
            search::StringHelper::SearchStoredQuotes(bytes, u"ța"_s, ownList);
        if (!found)
            fail(found.GetError().ToString());
        if (run >= WarmUpRuns)
            search = std::min(search, msSince(start));
    }

    std::printf("import %d own quotes beside %lld stored: %.1f ms (read %.1f ms, plan %.1f ms, "
                "write %.1f ms); search with them: %.1f ms, without: %.1f ms\n",
                OwnCount, static_cast<long long>(StoredCount), best.total, best.read, best.plan,
                best.write, search, listOnly);
    return best.total < 1000.0 ? 0 : 1;
}
