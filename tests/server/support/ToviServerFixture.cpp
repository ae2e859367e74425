/*
 * Runs the tovi-server executable as a child process for tests, in a temporary folder that holds
 * its certificates, its data and the import file. The constructor makes the certificates; Start
 * then launches `serve` on port 0 and learns the real port from the log on standard error. Log is
 * the one place that moves this stream into m_log, so starting, waiting and stopping all go
 * through it. Run and ImportQuotes use short-lived processes of their own with the same database
 * arguments, so they act on the data the server uses.
 */
#include "ToviServerFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <signal.h>

ToviServerFixture::ToviServerFixture(QString databaseUrl) : m_databaseUrl(std::move(databaseUrl))
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    MakeCertificates();
}

ToviServerFixture::~ToviServerFixture()
{
    Stop();
}

QString ToviServerFixture::Executable()
{
    return QStringLiteral(TOVI_SERVER_EXE);
}

bool ToviServerFixture::MakeCertificates()
{
    QProcess make;
    make.start(QStringLiteral("bash"),
               {QStringLiteral(TOVI_MAKE_TEST_CERTS), m_dir.filePath(QStringLiteral("tls"))});
    // waitForFinished is also false when bash could not be started, so the exit code is looked at
    // only after a real finish.
    if (!make.waitForFinished(30000) || make.exitCode() != 0) {
        m_error = QStringLiteral("making the test certificates failed: ") +
                  QString::fromLocal8Bit(make.readAllStandardError());
        return false;
    }
    return true;
}

QString ToviServerFixture::CaFile() const
{
    return m_dir.filePath(QStringLiteral("tls/ca.pem"));
}

QString ToviServerFixture::CertFile() const
{
    return m_dir.filePath(QStringLiteral("tls/server.pem"));
}

QString ToviServerFixture::KeyFile() const
{
    return m_dir.filePath(QStringLiteral("tls/server.key"));
}

QString ToviServerFixture::DataDir() const
{
    return m_dir.filePath(QStringLiteral("data"));
}

QString ToviServerFixture::BaseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(m_port);
}

QStringList ToviServerFixture::DatabaseArguments() const
{
    QStringList arguments{QStringLiteral("--data-dir"), DataDir()};
    if (!m_databaseUrl.isEmpty())
        arguments << QStringLiteral("--database") << m_databaseUrl;
    return arguments;
}

bool ToviServerFixture::Start(const QStringList& extraArguments)
{
    // The old child must end before m_process is replaced. Stop still adds to the log, so the log
    // is cleared after it; otherwise the old port line could match below.
    Stop();
    m_log.clear();
    m_process = std::make_unique<QProcess>();
    QStringList arguments{QStringLiteral("serve"),
                          QStringLiteral("--listen"),
                          QStringLiteral("127.0.0.1:0"),
                          QStringLiteral("--cert"),
                          CertFile(),
                          QStringLiteral("--key"),
                          KeyFile(),
                          QStringLiteral("--threads"),
                          QStringLiteral("2")};
    // The caller's arguments come last, so a second --key or --listen follows the fixture's own,
    // which the tests use to replace it.
    arguments << DatabaseArguments() << extraArguments;
    // waitForReadyRead watches the current read channel, and the log arrives on standard error.
    m_process->setReadChannel(QProcess::StandardError);
    m_process->start(Executable(), arguments);
    if (!m_process->waitForStarted(10000)) {
        m_error = QStringLiteral("tovi-server did not start: ") + m_process->errorString();
        return false;
    }
    static const QRegularExpression listening(QStringLiteral("listening on [^ ]*:(\\d+)"));
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (const auto match = listening.match(QString::fromUtf8(Log())); match.hasMatch()) {
            m_port = static_cast<quint16>(match.captured(1).toUInt());
            return true;
        }
        if (m_process->state() == QProcess::NotRunning)
            break;
        m_process->waitForReadyRead(100);
    }
    // The whole log becomes part of the error, so a test can look there for the reason of a
    // refused start.
    m_error = QStringLiteral("tovi-server did not come up: ") + QString::fromUtf8(Log());
    Kill();
    return false;
}

QByteArray ToviServerFixture::Log()
{
    if (m_process)
        m_log += m_process->readAllStandardError();
    return m_log;
}

bool ToviServerFixture::WaitForLog(const QByteArray& text, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // Log returns everything since the last Start, so text that arrived before this call counts at
    // once.
    while (!Log().contains(text)) {
        if (deadline.hasExpired() || !m_process)
            return false;
        m_process->waitForReadyRead(50);
    }
    return true;
}

void ToviServerFixture::Stop()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    ::kill(static_cast<pid_t>(m_process->processId()), SIGTERM);
    if (!m_process->waitForFinished(30000))
        Kill();
    Log();
}

void ToviServerFixture::Terminate()
{
    if (IsRunning())
        ::kill(static_cast<pid_t>(m_process->processId()), SIGTERM);
}

bool ToviServerFixture::WaitForExit(int timeoutMs)
{
    if (!m_process)
        return true;
    // The state is checked first because waitForFinished returns false for a process that has
    // already ended.
    const bool exited =
        m_process->state() == QProcess::NotRunning || m_process->waitForFinished(timeoutMs);
    Log();
    return exited;
}

void ToviServerFixture::Kill()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->kill();
    m_process->waitForFinished(10000);
    Log();
}

bool ToviServerFixture::IsRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

int ToviServerFixture::ExitCode() const
{
    // A child ended by a signal, as after Kill, gives -1. The code means something only once the
    // process has exited.
    return m_process && m_process->exitStatus() == QProcess::NormalExit ? m_process->exitCode()
                                                                        : -1;
}

int ToviServerFixture::Run(const QStringList& arguments, QString* standardOutput,
                           QString* standardError) const
{
    QProcess process;
    process.start(Executable(), arguments + DatabaseArguments());
    // On a time-out or a failed start the output strings are left as they were.
    if (!process.waitForFinished(120000))
        return -1;
    if (standardOutput)
        *standardOutput = QString::fromUtf8(process.readAllStandardOutput());
    if (standardError)
        *standardError = QString::fromUtf8(process.readAllStandardError());
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool ToviServerFixture::ImportQuotes(const QStringList& quotes) const
{
    const QString path = m_dir.filePath(QStringLiteral("import.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(quotes.join(u'\n').toUtf8());
    file.close();
    return Run({QStringLiteral("quotes"), QStringLiteral("import"), path,
                QStringLiteral("--create")}) == 0;
}
