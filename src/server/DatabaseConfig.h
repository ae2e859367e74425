#pragma once

#include <QString>

#include <optional>

namespace server {

// Where the server keeps its data: an SQLite file by default, or a PostgreSQL server.
struct DatabaseConfig {
    enum class Engine { SQLite, PostgreSQL };

    Engine engine = Engine::SQLite;
    QString sqlitePath;
    // PostgreSQL; empty parts are left to libpq, which then reads PGHOST, PGUSER, PGPASSWORD,
    // PGDATABASE and the other usual variables. A host that starts with "/" is a socket folder.
    QString host;
    int port = -1;
    QString user;
    QString password;
    QString name;

    // "postgresql://user[:password]@host[:port]/db[?host=/socket/dir]" (or "postgres://"),
    // "sqlite:PATH", or nothing for DATA_DIR/tovi-server.sqlite.
    static std::optional<DatabaseConfig> FromUrl(const QString& url, const QString& dataDir,
                                                 QString* error);

    // For messages: the address without its password.
    QString Describe() const;
};

} // namespace server
