#include "DatabaseConfig.h"

#include <QDir>
#include <QUrl>
#include <QUrlQuery>

namespace server {

std::optional<DatabaseConfig> DatabaseConfig::FromUrl(const QString& url, const QString& dataDir,
                                                      QString* error)
{
    DatabaseConfig config;
    if (url.isEmpty()) {
        config.sqlitePath = QDir(dataDir).filePath(QStringLiteral("tovi-server.sqlite"));
        return config;
    }
    if (url.startsWith(QLatin1String("sqlite:"))) {
        QString path = url.mid(7);
        if (path.startsWith(QLatin1String("//")))
            path = path.mid(2);
        if (path.isEmpty()) {
            *error = QStringLiteral("sqlite: needs a file path");
            return std::nullopt;
        }
        config.sqlitePath = QDir(dataDir).absoluteFilePath(path);
        return config;
    }
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme();
    if (!parsed.isValid() ||
        (scheme != QLatin1String("postgresql") && scheme != QLatin1String("postgres"))) {
        *error = QStringLiteral("--database takes postgresql://user@host/db or sqlite:PATH");
        return std::nullopt;
    }
    config.engine = Engine::PostgreSQL;
    config.host = parsed.host();
    config.port = parsed.port(-1);
    config.user = parsed.userName(QUrl::FullyDecoded);
    config.password = parsed.password(QUrl::FullyDecoded);
    config.name = parsed.path(QUrl::FullyDecoded).mid(1);
    const QUrlQuery query(parsed);
    if (query.hasQueryItem(QStringLiteral("host")))
        config.host = query.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
    if (query.hasQueryItem(QStringLiteral("port")))
        config.port = query.queryItemValue(QStringLiteral("port")).toInt();
    return config;
}

QString DatabaseConfig::Describe() const
{
    if (engine == Engine::SQLite)
        return QStringLiteral("SQLite ") + sqlitePath;
    QString where = host.isEmpty() ? QStringLiteral("(PGHOST)") : host;
    if (port > 0)
        where += u':' + QString::number(port);
    return QStringLiteral("PostgreSQL ") + (user.isEmpty() ? QString() : user + u'@') + where +
           u'/' + (name.isEmpty() ? QStringLiteral("(PGDATABASE)") : name);
}

} // namespace server
