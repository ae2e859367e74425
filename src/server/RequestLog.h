#pragma once

#include <string>
#include <string_view>

namespace server {

// Lines to stderr, each written with one call so that lines from several threads never mix.
class RequestLog {
public:
    static void Request(std::string_view peer, std::string_view method, std::string_view path,
                        unsigned status, std::size_t bytes, double milliseconds);
    static void Message(std::string_view text);
    // At most one line a second for each kind; the next line written says how many of that
    // kind were left out meanwhile. For what a client can cause as often as it likes.
    static void Limited(std::string_view kind, std::string_view text);
};

} // namespace server
