#pragma once

#include <boost/asio/ip/address.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace server {

// A list of addresses and networks ("127.0.0.1,10.0.0.0/8,::1,fd00::/8").
class Networks {
public:
    // Empty text gives an empty list; false with a message on a bad element.
    static bool Parse(std::string_view text, Networks* out, std::string* error);

    bool Contains(const boost::asio::ip::address& address) const;
    bool Contains(const std::string& address) const;
    bool Empty() const { return m_networks.empty(); }
    // Whether a network of the list takes in every address of IPv4 or of IPv6.
    bool HasEverything() const;
    // Whether every network of the list lies on this host's loopback.
    bool OnlyLoopback() const;
    std::string Describe() const;

private:
    struct Network {
        boost::asio::ip::address base; // IPv4-mapped addresses are kept as IPv4
        unsigned prefix = 0;
    };
    std::vector<Network> m_networks;
};

// The address as the server counts it: an IPv4-mapped IPv6 address as its IPv4 one.
boost::asio::ip::address Unmapped(const boost::asio::ip::address& address);

} // namespace server
