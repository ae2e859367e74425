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

    // A server on a fresh database with these quotes published, serving with these arguments;
    // null with the reason on failure.
    std::unique_ptr<ToviServerFixture> StartServer(const QStringList& quotes,
                                                   const QStringList& arguments, QString* error)
    {
        auto fixture = std::make_unique<ToviServerFixture>(NewDatabaseUrl());
        if (!fixture->ImportQuotes(quotes)) {
            *error = QStringLiteral("the quotes could not be imported");
            return nullptr;
        }
        if (!fixture->Start(arguments)) {
            *error = fixture->Error();
            return nullptr;
        }
        return fixture;
    }

    // Ends a test's server; after a failure its last log lines go to the test output.
    static void Finish(std::unique_ptr<ToviServerFixture>& fixture)
    {
        if (fixture && QTest::currentTestFailed())
            qWarning().noquote() << fixture->Log().right(3000);
        fixture.reset();
    }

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
