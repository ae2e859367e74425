#pragma once

#include "ReadAnswers.h"

#include <boost/beast/http.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace server {

namespace http = boost::beast::http;

using Request = http::request<http::string_body>;
// Every answer points into memory that outlives its write: the prepared read answers, a page,
// or a text made for this one answer.
using Response = http::response<http::span_body<const char>>;

struct Reply {
    Response message;
    std::shared_ptr<const void> keep;
};

enum class Route { Version, Quotes, Submit, Privacy, Terms, Health, NotFound };

// The route of an origin-form target ("/api/version?x") or of an absolute-form one
// ("https://host/api/version").
Route FindRoute(std::string_view target);
// The path and query of a target, without the scheme and authority of the absolute form.
std::string_view TargetPath(std::string_view target);

// GET and HEAD of the two read answers: gzip when asked for, 304 when the client's copy is
// current.
Reply ReadReply(const Request& request, std::shared_ptr<const ReadAnswers> answers, Route route);
Reply PageReply(const Request& request, std::shared_ptr<const std::string> page);
// A short plain-text answer of one line.
Reply TextReply(const Request& request, http::status status, std::string_view text);
Reply MethodNotAllowed(const Request& request, Route route);

// Whether the Accept-Encoding value lets gzip through (a q of 0 refuses it).
bool AcceptsGzip(std::string_view acceptEncoding);
// Whether one of the tags of an If-None-Match value is this entity tag (weak or not), or "*".
bool MatchesEntityTag(std::string_view ifNoneMatch, std::string_view etag);

} // namespace server
