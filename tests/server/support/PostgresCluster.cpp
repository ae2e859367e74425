/*
 * Drives a private PostgreSQL 15 cluster through the server's own command-line tools, each run as
 * a child process by RunTool, which keeps a failure's output in m_error. Start prepares the
 * temporary folder and has initdb fill it, then StartServer brings the server up, which
 * CreateDatabase relies on. Pause and Resume stop and start the server on the same data folder, so
 * its databases outlast the outage. m_running tells Stop, which the destructor calls, whether a
 * server is left to end.
 */
#include "PostgresCluster.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

namespace {

const QString BinDir = QStringLiteral("/usr/lib/postgresql/15/bin/");
constexpr int Port = 5432; // only names the socket file: the cluster has no TCP listener

} // namespace

PostgresCluster::~PostgresCluster()
{
    // The body runs before m_dir is destroyed, so the server is told to stop before its data files
    // and socket are deleted.
    Stop();
}

bool PostgresCluster::Available()
{
    return QFileInfo::exists(BinDir + QStringLiteral("initdb"));
}

bool PostgresCluster::RunTool(const QString& tool, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    // PostgreSQL refuses to run as root; the folder then belongs to the postgres user.
    if (::geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                  QStringLiteral("--"), BinDir + tool} +
                          arguments);
    else
        process.start(BinDir + tool, arguments);
    // waitForFinished is also false when the tool could not be started, and the message may then
    // end at "failed: ".
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        m_error = tool + QStringLiteral(" failed: ") +
                  QString::fromLocal8Bit(process.readAllStandardError() +
                                         process.readAllStandardOutput());
        return false;
    }
    return true;
}

bool PostgresCluster::Start()
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // initdb will run as postgres and must create "data" in here, which it could not do in a
    // folder owned by root.
    if (::geteuid() == 0) {
        QProcess chown;
        chown.start(QStringLiteral("chown"), {QStringLiteral("postgres:postgres"), m_dir.path()});
        if (!chown.waitForFinished() || chown.exitCode() != 0) {
            m_error = QStringLiteral("chown to postgres failed");
            return false;
        }
    }
    const QString data = m_dir.filePath(QStringLiteral("data"));
    // "trust" asks for no password, so createdb and the URL from CreateDatabase name only the user
    // tovi.
    if (!RunTool(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tovi"),
                  QStringLiteral("-A"), QStringLiteral("trust"), QStringLiteral("-E"),
                  QStringLiteral("UTF8"), QStringLiteral("--no-sync"),
                  QStringLiteral("--no-instructions")}))
        return false;
    return StartServer();
}

bool PostgresCluster::StartServer()
{
    const QString data = m_dir.filePath(QStringLiteral("data"));
    const QString options = QStringLiteral("-c listen_addresses='' -k %1 -p %2 -c fsync=off "
                                           "-c max_connections=100")
                                .arg(m_dir.path())
                                .arg(Port);
    // -w returns once the server accepts connections, so a database can be created right after.
    if (!RunTool(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), data, QStringLiteral("-l"),
                  m_dir.filePath(QStringLiteral("server.log")), QStringLiteral("-o"), options,
                  QStringLiteral("-w"), QStringLiteral("start")}))
        return false;
    m_running = true;
    return true;
}

QString PostgresCluster::CreateDatabase(const QString& name)
{
    if (!RunTool(QStringLiteral("createdb"),
                 {QStringLiteral("-h"), m_dir.path(), QStringLiteral("-p"), QString::number(Port),
                  QStringLiteral("-U"), QStringLiteral("tovi"), name}))
        return {};
    return QStringLiteral("postgresql://tovi@localhost/%1?host=%2&port=%3")
        .arg(name, m_dir.path())
        .arg(Port);
}

bool PostgresCluster::Pause()
{
    m_running = false;
    return RunTool(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")),
                    QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                    QStringLiteral("stop")});
}

bool PostgresCluster::Resume()
{
    // Not Start: initdb refuses a data folder that already has content.
    return StartServer();
}

void PostgresCluster::Stop()
{
    if (!m_running)
        return;
    m_running = false;
    // "immediate" skips the clean shutdown that Pause asks for; the data is not needed again.
    RunTool(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-m"),
             QStringLiteral("immediate"), QStringLiteral("-w"), QStringLiteral("stop")});
}
