/*
 * Takes a quote submission from an HTTP request to its stored row and back to an answer. A request
 * with the wrong content type or a bad form is answered at once on the calling thread. A good one
 * is queued under a key made from the sender's address, so that one sender's submissions are
 * stored in turn while those of different senders share a statement. The queue's lists and its
 * count of running statements are guarded by one mutex, which is released before the database is
 * used and before the answers go out.
 */
#include "Submission.h"

#include "RequestLog.h"
#include "SubmissionForm.h"

#include <CommonVariables.h>

#include <boost/asio/ip/address.hpp>
#include <boost/beast/core/string.hpp>

#include <QDateTime>

namespace server {

namespace {

bool IsFormContentType(std::string_view value)
{
    // Parameters are cut off first: "application/x-www-form-urlencoded ; charset=UTF-8" leaves a
    // trailing space, which the loop removes. Without a ';' find gives npos and substr keeps the
    // whole value.
    const std::string_view type = value.substr(0, value.find(';'));
    std::string_view trimmed = type;
    while (!trimmed.empty() && trimmed.back() == ' ')
        trimmed.remove_suffix(1);
    return boost::beast::iequals(trimmed, "application/x-www-form-urlencoded");
}

std::string LimitText(SubmissionLimit limit)
{
    // A default-constructed limit is the one the ready-made text is for; any other limit gets its
    // own numbers, so 5 and 2 read "5 citate la 2 ore".
    const SubmissionLimit app;
    if (limit.count == app.count && limit.hours == app.hours)
        return core::CommonVariables::Request_ExceededLimit.toStdString();
    return QStringLiteral("Ați depășit limita de %1 citate la %2 ore.")
        .arg(limit.count)
        .arg(limit.hours)
        .toStdString();
}

} // namespace

std::string SenderKey(const std::string& address)
{
    boost::system::error_code ec;
    const boost::asio::ip::address parsed = boost::asio::ip::make_address(address, ec);
    // Text that is no address is its own key, unchanged.
    if (ec || parsed.is_v4())
        return address;
    // An IPv4 address in mapped IPv6 form becomes plain IPv4 text, so that both spellings count
    // against one limit. Otherwise all mapped addresses would fall into the same /64.
    const boost::asio::ip::address_v6 v6 = parsed.to_v6();
    if (v6.is_v4_mapped())
        return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6).to_string();
    boost::asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
    // The last 8 of the 16 bytes are cleared, which leaves the /64 prefix.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::address_v6(bytes).to_string() + "/64";
}

std::string SenderAddress(const Request& request, const std::string& peer,
                          const Networks& trustedProxies)
{
    if (trustedProxies.Empty() || !trustedProxies.Contains(peer))
        return peer;
    const auto header = request.find("X-Forwarded-For");
    if (header == request.end())
        return peer;
    std::string_view list = header->value();
    // Entries further left may have been written by the client itself, so only the one after the
    // last comma counts.
    const std::size_t comma = list.rfind(',');
    std::string last(comma == std::string_view::npos ? list : list.substr(comma + 1));
    last.erase(0, last.find_first_not_of(" \t"));
    last.erase(last.find_last_not_of(" \t") + 1);
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address(last, ec);
    // An empty entry, or one with a port, does not parse, and the peer's own address is used.
    return ec ? peer : Unmapped(parsed).to_string();
}

void HandleSubmission(ServerState& state, const Request& request, const std::string& sender,
                      std::function<void(Reply)> done)
{
    // A request without the header yields an empty value here and is refused too.
    if (!IsFormContentType(request[http::field::content_type])) {
        done(TextReply(request, http::status::unsupported_media_type,
                       "Formularul trebuie trimis ca application/x-www-form-urlencoded."));
        return;
    }
    QString reason;
    std::optional<SubmissionForm> form = SubmissionForm::Parse(request.body(), &reason);
    if (!form) {
        done(TextReply(request, http::status::bad_request, reason.toStdString()));
        return;
    }
    // The request is copied without its body: the answer only needs its version and
    // keep-alive, and the worker must not depend on the session's buffers.
    Request head;
    head.version(request.version());
    head.keep_alive(request.keep_alive());
    head.method(request.method());
    const SubmissionLimit limit = state.options.submissionLimit;
    state.submissions.Post(
        state.workers,
        {*std::move(form), QString::fromStdString(sender),
         QString::fromStdString(SenderKey(sender))},
        [head = std::move(head), limit, &metrics = state.metrics,
         done = std::move(done)](SubmissionStore::AddResult result, Database& db) {
            // Runs on a worker's thread after the store has returned. The metrics are held by
            // reference and must outlive the queued job.
            switch (result) {
            case SubmissionStore::AddResult::Stored:
                done(TextReply(head, http::status::created,
                               core::CommonVariables::Request_Success_TopText.toStdString()));
                break;
            case SubmissionStore::AddResult::OverLimit:
                metrics.Refused(Refusal::Rate);
                done(TextReply(head, http::status::too_many_requests, LimitText(limit)));
                break;
            case SubmissionStore::AddResult::Failed:
                // The database's own error goes to the log only; the sender gets a general text.
                RequestLog::Message("submission not stored: " + db.LastError().toStdString());
                done(TextReply(head, http::status::service_unavailable,
                               "Serverul nu poate primi citate acum. Încercați mai târziu."));
                break;
            }
        });
}

void SubmissionQueue::Post(DatabaseWorkers& workers, SubmissionStore::Pending pending, Done done)
{
    {
        std::lock_guard lock(m_mutex);
        // Copied before pending is moved into the entry, as the key is needed again below.
        const QString key = pending.senderKey;
        auto [found, first] = m_waiting.try_emplace(key);
        found->second.push_back({std::move(pending), std::move(done)});
        // An existing entry, even with an empty deque, means the sender is already in m_ready or
        // under way. Adding the key again could put one sender twice into a statement, whose
        // results are told apart by sender key alone.
        if (!first)
            return; // taken when the sender's earlier ones are done
        m_ready.push_back(key);
        // A statement under way takes what waits when it is done; another starts beside it
        // only once a whole statement's worth waits, so that each commit carries many.
        if (m_taking > 0 &&
            (m_taking >= MostTaking || m_ready.size() < SubmissionStore::MostAtOnce))
            return;
        // Counted at posting, not when the job starts, so that further posts in between don't each
        // start a statement.
        ++m_taking;
    }
    workers.Post([this, &workers](Database& db) { Take(workers, db); });
}

void SubmissionQueue::Take(DatabaseWorkers& workers, Database& db)
{
    std::vector<SubmissionStore::Pending> pending;
    std::vector<Done> done;
    {
        std::lock_guard lock(m_mutex);
        std::deque<QString> skipped;
        while (!m_ready.empty() && pending.size() < SubmissionStore::MostAtOnce) {
            // Each key in m_ready has an entry in m_waiting with at least one submission, so
            // front() below is valid.
            QString key = std::move(m_ready.front());
            m_ready.pop_front();
            std::deque<Entry>& entries = m_waiting[key];
            // A sender with more on the way may be waited on at its limit row by its own
            // submissions on other servers too: it goes in a statement of its own, so that the
            // others never wait there with it.
            const bool busy = entries.size() > 1;
            if (busy && !pending.empty()) {
                skipped.push_back(std::move(key));
                continue;
            }
            pending.push_back(std::move(entries.front().pending));
            done.push_back(std::move(entries.front().done));
            entries.pop_front();
            if (busy)
                break;
        }
        // Skipped senders return to the front in their old order. With A and C holding one
        // submission each and B two, A and C go together and B leads the next statement, alone.
        m_ready.insert(m_ready.begin(), skipped.begin(), skipped.end());
    }
    // Other statements may have emptied m_ready since this one was posted; its place is given
    // back.
    if (pending.empty()) {
        std::lock_guard lock(m_mutex);
        --m_taking;
        return;
    }
    SubmissionStore store(db);
    const std::vector<SubmissionStore::AddResult> results =
        store.AddAll(pending, m_limit, QDateTime::currentMSecsSinceEpoch());
    bool more = false;
    {
        std::lock_guard lock(m_mutex);
        for (const SubmissionStore::Pending& one : pending) {
            // The entry stayed in the map during the store, even when empty, so find succeeds. It
            // is erased only now, or the sender goes to the back of the line for its next
            // submission.
            const auto found = m_waiting.find(one.senderKey);
            if (found->second.empty())
                m_waiting.erase(found);
            else
                m_ready.push_back(one.senderKey);
        }
        // Decided under the same lock as the count: a later Post either finds a statement that
        // will still look at m_ready, or may start one itself. When more waits, this statement's
        // place passes to the next, so m_taking stays as it is.
        more = !m_ready.empty();
        if (!more)
            --m_taking;
    }
    // Results come in the order of pending, which done was filled alongside.
    for (std::size_t i = 0; i < done.size(); ++i)
        done[i](results[i], db);
    // The next statement goes behind the workers' other jobs, which it must not keep waiting.
    if (more)
        workers.Post([this, &workers](Database& next) { Take(workers, next); });
}

} // namespace server
