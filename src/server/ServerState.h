/*
 * Holds what the connections of a running server have in common: options, pages, workers, prepared
 * answers, a connection count and the list of live sessions. The list holds weak pointers, so it
 * never keeps a session alive; StopSessions turns them into strong ones just long enough to ask
 * each session to end.
 */
#pragma once

#include "AnswersHolder.h"
#include "DatabaseWorkers.h"
#include "Pages.h"
#include "ServeOptions.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace server {

// A connection as the server's shutdown sees it.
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

private:
    // A reference to a counter owned elsewhere, which must outlive the session because the
    // destructor still writes to it.
    std::atomic<int>& m_connections;
};

// What every connection shares.
struct ServerState {
    ServerState(ServeOptions serveOptions, Pages serverPages, DatabaseWorkers& databaseWorkers)
        : options(std::move(serveOptions))
        , pages(std::move(serverPages))
        , workers(databaseWorkers)
    {
    }

    const ServeOptions options;
    const Pages pages;
    // Not owned: the workers must outlive this state.
    DatabaseWorkers& workers;
    AnswersHolder answers;
    std::atomic<int> connections{0};
    std::atomic<bool> stopping{false};

    void Register(const std::shared_ptr<SessionBase>& session)
    {
        std::lock_guard lock(sessionsMutex);
        sessions[session.get()] = session;
    }
    // Takes the raw pointer, the key of the map, so that it also works from a session's
    // destructor, when no shared pointer to it can be had any more.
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
                // lock() gives null for a session whose last reference is already gone but whose
                // entry is not yet erased; it is skipped.
                if (std::shared_ptr<SessionBase> session = weak.lock())
                    live.push_back(std::move(session));
            }
        }
        for (const auto& session : live)
            session->RequestStop();
    }

private:
    std::mutex sessionsMutex;
    std::unordered_map<SessionBase*, std::weak_ptr<SessionBase>> sessions;
};

} // namespace server
