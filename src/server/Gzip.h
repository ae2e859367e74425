#pragma once

#include <string>
#include <string_view>

namespace server {

// A gzip member of the whole input. Deterministic (no name, no time stamp), so an exported copy
// and the served one are the same bytes.
std::string Gzip(std::string_view data);

} // namespace server
