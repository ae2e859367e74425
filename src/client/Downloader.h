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

// What went wrong in a check, first thing first; the updates page tells the user.
enum class CheckFailure {
    None,
    Unreachable,      // no answer came about
    TimedOut,         // the answer did not come whole within the call's deadline
    ServerError,      // an HTTP error status
    UnreadableAnswer, // the version answer is not the version record
    RefusedList,      // the list answer is not a list the app can take
    NotStored,        // the list could not be stored
};

// What one update check found out, shared by its two downloads.
struct UpdateCheck {
    bool newUpdates = false;
    std::int32_t newQuotesCount = 0;
    // The server's version, taken over only together with a stored list.
    std::optional<std::int32_t> serverVersion;
    bool listReplaced = false;
    CheckFailure failure = CheckFailure::None;

    bool failed() const { return failure != CheckFailure::None; }
    void Fail(CheckFailure why)
    {
        if (failure == CheckFailure::None)
            failure = why;
    }
};

// The two reads from the app's server, as step-wise tasks.
class Downloader {
public:
    // Big enough for far more quotes than any list holds; a larger body is refused.
    static constexpr qint64 MaxListBytes = 50LL * 1024 * 1024;
    static constexpr qint64 MaxVersionBytes = 64 * 1024;
    // Five times the longest list the benchmarks download. Counted before the answer is
    // parsed, so a body of tiny elements costs no more than one of this many quotes.
    static constexpr qsizetype MaxListQuotes = 500'000;
    // Every call ends within its deadline, which grows with the largest answer it takes: a
    // server that trickles its answer byte by byte never holds a page or the next check up.
    static constexpr double DeadlineBaseSeconds = 20.0;
    static constexpr double DeadlineMinBytesPerSecond = 128.0 * 1024.0;
    static constexpr double DeadlineSeconds(qint64 maxAnswerBytes)
    {
        return DeadlineBaseSeconds + double(maxAnswerBytes) / DeadlineMinBytesPerSecond;
    }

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

    // The readers of the two answers' bodies (after any compression is undone): nothing
    // when the body is not the record, or not a list of at most MaxListQuotes records.
    static std::optional<VersionOject> ReadVersionAnswer(QByteArrayView body);
    static std::optional<QList<Quote>> ReadListAnswer(QByteArrayView body);

    // Waits until `reply` has finished or `seconds` have passed, one frame at a time.
    static engine::FrameClock::Awaiter WaitFor(engine::FrameClock& clock,
                                               const platform::WebReply& reply, double seconds);
    // The reply's answer once WaitFor has ended: a connection error when it had not finished.
    static platform::WebResponse Outcome(const platform::WebReply& reply, double seconds);
    // Logs a failed call ("Error: ..."); true when the answer can be read.
    static bool Answered(const platform::WebResponse& response);
    static bool Answered(const platform::WebResponse& response, UpdateCheck& check);
};

} // namespace client
