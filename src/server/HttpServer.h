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
    unsigned short Port() const;
    // Serves until SIGTERM or SIGINT, finishing the requests under way.
    void Run();

private:
    void Accept();
    void OnAccepted(boost::asio::ip::tcp::socket socket);
    void ScheduleRefresh();
    void Refresh();
    void BeginStop();
    void WaitForSessions(std::chrono::steady_clock::time_point deadline);

    DatabaseWorkers m_workers;
    ServerState m_state;
    boost::asio::io_context m_io;
    boost::asio::ssl::context m_tls;
    boost::asio::ip::tcp::acceptor m_acceptor;
    boost::asio::signal_set m_signals;
    boost::asio::steady_timer m_refreshTimer;
    boost::asio::steady_timer m_stopTimer;
    boost::asio::steady_timer m_acceptRetry;
};

} // namespace server
