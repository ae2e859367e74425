/*
 * Lets one process at a time hold a lock file, by pairing a non-blocking kernel lock with a text
 * that names the holder's pid, bus and session. Take() loops over opening and locking the file: on
 * success it writes its own identity, otherwise it reads the holder's text and gives way, asks the
 * holder to end, or polls until its wait runs out. The kernel lock alone decides who holds the
 * file; the text only decides how the holder is treated. The open descriptor is the held state,
 * which Release() and the destructor give up.
 */
#include "AgentLock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcAgentLock, "tovi.notifier")

namespace platform {

namespace {

const QString AgentName = QStringLiteral("tovi-notifier");
constexpr int PollMs = 20;

// Only a delivery agent of this user is ever signalled: a pid in the file may have been
// given to another process since.
bool isAgentProcess(qint64 pid)
{
    // kill() takes zero and negative pids as process groups, so they must not get through. Our own
    // pid is refused because an old file may name a number this process has since been given.
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return false;
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    struct stat info {};
    if (::stat(QFile::encodeName(proc).constData(), &info) != 0 || info.st_uid != ::getuid())
        return false;
    QString program =
        QFileInfo(QFileInfo(proc + QStringLiteral("/exe")).symLinkTarget()).fileName();
    // A program replaced on disk while it runs (an update) reads "NAME (deleted)".
    program.remove(QStringLiteral(" (deleted)"));
    return program == AgentName;
}

bool processAlive(qint64 pid)
{
    // Signal 0 delivers nothing and only tests whether the pid exists; EPERM means it does, but
    // may not be signalled by us.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QByteArray describe(const AgentSession& session)
{
    // ReadHolder() finds the pid by its place on the first line and the last three values by their
    // prefixes, so both must change together.
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
           QCoreApplication::applicationName().toUtf8() + '\n' +
           QSysInfo::machineHostName().toUtf8() + '\n' + "bus=" + session.BusAddress.toUtf8() +
           '\n' + "busId=" + session.BusId.toUtf8() + '\n' +
           "session=" + session.SessionId.toUtf8() + '\n';
}

bool sameFile(int fd, const QByteArray& path)
{
    // The path can be unlinked or made anew between open() and flock(), so device and inode are
    // compared; a path that is gone counts as different.
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::stat(path.constData(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

} // namespace

AgentSession AgentSession::Current()
{
    AgentSession session;
    session.BusAddress = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // Without the variable, the bus is found where the user's service manager keeps it.
    if (session.BusAddress.isEmpty() && !runtime.isEmpty())
        session.BusAddress = QStringLiteral("unix:path=") + runtime + QStringLiteral("/bus");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        // Blocks for at most 2 seconds. Without a valid answer BusId stays empty and IsSameAs()
        // falls back on the address.
        const QDBusReply<QString> id =
            bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("/org/freedesktop/DBus"),
                                                    QStringLiteral("org.freedesktop.DBus"),
                                                    QStringLiteral("GetId")),
                     QDBus::Block, 2000);
        if (id.isValid())
            session.BusId = id.value();
    }
    session.SessionId = qEnvironmentVariable("XDG_SESSION_ID");
    return session;
}

bool AgentSession::IsSameAs(const AgentSession& other) const
{
    // Two ids settle it even when the addresses match: ids "a" and "b" on one socket path are
    // different buses. With an id missing, equal addresses are enough, but two empty ones are not.
    const bool sameBus = !BusId.isEmpty() && !other.BusId.isEmpty()
                             ? BusId == other.BusId
                             : !BusAddress.isEmpty() && BusAddress == other.BusAddress;
    // An unknown session id contradicts nothing: "2" agrees with "" but not with "3".
    const bool sameSession =
        SessionId.isEmpty() || other.SessionId.isEmpty() || SessionId == other.SessionId;
    return sameBus && sameSession;
}

AgentLock::AgentLock(QString path) : m_path(std::move(path))
{
}

AgentLock::~AgentLock()
{
    Release();
}

void AgentLock::Release()
{
    if (m_fd < 0)
        return;
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
    // Makes a second Release() harmless: the old number may by then belong to another open file.
    m_fd = -1;
}

std::optional<AgentLock::Holder> AgentLock::ReadHolder(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read without the lock, so the text may be empty, or left over from a holder that has gone.
    const QList<QByteArray> lines = file.read(4096).split('\n');
    Holder holder;
    bool ok = false;
    holder.Pid = lines.value(0).toLongLong(&ok);
    if (!ok || holder.Pid <= 0)
        return std::nullopt;
    // A file without these lines still gives a holder, with an empty session that IsSameAs() never
    // matches.
    for (const QByteArray& line : lines) {
        if (line.startsWith("bus="))
            holder.Session.BusAddress = QString::fromUtf8(line.sliced(4));
        else if (line.startsWith("busId="))
            holder.Session.BusId = QString::fromUtf8(line.sliced(6));
        else if (line.startsWith("session="))
            holder.Session.SessionId = QString::fromUtf8(line.sliced(8));
    }
    return holder;
}

AgentLock::Outcome AgentLock::Take(const AgentSession& session, int waitMs)
{
    if (m_fd >= 0)
        return Outcome::Taken;
    const QByteArray path = QFile::encodeName(m_path);
    // Each pid gets one SIGTERM; a different agent that takes the lock meanwhile gets its own.
    QSet<qint64> asked;
    bool forced = false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Opened anew on each turn, so a file replaced at this path is noticed. O_CLOEXEC keeps
        // started programs from inheriting the descriptor, which would hold the lock after we
        // close ours.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return Outcome::Failed;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // An earlier agent removes its lock file as it leaves: a lock on a file no longer
            // there keeps no one out.
            if (!sameFile(fd, path)) {
                ::close(fd);
                continue;
            }
            const QByteArray text = describe(session);
            // Truncating first leaves no tail of a longer earlier text.
            if (::ftruncate(fd, 0) != 0 ||
                ::pwrite(fd, text.constData(), size_t(text.size()), 0) != text.size()) {
                ::close(fd);
                return Outcome::Failed;
            }
            m_fd = fd;
            return Outcome::Taken;
        }
        ::close(fd);

        // The holder writes its name right after locking: until then the file may say nothing.
        const std::optional<Holder> holder = ReadHolder(m_path);
        if (holder && holder->Session.IsSameAs(session))
            return Outcome::HeldInThisSession;
        if (holder && !asked.contains(holder->Pid) && isAgentProcess(holder->Pid)) {
            qCInfo(lcAgentLock).noquote()
                << QStringLiteral("[!] The agent of another session (pid %1) serves this folder: "
                                  "taking over")
                       .arg(holder->Pid);
            ::kill(pid_t(holder->Pid), SIGTERM);
            asked.insert(holder->Pid);
        }
        // Tested after a lock attempt, so even a wait of 0 tries once.
        if (waited.elapsed() > waitMs) {
            // One that does not end when asked (stopped, or hung) is ended.
            if (holder && !forced && asked.contains(holder->Pid) && processAlive(holder->Pid) &&
                isAgentProcess(holder->Pid)) {
                // The pid is checked again before the kill, since it may have passed to another
                // process after the SIGTERM.
                qCWarning(lcAgentLock).noquote()
                    << "[!] The agent" << holder->Pid << "did not end: killing it";
                ::kill(pid_t(holder->Pid), SIGKILL);
                forced = true;
                // The killed process needs time to let go of the lock, so the wait starts over,
                // once: with 5000 ms, Take() can block for about 10 seconds.
                waited.restart();
                continue;
            }
            return Outcome::Failed;
        }
        QThread::msleep(PollMs);
    }
}

} // namespace platform
