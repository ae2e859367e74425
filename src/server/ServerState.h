#pragma once

#include "AnswersHolder.h"
#include "DatabaseWorkers.h"
#include "Metrics.h"
#include "Pages.h"
#include "ServeOptions.h"

#include <algorithm>
#include <atomic>
#include <deque>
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
    SessionBase(const SessionBase&) = delete;
    SessionBase& operator=(const SessionBase&) = delete;

    // Ends the connection once no request is under way on it.
    virtual void RequestStop() = 0;
    // Ends the connection if it still waits for the next request of a keep-alive.
    virtual void CloseIfIdle() = 0;

    // Set while the connection has answered a request and waits for the next one.
    std::atomic<bool> idleKeepAlive{false};

private:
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

// One sender's submissions go to the database one after the other: there they would only wait
// on the same limit row, each holding a database connection the other senders need.
class SenderQueues {
public:
    // Runs the job on a worker at once when no job of this sender is under way, otherwise after
    // the ones before it.
    void Post(DatabaseWorkers& workers, const std::string& sender, DatabaseWorkers::Job job)
    {
        {
            std::lock_guard lock(m_mutex);
            const auto [found, first] = m_waiting.try_emplace(sender);
            if (!first) {
                found->second.push_back(std::move(job));
                return;
            }
        }
        Run(workers, sender, std::move(job));
    }

private:
    void Run(DatabaseWorkers& workers, const std::string& sender, DatabaseWorkers::Job job)
    {
        workers.Post([this, &workers, sender, job = std::move(job)](Database& db) {
            job(db);
            DatabaseWorkers::Job next;
            {
                std::lock_guard lock(m_mutex);
                const auto found = m_waiting.find(sender);
                if (found->second.empty()) {
                    m_waiting.erase(found);
                    return;
                }
                next = std::move(found->second.front());
                found->second.pop_front();
            }
            Run(workers, sender, std::move(next));
        });
    }

    std::mutex m_mutex;
    // A sender is here while one of its jobs is under way, with the ones that wait behind it.
    std::unordered_map<std::string, std::deque<DatabaseWorkers::Job>> m_waiting;
};

// What every connection shares.
struct ServerState {
    ServerState(ServeOptions serveOptions, Pages serverPages, DatabaseWorkers& databaseWorkers,
                Metrics& serverMetrics)
        : options(std::move(serveOptions))
        , pages(std::move(serverPages))
        , workers(databaseWorkers)
        , metrics(serverMetrics)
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
    SenderQueues senders;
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
