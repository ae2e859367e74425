/*
 * Fetches the quote list's version and then the list itself, as two coroutine tasks driven by the
 * frame clock. Both request, wait for the reply or a deadline, turn the outcome into a response
 * and record the result or the failure in the shared UpdateCheck. The version task must come
 * first, since the list task takes a list only when the check holds a server version. Decoding and
 * writing the list happen on a worker thread; the app's state and cache change only afterwards,
 * back in the task.
 */
#include "Downloader.h"

#include "ApiRecords.h"
#include "FileManager.h"
#include "JsonHelper.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "StoredFiles.h"
#include "nrbf/RecordFile.h"

#include <QFuture>
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <memory>

Q_LOGGING_CATEGORY(lcClient, "tovi.network")

namespace client {

namespace {

// The list as it will be stored, read, encoded and written off the UI thread.
struct PreparedList {
    // Empty when the answer was refused. A failed write still leaves the record here, with its
    // reason in writeFailure, so a refusal and a storage failure can be told apart.
    std::optional<core::Quotes> record;
    QString refusal;      // why the answer is not a list to take
    QString writeFailure; // why the file could not be written
};

// Runs on a worker thread, so it touches no services: everything it needs comes in as arguments
// and everything it finds goes out in the result.
PreparedList prepareList(const platform::WebResponse& response, std::int32_t version,
                         const QString& target, std::shared_ptr<std::atomic_bool> cancelled)
{
    PreparedList prepared;
    // The limit given to the request is applied again here, because a compressed body can grow
    // when inflated.
    const std::optional<QByteArray> body =
        platform::DecodedBody(response, Downloader::MaxListBytes);
    if (!body) {
        prepared.refusal = QStringLiteral("the body cannot be inflated or is too large");
        return prepared;
    }
    std::optional<QList<Quote>> quotes = Downloader::ReadListAnswer(*body);
    if (!quotes) {
        prepared.refusal =
            QStringLiteral(
                "not a JSON array of at most %1 quotes, each with its text and members of their "
                "types")
                .arg(Downloader::MaxListQuotes);
        return prepared;
    }
    // An empty list would leave the home page with nothing to show.
    if (quotes->isEmpty()) {
        prepared.refusal = QStringLiteral("the list is empty");
        return prepared;
    }
    core::Quotes record;
    record.List.reserve(quotes->size());
    // Moved, not copied: a text that only the list holds is written without being looked up
    // among the texts already written.
    for (Quote& quote : *quotes)
        record.List.append(std::move(quote.quote));
    // The version comes from the earlier version answer; the list's answer carries none.
    record.BuildNumber = version;
    record.LastUpdateTime = core::DateTime::Now();
    // A check stopped meanwhile (the updates page's cancel) stores nothing.
    if (*cancelled) {
        prepared.refusal = QStringLiteral("the check was stopped");
        return prepared;
    }
    // A failure without a reason gets a general one, so an empty writeFailure means the file was
    // written.
    if (!core::StoredFiles::WriteWhole(target, core::nrbf::WriteRecord(record),
                                       prepared.writeFailure) &&
        prepared.writeFailure.isEmpty())
        prepared.writeFailure = QStringLiteral("the file could not be written");
    prepared.record = std::move(record);
    return prepared;
}

} // namespace

engine::FrameClock::Awaiter Downloader::WaitFor(engine::FrameClock& clock,
                                                const platform::WebReply& reply, double seconds)
{
    // The deadline is an absolute clock time: called at 12 s with 30 seconds to wait, it ends at
    // 42 s at the latest. The condition keeps references, so the reply and the clock must outlive
    // the wait.
    const double until = clock.Time() + seconds;
    return clock.WaitUntil(
        [&reply, &clock, until] { return reply.IsFinished() || clock.Time() >= until; });
}

platform::WebResponse Downloader::Outcome(const platform::WebReply& reply, double seconds)
{
    // A finished reply counts even if the deadline passed in the same frame. Otherwise a response
    // is made up that is marked as both a connection error and timed out, which lets callers treat
    // it like any other failure.
    if (reply.IsFinished())
        return reply.Response();
    platform::WebResponse response;
    response.connectionError = true;
    response.timedOut = true;
    response.errorText = QStringLiteral("No whole answer within %1 s").arg(seconds);
    return response;
}

bool Downloader::Answered(const platform::WebResponse& response)
{
    // The connection is looked at first, since without an answer there is no HTTP status to judge.
    if (response.connectionError) {
        qCDebug(lcClient).noquote() << u"Error: " + response.errorText;
        return false;
    }
    if (!response.IsSuccess()) {
        qCDebug(lcClient).noquote()
            << u"Error: the server answered HTTP " + QString::number(response.status);
        return false;
    }
    return true;
}

std::optional<VersionOject> Downloader::ReadVersionAnswer(QByteArrayView body)
{
    return JsonHelper::getJsonObject<VersionOject>(body);
}

std::optional<QList<Quote>> Downloader::ReadListAnswer(QByteArrayView body)
{
    return JsonHelper::getJsonArray<Quote>(body, MaxListQuotes);
}

bool Downloader::Answered(const platform::WebResponse& response, UpdateCheck& check)
{
    const bool answered = Answered(response);
    // A timeout is also a connection error, so it is told apart inside this branch. What remains
    // unanswered after it can only be an HTTP status other than success.
    if (response.connectionError)
        check.Fail(response.timedOut ? CheckFailure::TimedOut : CheckFailure::Unreachable);
    else if (!answered)
        check.Fail(CheckFailure::ServerError);
    return answered;
}

engine::Task Downloader::DownloadQuotesVersion(Services services, UpdateCheck& check)
{
    constexpr double deadline = DeadlineSeconds(MaxVersionBytes);
    std::unique_ptr<platform::WebReply> reply =
        services.web.Get(services.server.VersionCheckerLink(), MaxVersionBytes);
    co_await WaitFor(services.clock, *reply, deadline);
    const platform::WebResponse response = Outcome(*reply, deadline);
    // The response is a copy of its own, so the request can be released before the body is read.
    // Doing this before Outcome() would leave that call with a null reply.
    reply.reset();
    if (Answered(response, check)) {
        const std::optional<QByteArray> body = platform::DecodedBody(response, MaxVersionBytes);
        // A body that cannot be decoded and one that cannot be parsed both end as no version, and
        // so as the same failure.
        const std::optional<VersionOject> version = body ? ReadVersionAnswer(*body) : std::nullopt;
        if (!version) {
            qCDebug(lcClient) << "[!] The server's version answer is not a JSON object with a "
                                 "32-bit whole number";
            check.Fail(CheckFailure::UnreadableAnswer);
        } else if (version->number != services.quotes.CurrentVersion) {
            // Any difference counts, not only a higher number: with 7 stored, a server at 5 also
            // offers an update. With equal numbers the check keeps no server version.
            check.serverVersion = version->number;
            check.newUpdates = true;
        }
    }
    co_await services.clock.WaitEndOfFrame();
}

engine::Task Downloader::DownloadQuotesList(Services services, UpdateCheck& check)
{
    constexpr double deadline = DeadlineSeconds(MaxListBytes);
    std::unique_ptr<platform::WebReply> reply =
        services.web.Get(services.server.ListDownloaderLink(), MaxListBytes);
    co_await WaitFor(services.clock, *reply, deadline);
    platform::WebResponse response = Outcome(*reply, deadline);
    reply.reset();
    // Asked for before the answer is judged: without a place to store the list, the check fails as
    // not stored whatever the server said.
    const std::optional<QString> target = services.files.QuotesListTarget();
    if (!target) {
        qCDebug(lcClient) << "[!] The stored quote list is left as it is: no new list taken";
        check.Fail(CheckFailure::NotStored);
    } else if (Answered(response, check) && check.serverVersion) {
        const std::int32_t version = *check.serverVersion;
        // Shared with the worker, which may still be running when this task is destroyed; a flag
        // living in the task alone would then be gone.
        const auto cancelled = std::make_shared<std::atomic_bool>(false);
        // Set however this task ends before the worker is done: a stopped task stores nothing.
        const auto stop = qScopeGuard([cancelled] { *cancelled = true; });
        QFuture<PreparedList> future =
            QtConcurrent::run(prepareList, std::move(response), version, *target, cancelled);
        // Polled through the clock rather than waited for, so the UI thread keeps drawing frames.
        // After it, result() returns without blocking.
        co_await services.clock.WaitUntil([&future] { return future.isFinished(); });
        const PreparedList prepared = future.result();
        if (!prepared.record) {
            qCDebug(lcClient).noquote()
                << u"[!] The quote list from the server was refused: " + prepared.refusal;
            check.Fail(CheckFailure::RefusedList);
        } else {
            // The effects, all at once on this thread: the version, the unseen list, the cache.
            const std::int32_t cached = std::int32_t(services.cache.GetCacheList().size());
            // The write's outcome is passed on here, and the cache is replaced only if the list
            // was taken, so the home page keeps its old quotes after a failed write.
            if (services.files.TakeWrittenQuotesList(*prepared.record, prepared.writeFailure)) {
                // The change in length, not a comparison of texts: 103 quotes over 100 cached give
                // 3. The old size had to be read before InitCacheList() replaces the cache.
                check.newQuotesCount = std::int32_t(prepared.record->List.size()) - cached;
                qCDebug(lcClient).noquote()
                    << u"[#] Local version of quotes is set to " + QString::number(version);
                services.cache.InitCacheList(prepared.record->List);
                check.listReplaced = true;
            } else {
                check.Fail(CheckFailure::NotStored);
            }
        }
    }
    co_await services.clock.WaitEndOfFrame();
}

} // namespace client
