#pragma once

#include "Router.h"
#include "ServerState.h"

#include <functional>
#include <string>

namespace server {

// POST /api/request: checks the form on the calling thread, stores it on a database worker,
// and hands the answer to done (from the worker's thread) only once it is committed.
void HandleSubmission(ServerState& state, const Request& request, const std::string& sender,
                      std::function<void(Reply)> done);

// The addresses that share one limit: an IPv4 address, or the /64 an IPv6 host gets from its
// network (one host may use any address inside it).
std::string SenderKey(const std::string& address);

// The sender's address: the connection's peer, or behind a trusted proxy the last address the
// proxy added to X-Forwarded-For (the header of any other peer is not looked at).
std::string SenderAddress(const Request& request, const std::string& peer,
                          const Networks& trustedProxies);

} // namespace server
