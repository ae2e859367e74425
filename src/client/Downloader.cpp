#include "Downloader.h"

#include "ApiRecords.h"
#include "FileManager.h"
#include "JsonHelper.h"
#include "QuotesManager.h"
#include "SharedState.h"
#include "nrbf/RecordFile.h"

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

Q_LOGGING_CATEGORY(lcClient, "tovi.network")

namespace client {

namespace {

// The list as it will be stored, read and encoded off the UI thread.
struct PreparedList {
    std::optional<core::Quotes> record;
    QByteArray encoded;
    QString refusal;
};

PreparedList prepareList(const QByteArray& body, std::int32_t version)
{
    PreparedList prepared;
    const std::optional<QList<Quote>> quotes = JsonHelper::getJsonArray<Quote>(body);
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
    for (const Quote& quote : *quotes)
        record.List.append(quote.quote);
    record.BuildNumber = version;
    record.LastUpdateTime = core::DateTime::Now();
    prepared.encoded = core::nrbf::WriteRecord(record);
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
        qCDebug(lcClient).noquote() << u"Error: the server answered HTTP "
                                           + QString::number(response.status);
        return false;
    }
    return true;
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
        const auto version = JsonHelper::getJsonObject<VersionOject>(reply->Response().body);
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
    if (Answered(reply->Response(), check) && check.serverVersion) {
        const std::int32_t version = *check.serverVersion;
        QFuture<PreparedList> future =
            QtConcurrent::run(prepareList, reply->Response().body, version);
        reply.reset();
        co_await services.clock.WaitUntil([&future] { return future.isFinished(); });
        PreparedList prepared = future.result();
        if (!prepared.record) {
            qCDebug(lcClient).noquote()
                << u"[!] The quote list from the server was refused: " + prepared.refusal;
            check.failed = true;
        } else {
            check.newQuotesCount = std::int32_t(prepared.record->List.size()
                                                - services.cache.GetCacheList().size());
            if (services.files.StoreQuotesList(*prepared.record, prepared.encoded)) {
                qCDebug(lcClient).noquote()
                    << u"[#] Local version of quotes is set to " + QString::number(version);
                services.cache.InitCacheList(prepared.record->List);
                check.listReplaced = true;
            } else {
                check.newQuotesCount = 0;
                check.failed = true;
            }
        }
    }
    co_await services.clock.WaitEndOfFrame();
}

} // namespace client
