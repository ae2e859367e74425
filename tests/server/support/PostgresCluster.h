#pragma once

#include <QString>
#include <QTemporaryDir>

// A throw-away PostgreSQL server from Debian's postgresql package: a cluster in a temporary
// folder owned by an unprivileged user (the postgres system user when the tests run as root),
// reachable only through a unix socket in that folder, removed when the object goes.
class PostgresCluster {
public:
    PostgresCluster() = default;
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    static bool Available();
    bool Start(); // a new cluster, running
    void Stop();  // stops it for good
    // An outage and its end, on the same cluster.
    bool Pause();
    bool Resume();
    // A fresh, empty database on the cluster; answers its URL for --database.
    QString CreateDatabase(const QString& name);
    const QString& Error() const { return m_error; }

private:
    bool RunTool(const QString& tool, const QStringList& arguments, int timeoutMs = 60000);
    bool StartServer();

    QTemporaryDir m_dir;
    bool m_running = false;
    QString m_error;
};
