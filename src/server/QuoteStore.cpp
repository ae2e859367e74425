/*
 * Reads and writes the quote list and its version number in the database. Read and Replace open
 * their own transaction, while the two InTransaction methods rely on one that the caller has begun
 * and will commit. A failed step returns an empty optional or false before any commit.
 */
#include "QuoteStore.h"

#include <QDateTime>

#include <limits>

namespace server {

// ISO form in UTC, to the second and with a trailing Z.
QString QuoteStore::Now()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

QString QuoteStore::ToStoredForm(QString text)
{
    // The pair goes first: replaced one by one, "a\r\nb" would become "a@@b" instead of "a@b".
    text.replace(QLatin1String("\r\n"), QLatin1String("@"));
    text.replace(u'\n', u'@');
    text.replace(u'\r', u'@');
    return text;
}

std::optional<ListVersion> QuoteStore::ReadVersion()
{
    QSqlQuery query = m_db.NewQuery();
    if (!m_db.Exec(query, QStringLiteral("SELECT number, last_update FROM list_version "
                                         "WHERE id = 1")) ||
        !query.next())
        return std::nullopt;
    return ListVersion{query.value(0).toInt(), query.value(1).toString()};
}

std::optional<QuoteList> QuoteStore::Read()
{
    // Version and quotes are read in one transaction so that the number belongs to the rows
    // returned with it.
    Transaction transaction(m_db);
    if (!transaction.BeginRead())
        return std::nullopt;
    QuoteList list;
    std::optional<ListVersion> version = ReadVersion();
    if (!version)
        return std::nullopt;
    list.version = *version;
    QSqlQuery query = m_db.NewQuery();
    if (!m_db.Exec(query, QStringLiteral("SELECT position, text, favorites FROM quotes "
                                         "ORDER BY position")))
        return std::nullopt;
    while (query.next())
        list.quotes.push_back(
            {query.value(0).toInt(), query.value(1).toString(), query.value(2).toInt()});
    if (!transaction.Commit())
        return std::nullopt;
    return list;
}

// An empty list is accepted: it deletes all rows and still raises the version. Texts are stored as
// given, without ToStoredForm, and favorites of the old rows are not carried over.
std::optional<ListVersion> QuoteStore::Replace(const QStringList& quotes)
{
    Transaction transaction(m_db);
    if (!transaction.BeginWrite())
        return std::nullopt;
    QSqlQuery query = m_db.NewQuery();
    if (!m_db.Exec(query, QStringLiteral("DELETE FROM quotes")))
        return std::nullopt;
    // Many rows per statement: a hundred thousand single inserts take seconds on PostgreSQL.
    constexpr qsizetype RowsPerStatement = 256;
    // 600 quotes go out as 256, 256 and 88 rows; the second statement starts at index 256, which
    // is position 257.
    for (qsizetype start = 0; start < quotes.size(); start += RowsPerStatement) {
        const qsizetype count = std::min(RowsPerStatement, quotes.size() - start);
        QString sql = QStringLiteral("INSERT INTO quotes (position, text) VALUES ");
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? QStringLiteral("(?, ?)") : QStringLiteral(", (?, ?)");
        QVariantList values;
        values.reserve(count * 2);
        for (qsizetype i = start; i < start + count; ++i) {
            values.append(static_cast<int>(i + 1));
            values.append(quotes.at(i));
        }
        if (!m_db.Exec(query, sql, values))
            return std::nullopt;
    }
    if (!RaiseVersionInTransaction())
        return std::nullopt;
    // Read before the commit, inside the same transaction, so it returns the number just raised.
    std::optional<ListVersion> version = ReadVersion();
    if (!version || !transaction.Commit())
        return std::nullopt;
    return version;
}

bool QuoteStore::AppendInTransaction(const QString& quote)
{
    QSqlQuery query = m_db.NewQuery();
    return m_db.Exec(query,
                     QStringLiteral("INSERT INTO quotes (position, text) "
                                    "SELECT COALESCE(MAX(position), 0) + 1, ? FROM quotes"),
                     {ToStoredForm(quote)});
}

bool QuoteStore::RaiseVersionInTransaction()
{
    QSqlQuery query = m_db.NewQuery();
    // The app keeps the number in 32 bits.
    if (!m_db.Exec(query,
                   QStringLiteral("UPDATE list_version SET number = number + 1, last_update = ? "
                                  "WHERE id = 1 AND number < ?"),
                   {Now(), std::numeric_limits<std::int32_t>::max()}))
        return false;
    // At 2147483647 the condition matches no row, so nothing changes and the result is false, as
    // it is when the row is absent. Replace then gives up without committing.
    return query.numRowsAffected() == 1;
}

} // namespace server
