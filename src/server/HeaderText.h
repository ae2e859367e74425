#pragma once

#include <string_view>

namespace server {

// A header value or list element without the spaces and tabs around it (HTTP's optional
// white space).
inline std::string_view TrimWhitespace(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace server
