/*
 * Counts what the server does and writes the counts out as Prometheus text. The recording methods
 * turn an enum value or a status into an array index and add to an atomic there, so several
 * threads can record at once without a lock. Render reads the same counters one after another
 * while others may still be adding, so its lines need not describe a single instant.
 */
#include "Metrics.h"

#include <cstdio>

namespace server {

namespace {

// Indexed by the numeric value of Route, so the order here must follow that enum, with NotFound
// last as "other".
constexpr std::array<const char*, 7> RouteNames = {"version", "quotes",  "request", "privacy",
                                                   "terms",   "healthz", "other"};
// Indexed by Refusal in its declared order. A new cause needs a name here and a larger m_refusals.
constexpr std::array<const char*, 4> RefusalNames = {"limit", "cap", "framing", "rate"};

} // namespace

// Gives the column of a status in m_requests: 404 gives 4. The loop stops before the last entry,
// the 0, so an unlisted status such as 418 lands in that catch-all slot, 15, and the index is
// valid for any input.
std::size_t Metrics::StatusIndex(unsigned status)
{
    for (std::size_t i = 0; i + 1 < Statuses.size(); ++i) {
        if (Statuses[i] == status)
            return i;
    }
    return Statuses.size() - 1;
}

void Metrics::Answered(Route route, unsigned status)
{
    m_requests[static_cast<std::size_t>(route)][StatusIndex(status)].fetch_add(
        1, std::memory_order_relaxed);
}

void Metrics::Refused(Refusal cause)
{
    m_refusals[static_cast<std::size_t>(cause)].fetch_add(1, std::memory_order_relaxed);
}

void Metrics::DatabaseJob(double seconds)
{
    m_databaseJobs.fetch_add(1, std::memory_order_relaxed);
    // Kept as whole microseconds so that an integer atomic can hold the sum: a job of 0.25 seconds
    // adds 250000. Any fraction of a microsecond is dropped.
    m_databaseMicroseconds.fetch_add(static_cast<std::uint64_t>(seconds * 1e6),
                                     std::memory_order_relaxed);
}

std::string Metrics::Render(int openConnections) const
{
    // This checks the number of names, not their order.
    static_assert(RouteNames.size() == RouteCount);
    std::string text;
    char line[160];
    text += "# HELP tovi_requests_total Requests answered, by route and status.\n"
            "# TYPE tovi_requests_total counter\n";
    for (std::size_t route = 0; route < RouteCount; ++route) {
        for (std::size_t status = 0; status < Statuses.size(); ++status) {
            const std::uint64_t count = m_requests[route][status].load(std::memory_order_relaxed);
            // A pair that never occurred gets no line, which spares up to 112 lines of zeros. The
            // refusal counters below are written even at zero.
            if (count == 0)
                continue;
            // The 0 in Statuses marks the catch-all slot and is no real status.
            const std::string code =
                Statuses[status] == 0 ? std::string("other") : std::to_string(Statuses[status]);
            std::snprintf(line, sizeof line,
                          "tovi_requests_total{route=\"%s\",status=\"%s\"} %llu\n",
                          RouteNames[route], code.c_str(), static_cast<unsigned long long>(count));
            text += line;
        }
    }
    text += "# HELP tovi_refusals_total Clients turned away, by cause.\n"
            "# TYPE tovi_refusals_total counter\n";
    for (std::size_t cause = 0; cause < RefusalNames.size(); ++cause) {
        std::snprintf(
            line, sizeof line, "tovi_refusals_total{cause=\"%s\"} %llu\n", RefusalNames[cause],
            static_cast<unsigned long long>(m_refusals[cause].load(std::memory_order_relaxed)));
        text += line;
    }
    std::snprintf(line, sizeof line,
                  "# HELP tovi_open_connections Client connections open now.\n"
                  "# TYPE tovi_open_connections gauge\n"
                  "tovi_open_connections %d\n",
                  openConnections);
    text += line;
    std::snprintf(line, sizeof line,
                  "# HELP tovi_database_seconds_total Time the database workers spent on jobs.\n"
                  "# TYPE tovi_database_seconds_total counter\n"
                  "tovi_database_seconds_total %.6f\n",
                  static_cast<double>(m_databaseMicroseconds.load(std::memory_order_relaxed)) /
                      1e6);
    text += line;
    std::snprintf(line, sizeof line,
                  "# HELP tovi_database_jobs_total Jobs the database workers ran.\n"
                  "# TYPE tovi_database_jobs_total counter\n"
                  "tovi_database_jobs_total %llu\n",
                  static_cast<unsigned long long>(m_databaseJobs.load(std::memory_order_relaxed)));
    text += line;
    return text;
}

} // namespace server
