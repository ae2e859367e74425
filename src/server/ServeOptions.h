#pragma once

#include "DatabaseConfig.h"
#include "Networks.h"
#include "SubmissionStore.h"

#include <QString>

#include <chrono>
#include <cstddef>
#include <string>

namespace server {

// Everything `tovi-server serve` runs with; the defaults suit a public server.
struct ServeOptions {
    std::string address = "127.0.0.1";
    unsigned short port = 8443;
    bool tls = true;
    std::string certFile;
    std::string keyFile;
    // Behind a reverse proxy: from these peers the sender is the last address of
    // X-Forwarded-For; from any other peer the header is ignored.
    Networks trustedProxies;
    // Plain HTTP scrape of the counters, off when empty.
    std::string metricsAddress;
    unsigned short metricsPort = 0;

    int ioThreads = 0;       // 0: one per processor
    int databaseWorkers = 0; // 0: as many as the database suggests (Database::SuggestedWorkers)
    int maxConnections = 2048;
    // One address (an IPv6 /64) holds at most this many of them; 0: an eighth of the cap.
    int maxConnectionsPerAddress = 0;

    std::size_t bodyLimit = 8 * 1024;
    std::size_t headerLimit = 8 * 1024;
    std::size_t maxHeaderFields = 64;
    std::chrono::milliseconds headerTimeout{10'000};
    std::chrono::milliseconds bodyTimeout{10'000};
    std::chrono::milliseconds idleTimeout{20'000};
    std::chrono::milliseconds writeTimeout{60'000};
    std::chrono::milliseconds shutdownGrace{10'000};
    // How often a change of the list made by another process is looked for.
    std::chrono::milliseconds refreshInterval{1'000};

    SubmissionLimit submissionLimit;
    DatabaseConfig database;
    QString dataDir;
};

} // namespace server
