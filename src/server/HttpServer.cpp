#include "HttpServer.h"

#include "HttpSession.h"
#include "RequestLog.h"

#include <boost/asio/executor_work_guard.hpp>

#include <algorithm>
#include <thread>
#include <vector>

namespace server {

namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

HttpServer::HttpServer(ServeOptions options, Pages pages,
                       std::shared_ptr<const ReadAnswers> answers)
    : m_workers(options.database, std::max(1, options.databaseWorkers))
    , m_state(std::move(options), std::move(pages), m_workers)
    , m_tls(ssl::context::tls_server)
    , m_acceptor(m_io)
    , m_signals(m_io, SIGTERM, SIGINT)
    , m_refreshTimer(m_io)
    , m_stopTimer(m_io)
    , m_acceptRetry(m_io)
{
    m_state.answers.Set(std::move(answers));
}

HttpServer::~HttpServer()
{
    m_workers.Stop();
}

bool HttpServer::Listen(std::string* error)
{
    const ServeOptions& options = m_state.options;
    boost::system::error_code ec;
    if (options.tls) {
        m_tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                          ssl::context::no_sslv3 | ssl::context::no_tlsv1 |
                          ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
        m_tls.use_certificate_chain_file(options.certFile, ec);
        if (ec) {
            *error = "cannot load the certificate " + options.certFile + ": " + ec.message();
            return false;
        }
        m_tls.use_private_key_file(options.keyFile, ssl::context::pem, ec);
        if (ec) {
            *error = "cannot load the key " + options.keyFile + ": " + ec.message();
            return false;
        }
    }
    const auto address = boost::asio::ip::make_address(options.address, ec);
    if (ec) {
        *error = "not an IP address: " + options.address;
        return false;
    }
    const tcp::endpoint endpoint(address, options.port);
    m_acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        m_acceptor.set_option(boost::asio::socket_base::reuse_address(true), ec);
    if (!ec)
        m_acceptor.bind(endpoint, ec);
    if (!ec)
        m_acceptor.listen(boost::asio::socket_base::max_listen_connections, ec);
    if (ec) {
        *error = "cannot listen on " + options.address + ":" + std::to_string(options.port) + ": " +
                 ec.message();
        return false;
    }
    return true;
}

unsigned short HttpServer::Port() const
{
    return m_acceptor.local_endpoint().port();
}

void HttpServer::Run()
{
    m_signals.async_wait([this](boost::system::error_code ec, int) {
        if (!ec)
            BeginStop();
    });
    const ServeOptions& options = m_state.options;
    const int threads = options.ioThreads > 0
                            ? options.ioThreads
                            : std::max(2, static_cast<int>(std::thread::hardware_concurrency()));
    using Guard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
    std::vector<Guard> guards;
    for (int i = 1; i < threads; ++i) {
        m_connectionContexts.push_back(std::make_unique<boost::asio::io_context>(1));
        guards.push_back(boost::asio::make_work_guard(*m_connectionContexts.back()));
    }
    Accept();
    ScheduleRefresh();
    RequestLog::Message("listening on " + options.address + ":" + std::to_string(Port()) +
                        (options.tls ? " (https)" : " (http)") + " with " +
                        std::to_string(threads) + " threads");
    std::vector<std::thread> pool;
    for (auto& context : m_connectionContexts)
        pool.emplace_back([&context] { context->run(); });
    m_io.run();
    guards.clear();
    StopContexts();
    for (std::thread& thread : pool)
        thread.join();
    m_workers.Stop();
    RequestLog::Message("stopped");
}

void HttpServer::Accept()
{
    boost::asio::io_context& context =
        m_nextContext == 0 ? m_io : *m_connectionContexts[m_nextContext - 1];
    m_nextContext = (m_nextContext + 1) % (m_connectionContexts.size() + 1);
    m_acceptor.async_accept(context, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == boost::asio::error::operation_aborted || !m_acceptor.is_open())
            return;
        if (ec) {
            // Out of descriptors or similar: try again shortly rather than spin.
            RequestLog::Message("accept: " + ec.message());
            m_acceptRetry.expires_after(std::chrono::milliseconds(100));
            m_acceptRetry.async_wait([this](boost::system::error_code) { Accept(); });
            return;
        }
        OnAccepted(std::move(socket));
        Accept();
    });
}

void HttpServer::OnAccepted(tcp::socket socket)
{
    if (m_state.connections.load(std::memory_order_relaxed) >= m_state.options.maxConnections) {
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    boost::system::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec)
        return;
    socket.set_option(tcp::no_delay(true), ec);
    std::string peer = remote.address().to_string();
    if (remote.address().is_v6() && remote.address().to_v6().is_v4_mapped())
        peer =
            boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, remote.address().to_v6())
                .to_string();
    beast::tcp_stream stream(std::move(socket));
    if (m_state.options.tls) {
        beast::ssl_stream<beast::tcp_stream> tls(std::move(stream), m_tls);
        // Asio asks OpenSSL to free its record buffers whenever a connection goes quiet, which
        // costs an allocation per record on a busy connection.
        SSL_clear_mode(tls.native_handle(), SSL_MODE_RELEASE_BUFFERS);
        std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(m_state, std::move(tls),
                                                                            std::move(peer))
            ->Start();
    } else
        std::make_shared<HttpSession<beast::tcp_stream>>(m_state, std::move(stream),
                                                         std::move(peer))
            ->Start();
}

void HttpServer::ScheduleRefresh()
{
    m_refreshTimer.expires_after(m_state.options.refreshInterval);
    m_refreshTimer.async_wait([this](boost::system::error_code ec) {
        if (!ec && !m_state.stopping.load())
            Refresh();
    });
}

void HttpServer::Refresh()
{
    m_workers.Post([this](Database& db) {
        QuoteStore store(db);
        const std::shared_ptr<const ReadAnswers> current = m_state.answers.Get();
        const std::optional<ListVersion> version = store.ReadVersion();
        if (version && (!current || !(*version == current->version))) {
            if (std::optional<QuoteList> list = store.Read()) {
                m_state.answers.Set(ReadAnswers::Build(*list));
                RequestLog::Message("list version " + std::to_string(list->version.number) +
                                    " with " + std::to_string(list->quotes.size()) + " quotes");
            }
        }
        boost::asio::post(m_io, [this] { ScheduleRefresh(); });
    });
}

void HttpServer::StopContexts()
{
    for (auto& context : m_connectionContexts)
        context->stop();
}

void HttpServer::BeginStop()
{
    RequestLog::Message("stopping: finishing the requests under way");
    m_state.stopping.store(true);
    boost::system::error_code ignored;
    m_acceptor.close(ignored);
    m_refreshTimer.cancel();
    m_acceptRetry.cancel();
    m_state.StopSessions();
    WaitForSessions(std::chrono::steady_clock::now() + m_state.options.shutdownGrace);
}

void HttpServer::WaitForSessions(std::chrono::steady_clock::time_point deadline)
{
    if (m_state.connections.load() == 0 || std::chrono::steady_clock::now() >= deadline) {
        m_io.stop();
        StopContexts();
        return;
    }
    m_stopTimer.expires_after(std::chrono::milliseconds(20));
    m_stopTimer.async_wait([this, deadline](boost::system::error_code) {
        m_state.StopSessions();
        WaitForSessions(deadline);
    });
}

} // namespace server
