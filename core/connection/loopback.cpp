#include "core/connection/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace tallyvane::connection {

bool IsLoopback(std::string_view host) noexcept {
    const bool blank = std::all_of(host.begin(), host.end(),
                                   [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    if (blank) return true;
    constexpr std::string_view kLocalhost = "localhost";
    if (host.size() == kLocalhost.size() &&
        std::equal(host.begin(), host.end(), kLocalhost.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
        return true;
    }
    try {
        const std::string text(host);
        in_addr v4{};
        if (inet_pton(AF_INET, text.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
        in6_addr v6{};
        if (inet_pton(AF_INET6, text.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    } catch (...) {
    }
    return false;
}

}  // namespace tallyvane::connection
