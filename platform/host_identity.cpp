/*
 * Asks the system for this computer's names and the addresses of its interfaces. Both names start
 * from one gethostname call, whose failure throws, while a resolver that fails only makes the DNS
 * name fall back to the host name. The lists that the C library allocates are handed to a
 * unique_ptr, so every later return or exception frees them.
 */
#include "platform/host_identity.h"

#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>

namespace tallyvane::platform {
namespace {

std::string HostName() {
    // The zeroed array is offered one byte short, so the text ends in a zero even if a long name
    // is cut to fit.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) {
        throw std::system_error(errno, std::generic_category(), "gethostname");
    }
    return name.data();
}

}  // namespace

std::string HostIdentity::MachineName() {
    std::string name = HostName();
    // "pc1.firma.local" becomes "pc1"; a name without a dot stays whole.
    if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
    return name;
}

std::string HostIdentity::DnsHostName() {
    const std::string name = HostName();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return name;
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);
    // AI_CANONNAME fills the name in the first entry only, so the rest of the list is not
    // searched.
    if (found->ai_canonname == nullptr || *found->ai_canonname == '\0') return name;
    return found->ai_canonname;
}

std::vector<IpAddress> HostIdentity::InterfaceAddresses() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    const std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> owner(list, freeifaddrs);
    std::vector<IpAddress> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs also lists interfaces that have no address, with a null pointer here.
        if (entry->ifa_addr == nullptr) continue;
        if (entry->ifa_addr->sa_family == AF_INET) {
            std::array<std::uint8_t, 4> bytes{};
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, 4);
            addresses.push_back(IpAddress::V4(bytes));
        } else if (entry->ifa_addr->sa_family == AF_INET6) {
            std::array<std::uint8_t, 16> bytes{};
            std::memcpy(bytes.data(), &reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr, 16);
            addresses.push_back(IpAddress::V6(bytes));
        }
    }
    return addresses;
}

}  // namespace tallyvane::platform
