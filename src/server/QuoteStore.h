#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace server {

struct ListVersion {
    int number = 0;
    QString lastUpdate; // ISO 8601, UTC

    friend bool operator==(const ListVersion&, const ListVersion&) = default;
};

struct StoredQuote {
    int id = 0; // the position in the list, from 1
    QString text;
    int favorites = 0;
};

struct QuoteList {
    ListVersion version;
    std::vector<StoredQuote> quotes;
};

// The published list and its version. Every change of the list raises the version in the same
// transaction: a list whose version stayed is never downloaded by the app.
class QuoteStore {
public:
    explicit QuoteStore(Database& db) : m_db(db) {}

    std::optional<ListVersion> ReadVersion();
    std::optional<QuoteList> Read();
    // Replaces the list whole; answers the new version.
    std::optional<ListVersion> Replace(const QStringList& quotes);

    // Inside a caller's write transaction: appends one quote, or raises the version.
    bool AppendInTransaction(const QString& quote);
    bool RaiseVersionInTransaction();

    // A raw line feed inside a list entry would split it in the app's history; entries keep
    // line breaks as "@".
    static QString ToStoredForm(QString text);

    static QString Now();

private:
    Database& m_db;
};

} // namespace server
