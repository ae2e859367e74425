/*
 * Drives one connection as a chain of asynchronous steps in which each completion handler starts
 * the next: Start, a handshake for TLS, ReadHeader, OnHeader, ReadBody if a body is still due,
 * Dispatch, Send, OnWritten and back to ReadHeader. The handlers hold a shared pointer to the
 * session, so it lives at least as long as a step is pending. Parser, buffer and reply are members
 * because pending operations refer to them. Refuse leaves the chain early and ends the connection
 * through Drain. RequestStop comes from outside and posts its work to the stream's executor.
 */
#pragma once

#include "RequestLog.h"
#include "Router.h"
#include "ServerState.h"
#include "Submission.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace server {

namespace beast = boost::beast;
namespace net = boost::asio;

// One client connection, plain or TLS: reads requests one after another with the limits and
// time-outs of the options, answers each, and closes on any fault of the client.
template <class Stream>
class HttpSession final : public SessionBase,
                          public std::enable_shared_from_this<HttpSession<Stream>> {
public:
    // Decides at compile time which steps exist: a plain tcp_stream has no async_handshake or
    // async_shutdown, so Start and Close must not even compile those calls for it.
    static constexpr bool IsTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // The state is held by reference and the destructor still calls it, so it must outlive the
    // session.
    HttpSession(ServerState& state, Stream stream, std::string peer)
        : SessionBase(state.connections)
        , m_state(state)
        , m_stream(std::move(stream))
        , m_peer(std::move(peer))
    {
    }
    ~HttpSession() override { m_state.Unregister(this); }

    void Start()
    {
        // shared_from_this needs a shared_ptr that already owns the session, so registration
        // cannot move into the constructor.
        m_state.Register(this->shared_from_this());
        net::dispatch(m_stream.get_executor(), [self = this->shared_from_this()] {
            if constexpr (IsTls) {
                // Bounds the handshake; ReadHeader sets a new deadline once it succeeds.
                self->Lowest().expires_after(self->m_state.options.headerTimeout);
                self->m_stream.async_handshake(
                    net::ssl::stream_base::server,
                    [self](beast::error_code ec) { ec ? self->Close() : self->ReadHeader(); });
            } else {
                self->ReadHeader();
            }
        });
    }

    void RequestStop() override
    {
        // Posted so that m_idle is read on the stream's executor. A busy session is left to finish
        // its answer: with the stopping flag set, Send turns keep-alive off and the connection
        // closes after the write.
        net::post(m_stream.get_executor(), [self = this->shared_from_this()] {
            if (self->m_idle)
                self->Close();
        });
    }

private:
    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(m_stream); }

    void ReadHeader()
    {
        // Catches a session that was not idle when RequestStop ran, for example one still in its
        // handshake.
        if (m_state.stopping.load()) {
            Close();
            return;
        }
        const ServeOptions& options = m_state.options;
        // A parser reads one message only, so each request gets a new one. m_buffer is kept, as it
        // may already hold the start of the next request.
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(options.headerLimit));
        m_parser->body_limit(options.bodyLimit);
        // Bytes left from the last read mean that the client has already begun another request, so
        // the session counts as idle only with an empty buffer.
        m_idle = m_buffer.size() == 0;
        // For later requests the idle time-out covers both the wait for the request and the
        // reading of its header.
        Lowest().expires_after(m_requests == 0 ? options.headerTimeout : options.idleTimeout);
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = this->shared_from_this()](
                                    beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    void OnHeader(beast::error_code ec)
    {
        m_idle = false;
        // The logged duration starts here: it leaves out the wait for the header but includes
        // reading the body.
        m_started = std::chrono::steady_clock::now();
        if (ec == http::error::header_limit) {
            Refuse(http::status::request_header_fields_too_large, "Antete prea mari.");
            return;
        }
        // The parser itself refuses a Content-Length above the body limit, before any of the
        // body is read.
        if (ec == http::error::body_limit) {
            Refuse(http::status::payload_too_large, "Cererea este prea mare.");
            return;
        }
        // A request that is not HTTP as it should be gets a short answer before the close;
        // a client that went away or stalled gets none.
        if (ec && ec.category() == http::make_error_code(http::error::bad_target).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message) {
            Refuse(http::status::bad_request, "Cerere greșită.");
            return;
        }
        if (ec) {
            Close();
            return;
        }
        const Request& request = m_parser->get();
        // Exactly maxHeaderFields fields still pass. The parser's header limit counts bytes, so
        // many short fields can stay below it and need this second check.
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
            m_state.options.maxHeaderFields) {
            Refuse(http::status::request_header_fields_too_large, "Prea multe antete.");
            return;
        }
        // No body is due, as with an ordinary GET. Testing this before Expect keeps such a request
        // from getting an interim answer.
        if (m_parser->is_done()) {
            Dispatch();
            return;
        }
        // A client that sends this header may hold the body back until it is told to go on, so the
        // interim answer is written before ReadBody starts. The text is static because the write
        // refers to it after this function has returned.
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            static constexpr std::string_view Continue = "HTTP/1.1 100 Continue\r\n\r\n";
            Lowest().expires_after(m_state.options.bodyTimeout);
            net::async_write(
                m_stream, net::buffer(Continue.data(), Continue.size()),
                [self = this->shared_from_this()](beast::error_code writeEc, std::size_t) {
                    writeEc ? self->Close() : self->ReadBody();
                });
            return;
        }
        ReadBody();
    }

    void ReadBody()
    {
        // One deadline for the whole body, not for each read: the stream keeps this time point
        // until the next expires_after.
        Lowest().expires_after(m_state.options.bodyTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             // Reached by a body that declares no length, such as a chunked one,
                             // and passes the limit while it is being read.
                             if (ec == http::error::body_limit)
                                 self->Refuse(http::status::payload_too_large,
                                              "Cererea este prea mare.");
                             else if (ec)
                                 self->Close();
                             else
                                 self->Dispatch();
                         });
    }

    void Dispatch()
    {
        const Request& request = m_parser->get();
        // Copied for the log line in OnWritten, which has no request at hand.
        m_method = std::string(request.method_string());
        m_path = std::string(request.target());
        const Route route = FindRoute(request.target());
        const http::verb method = request.method();
        const bool read = method == http::verb::get || method == http::verb::head;
        switch (route) {
        case Route::Version:
        case Route::Quotes:
            if (!read)
                return Send(MethodNotAllowed(request, route));
            // The session keeps its pointer and generation between requests and hands both to
            // Refresh; the shared pointer holds the answers in memory while the session uses them.
            m_state.answers.Refresh(m_answers, m_answersGeneration);
            return Send(ReadReply(request, m_answers, route));
        case Route::Privacy:
        case Route::Terms:
            if (!read)
                return Send(MethodNotAllowed(request, route));
            return Send(PageReply(request, route == Route::Privacy ? m_state.pages.privacy
                                                                   : m_state.pages.terms));
        case Route::Submit:
            if (method != http::verb::post)
                return Send(MethodNotAllowed(request, route));
            HandleSubmission(m_state, request,
                             SenderAddress(request, m_peer, m_state.options.trustProxy),
                             [self = this->shared_from_this()](Reply reply) {
                                 // Whichever thread delivers the reply, Send must run on the
                                 // stream's executor like every other step. The captured self
                                 // keeps the session alive until then.
                                 net::post(self->m_stream.get_executor(),
                                           [self, reply = std::move(reply)]() mutable {
                                               self->Send(std::move(reply));
                                           });
                             });
            return;
        case Route::NotFound:
            return Send(TextReply(request, http::status::not_found, "Pagina nu există."));
        }
    }

    // Answers a request whose header was read but whose body will not be: the connection
    // cannot carry another request after it.
    void Refuse(http::status status, std::string_view text)
    {
        // TextReply takes a request, so a fresh one is built with just the client's HTTP version
        // and with keep-alive off.
        Request request;
        if (m_parser)
            request.version(m_parser->get().version());
        m_method = m_parser ? std::string(m_parser->get().method_string()) : std::string("-");
        m_path = m_parser ? std::string(m_parser->get().target()) : std::string("-");
        request.keep_alive(false);
        // Must be set before Send: OnWritten tests it ahead of the close flag and then drains
        // instead of closing at once.
        m_drainAfterWrite = true;
        Send(TextReply(request, status, text), true);
    }

    // The client may still be sending what was refused; closing at once could reset the
    // connection before it reads the answer. Read and drop a bounded amount first.
    void Drain()
    {
        // With full reads of 4096 bytes, 256 of them make exactly 1,048,576, which is not yet
        // above the bound; the next one closes.
        static constexpr std::size_t MostDrained = 1 << 20;
        m_stream.async_read_some(
            net::buffer(m_scratch),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t bytes) {
                self->m_drained += bytes;
                if (ec || self->m_drained > MostDrained)
                    self->Close();
                else
                    self->Drain();
            });
    }

    void Send(Reply reply, bool close = false)
    {
        // Changed before the write, so that the answer itself tells the client that the connection
        // ends.
        if (m_state.stopping.load())
            reply.message.keep_alive(false);
        close = close || !reply.message.keep_alive();
        // Moved into the member before any write starts, since the writes refer to m_reply.message
        // until they complete.
        m_reply = std::move(reply);
        Lowest().expires_after(m_state.options.writeTimeout);
        const auto body = m_reply.message.body();
        // A body of 65,535 bytes still takes the single write; 65,536 takes the split one below.
        if (body.size() < LargeBody) {
            http::async_write(
                m_stream, m_reply.message,
                [self = this->shared_from_this(), close](beast::error_code ec, std::size_t) {
                    self->OnWritten(ec, close);
                });
            return;
        }
        // A large body goes out as one plain buffer after the header: the serializer's
        // buffer views would otherwise be walked again for every TLS record.
        m_serializer.emplace(m_reply.message);
        // The captured body is a view, not a copy of the bytes, so m_reply has to stay untouched
        // until OnWritten.
        http::async_write_header(
            m_stream, *m_serializer,
            [self = this->shared_from_this(), close, body](beast::error_code ec, std::size_t) {
                if (ec) {
                    self->OnWritten(ec, close);
                    return;
                }
                net::async_write(self->m_stream, net::buffer(body.data(), body.size()),
                                 [self, close](beast::error_code bodyEc, std::size_t) {
                                     self->OnWritten(bodyEc, close);
                                 });
            });
    }

    // Both write paths end here, on success and on failure, so each answer is logged once.
    void OnWritten(beast::error_code ec, bool close)
    {
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        RequestLog::Request(m_peer, m_method, m_path, m_reply.message.result_int(),
                            m_reply.message.body().size(),
                            std::chrono::duration<double, std::milli>(elapsed).count());
        // The serializer refers to m_reply.message and therefore goes first; the log line above
        // still needed the reply.
        m_serializer.reset();
        m_reply = {};
        ++m_requests;
        if (!ec && m_drainAfterWrite) {
            // Set once for the whole drain: a client that sends slowly is cut off after two
            // seconds even if it stays below the byte bound.
            Lowest().expires_after(std::chrono::seconds(2));
            Drain();
            return;
        }
        if (ec || close) {
            Close();
            return;
        }
        ReadHeader();
    }

    // May run more than once, since closing makes a pending read fail and its handler calls Close
    // again. Socket errors are ignored because the peer may already be gone.
    void Close()
    {
        beast::error_code ignored;
        if constexpr (IsTls) {
            // The first call on an open TLS connection tries an orderly shutdown, given two
            // seconds in case the peer never replies. A later call finds m_closing set and closes
            // the socket directly.
            if (!m_closing && Lowest().socket().is_open()) {
                m_closing = true;
                Lowest().expires_after(std::chrono::seconds(2));
                m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) {
                    beast::error_code unused;
                    self->Lowest().socket().shutdown(net::ip::tcp::socket::shutdown_both, unused);
                    self->Lowest().close();
                });
                return;
            }
        }
        Lowest().socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        Lowest().close();
    }

    ServerState& m_state;
    Stream m_stream;
    std::string m_peer;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    static constexpr std::size_t LargeBody = 64 * 1024;
    Reply m_reply;
    std::optional<http::response_serializer<http::span_body<const char>>> m_serializer;
    std::shared_ptr<const ReadAnswers> m_answers;
    std::uint64_t m_answersGeneration = 0;
    std::chrono::steady_clock::time_point m_started;
    std::string m_method;
    std::string m_path;
    // Answers written so far; zero selects the header time-out in ReadHeader.
    std::size_t m_requests = 0;
    // True only while waiting for a request of which no byte was buffered when the wait began.
    bool m_idle = false;
    bool m_drainAfterWrite = false;
    std::size_t m_drained = 0;
    std::array<char, 4096> m_scratch;
    bool m_closing = false;
};

} // namespace server
