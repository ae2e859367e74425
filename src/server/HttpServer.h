#pragma once

#include "ServerState.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

// The HTTP(S) side of `tovi-server serve`: the listener, the I/O threads, the refresh of the
// read answers when the list changes in the database, and the orderly stop on SIGTERM.
class HttpServer {
public:
    HttpServer(ServeOptions options, Pages pages, std::shared_ptr<const ReadAnswers> answers);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Loads the certificate and binds; false with a message on failure.
    bool Listen(std::string* error);
    unsigned short MetricsPort() const;
    unsigned short Port() const;
    // Serves until SIGTERM or SIGINT, finishing the requests under way.
    void Run();

private:
    bool LoadCertificate(std::string* error);
    bool RaiseFileLimit(std::string* error);
    void Accept();
    void OnAccepted(boost::asio::ip::tcp::socket socket);
    void RefuseConnection(boost::asio::ip::tcp::socket socket, std::string peer,
                          std::string_view why);
    template <class... Arguments>
    void StartSession(boost::asio::ip::tcp::socket socket, Arguments&&... arguments);
    void AcceptMetrics();
    void ScheduleRefresh();
    void Refresh();
    void BeginStop();
    void WaitForSessions(std::chrono::steady_clock::time_point deadline);
    void StopContexts();

    Metrics m_metrics;
    DatabaseWorkers m_workers;
    ServerState m_state;
    // One I/O context per thread, each run by that thread alone (as nginx runs one worker per
    // process): connections never share a queue or a lock. m_io also holds the listener,
    // the signals and the timers.
    boost::asio::io_context m_io{1};
    std::vector<std::unique_ptr<boost::asio::io_context>> m_connectionContexts;
    std::size_t m_nextContext = 0;
    boost::asio::ssl::context m_tls;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::ip::tcp::acceptor m_metricsAcceptor;
    boost::asio::signal_set m_signals;
    boost::asio::steady_timer m_refreshTimer;
    boost::asio::steady_timer m_stopTimer;
    boost::asio::steady_timer m_acceptRetry;
};

} // namespace server
