/*
 * Decides from the text of a host alone whether it is this computer, trying the name first, then
 * IPv4, then IPv6.
 */
#include "core/connection/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <string>

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::connection {

bool IsLoopback(std::string_view host) noexcept {
    try {
        if (common::IsBlank(host) || common::EqualsOrdinalIgnoreCase(host, "localhost")) return true;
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
