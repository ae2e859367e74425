#pragma once

#include "Database.h"
#include "SubmissionForm.h"

#include <QString>

#include <optional>
#include <vector>

namespace server {

struct Submission {
    qint64 id = 0;
    qint64 receivedAt = 0; // ms since the epoch, UTC
    SubmissionForm form;
    QString sender;
    QString state; // "new", "approved" or "rejected"
};

// How many submissions one sender may make within one window; the window starts at the first
// submission after the previous one ran out, as in the app.
struct SubmissionLimit {
    int count = 3;
    int hours = 12;
};

// The submissions waiting for review, and the per-sender limit. The limit lives in the database
// so that it holds across several servers on one PostgreSQL.
class SubmissionStore {
public:
    explicit SubmissionStore(Database& db) : m_db(db) {}

    enum class AddResult { Stored, OverLimit, Failed };
    // senderKey groups the addresses that share one limit (an IPv6 /64, one IPv4 address).
    AddResult Add(const SubmissionForm& form, const QString& sender, const QString& senderKey,
                  SubmissionLimit limit, qint64 now);

    // One submission of several taken at once.
    struct Pending {
        SubmissionForm form;
        QString sender;
        QString senderKey;
    };
    // How many a statement of SubmissionQueue takes at once.
    static constexpr std::size_t MostAtOnce = 32;
    // The results of Add for each, in order. On PostgreSQL the ones of different senders (no
    // sender twice) go in one statement and one commit, whatever their number; a failure
    // fails all of them, and none is kept.
    std::vector<AddResult> AddAll(const std::vector<Pending>& pending, SubmissionLimit limit,
                                  qint64 now);

    std::optional<std::vector<Submission>> List(bool includeReviewed);
    std::optional<Submission> Find(qint64 id);

    enum class ReviewResult { Done, NotFound, AlreadyReviewed, Failed };
    // Approving publishes the quote: it joins the list and the version rises, in one transaction.
    ReviewResult Approve(qint64 id);
    ReviewResult Reject(qint64 id);

private:
    ReviewResult Review(qint64 id, bool approve);

    Database& m_db;
};

} // namespace server
