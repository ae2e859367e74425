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
    std::optional<core::Quotes> record;
    QString refusal;      // why the answer is not a list to take
    QString writeFailure; // why the file could not be written
};

PreparedList prepareList(const platform::WebResponse& response, std::int32_t version,
                         const QString& target, std::shared_ptr<std::atomic_bool> cancelled)
{
    PreparedList prepared;
    const std::optional<QByteArray> body =
        platform::DecodedBody(response, Downloader::MaxListBytes);
    std::optional<QList<Quote>> quotes =
        body ? JsonHelper::getJsonArray<Quote>(*body) : std::nullopt;
    if (!quotes) {
        prepared.refusal = QStringLiteral("not a JSON array of quotes");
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
    record.BuildNumber = version;
    record.LastUpdateTime = core::DateTime::Now();
    // A check stopped meanwhile (the updates page's cancel) stores nothing.
    if (*cancelled) {
        prepared.refusal = QStringLiteral("the check was stopped");
        return prepared;
    }
    if (!core::StoredFiles::WriteWhole(target, core::nrbf::WriteRecord(record),
                                       prepared.writeFailure) &&
        prepared.writeFailure.isEmpty())
        prepared.writeFailure = QStringLiteral("the file could not be written");
    prepared.record = std::move(record);
    return prepared;
}

} // namespace

engine::FrameClock::Awaiter Downloader::WaitFor(engine::FrameClock& clock,
                                                const platform::WebReply& reply)
{
    return clock.WaitUntil([&reply] { return reply.IsFinished(); });
}

bool Downloader::Answered(const platform::WebResponse& response)
{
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

std::optional<VersionOject> Downloader::ReadVersion(const platform::WebResponse& response)
{
    const std::optional<QByteArray> body = platform::DecodedBody(response, MaxVersionBytes);
    return body ? JsonHelper::getJsonObject<VersionOject>(*body) : std::nullopt;
}

bool Downloader::Answered(const platform::WebResponse& response, UpdateCheck& check)
{
    const bool answered = Answered(response);
    check.failed = check.failed || !answered;
    return answered;
}

engine::Task Downloader::DownloadQuotesVersion(Services services, UpdateCheck& check)
{
    std::unique_ptr<platform::WebReply> reply =
        services.web.Get(services.server.VersionCheckerLink(), MaxVersionBytes);
    co_await WaitFor(services.clock, *reply);
    if (Answered(reply->Response(), check)) {
        const std::optional<VersionOject> version = ReadVersion(reply->Response());
        if (!version) {
            qCDebug(lcClient) << "[!] The server's version answer is not a JSON object";
            check.failed = true;
        } else if (version->number != services.quotes.CurrentVersion) {
            check.serverVersion = version->number;
            check.newUpdates = true;
        }
    }
    reply.reset();
    co_await services.clock.WaitEndOfFrame();
}

engine::Task Downloader::DownloadQuotesList(Services services, UpdateCheck& check)
{
    std::unique_ptr<platform::WebReply> reply =
        services.web.Get(services.server.ListDownloaderLink(), MaxListBytes);
    co_await WaitFor(services.clock, *reply);
    const std::optional<QString> target = services.files.QuotesListTarget();
    if (!target) {
        qCDebug(lcClient) << "[!] The stored quote list is left as it is: no new list taken";
        check.failed = true;
    } else if (Answered(reply->Response(), check) && check.serverVersion) {
        const std::int32_t version = *check.serverVersion;
        const auto cancelled = std::make_shared<std::atomic_bool>(false);
        // Set however this task ends before the worker is done: a stopped task stores nothing.
        const auto stop = qScopeGuard([cancelled] { *cancelled = true; });
        QFuture<PreparedList> future =
            QtConcurrent::run(prepareList, reply->Response(), version, *target, cancelled);
        reply.reset();
        co_await services.clock.WaitUntil([&future] { return future.isFinished(); });
        const PreparedList prepared = future.result();
        if (!prepared.record) {
            qCDebug(lcClient).noquote()
                << u"[!] The quote list from the server was refused: " + prepared.refusal;
            check.failed = true;
        } else {
            // The effects, all at once on this thread: the version, the unseen list, the cache.
            const std::int32_t cached = std::int32_t(services.cache.GetCacheList().size());
            if (services.files.TakeWrittenQuotesList(*prepared.record, prepared.writeFailure)) {
                check.newQuotesCount = std::int32_t(prepared.record->List.size()) - cached;
                qCDebug(lcClient).noquote()
                    << u"[#] Local version of quotes is set to " + QString::number(version);
                services.cache.InitCacheList(prepared.record->List);
                check.listReplaced = true;
            } else {
                check.failed = true;
            }
        }
    }
    co_await services.clock.WaitEndOfFrame();
}

} // namespace client
