#include "HttpServer.h"

#include "HttpSession.h"
#include "RequestLog.h"

#include <boost/asio/executor_work_guard.hpp>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace server {

namespace ssl = boost::asio::ssl;
using tcp = boost::asio::ip::tcp;

HttpServer::HttpServer(ServeOptions options, Pages pages,
                       std::shared_ptr<const ReadAnswers> answers)
    : m_workers(options.database, std::max(1, options.databaseWorkers),
                [this](double seconds) { m_metrics.DatabaseJob(seconds); })
    , m_state(std::move(options), std::move(pages), m_workers, m_metrics)
    , m_tls(ssl::context::tls_server)
    , m_acceptor(m_io)
    , m_metricsAcceptor(m_io)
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

namespace {

// TLS 1.2 with forward secrecy and authenticated encryption only (TLS 1.3 has nothing else).
constexpr const char* Tls12Ciphers = "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                                     "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                                     "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

// Connections over the cap that are answered 503 at once; more than these are closed unanswered.
constexpr int MostRefusing = 64;

// One scrape of the counters: a GET of /metrics over plain HTTP, then the close.
class MetricsSession : public std::enable_shared_from_this<MetricsSession> {
public:
    MetricsSession(tcp::socket socket, const ServerState& state)
        : m_stream(std::move(socket))
        , m_state(state)
    {
    }

    void Start()
    {
        m_stream.expires_after(std::chrono::seconds(5));
        m_parser.header_limit(8192);
        http::async_read(m_stream, m_buffer, m_parser,
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (!ec)
                                 self->Answer();
                         });
    }

private:
    void Answer()
    {
        const auto& request = m_parser.get();
        const bool found = request.target() == "/metrics";
        m_response.version(request.version());
        m_response.keep_alive(false);
        if (found && request.method() == http::verb::get) {
            m_response.result(http::status::ok);
            m_response.set(http::field::content_type, "text/plain; version=0.0.4; charset=utf-8");
            m_response.body() = m_state.metrics.Render(m_state.connections.load());
        } else {
            m_response.result(found ? http::status::method_not_allowed : http::status::not_found);
            m_response.set(http::field::content_type, "text/plain; charset=utf-8");
            m_response.body() = found ? "GET only\n" : "not found\n";
        }
        m_response.prepare_payload();
        http::async_write(m_stream, m_response,
                          [self = shared_from_this()](beast::error_code, std::size_t) {
                              beast::error_code ignored;
                              self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                          });
    }

    beast::tcp_stream m_stream;
    const ServerState& m_state;
    beast::flat_buffer m_buffer{16384};
    http::request_parser<http::empty_body> m_parser;
    http::response<http::string_body> m_response;
};

std::string OpenSslError()
{
    char text[256] = "unknown error";
    if (const unsigned long code = ERR_get_error())
        ERR_error_string_n(code, text, sizeof text);
    ERR_clear_error();
    return text;
}

} // namespace

bool HttpServer::LoadCertificate(std::string* error)
{
    const ServeOptions& options = m_state.options;
    boost::system::error_code ec;
    m_tls.set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                      ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 |
                      ssl::context::single_dh_use);
    SSL_CTX* native = m_tls.native_handle();
    SSL_CTX_set_options(native, SSL_OP_CIPHER_SERVER_PREFERENCE);
    if (SSL_CTX_set_cipher_list(native, Tls12Ciphers) != 1) {
        *error = "cannot set the TLS 1.2 cipher suites: " + OpenSslError();
        return false;
    }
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
    if (SSL_CTX_check_private_key(native) != 1) {
        *error = "the key " + options.keyFile + " does not belong to the certificate " +
                 options.certFile + ": " + OpenSslError();
        return false;
    }
    struct stat status {};
    if (::stat(options.keyFile.c_str(), &status) == 0 && (status.st_mode & S_IROTH))
        RequestLog::Message("warning: the key " + options.keyFile +
                            " is readable by every user of this machine (chmod o-r)");
    return true;
}

bool HttpServer::RaiseFileLimit(std::string* error)
{
    // Every connection is a descriptor, and so are the 503 answers, the listeners, the
    // database connections, the log and the library files.
    const rlim_t needed = static_cast<rlim_t>(m_state.options.maxConnections) + MostRefusing +
                          static_cast<rlim_t>(m_state.options.databaseWorkers) + 64;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < needed) {
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) {
            *error = "--max-connections " + std::to_string(m_state.options.maxConnections) +
                     " needs " + std::to_string(needed) +
                     " open files, but this process may open only " +
                     std::to_string(limit.rlim_max) +
                     " (raise LimitNOFILE or ulimit -Hn, or lower --max-connections)";
            return false;
        }
        limit.rlim_cur = needed;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) {
            *error = "cannot raise the open file limit to " + std::to_string(needed);
            return false;
        }
    }
    return true;
}

bool HttpServer::Listen(std::string* error)
{
    const ServeOptions& options = m_state.options;
    boost::system::error_code ec;
    if (!RaiseFileLimit(error))
        return false;
    if (options.tls && !LoadCertificate(error))
        return false;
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
    if (!options.metricsAddress.empty()) {
        const auto metricsAddress = boost::asio::ip::make_address(options.metricsAddress, ec);
        if (ec) {
            *error = "not an IP address: " + options.metricsAddress;
            return false;
        }
        const tcp::endpoint metricsEndpoint(metricsAddress, options.metricsPort);
        m_metricsAcceptor.open(metricsEndpoint.protocol(), ec);
        if (!ec)
            m_metricsAcceptor.set_option(boost::asio::socket_base::reuse_address(true), ec);
        if (!ec)
            m_metricsAcceptor.bind(metricsEndpoint, ec);
        if (!ec)
            m_metricsAcceptor.listen(16, ec);
        if (ec) {
            *error = "cannot listen for metrics on " + options.metricsAddress + ":" +
                     std::to_string(options.metricsPort) + ": " + ec.message();
            return false;
        }
    }
    return true;
}

unsigned short HttpServer::Port() const
{
    return m_acceptor.local_endpoint().port();
}

unsigned short HttpServer::MetricsPort() const
{
    boost::system::error_code ec;
    return m_metricsAcceptor.is_open() ? m_metricsAcceptor.local_endpoint(ec).port() : 0;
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
    if (m_metricsAcceptor.is_open()) {
        AcceptMetrics();
        RequestLog::Message("metrics on " + options.metricsAddress + ":" +
                            std::to_string(MetricsPort()) + " (http)");
    }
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

template <class... Arguments>
void HttpServer::StartSession(tcp::socket socket, Arguments&&... arguments)
{
    beast::tcp_stream stream(std::move(socket));
    if (m_state.options.tls) {
        beast::ssl_stream<beast::tcp_stream> tls(std::move(stream), m_tls);
        // Asio asks OpenSSL to free its record buffers whenever a connection goes quiet, which
        // costs an allocation per record on a busy connection.
        SSL_clear_mode(tls.native_handle(), SSL_MODE_RELEASE_BUFFERS);
        std::make_shared<HttpSession<beast::ssl_stream<beast::tcp_stream>>>(
            m_state, std::move(tls), std::forward<Arguments>(arguments)...)
            ->Start();
    } else {
        std::make_shared<HttpSession<beast::tcp_stream>>(m_state, std::move(stream),
                                                         std::forward<Arguments>(arguments)...)
            ->Start();
    }
}

void HttpServer::OnAccepted(tcp::socket socket)
{
    boost::system::error_code ec;
    const tcp::endpoint remote = socket.remote_endpoint(ec);
    if (ec)
        return;
    socket.set_option(tcp::no_delay(true), ec);
    std::string peer = Unmapped(remote.address()).to_string();
    const ServeOptions& options = m_state.options;
    if (m_state.connections.load(std::memory_order_relaxed) >= options.maxConnections &&
        !m_state.CloseOneIdle()) {
        RefuseConnection(std::move(socket), std::move(peer),
                         "the cap of " + std::to_string(options.maxConnections) +
                             " connections is reached");
        return;
    }
    // A trusted proxy carries many clients; its connections count for the address each
    // forwards for, once its header is read.
    std::string key;
    if (options.trustedProxies.Empty() || !options.trustedProxies.Contains(peer)) {
        key = SenderKey(peer);
        if (!m_state.addresses.Take(key, m_state.perAddress)) {
            RefuseConnection(std::move(socket), std::move(peer),
                             "the address holds its share of " +
                                 std::to_string(m_state.perAddress) + " connections");
            return;
        }
    }
    StartSession(std::move(socket), std::move(peer), std::move(key));
}

void HttpServer::RefuseConnection(tcp::socket socket, std::string peer, std::string_view why)
{
    m_metrics.Refused(Refusal::Cap);
    RequestLog::Limited("cap", "refused " + peer + ": " + std::string(why));
    // A few are told so with 503 and Retry-After; beyond that the connection is only closed.
    if (m_state.refusing.load(std::memory_order_relaxed) >= MostRefusing ||
        m_state.stopping.load()) {
        boost::system::error_code ignored;
        socket.close(ignored);
        return;
    }
    StartSession(std::move(socket), std::move(peer), std::string(), true);
}

void HttpServer::AcceptMetrics()
{
    m_metricsAcceptor.async_accept(m_io, [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == boost::asio::error::operation_aborted || !m_metricsAcceptor.is_open())
            return;
        if (!ec)
            std::make_shared<MetricsSession>(std::move(socket), m_state)->Start();
        AcceptMetrics();
    });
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
    m_metricsAcceptor.close(ignored);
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
