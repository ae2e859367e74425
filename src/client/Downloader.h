#pragma once

#include "ApiRecords.h"
#include "ServerAddress.h"
#include "engine/FrameClock.h"
#include "engine/Task.h"
#include "platform/WebClient.h"

#include <QLoggingCategory>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcClient)

namespace core {
class FileManager;
class QuotesManager;
struct QuoteState;
} // namespace core

namespace client {

// What one update check found out, shared by its two downloads.
struct UpdateCheck {
    bool newUpdates = false;
    std::int32_t newQuotesCount = 0;
    // The server's version, taken over only together with a stored list.
    std::optional<std::int32_t> serverVersion;
    bool listReplaced = false;
    // A call failed, an answer was refused or the list could not be stored.
    bool failed = false;
};

// The two reads from the app's server, as step-wise tasks.
class Downloader {
public:
    // Big enough for far more quotes than any list holds; a larger body is refused.
    static constexpr qint64 MaxListBytes = 50LL * 1024 * 1024;
    static constexpr qint64 MaxVersionBytes = 64 * 1024;

    struct Services {
        platform::WebClient& web;
        const ServerAddress& server;
        core::QuoteState& quotes;
        core::FileManager& files;
        core::QuotesManager& cache;
        engine::FrameClock& clock;
    };

    Downloader() = delete;

    // Asks the server's version; a different one sets `newUpdates` and `serverVersion`.
    static engine::Task DownloadQuotesVersion(Services services, UpdateCheck& check);
    // Downloads the whole list and stores it in place of the local one, with the server's
    // version. A refused or unstored list changes nothing.
    static engine::Task DownloadQuotesList(Services services, UpdateCheck& check);

    // The version answer read as the record; none for a body that is not a JSON object.
    static std::optional<VersionOject> ReadVersion(const platform::WebResponse& response);

    // Waits until `reply` has finished, one frame at a time.
    static engine::FrameClock::Awaiter WaitFor(engine::FrameClock& clock,
                                               const platform::WebReply& reply);
    // Logs a failed call ("Error: ..."); true when the answer can be read.
    static bool Answered(const platform::WebResponse& response);
    static bool Answered(const platform::WebResponse& response, UpdateCheck& check);
};

} // namespace client
