#include "SubmissionStore.h"

#include "QuoteStore.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace server {

namespace {

// FromRow reads these columns by position, 0 to 9, so the order here and there must change
// together. The space at the end lets a WHERE or ORDER BY be appended.
const QString SelectColumns = QStringLiteral(
    "SELECT id, received_at, full_name, age, quote, instagram, email, hashtag, sender, state "
    "FROM submissions ");

// Qt SQL binds a null QString as NULL; a field the sender left out is an empty text.
QString Text(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// The query must already stand on a row, that is, next() has returned true.
Submission FromRow(const QSqlQuery& query)
{
    Submission row;
    row.id = query.value(0).toLongLong();
    row.receivedAt = query.value(1).toLongLong();
    row.form.fullName = query.value(2).toString();
    row.form.age = query.value(3).toString();
    row.form.quote = query.value(4).toString();
    row.form.instagram = query.value(5).toString();
    row.form.email = query.value(6).toString();
    row.form.hashtag = query.value(7).toString();
    row.sender = query.value(8).toString();
    row.state = query.value(9).toString();
    return row;
}

} // namespace

namespace {

// Takes one submission from the sender's window in one statement: a new sender's row, a new
// window once the old one ran out, or one more in the current window while it has room. The
// row is locked only while the statement runs, so senders never wait on one another and one
// sender's submissions count one after the other, on every server of the database alike.
const QString TakeFromLimitSql = QStringLiteral(
    "INSERT INTO sender_limits (sender, next_reset, sent) VALUES (?, ?, 1) "
    "ON CONFLICT (sender) DO UPDATE SET "
    "sent = CASE WHEN sender_limits.next_reset <= ? THEN 1 ELSE sender_limits.sent + 1 END, "
    "next_reset = CASE WHEN sender_limits.next_reset <= ? THEN excluded.next_reset "
    "ELSE sender_limits.next_reset END "
    "WHERE sender_limits.next_reset <= ? OR sender_limits.sent < ?");

const QString InsertColumns =
    QStringLiteral("INSERT INTO submissions (received_at, full_name, age, quote, instagram, "
                   "email, hashtag, sender, state) ");

} // namespace

SubmissionStore::AddResult SubmissionStore::Add(const SubmissionForm& form, const QString& sender,
                                                const QString& senderKey, SubmissionLimit limit,
                                                qint64 now)
{
    const qint64 nextReset = now + qint64(limit.hours) * 3600 * 1000;
    const QVariantList limitValues = {senderKey, nextReset, now, now, now, limit.count};
    const QVariantList rowValues = {now,
                                    Text(form.fullName),
                                    Text(form.age),
                                    Text(form.quote),
                                    Text(form.instagram),
                                    Text(form.email),
                                    Text(form.hashtag),
                                    Text(sender)};
    if (m_db.IsPostgreSQL()) {
        // One statement, one round trip, committed on its own: the row is stored only if the
        // limit took it, and nothing of a refused attempt is kept.
        static const QString sql =
            QStringLiteral("WITH taken AS (") + TakeFromLimitSql +
            QStringLiteral(" RETURNING 1) ") + InsertColumns +
            QStringLiteral("SELECT ?, ?, ?, ?, ?, ?, ?, ?, 'new' FROM taken");
        QSqlQuery* query = m_db.ExecPrepared(sql, limitValues + rowValues);
        if (!query)
            return AddResult::Failed;
        const int stored = query->numRowsAffected();
        query->finish();
        return stored == 1 ? AddResult::Stored : AddResult::OverLimit;
    }
    Transaction transaction(m_db);
    if (!transaction.BeginWrite())
        return AddResult::Failed;
    QSqlQuery* taken = m_db.ExecPrepared(TakeFromLimitSql, limitValues);
    if (!taken)
        return AddResult::Failed;
    if (taken->numRowsAffected() != 1)
        return AddResult::OverLimit; // rolled back: nothing of this attempt is kept
    static const QString insert =
        InsertColumns + QStringLiteral("VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'new')");
    if (!m_db.ExecPrepared(insert, rowValues))
        return AddResult::Failed;
    return transaction.Commit() ? AddResult::Stored : AddResult::Failed;
}

namespace {

// The statement of AddAll. The submissions come as one array per column, so that one prepared
// statement serves any number of them: each takes from its sender's window as in
// TakeFromLimitSql, the senders' rows locked in the order of their keys (so that two servers'
// statements never wait on each other's rows), and the taken ones are stored in their order.
// It yields the keys of the senders whose submission was taken.
const QString AddAllSql =
    QStringLiteral(
        "WITH input AS (SELECT * FROM unnest(?::text[], ?::text[], ?::text[], ?::text[], "
        "?::text[], ?::text[], ?::text[], ?::text[]) WITH ORDINALITY "
        "AS i (sender_key, full_name, age, quote, instagram, email, hashtag, sender, n)), "
        "taken AS (INSERT INTO sender_limits AS l (sender, next_reset, sent) "
        "SELECT sender_key, ?::bigint, 1 FROM input ORDER BY sender_key "
        "ON CONFLICT (sender) DO UPDATE SET "
        "sent = CASE WHEN l.next_reset <= ? THEN 1 ELSE l.sent + 1 END, "
        "next_reset = CASE WHEN l.next_reset <= ? THEN excluded.next_reset ELSE l.next_reset END "
        "WHERE l.next_reset <= ? OR l.sent < ? RETURNING l.sender), "
        "stored AS (") +
    InsertColumns +
    QStringLiteral("SELECT ?, full_name, age, quote, instagram, email, hashtag, input.sender, "
                   "'new' FROM input JOIN taken ON taken.sender = input.sender_key ORDER BY n "
                   "RETURNING 1) "
                   "SELECT sender FROM taken");

// A text[] literal of the pending submissions' field: every element quoted, with its quotes
// and backslashes escaped, so that commas, braces, spaces or the word NULL stay text.
QString TextArray(const std::vector<SubmissionStore::Pending>& pending,
                  const QString& (*field)(const SubmissionStore::Pending&))
{
    QString literal = QStringLiteral("{");
    for (const SubmissionStore::Pending& one : pending) {
        if (literal.size() > 1)
            literal += QLatin1Char(',');
        literal += QLatin1Char('"');
        for (const QChar c : field(one)) {
            if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
                literal += QLatin1Char('\\');
            literal += c;
        }
        literal += QLatin1Char('"');
    }
    return literal + QLatin1Char('}');
}

} // namespace

std::vector<SubmissionStore::AddResult> SubmissionStore::AddAll(const std::vector<Pending>& pending,
                                                                SubmissionLimit limit, qint64 now)
{
    std::vector<AddResult> results;
    if (pending.size() <= 1 || !m_db.IsPostgreSQL()) {
        for (const Pending& one : pending)
            results.push_back(Add(one.form, one.sender, one.senderKey, limit, now));
        return results;
    }
    using Field = const QString& (*)(const Pending&);
    static const Field fields[] = {
        [](const Pending& p) -> const QString& { return p.senderKey; },
        [](const Pending& p) -> const QString& { return p.form.fullName; },
        [](const Pending& p) -> const QString& { return p.form.age; },
        [](const Pending& p) -> const QString& { return p.form.quote; },
        [](const Pending& p) -> const QString& { return p.form.instagram; },
        [](const Pending& p) -> const QString& { return p.form.email; },
        [](const Pending& p) -> const QString& { return p.form.hashtag; },
        [](const Pending& p) -> const QString& { return p.sender; },
    };
    const qint64 nextReset = now + qint64(limit.hours) * 3600 * 1000;
    QVariantList values;
    for (const Field field : fields)
        values << TextArray(pending, field);
    values << nextReset << now << now << now << limit.count << now;
    QSqlQuery* query = m_db.ExecPrepared(AddAllSql, values);
    if (!query)
        return std::vector<AddResult>(pending.size(), AddResult::Failed);
    QSet<QString> taken;
    while (query->next())
        taken.insert(query->value(0).toString());
    query->finish();
    for (const Pending& one : pending)
        results.push_back(taken.contains(one.senderKey) ? AddResult::Stored : AddResult::OverLimit);
    return results;
}

// nullopt means the query failed; an empty vector means there is nothing to show.
std::optional<std::vector<Submission>> SubmissionStore::List(bool includeReviewed)
{
    QSqlQuery query = m_db.NewQuery();
    const QString sql = SelectColumns + (includeReviewed ? QStringLiteral("ORDER BY id")
                                                         : QStringLiteral("WHERE state = 'new' "
                                                                          "ORDER BY id"));
    if (!m_db.Exec(query, sql))
        return std::nullopt;
    std::vector<Submission> rows;
    while (query.next())
        rows.push_back(FromRow(query));
    return rows;
}

std::optional<Submission> SubmissionStore::Find(qint64 id)
{
    QSqlQuery query = m_db.NewQuery();
    // A failed query and an unknown id both give nullopt; a caller that must tell them apart
    // cannot do so from the result.
    if (!m_db.Exec(query, SelectColumns + QStringLiteral("WHERE id = ?"), {id}) || !query.next())
        return std::nullopt;
    return FromRow(query);
}

SubmissionStore::ReviewResult SubmissionStore::Approve(qint64 id)
{
    return Review(id, true);
}

SubmissionStore::ReviewResult SubmissionStore::Reject(qint64 id)
{
    return Review(id, false);
}

SubmissionStore::ReviewResult SubmissionStore::Review(qint64 id, bool approve)
{
    Transaction transaction(m_db);
    if (!transaction.BeginWrite())
        return ReviewResult::Failed;
    QSqlQuery query = m_db.NewQuery();
    if (!m_db.Exec(query, QStringLiteral("SELECT state, quote FROM submissions WHERE id = ?"),
                   {id}))
        return ReviewResult::Failed;
    if (!query.next())
        return ReviewResult::NotFound;
    if (query.value(0).toString() != QLatin1String("new"))
        return ReviewResult::AlreadyReviewed;
    // Copied out before finish(), which releases the result so that the same query object can run
    // the update.
    const QString quote = query.value(1).toString();
    query.finish();
    if (!m_db.Exec(query,
                   QStringLiteral("UPDATE submissions SET state = ?, reviewed_at = ? "
                                  "WHERE id = ? AND state = 'new'"),
                   {approve ? QStringLiteral("approved") : QStringLiteral("rejected"),
                    QDateTime::currentMSecsSinceEpoch(), id}))
        return ReviewResult::Failed;
    // The update repeats the test for 'new', so if another reviewer got there between the read and
    // the write, no row changes and the quote is not added a second time.
    if (query.numRowsAffected() != 1)
        return ReviewResult::AlreadyReviewed;
    if (approve) {
        // Works on the same database connection, hence inside the transaction opened above. If
        // adding the quote or raising the version fails, the state change is undone too and the
        // submission stays 'new'.
        QuoteStore list(m_db);
        if (!list.AppendInTransaction(quote) || !list.RaiseVersionInTransaction())
            return ReviewResult::Failed;
    }
    return transaction.Commit() ? ReviewResult::Done : ReviewResult::Failed;
}

} // namespace server
