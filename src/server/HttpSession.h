/*
 * Carries one client connection from accept to close as a chain of asynchronous steps on the
 * stream's executor. Start leads to ReadHeader, then OnHeader, ReadBody when there is a body,
 * Dispatch, Send and OnWritten, which either goes back to ReadHeader or ends in Close. Each
 * pending step holds a shared_ptr to the session, so the object lives exactly as long as something
 * is still to be done for it. Since one step starts the next, the single parser, reply and buffer
 * serve one request at a time. Work that runs elsewhere, such as a submission or a health check,
 * posts its reply back to the executor before touching the session.
 */
#pragma once

#include "RequestLog.h"
#include "Router.h"
#include "ServerState.h"
#include "Submission.h"
#include "TlsRecords.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <algorithm>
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
    // Every stream type other than beast::tcp_stream is taken as TLS, so it must offer a
    // handshake, a shutdown and a native handle. The `if constexpr` branches below keep those
    // calls out of the plain build.
    static constexpr bool IsTls = !std::is_same_v<Stream, beast::tcp_stream>;

    // addressKey: the address whose share of the connections this one holds (empty: none yet,
    // as for a trusted proxy). busy: the server is full; the client is only told so.
    HttpSession(ServerState& state, Stream stream, std::string peer, std::string addressKey,
                bool busy = false)
        : SessionBase(busy ? state.refusing : state.connections)
        , m_state(state)
        , m_stream(std::move(stream))
        , m_peer(std::move(peer))
        , m_addressKey(std::move(addressKey))
        , m_busy(busy)
        // Unparsed bytes are held up to the header limit and a little more: a chunk line or a
        // trailer that never ends is refused instead of growing the buffer.
        , m_buffer(state.options.headerLimit + FramingSlack)
    {
    }
    // Runs when the last handler holding the session is gone. An address share taken at accept or
    // in AccountForwarded is given back here; an empty key means that none is held.
    ~HttpSession() override
    {
        m_state.Unregister(this);
        if (!m_addressKey.empty())
            m_state.addresses.Release(m_addressKey);
    }

    // Must be called on a session already owned by a shared_ptr, because shared_from_this does not
    // work inside the constructor; this is why registering is a step of its own.
    void Start()
    {
        // Registered before any I/O is started, so a stop or a call for room can reach the session
        // from its first moment.
        m_state.Register(this->shared_from_this());
        net::dispatch(m_stream.get_executor(), [self = this->shared_from_this()] {
            // The handshake and the first request's header share one deadline.
            self->Lowest().expires_after(self->m_busy ? BusyTimeout
                                                      : self->m_state.options.headerTimeout);
            // The deadline set above is not renewed after the handshake: ReadHeader sets a new one
            // only once a request has been answered.
            if constexpr (IsTls) {
                self->m_stream.async_handshake(net::ssl::stream_base::server,
                                               [self](beast::error_code ec) {
                                                   if (ec) {
                                                       self->OnHandshakeFailed(ec);
                                                       return;
                                                   }
                                                   self->ReadHeader();
                                               });
            } else {
                self->ReadHeader();
            }
        });
    }

    // May be called from another thread, so m_idle is looked at only on the executor. A session in
    // the middle of a request is left alone: Send sees the stopping flag, turns keep-alive off and
    // the connection closes after its answer. One still in its handshake is caught by the check at
    // the top of ReadHeader.
    void RequestStop() override
    {
        net::post(m_stream.get_executor(), [self = this->shared_from_this()] {
            if (self->m_idle)
                self->Close();
        });
    }

    // Makes room for new clients. Unlike RequestStop it spares a connection that has not had its
    // first answer yet, and one whose close is already under way.
    void CloseIfIdle() override
    {
        net::post(m_stream.get_executor(), [self = this->shared_from_this()] {
            if (self->m_idle && self->m_requests > 0 && !self->m_closing)
                self->Close();
        });
    }

private:
    // Added to the header limit to cap the buffer: with a limit of 8192 bytes, at most 12288
    // unparsed bytes are held.
    static constexpr std::size_t FramingSlack = 4096;
    // Covers the handshake and the header together for a client that will only be told the server
    // is full.
    static constexpr std::chrono::seconds BusyTimeout{2};
    static constexpr std::chrono::seconds NearCapIdleTimeout{2};

    beast::tcp_stream& Lowest() { return beast::get_lowest_layer(m_stream); }

    // No HTTP answer is possible without a finished handshake, so the failure is only logged and
    // the connection closed.
    void OnHandshakeFailed(beast::error_code ec)
    {
        RequestLog::Limited("handshake", "TLS handshake with " + m_peer + " failed: " +
                                             (ec == beast::error::timeout ? std::string("timed out")
                                                                          : ec.message()));
        Close();
    }

    // Begins each request, the first and the later ones. A Beast parser handles a single message,
    // so a fresh one is emplaced each time, while m_buffer is kept: it may already hold the start
    // of the next request.
    void ReadHeader()
    {
        if (m_state.stopping.load()) {
            Close();
            return;
        }
        const ServeOptions& options = m_state.options;
        m_parser.emplace();
        m_parser->header_limit(static_cast<std::uint32_t>(options.headerLimit));
        m_parser->body_limit(options.bodyLimit);
        // Bytes left over from the last read belong to a request already sent, so such a
        // connection is not idle and a stop or a call for room must not cut it.
        m_idle = m_buffer.size() == 0;
        // From the second request on, this one deadline covers both the wait and the reading of
        // the header. Near the cap an idle timeout of 60 seconds shrinks to 2, while one of 1
        // second stays as it is.
        if (m_requests > 0) {
            // Near the cap, a connection between requests is the first to make room.
            Lowest().expires_after(m_state.NearCap() ? std::min<std::chrono::milliseconds>(
                                                           options.idleTimeout, NearCapIdleTimeout)
                                                     : options.idleTimeout);
            // An atomic copy of m_idle for readers on other threads; m_idle itself belongs to the
            // executor. It is not set before the first answer, so a new connection never shows as
            // an idle keep-alive one.
            idleKeepAlive.store(m_idle, std::memory_order_relaxed);
        }
        http::async_read_header(m_stream, m_buffer, *m_parser,
                                [self = this->shared_from_this()](
                                    beast::error_code ec, std::size_t) { self->OnHeader(ec); });
    }

    // The request line alone is over the header limit when no line of it ended yet.
    bool TargetTooLong() const
    {
        const auto data = m_buffer.cdata();
        const std::string_view bytes(static_cast<const char*>(data.data()), data.size());
        return bytes.find("\r\n") == std::string_view::npos;
    }

    // A request that is not HTTP as it should be gets a short answer before the close;
    // a client that went away or stalled gets none. True when the error was answered.
    bool RefuseBadFraming(beast::error_code ec)
    {
        // This and the next case are errors of the HTTP category too, so they must be tested
        // before the general check below, which would answer them all with 400.
        if (ec == http::error::body_limit) {
            m_state.metrics.Refused(Refusal::Limit);
            Refuse(http::status::payload_too_large, "Cererea este prea mare.");
            return true;
        }
        if (ec == http::error::buffer_overflow) {
            RequestLog::Limited("framing-limit",
                                "refused " + m_peer + ": chunk framing or trailer over the limit");
            m_state.metrics.Refused(Refusal::Limit);
            Refuse(http::status::bad_request, "Cerere greșită.");
            return true;
        }
        // Comparing categories catches every parse error without listing them. End of stream and
        // partial message are left out because they mean the client hung up; time-outs and socket
        // errors belong to other categories. For all of these the caller closes without an answer.
        if (ec.category() == http::make_error_code(http::error::bad_target).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message) {
            RequestLog::Limited("framing", "refused " + m_peer + ": " + ec.message());
            m_state.metrics.Refused(Refusal::Framing);
            Refuse(http::status::bad_request, "Cerere greșită.");
            return true;
        }
        return false;
    }

    // Refuses what the parser lets through but HTTP/1.1 does not: a missing or doubled Host, a
    // Transfer-Encoding other than chunked alone (its body would be read as a next request),
    // and both framings at once. True when the request was refused.
    bool RefuseBadHeader(const Request& request)
    {
        // Beast gives the version as a number, 11 for HTTP/1.1. An HTTP/1.0 request may come
        // without a Host, but a repeated one is refused in either version.
        const std::size_t hosts = request.count(http::field::host);
        if (hosts > 1 || (hosts == 0 && request.version() >= 11))
            return RefuseFraming("Host header missing or repeated");
        if (request.count(http::field::transfer_encoding) == 0)
            return false;
        // Several Transfer-Encoding fields mean the same as one field with their values joined by
        // commas, so they are joined before the codings are judged.
        std::string codings;
        const auto [first, last] = request.equal_range(http::field::transfer_encoding);
        for (auto field = first; field != last; ++field) {
            if (!codings.empty())
                codings += ',';
            codings += field->value();
        }
        bool chunkedLast = false;
        std::size_t count = 0;
        // Leaves the number of codings and whether the last is chunked. "chunked" gives 1 and true
        // and passes; "gzip, chunked" gives 2 and true and gets 501; "chunked, gzip" ends on false
        // and gets 400, as does an empty value.
        for (const auto& coding : http::token_list(codings)) {
            chunkedLast = beast::iequals(coding, "chunked");
            ++count;
        }
        if (!chunkedLast || request.version() < 11 ||
            request.count(http::field::content_length) > 0)
            return RefuseFraming("Transfer-Encoding not chunked alone");
        if (count > 1) {
            m_state.metrics.Refused(Refusal::Framing);
            Refuse(http::status::not_implemented, "Codificare de transfer nesuportată.");
            return true;
        }
        return false;
    }

    // Returns true in every case, so that a check can refuse and report it in one return
    // statement.
    bool RefuseFraming(std::string_view why)
    {
        RequestLog::Limited("framing", "refused " + m_peer + ": " + std::string(why));
        m_state.metrics.Refused(Refusal::Framing);
        Refuse(http::status::bad_request, "Cerere greșită.");
        return true;
    }

    // Behind a trusted proxy the connection counts for the address it forwards for; false
    // (with the answer sent) when that address holds its share already.
    bool AccountForwarded(const Request& request)
    {
        // A client that connects directly, or through a proxy not on the list, is not counted
        // again here.
        if (m_state.options.trustedProxies.Empty() ||
            !m_state.options.trustedProxies.Contains(m_peer))
            return true;
        std::string key = SenderKey(SenderAddress(request, m_peer, m_state.options.trustedProxies));
        // A proxy may send requests of different clients over one connection, so the share follows
        // the address of the current request. Nothing moves while the address stays the same.
        if (key == m_addressKey)
            return true;
        // The old share is released before the new one is taken, and the key is cleared at once.
        // If Take then fails, the destructor finds an empty key and does not release the old share
        // a second time.
        if (!m_addressKey.empty())
            m_state.addresses.Release(m_addressKey);
        m_addressKey.clear();
        if (!m_state.addresses.Take(key, m_state.perAddress)) {
            RequestLog::Limited("cap-address", "refused " + key + " behind " + m_peer +
                                                   ": the address holds its share of " +
                                                   std::to_string(m_state.perAddress) +
                                                   " connections");
            m_state.metrics.Refused(Refusal::Cap);
            RefuseBusy();
            return false;
        }
        m_addressKey = std::move(key);
        return true;
    }

    // Used both for a session opened as busy and for an address over its share. The version is
    // copied before keep_alive is called, because Beast writes the Connection field according to
    // the version.
    void RefuseBusy()
    {
        Request request;
        if (m_parser)
            request.version(m_parser->get().version());
        request.keep_alive(false);
        Reply reply = TextReply(request, http::status::service_unavailable,
                                "Serverul este ocupat. Încercați din nou peste câteva secunde.");
        reply.message.set(http::field::retry_after, "5");
        m_method = m_parser ? std::string(m_parser->get().method_string()) : std::string("-");
        m_path = m_parser ? std::string(m_parser->get().target()) : std::string("-");
        // The request body, if there is one, has not been read, so it is drained before the close.
        m_drainAfterWrite = true;
        Send(std::move(reply), true);
    }

    void OnHeader(beast::error_code ec)
    {
        // From here on the request is under way, and a stop or a call for room leaves it to
        // finish.
        m_idle = false;
        idleKeepAlive.store(false, std::memory_order_relaxed);
        // The time logged starts when the header is complete: it includes reading the body and the
        // work of answering, but not the wait for the request.
        m_started = std::chrono::steady_clock::now();
        // A busy session tells the client so even when its header is too large or malformed; only
        // a client that left, stalled or lost its connection is closed without a word.
        if (m_busy) {
            if (ec && ec != http::error::header_limit && ec != http::error::body_limit &&
                !(ec.category() == http::make_error_code(http::error::bad_target).category() &&
                  ec != http::error::end_of_stream && ec != http::error::partial_message)) {
                Close();
                return;
            }
            RefuseBusy();
            return;
        }
        if (ec == http::error::header_limit) {
            m_state.metrics.Refused(Refusal::Limit);
            if (TargetTooLong())
                Refuse(http::status::uri_too_long, "Adresa cererii este prea lungă.");
            else
                Refuse(http::status::request_header_fields_too_large, "Antete prea mari.");
            return;
        }
        // The parser itself refuses a Content-Length above the body limit, before any of the
        // body is read.
        if (ec && RefuseBadFraming(ec))
            return;
        if (ec) {
            Close();
            return;
        }
        const Request& request = m_parser->get();
        // The header limit counts bytes, this one counts fields: many tiny fields can stay under
        // the first and still go over the second.
        if (static_cast<std::size_t>(std::distance(request.begin(), request.end())) >
            m_state.options.maxHeaderFields) {
            m_state.metrics.Refused(Refusal::Limit);
            Refuse(http::status::request_header_fields_too_large, "Prea multe antete.");
            return;
        }
        // The order matters: framing is judged before the address is accounted, and both come
        // before the 100 Continue below, so a refused client is never asked for its body.
        if (RefuseBadHeader(request) || !AccountForwarded(request))
            return;
        // True for a request without a body, such as an ordinary GET; waiting for a body would add
        // nothing.
        if (m_parser->is_done()) {
            Dispatch();
            return;
        }
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            // Static because the write goes on after this function has returned, and the buffer
            // given to it does not own its bytes.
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

    // Continues with the parser and buffer that read the header. Body bytes that came along with
    // the header are used first, and bytes after the end of the body stay in m_buffer for the next
    // request.
    void ReadBody()
    {
        Lowest().expires_after(m_state.options.bodyTimeout);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             if (!ec)
                                 self->Dispatch();
                             else if (!self->RefuseBadFraming(ec))
                                 self->Close();
                         });
    }

    // Needs a complete request in m_parser. Each path leads to exactly one Send, now or later, and
    // nothing is read meanwhile, so the parser and the request stay valid until ReadHeader
    // replaces them.
    void Dispatch()
    {
        const Request& request = m_parser->get();
        m_method = std::string(request.method_string());
        m_path = std::string(request.target());
        const Route route = FindRoute(request.target());
        m_route = route;
        const http::verb method = request.method();
        const bool read = method == http::verb::get || method == http::verb::head;
        switch (route) {
        case Route::Health:
            if (!read)
                return Send(MethodNotAllowed(request, route));
            return CheckHealth(request);
        case Route::Version:
        case Route::Quotes:
            if (!read)
                return Send(MethodNotAllowed(request, route));
            // m_answers is replaced only here, before a reply is built. The session therefore
            // still owns the set it answers from while that reply is being written, even if the
            // server has moved on to a newer one.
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
            // The callback may run on any thread, so it only posts. The captured session pointer
            // keeps the connection alive until the reply arrives.
            HandleSubmission(m_state, request,
                             SenderAddress(request, m_peer, m_state.options.trustedProxies),
                             [self = this->shared_from_this()](Reply reply) {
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

    // For load balancers: whether a database connection answers.
    void CheckHealth(const Request& request)
    {
        // The check runs later on a database worker, so it takes its own small request with just
        // what a reply needs: version, keep-alive and method. The session's parser is not touched
        // from that thread.
        Request head;
        head.version(request.version());
        head.keep_alive(request.keep_alive());
        head.method(request.method());
        m_state.workers.Post([self = this->shared_from_this(),
                              head = std::move(head)](Database& db) {
            const bool reachable = db.Ping();
            Reply reply = reachable ? TextReply(head, http::status::ok, "ok")
                                    : TextReply(head, http::status::service_unavailable,
                                                "database unreachable");
            net::post(self->m_stream.get_executor(),
                      [self, reply = std::move(reply)]() mutable { self->Send(std::move(reply)); });
        });
    }

    // Answers a request whose header was read but whose body will not be: the connection
    // cannot carry another request after it.
    void Refuse(http::status status, std::string_view text)
    {
        // A blank request stands in for the real one, which may be only partly parsed. It takes
        // over the version where there is one, and turning keep-alive off tells the client that
        // the connection ends.
        Request request;
        if (m_parser)
            request.version(m_parser->get().version());
        m_method = m_parser ? std::string(m_parser->get().method_string()) : std::string("-");
        m_path = m_parser ? std::string(m_parser->get().target()) : std::string("-");
        // The route is looked up here because Dispatch, which normally sets it, was not reached;
        // OnWritten counts the answer under it.
        m_route = m_parser ? FindRoute(m_parser->get().target()) : Route::NotFound;
        request.keep_alive(false);
        m_drainAfterWrite = true;
        Send(TextReply(request, status, text), true);
    }

    // The client may still be sending what was refused; closing at once could reset the
    // connection before it reads the answer. Read and drop a bounded amount first.
    void Drain()
    {
        // 1 MiB. With reads of at most 4096 bytes, 256 full ones reach the limit exactly and the
        // next one passes it and closes. The deadline set in OnWritten is not renewed between
        // reads, so a slow sender cannot stretch this either.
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

    // Must run on the stream's executor with no other answer being written, as there is only one
    // m_reply. The one deadline set here covers the whole answer, however many writes it takes.
    void Send(Reply reply, bool close = false)
    {
        // Done before `close` is worked out, so that during a stop the header announces the close
        // and the connection really does close after this answer.
        if (m_state.stopping.load())
            reply.message.keep_alive(false);
        close = close || !reply.message.keep_alive();
        // The writes below only refer to the message, so it has to live in the session until
        // OnWritten.
        m_reply = std::move(reply);
        Lowest().expires_after(m_state.options.writeTimeout);
        if constexpr (IsTls) {
            SendSealed(close);
            return;
        }
        const auto body = m_reply.message.body();
        if (body.size() < LargeBody) {
            http::async_write(
                m_stream, m_reply.message,
                [self = this->shared_from_this(), close](beast::error_code ec, std::size_t) {
                    self->OnWritten(ec, close);
                });
            return;
        }
        // A large body goes out as one plain buffer after the header: the serializer's
        // buffer views would otherwise be walked again for every write.
        m_serializer.emplace(m_reply.message);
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

    // Over TLS the answer's records are sealed here and go to the socket in one write (a large
    // body a slice at a time), instead of a write per record through the TLS stream. A small
    // body shares the header's record.
    void SendSealed(bool close)
    {
        // Produces the status line and fields as buffers, which are copied into `text`. It can be
        // a local string because it is sealed before this function returns; only m_sealed has to
        // outlive the write.
        const http::fields::writer head(m_reply.message.base(), m_reply.message.version(),
                                        m_reply.message.result_int());
        std::string text;
        for (const auto buffer : beast::buffers_range(head.get()))
            text.append(static_cast<const char*>(buffer.data()), buffer.size());
        const auto body = m_reply.message.body();
        std::size_t offset = 0;
        // A body of 10 KiB is copied behind the header and offset becomes its full size, so
        // SealNext has no body left to add. A large body leaves offset at 0.
        if (body.size() < LargeBody) {
            text.append(body.data(), body.size());
            offset = body.size();
        }
        m_sealed.clear();
        if (!SealRecords(m_stream.native_handle(), text, m_sealed)) {
            OnWritten(net::error::make_error_code(net::error::fault), close);
            return;
        }
        SealNext(offset, close);
    }

    // Adds the next slice to what m_sealed already holds and writes the lot. For a body of 600 KiB
    // the first write carries the header and 256 KiB, the second 256 KiB and the third the last 88
    // KiB.
    void SealNext(std::size_t offset, bool close)
    {
        const auto body = m_reply.message.body();
        const std::size_t size = std::min(SealedSlice, body.size() - offset);
        if (!SealRecords(m_stream.native_handle(), {body.data() + offset, size}, m_sealed)) {
            OnWritten(net::error::make_error_code(net::error::fault), close);
            return;
        }
        // The bytes are already encrypted, so they go to the TCP layer beneath; through the TLS
        // stream they would be encrypted again. TLS numbers its records, so they must leave in the
        // order they were sealed, which is why the next slice waits for this write.
        net::async_write(Lowest(), net::buffer(m_sealed),
                         [self = this->shared_from_this(), offset = offset + size,
                          close](beast::error_code ec, std::size_t) {
                             self->m_sealed.clear();
                             if (!ec && offset < self->m_reply.message.body().size()) {
                                 self->SealNext(offset, close);
                                 return;
                             }
                             // A connection between answers keeps no slice's worth of memory.
                             if (self->m_sealed.capacity() > LargeBody)
                                 std::string().swap(self->m_sealed);
                             self->OnWritten(ec, close);
                         });
    }

    // The common end of every answer, sent or failed: logs it, counts it and decides whether the
    // connection goes on.
    void OnWritten(beast::error_code ec, bool close)
    {
        const auto elapsed = std::chrono::steady_clock::now() - m_started;
        RequestLog::Request(m_peer, m_method, m_path, m_reply.message.result_int(),
                            m_reply.message.body().size(),
                            std::chrono::duration<double, std::milli>(elapsed).count());
        m_state.metrics.Answered(m_route, m_reply.message.result_int());
        // The serializer goes first, since it still refers to the message cleared on the next
        // line.
        m_serializer.reset();
        m_reply = {};
        ++m_requests;
        // Comes before the check of `close`, because a refused request has that set too and would
        // skip the drain. Drain ends in Close by itself.
        if (!ec && m_drainAfterWrite) {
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

    // May be called more than once. The first call on an open TLS connection sends the closing
    // alert and allows 2 seconds for it; a later call, or one after a time-out that already closed
    // the socket, drops the connection at once. Closing the socket cancels pending operations, and
    // their handlers then let go of the session.
    void Close()
    {
        beast::error_code ignored;
        if constexpr (IsTls) {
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

    // Must outlive every session, since even the destructor uses it.
    ServerState& m_state;
    Stream m_stream;
    std::string m_peer;
    std::string m_addressKey;
    const bool m_busy;
    // Kept across requests, unlike the parser: it carries bytes that arrived ahead of their turn.
    beast::flat_buffer m_buffer;
    Route m_route = Route::NotFound;
    std::optional<http::request_parser<http::string_body>> m_parser;
    static constexpr std::size_t LargeBody = 64 * 1024;
    Reply m_reply;
    std::optional<http::response_serializer<http::span_body<const char>>> m_serializer;
    // How much of a large answer is sealed into TLS records for one write to the socket.
    static constexpr std::size_t SealedSlice = 256 * 1024;
    // Ciphertext of the write under way; it must not change until that write completes.
    std::string m_sealed;
    std::shared_ptr<const ReadAnswers> m_answers;
    std::uint64_t m_answersGeneration = 0;
    std::chrono::steady_clock::time_point m_started;
    std::string m_method;
    std::string m_path;
    // Answers finished or failed so far; above zero, the connection counts as keep-alive.
    std::size_t m_requests = 0;
    bool m_idle = false;
    bool m_drainAfterWrite = false;
    std::size_t m_drained = 0;
    // Target of the reads in Drain; its contents are never looked at.
    std::array<char, 4096> m_scratch;
    bool m_closing = false;
};

} // namespace server
