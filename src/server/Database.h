#pragma once

#include "DatabaseConfig.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <map>
#include <memory>

namespace server {

// One connection to the server's database, used only on the thread that opened it (as Qt SQL
// requires). Every statement binds its values; no outside text is ever part of the SQL.
class Database {
public:
    explicit Database(DatabaseConfig config);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection and brings the schema up to date. A database that does not exist
    // yet (an SQLite file missing or empty, a PostgreSQL database without the server's
    // tables) is refused unless create is set: a mistyped path must not serve an empty list.
    bool Open(bool create = false);
    // Whether the connection answers a statement.
    bool Ping();
    // How many connections one server should keep: on PostgreSQL an eighth of the connections
    // the database takes (so that several servers and the review commands fit), from 2 to 32;
    // on SQLite, whose writers take turns, 2.
    int SuggestedWorkers();
    bool IsPostgreSQL() const { return m_config.engine == DatabaseConfig::Engine::PostgreSQL; }
    const QString& LastError() const { return m_lastError; }
    // After a lost connection the next Open() starts afresh.
    bool ConnectionLost() const { return m_connectionLost; }

    // Runs one statement with its values bound in order; false (with LastError) on failure.
    bool Exec(QSqlQuery& query, const QString& sql, const QVariantList& values = {});
    // The same for a statement run again and again: it is prepared once per connection and
    // kept (on PostgreSQL a prepare and a deallocate less per run). The query stays valid
    // until the next ExecPrepared of the same text or the next Open(); null on failure.
    QSqlQuery* ExecPrepared(const QString& sql, const QVariantList& values);
    QSqlQuery NewQuery() const;

    // A write transaction takes the write lock at once (SQLite's BEGIN IMMEDIATE), so two
    // writers never both read and then clash on their write.
    bool BeginWrite();
    bool BeginRead();
    bool Commit();
    void Rollback();

    static constexpr int SchemaVersion = 1;

private:
    bool Migrate();
    void Close();
    static QString CreateHint();
    bool RunStatement(const QString& sql);
    void Fail(const QString& what, const class QSqlError& error);

    DatabaseConfig m_config;
    QString m_connectionName;
    QSqlDatabase m_db;
    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    QString m_lastError;
    QString m_openError; // why the last open failed, until one succeeds
    bool m_connectionLost = false;
};

// Closes the transaction it was given unless it was committed.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) {}
    ~Transaction()
    {
        if (m_open)
            m_db.Rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool BeginWrite() { return m_open = m_db.BeginWrite(); }
    bool BeginRead() { return m_open = m_db.BeginRead(); }
    bool Commit()
    {
        m_open = false;
        return m_db.Commit();
    }

private:
    Database& m_db;
    bool m_open = false;
};

} // namespace server
