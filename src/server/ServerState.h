#pragma once

#include "AnswersHolder.h"
#include "DatabaseWorkers.h"
#include "Metrics.h"
#include "Pages.h"
#include "ServeOptions.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace server {

// A connection as the server's shutdown and its connection cap see it.
class SessionBase {
public:
    explicit SessionBase(std::atomic<int>& connections) : m_connections(connections)
    {
        m_connections.fetch_add(1, std::memory_order_relaxed);
    }
    virtual ~SessionBase() { m_connections.fetch_sub(1, std::memory_order_relaxed); }
    // A copy would lower the count in its destructor without having raised it.
    SessionBase(const SessionBase&) = delete;
    SessionBase& operator=(const SessionBase&) = delete;

    // Ends the connection once no request is under way on it.
    virtual void RequestStop() = 0;
    // Ends the connection if it still waits for the next request of a keep-alive.
    virtual void CloseIfIdle() = 0;

    // Set while the connection has answered a request and waits for the next one.
    std::atomic<bool> idleKeepAlive{false};

private:
    // A reference to a counter owned elsewhere, which must outlive the session because the
    // destructor still writes to it.
    std::atomic<int>& m_connections;
};

// How many connections each address holds (an IPv4 address, an IPv6 /64, or behind a trusted
// proxy the address it forwards for).
class AddressTable {
public:
    // Counts one more connection for key unless it already holds `most`.
    bool Take(const std::string& key, int most)
    {
        std::lock_guard lock(m_mutex);
        int& held = m_held[key];
        if (held >= most) {
            if (held == 0)
                m_held.erase(key);
            return false;
        }
        ++held;
        return true;
    }
    void Release(const std::string& key)
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_held.find(key);
        if (found != m_held.end() && --found->second <= 0)
            m_held.erase(found);
    }

private:
    std::mutex m_mutex;
    std::unordered_map<std::string, int> m_held;
};

// Submissions on their way to the database. One sender's go one after the other: there they
// would only wait on the same limit row, each holding a database connection the other senders
// need. A worker takes the next submission of each waiting sender, up to
// SubmissionStore::MostAtOnce, and stores them together: one statement at a time while what
// waits fits in one, a few beside it only while more than that waits, so that under load one
// round trip and one commit carry many, instead of many small transactions waiting on one
// another in the database. A sender with several waiting goes in a statement of its own.
class SubmissionQueue {
public:
    // Called on the worker's thread once the submission is stored or refused; the database
    // tells why on failure.
    using Done = std::function<void(SubmissionStore::AddResult, Database&)>;

    explicit SubmissionQueue(SubmissionLimit limit) : m_limit(limit) {}

    void Post(DatabaseWorkers& workers, SubmissionStore::Pending pending, Done done);

private:
    struct Entry {
        SubmissionStore::Pending pending;
        Done done;
    };
    void Take(DatabaseWorkers& workers, Database& db);

    // Statements of submissions under way (or posted to the workers) at once.
    static constexpr int MostTaking = 4;

    const SubmissionLimit m_limit;
    std::mutex m_mutex;
    int m_taking = 0;
    // A sender is here while one of its submissions waits or is under way.
    std::unordered_map<QString, std::deque<Entry>> m_waiting;
    // The senders whose next submission waits and none is under way, in the order they came.
    std::deque<QString> m_ready;
};

// What every connection shares.
struct ServerState {
    ServerState(ServeOptions serveOptions, Pages serverPages, DatabaseWorkers& databaseWorkers,
                Metrics& serverMetrics)
        : options(std::move(serveOptions))
        , pages(std::move(serverPages))
        , workers(databaseWorkers)
        , metrics(serverMetrics)
        , submissions(options.submissionLimit)
        , perAddress(options.maxConnectionsPerAddress > 0 ? options.maxConnectionsPerAddress
                                                          : std::max(1, options.maxConnections / 8))
    {
    }

    const ServeOptions options;
    const Pages pages;
    DatabaseWorkers& workers;
    Metrics& metrics;
    AnswersHolder answers;
    AddressTable addresses;
    SubmissionQueue submissions;
    const int perAddress;
    std::atomic<int> connections{0};
    // Connections over the cap that are only being told so (503), few at a time.
    std::atomic<int> refusing{0};
    std::atomic<bool> stopping{false};

    // Near the cap a kept-alive connection waits less for its next request.
    bool NearCap() const
    {
        return connections.load(std::memory_order_relaxed) * 4 >= options.maxConnections * 3;
    }

    void Register(const std::shared_ptr<SessionBase>& session)
    {
        std::lock_guard lock(sessionsMutex);
        sessions[session.get()] = session;
    }
    void Unregister(SessionBase* session)
    {
        std::lock_guard lock(sessionsMutex);
        sessions.erase(session);
    }
    void StopSessions()
    {
        // Asked outside the lock: dropping the last reference to a session unregisters it.
        std::vector<std::shared_ptr<SessionBase>> live;
        {
            std::lock_guard lock(sessionsMutex);
            for (auto& [raw, weak] : sessions) {
                if (std::shared_ptr<SessionBase> session = weak.lock())
                    live.push_back(std::move(session));
            }
        }
        for (const auto& session : live)
            session->RequestStop();
    }
    // Closes one kept-alive connection that waits for its next request, to make room for a new
    // client; false when every connection is busy or still on its first request.
    bool CloseOneIdle()
    {
        std::shared_ptr<SessionBase> victim;
        {
            std::lock_guard lock(sessionsMutex);
            for (auto& [raw, weak] : sessions) {
                if (!raw->idleKeepAlive.exchange(false, std::memory_order_relaxed))
                    continue;
                victim = weak.lock();
                if (victim)
                    break;
            }
        }
        if (!victim)
            return false;
        victim->CloseIfIdle();
        return true;
    }

private:
    std::mutex sessionsMutex;
    std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
};

} // namespace server
