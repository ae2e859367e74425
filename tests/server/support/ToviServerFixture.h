#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A real tovi-server for tests: a test CA and a server certificate made with openssl, a data
// folder of its own (or a given database), `serve` on a free loopback port, and the review
// commands on the same database.
//
//   ToviServerFixture server;                      // SQLite in a temporary folder
//   server.ImportQuotes({"Primul citat", "Al doilea"});
//   QVERIFY2(server.Start(), qPrintable(server.Error()));
//   ... HTTPS to server.BaseUrl(), trusting server.CaFile() ...
//   server.Stop();                                 // SIGTERM; or Kill() for SIGKILL
class ToviServerFixture {
public:
    // databaseUrl: empty for SQLite in DataDir(), or "postgresql://..." (see PostgresCluster).
    explicit ToviServerFixture(QString databaseUrl = {});
    ~ToviServerFixture();
    ToviServerFixture(const ToviServerFixture&) = delete;
    ToviServerFixture& operator=(const ToviServerFixture&) = delete;

    // Starts `serve` and waits until it listens; extra arguments go after the fixture's own.
    bool Start(const QStringList& extraArguments = {});
    void Stop();      // SIGTERM, then waits for the exit
    void Kill();      // SIGKILL
    void Terminate(); // SIGTERM without waiting
    bool WaitForExit(int timeoutMs);
    bool IsRunning() const;
    int ExitCode() const;

    // Runs one command (e.g. {"submissions", "approve", "3"}) on the same database.
    int Run(const QStringList& arguments, QString* standardOutput = nullptr,
            QString* standardError = nullptr) const;
    // Writes the quotes one a line (joined by line feeds) and imports them.
    bool ImportQuotes(const QStringList& quotes) const;

    quint16 Port() const { return m_port; }
    QString BaseUrl() const; // "https://127.0.0.1:PORT/"
    QString CaFile() const;
    QString CertFile() const;
    QString KeyFile() const;
    QString DataDir() const;
    QString DatabaseUrl() const { return m_databaseUrl; }
    // The server's log (one line per request) read so far.
    QByteArray Log();
    // Waits until the log has this text (what the server wrote reaches it a little later).
    bool WaitForLog(const QByteArray& text, int timeoutMs = 10000);
    const QString& Error() const { return m_error; }

    static QString Executable();

private:
    bool MakeCertificates();
    QStringList DatabaseArguments() const;

    QTemporaryDir m_dir;
    QString m_databaseUrl;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_log;
    quint16 m_port = 0;
    QString m_error;
};
