#pragma once

#include "Router.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace server {

// Why a client was turned away.
enum class Refusal {
    Limit,   // a header, target or body over its limit
    Cap,     // the connection cap, or one address's share of it
    Framing, // a request that is not HTTP/1.1 as it must be
    Rate,    // the per-sender submission limit
};

// Counters for an operator to scrape, in the Prometheus text format. Every count is a relaxed
// atomic: the I/O threads never wait on one another for them.
class Metrics {
public:
    void Answered(Route route, unsigned status);
    void Refused(Refusal cause);
    void DatabaseJob(double seconds);

    std::string Render(int openConnections) const;

private:
    static constexpr std::array<unsigned, 16> Statuses = {200, 201, 304, 400, 404, 405, 408, 413,
                                                          414, 415, 429, 431, 500, 501, 503, 0};
    static constexpr std::size_t RouteCount = static_cast<std::size_t>(Route::NotFound) + 1;
    static std::size_t StatusIndex(unsigned status);

    std::array<std::array<std::atomic<std::uint64_t>, Statuses.size()>, RouteCount> m_requests{};
    std::array<std::atomic<std::uint64_t>, 4> m_refusals{};
    std::atomic<std::uint64_t> m_databaseJobs{0};
    std::atomic<std::uint64_t> m_databaseMicroseconds{0};
};

} // namespace server
