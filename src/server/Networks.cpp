/*
 * Parses a comma-separated list of addresses and networks and answers whether an address falls
 * within it. Parse and Contains both pass addresses through Unmapped, so an IPv4 client seen on an
 * IPv6 socket still matches an IPv4 entry. Matching compares the leading bits of the address
 * bytes, and the two families never match each other.
 */
#include "Networks.h"

#include "HeaderText.h"

#include <charconv>

namespace server {

namespace ip = boost::asio::ip;

namespace {

// The first `prefix` bits of both addresses agree.
template <class Bytes>
bool SamePrefix(const Bytes& a, const Bytes& b, unsigned prefix)
{
    // Whole bytes are compared first, then the bits left over. For a prefix of 20, two bytes are
    // compared and 4 bits remain, giving the mask 0xf0.
    std::size_t i = 0;
    for (; prefix >= 8; prefix -= 8, ++i) {
        if (a[i] != b[i])
            return false;
    }
    // A prefix that ends on a byte boundary stops here. For a full one, such as 32 on IPv4, i is
    // already past the last byte.
    if (prefix == 0)
        return true;
    const auto mask = static_cast<unsigned char>(0xff << (8 - prefix));
    return (a[i] & mask) == (b[i] & mask);
}

} // namespace

ip::address Unmapped(const ip::address& address)
{
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return ip::make_address_v4(ip::v4_mapped, address.to_v6());
    return address;
}

// The list is cleared first, and on failure it keeps the elements read before the bad one, so use
// it only after true.
bool Networks::Parse(std::string_view text, Networks* out, std::string* error)
{
    out->m_networks.clear();
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view element = TrimWhitespace(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Stray commas are harmless: "a,,b" reads like "a,b".
        if (element.empty())
            continue;
        const std::size_t slash = element.find('/');
        boost::system::error_code ec;
        Network network;
        network.base = Unmapped(ip::make_address(std::string(element.substr(0, slash)), ec));
        // The limit follows the unmapped base, so a mapped IPv4 address takes a prefix of at most
        // 32.
        const unsigned most = network.base.is_v4() ? 32 : 128;
        network.prefix = most;
        bool ok = !ec;
        if (ok && slash != std::string_view::npos) {
            const std::string_view digits = element.substr(slash + 1);
            const auto [end, result] =
                std::from_chars(digits.data(), digits.data() + digits.size(), network.prefix);
            // The digits must be used up to the end: "/24x" and "/" are refused, and so is "/33"
            // on IPv4.
            ok = result == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                 network.prefix <= most;
        }
        if (!ok) {
            *error = "not an address or network: " + std::string(element);
            return false;
        }
        out->m_networks.push_back(network);
    }
    return true;
}

bool Networks::Contains(const ip::address& address) const
{
    const ip::address plain = Unmapped(address);
    for (const Network& network : m_networks) {
        if (plain.is_v4() != network.base.is_v4())
            continue;
        if (plain.is_v4() ? SamePrefix(plain.to_v4().to_bytes(), network.base.to_v4().to_bytes(),
                                       network.prefix)
                          : SamePrefix(plain.to_v6().to_bytes(), network.base.to_v6().to_bytes(),
                                       network.prefix))
            return true;
    }
    return false;
}

// Text that is not an address is in no list, so it answers false.
bool Networks::Contains(const std::string& address) const
{
    boost::system::error_code ec;
    const ip::address parsed = ip::make_address(address, ec);
    return !ec && Contains(parsed);
}

bool Networks::HasEverything() const
{
    for (const Network& network : m_networks) {
        if (network.prefix == 0)
            return true;
    }
    return false;
}

bool Networks::OnlyLoopback() const
{
    for (const Network& network : m_networks) {
        const bool loopback = network.base.is_v4()
                                  ? network.prefix >= 8 && network.base.to_v4().to_bytes()[0] == 127
                                  : network.prefix == 128 && network.base.is_loopback();
        if (!loopback)
            return false;
    }
    return true;
}

std::string Networks::Describe() const
{
    std::string text;
    for (const Network& network : m_networks) {
        if (!text.empty())
            text += ',';
        text += network.base.to_string();
        if (network.prefix != (network.base.is_v4() ? 32u : 128u))
            text += '/' + std::to_string(network.prefix);
    }
    return text;
}

} // namespace server
