/*
 * Builds timestamped log lines in memory and writes them straight to the stderr descriptor. Each
 * public method assembles its full line before it calls WriteLine, which adds the line feed.
 * Limited also keeps state for each kind under a mutex, shared by all threads of the process.
 */
#include "RequestLog.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>

namespace server {

namespace {

// Changes the caller's string by adding the line feed, so that text and line end go out together.
// After a short write it goes on with the rest; on an error it drops what is left, as there is
// nowhere to report it.
void WriteLine(std::string& line)
{
    line += '\n';
    std::size_t written = 0;
    while (written < line.size()) {
        const ssize_t n = ::write(STDERR_FILENO, line.data() + written, line.size() - written);
        if (n <= 0)
            return;
        written += static_cast<std::size_t>(n);
    }
}

std::string Timestamp()
{
    // Seconds and milliseconds come from one reading of the clock, so they cannot disagree at the
    // turn of a second.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

} // namespace

void RequestLog::Request(std::string_view peer, std::string_view method, std::string_view path,
                         unsigned status, std::size_t bytes, double milliseconds)
{
    char tail[64];
    std::snprintf(tail, sizeof tail, " %u %zu %.2fms", status, bytes, milliseconds);
    std::string line = Timestamp();
    // The 72 covers three spaces, a tail of at most 63 characters and the line feed, 67 in all.
    line.reserve(line.size() + peer.size() + method.size() + path.size() + 72);
    line += ' ';
    line += peer;
    line += ' ';
    line += method;
    line += ' ';
    // The path comes from outside: no control characters reach the log.
    for (const char c : path.substr(0, 256))
        line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    line += tail;
    WriteLine(line);
}

void RequestLog::Message(std::string_view text)
{
    std::string line = Timestamp() + ' ' + std::string(text);
    WriteLine(line);
}

} // namespace server

namespace server {

void RequestLog::Limited(std::string_view kind, std::string_view text)
{
    struct Kind {
        std::chrono::steady_clock::time_point last;
        unsigned long long leftOut = 0;
        bool written = false;
    };
    // Entries are never removed, so kind should come from a small fixed set and not from request
    // data.
    static std::mutex mutex;
    static std::map<std::string, Kind, std::less<>> kinds;
    unsigned long long leftOut = 0;
    {
        std::lock_guard lock(mutex);
        auto found = kinds.find(kind);
        if (found == kinds.end())
            found = kinds.emplace(std::string(kind), Kind{}).first;
        Kind& state = found->second;
        const auto now = std::chrono::steady_clock::now();
        // A line at 0 s is written, those at 0.2 s and 0.5 s are only counted, and one at 1.3 s is
        // written with "(2 more like it left out)". The written flag lets the first line through
        // whatever the clock reads. Without a later line of the same kind the count stays
        // unreported.
        if (state.written && now - state.last < std::chrono::seconds(1)) {
            ++state.leftOut;
            return;
        }
        state.written = true;
        state.last = now;
        leftOut = state.leftOut;
        state.leftOut = 0;
    }
    // The lock is released by now, so a slow stderr does not hold up other threads that only need
    // to count.
    std::string line = Timestamp() + ' ' + std::string(text);
    if (leftOut > 0)
        line += " (" + std::to_string(leftOut) + " more like it left out)";
    WriteLine(line);
}

} // namespace server
