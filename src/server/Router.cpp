/*
 * Maps a request target to a route and builds the replies for it. FindRoute picks the route, and
 * the reply functions start from NewResponse for the common headers and, where there is a body,
 * finish in WithBody. A Reply pairs the message with a shared pointer to the body's storage, so
 * cached answers and pages can be served while another thread swaps in new ones.
 */
#include "Router.h"

#include "HeaderText.h"

#include <boost/beast/core/string.hpp>

#include <chrono>
#include <ctime>

namespace server {

namespace beast = boost::beast;

namespace {

// Each element of a comma-separated header list, trimmed.
template <class Visit>
void ForEachListElement(std::string_view list, Visit&& visit)
{
    // An empty list makes no visit, and a comma at the end adds none. An empty element in the
    // middle, as in "a,,b", is passed on as empty text.
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        visit(TrimWhitespace(list.substr(0, comma)));
        if (comma == std::string_view::npos)
            break;
        list.remove_prefix(comma + 1);
    }
}

// The Date header, made once a second per thread.
std::string_view HttpDate()
{
    // Each thread has its own buffer, so no lock is needed. The returned view is valid until the
    // same thread calls again in a later second, so the text must be copied before then.
    thread_local std::time_t madeFor = 0;
    thread_local char text[40];
    const std::time_t now = std::time(nullptr);
    if (now != madeFor) {
        std::tm utc{};
        gmtime_r(&now, &utc);
        std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
        madeFor = now;
    }
    return text;
}

Response NewResponse(const Request& request, http::status status)
{
    // The version is set before keep_alive, which needs it: HTTP/1.0 and HTTP/1.1 have opposite
    // defaults for the Connection header.
    Response response{status, request.version()};
    response.set(http::field::date, HttpDate());
    response.set("X-Content-Type-Options", "nosniff");
    response.keep_alive(request.keep_alive());
    return response;
}

Reply WithBody(const Request& request, Response response, std::shared_ptr<const void> keep,
               std::string_view body)
{
    // HEAD gets the length that GET would have, but no bytes. The keep pointer moves into the
    // Reply and holds the body's storage for as long as the Reply lives.
    response.content_length(body.size());
    if (request.method() != http::verb::head)
        response.body() = {body.data(), body.size()};
    return {std::move(response), std::move(keep)};
}

} // namespace

std::string_view TargetPath(std::string_view target)
{
    const std::size_t scheme = target.find("://");
    if (scheme == std::string_view::npos || target.starts_with('/'))
        return target;
    const std::string_view name = target.substr(0, scheme);
    if (!beast::iequals(name, "http") && !beast::iequals(name, "https"))
        return target;
    const std::string_view rest = target.substr(scheme + 3);
    const std::size_t path = rest.find_first_of("/?");
    if (path == std::string_view::npos)
        return "/";
    return rest[path] == '/' ? rest.substr(path) : std::string_view("/");
}

Route FindRoute(std::string_view target)
{
    target = TargetPath(target);
    // The query plays no part in routing. The comparison is exact, so "/terms/" and "/Terms" are
    // not found.
    target = target.substr(0, target.find('?'));
    if (target == "/api/version")
        return Route::Version;
    if (target == "/api/quotes")
        return Route::Quotes;
    if (target == "/api/request")
        return Route::Submit;
    if (target == "/privacy")
        return Route::Privacy;
    if (target == "/terms")
        return Route::Terms;
    if (target == "/healthz")
        return Route::Health;
    return Route::NotFound;
}

// A quality below zero means the coding was not named. An explicit gzip entry outweighs the star:
// "gzip;q=0, *" gives false, "br, *;q=0.5" gives true, and an empty header gives false.
bool AcceptsGzip(std::string_view acceptEncoding)
{
    double gzipQuality = -1;
    double anyQuality = -1;
    ForEachListElement(acceptEncoding, [&](std::string_view element) {
        const std::size_t semicolon = element.find(';');
        const std::string_view coding = TrimWhitespace(element.substr(0, semicolon));
        double quality = 1;
        if (semicolon != std::string_view::npos) {
            std::string_view parameter = TrimWhitespace(element.substr(semicolon + 1));
            if (parameter.size() >= 2 && (parameter[0] == 'q' || parameter[0] == 'Q') &&
                parameter[1] == '=')
                quality = std::strtod(std::string(parameter.substr(2)).c_str(), nullptr);
        }
        if (beast::iequals(coding, "gzip") || beast::iequals(coding, "x-gzip"))
            gzipQuality = quality;
        else if (coding == "*")
            anyQuality = quality;
    });
    return gzipQuality >= 0 ? gzipQuality > 0 : anyQuality > 0;
}

bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view etag)
{
    bool match = false;
    ForEachListElement(ifNoneMatch, [&](std::string_view tag) {
        // If-None-Match uses weak comparison, so the W/ mark is dropped before the tags are
        // compared.
        if (tag.starts_with("W/"))
            tag.remove_prefix(2);
        if (tag == "*" || tag == etag)
            match = true;
    });
    return match;
}

Reply ReadReply(const Request& request, std::shared_ptr<const ReadAnswers> answers, Route route)
{
    // Any route but Version gets the quotes, so call this only for the two read routes.
    const Representation& answer =
        route == Route::Version ? answers->versionAnswer : answers->quotesAnswer;
    const bool gzip = AcceptsGzip(request[http::field::accept_encoding]);
    // Each encoding has its own tag, and only the tag of the one about to be sent counts. A client
    // that holds the plain copy and now accepts gzip gets a full answer.
    const std::string& etag = gzip ? answer.gzipEtag : answer.etag;
    const auto ifNoneMatch = request.find(http::field::if_none_match);
    const bool notModified =
        ifNoneMatch != request.end() && MatchesEntityTag(ifNoneMatch->value(), etag);

    Response response =
        NewResponse(request, notModified ? http::status::not_modified : http::status::ok);
    response.set(http::field::etag, etag);
    // Clients may keep the answer but ask again each time; a changed list then shows at once.
    response.set(http::field::cache_control, "public, no-cache");
    response.set(http::field::vary, "Accept-Encoding");
    // The tag, caching and Vary headers are set above because a 304 must carry them too. It has no
    // body, so there is nothing to keep alive.
    if (notModified)
        return {std::move(response), {}};
    response.set(http::field::content_type, "application/json; charset=utf-8");
    if (gzip)
        response.set(http::field::content_encoding, "gzip");
    const std::string& body = gzip ? answer.gzip : answer.body;
    return WithBody(request, std::move(response), std::move(answers), body);
}

Reply PageReply(const Request& request, std::shared_ptr<const std::string> page)
{
    Response response = NewResponse(request, http::status::ok);
    response.set(http::field::content_type, "text/html; charset=utf-8");
    // Browsers may reuse a page for an hour, so a replaced page can take that long to show. The
    // policy below blocks scripts but allows inline styles and the site's own images.
    response.set(http::field::cache_control, "public, max-age=3600");
    response.set("Content-Security-Policy",
                 "default-src 'none'; style-src 'unsafe-inline'; img-src 'self'");
    // Taken before page is moved from, as the pointer would be null afterwards.
    const std::string_view body = *page;
    return WithBody(request, std::move(response), std::move(page), body);
}

Reply TextReply(const Request& request, http::status status, std::string_view text)
{
    Response response = NewResponse(request, status);
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    // Copies the text, so the caller's view need not outlive the call. The added line feed counts
    // in the content length.
    auto body = std::make_shared<const std::string>(std::string(text) + '\n');
    const std::string_view view = *body;
    return WithBody(request, std::move(response), std::move(body), view);
}

Reply MethodNotAllowed(const Request& request, Route route)
{
    Reply reply = TextReply(request, http::status::method_not_allowed, "Metodă nepermisă.");
    // HTTP requires a 405 answer to name the allowed methods.
    reply.message.set(http::field::allow, route == Route::Submit ? "POST" : "GET, HEAD");
    return reply;
}

} // namespace server
