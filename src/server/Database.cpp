#include "Database.h"

#include "Schema.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSqlError>

#include <algorithm>
#include <atomic>

namespace server {

namespace {

QString NextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("tovi-server-") + QString::number(++counter);
}

} // namespace

Database::Database(DatabaseConfig config)
    : m_config(std::move(config))
    , m_connectionName(NextConnectionName())
{
}

Database::~Database()
{
    Close();
}

void Database::Close()
{
    // Prepared queries go before their connection.
    m_prepared.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool Database::Open(bool create)
{
    Close();
    m_connectionLost = false;
    // SQLite would make a missing file on opening it.
    if (!IsPostgreSQL() && !create && !QFileInfo::exists(m_config.sqlitePath)) {
        m_lastError =
            m_config.Describe() + QStringLiteral(": no such database file; ") + CreateHint();
        return false;
    }
    if (IsPostgreSQL()) {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connectionName);
        m_db.setHostName(m_config.host);
        if (m_config.port > 0)
            m_db.setPort(m_config.port);
        m_db.setUserName(m_config.user);
        m_db.setPassword(m_config.password);
        m_db.setDatabaseName(m_config.name);
        // A server that stops answering fails the statement instead of holding a worker (and
        // the submissions queued behind it) for good.
        m_db.setConnectOptions(
            QStringLiteral("connect_timeout=10;options='-c statement_timeout=15000'"));
    } else {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        m_db.setDatabaseName(m_config.sqlitePath);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    }
    if (!m_db.isValid()) {
        m_lastError = m_config.Describe() + QStringLiteral(": the Qt SQL driver for ") +
                      (IsPostgreSQL() ? QStringLiteral("PostgreSQL (libqt6sql6-psql)")
                                      : QStringLiteral("SQLite (libqt6sql6-sqlite)")) +
                      QStringLiteral(" is not installed");
        return false;
    }
    if (!m_db.open()) {
        Fail(QStringLiteral("cannot open the database"), m_db.lastError());
        m_openError = m_db.lastError().text().trimmed();
        return false;
    }
    m_openError.clear();
    if (IsPostgreSQL()) {
        // Keeps "already exists, skipping" notices of the migration check out of the log.
        if (!RunStatement(QStringLiteral("SET client_min_messages TO warning")))
            return false;
    } else {
        // WAL lets readers run beside the one writer; FULL syncs every commit, so an answered
        // submission survives a crash of the machine, not only of the process.
        if (!RunStatement(QStringLiteral("PRAGMA journal_mode=WAL")) ||
            !RunStatement(QStringLiteral("PRAGMA synchronous=FULL")) ||
            !RunStatement(QStringLiteral("PRAGMA foreign_keys=ON")))
            return false;
    }
    if (!create) {
        QSqlQuery query = NewQuery();
        const QString sql =
            IsPostgreSQL() ? QStringLiteral("SELECT to_regclass('schema_migrations') IS NOT NULL")
                           : QStringLiteral("SELECT COUNT(*) > 0 FROM sqlite_master "
                                            "WHERE type = 'table' AND name = 'schema_migrations'");
        if (!Exec(query, sql) || !query.next())
            return false;
        if (!query.value(0).toBool()) {
            m_lastError = m_config.Describe() +
                          QStringLiteral(": the database is empty (no tovi-server tables); ") +
                          CreateHint();
            return false;
        }
    }
    return Migrate();
}

int Database::SuggestedWorkers()
{
    constexpr int Fewest = 2;
    if (!IsPostgreSQL())
        return Fewest;
    QSqlQuery query = NewQuery();
    if (!Exec(query, QStringLiteral("SELECT current_setting('max_connections')::int - "
                                    "current_setting('superuser_reserved_connections')::int")) ||
        !query.next())
        return Fewest;
    return std::clamp(query.value(0).toInt() / 8, Fewest, 32);
}

QString Database::CreateHint()
{
    return QStringLiteral("run `tovi-server init` (with the same --data-dir or --database) to "
                          "create it, or give --create");
}

bool Database::Ping()
{
    if (!m_db.isOpen())
        return false;
    QSqlQuery query = NewQuery();
    return Exec(query, QStringLiteral("SELECT 1")) && query.next();
}

QSqlQuery Database::NewQuery() const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    return query;
}

bool Database::Exec(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    // QPSQL prepares on the server, which PostgreSQL refuses for schema statements; a statement
    // without values has nothing to bind anyway.
    if (values.isEmpty()) {
        if (!query.exec(sql)) {
            Fail(QStringLiteral("statement failed"), query.lastError());
            return false;
        }
        return true;
    }
    if (!query.prepare(sql)) {
        Fail(QStringLiteral("cannot prepare statement"), query.lastError());
        return false;
    }
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        Fail(QStringLiteral("statement failed"), query.lastError());
        return false;
    }
    return true;
}

QSqlQuery* Database::ExecPrepared(const QString& sql, const QVariantList& values)
{
    std::unique_ptr<QSqlQuery>& query = m_prepared[sql];
    if (!query) {
        query = std::make_unique<QSqlQuery>(m_db);
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            Fail(QStringLiteral("cannot prepare statement"), query->lastError());
            m_prepared.erase(sql);
            return nullptr;
        }
    }
    query->finish();
    for (qsizetype i = 0; i < values.size(); ++i)
        query->bindValue(static_cast<int>(i), values[i]);
    if (!query->exec()) {
        Fail(QStringLiteral("statement failed"), query->lastError());
        // Prepared again next time: after a lost connection the old statement is gone.
        m_prepared.erase(sql);
        return nullptr;
    }
    return query.get();
}

bool Database::RunStatement(const QString& sql)
{
    QSqlQuery query = NewQuery();
    if (!query.exec(sql)) {
        Fail(QStringLiteral("statement failed"), query.lastError());
        return false;
    }
    return true;
}

bool Database::BeginWrite()
{
    return RunStatement(IsPostgreSQL() ? QStringLiteral("BEGIN")
                                       : QStringLiteral("BEGIN IMMEDIATE"));
}

bool Database::BeginRead()
{
    // The version and the list are read in one snapshot, so they always belong together.
    return RunStatement(IsPostgreSQL() ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ")
                                       : QStringLiteral("BEGIN"));
}

bool Database::Commit()
{
    return RunStatement(QStringLiteral("COMMIT"));
}

void Database::Rollback()
{
    QSqlQuery query = NewQuery();
    query.exec(QStringLiteral("ROLLBACK"));
}

void Database::Fail(const QString& what, const QSqlError& error)
{
    // A statement on a connection that could not be opened fails without a text of its own:
    // the reason is the driver's, from the failed connect.
    QString reason = error.text().trimmed();
    if (reason.isEmpty())
        reason = m_db.lastError().text().trimmed();
    if (reason.isEmpty() && !m_openError.isEmpty())
        reason = m_openError;
    if (reason.isEmpty())
        reason = QStringLiteral("the driver gave no reason");
    m_lastError = m_config.Describe() + QStringLiteral(": ") + what + QStringLiteral(": ") + reason;
    if (error.type() == QSqlError::ConnectionError || !m_db.isOpen())
        m_connectionLost = true;
    // QPSQL reports a dropped server as a statement error; libpq's own status tells.
    if (IsPostgreSQL() && error.text().contains(QLatin1String("server closed the connection")))
        m_connectionLost = true;
}

bool Database::Migrate()
{
    Transaction transaction(*this);
    if (!transaction.BeginWrite())
        return false;
    QSqlQuery query = NewQuery();
    if (IsPostgreSQL()) {
        // Several servers starting at once on one database migrate one after the other.
        if (!Exec(query, QStringLiteral("SELECT pg_advisory_xact_lock(7041196)")))
            return false;
    }
    if (!Exec(query, QStringLiteral("CREATE TABLE IF NOT EXISTS schema_migrations ("
                                    "version INTEGER PRIMARY KEY, applied_at BIGINT NOT NULL)")))
        return false;
    if (!Exec(query, QStringLiteral("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")) ||
        !query.next())
        return false;
    const int current = query.value(0).toInt();
    if (current > SchemaVersion) {
        m_lastError = m_config.Describe() + QStringLiteral(": the database has schema version ") +
                      QString::number(current) +
                      QStringLiteral(", newer than this tovi-server knows (") +
                      QString::number(SchemaVersion) + u')';
        return false;
    }
    for (const Migration& migration : Migrations()) {
        if (migration.version <= current)
            continue;
        for (const QString& statement : migration.statements(IsPostgreSQL())) {
            if (!RunStatement(statement))
                return false;
        }
        if (!Exec(query,
                  QStringLiteral("INSERT INTO schema_migrations (version, applied_at) "
                                 "VALUES (?, ?)"),
                  {migration.version, QDateTime::currentMSecsSinceEpoch()}))
            return false;
    }
    return transaction.Commit();
}

} // namespace server
