#pragma once

#include <QString>

#include <optional>

namespace platform {

// Which desktop session an agent serves: its session bus, by the address it reached it at and
// by the bus's own id (new with every bus, also where a later bus takes the same address), and
// the session's id where the desktop gives one.
struct AgentSession {
    QString BusAddress;
    QString BusId;
    QString SessionId;

    // This process's session, asking its session bus for the bus's id.
    static AgentSession Current();
    // The same bus, and the same session where both name one.
    bool IsSameAs(const AgentSession& other) const;
};

// The lock of the one delivery agent of a data folder: a kernel lock on a file (so a process
// that dies lets go of it) that also says whose it is, its pid and the session it serves. An
// agent of a live session takes the lock over from one left behind by a session that is gone,
// or serving another one: that agent is asked to end (SIGTERM) and waited for, so there is
// never a moment with two. Earlier agents locked the same file with QLockFile, whose first
// three lines this one writes too.
class AgentLock {
public:
    static constexpr int TakeOverWaitMs = 5'000;

    enum class Outcome {
        Taken,
        // An agent of this same session holds it.
        HeldInThisSession,
        // Held by what could not be made to leave, or the file cannot be made.
        Failed,
    };
    struct Holder {
        qint64 Pid = 0;
        AgentSession Session;
    };

    explicit AgentLock(QString path);
    ~AgentLock();
    AgentLock(const AgentLock&) = delete;
    AgentLock& operator=(const AgentLock&) = delete;

    Outcome Take(const AgentSession& session, int waitMs = TakeOverWaitMs);
    bool IsHeld() const { return m_fd >= 0; }
    // The file stays: removing it would let a later agent lock a file no one else sees.
    void Release();

    QString Path() const { return m_path; }
    // Who holds it, as its file says; none while the file says nothing readable.
    static std::optional<Holder> ReadHolder(const QString& path);

private:
    QString m_path;
    int m_fd = -1;
};

} // namespace platform
