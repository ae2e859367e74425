#pragma once

#include "PostgresCluster.h"
#include "ToviServerFixture.h"

#include <Database.h>
#include <DatabaseConfig.h>

#include <QTest>

#include <memory>

// The database the suites run on: SQLite, or a PostgreSQL cluster started for the suite, as
// TOVI_TEST_DATABASE says. Each test gets a fresh, empty database.
class ServerTestDatabase {
public:
    bool IsPostgreSQL() const { return qgetenv("TOVI_TEST_DATABASE") == "postgresql"; }

    // false with a reason when PostgreSQL was asked for and cannot run here.
    bool Prepare(QString* reason)
    {
        if (!IsPostgreSQL())
            return true;
        if (!PostgresCluster::Available()) {
            *reason = QStringLiteral("PostgreSQL 15 is not installed");
            return false;
        }
        m_cluster = std::make_unique<PostgresCluster>();
        if (!m_cluster->Start()) {
            *reason = m_cluster->Error();
            return false;
        }
        return true;
    }

    // The --database URL of a new, empty database; empty for SQLite in the fixture's folder.
    QString NewDatabaseUrl()
    {
        if (!m_cluster)
            return {};
        return m_cluster->CreateDatabase(QStringLiteral("tovi_%1").arg(++m_databases));
    }

    PostgresCluster* Cluster() { return m_cluster.get(); }

    // A connection of the test's own to the server's database, to see what was stored.
    static std::unique_ptr<server::Database> Open(const ToviServerFixture& fixture)
    {
        QString error;
        const std::optional<server::DatabaseConfig> config =
            server::DatabaseConfig::FromUrl(fixture.DatabaseUrl(), fixture.DataDir(), &error);
        if (!config)
            return nullptr;
        auto db = std::make_unique<server::Database>(*config);
        if (!db->Open())
            return nullptr;
        return db;
    }

private:
    std::unique_ptr<PostgresCluster> m_cluster;
    int m_databases = 0;
};
