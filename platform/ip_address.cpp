/*
 * Turns address text into bytes and back with inet_pton and inet_ntop, so that the spelling is
 * lost and only family and bytes are compared.
 */
#include "platform/ip_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

namespace tallyvane::platform {

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    std::string address(text);
    if (address.find('\0') != std::string::npos) return std::nullopt;
    std::array<std::uint8_t, 16> bytes{};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) return IpAddress(Family::V4, bytes);
    if (const auto zone = address.find('%'); zone != std::string::npos) {
        if (zone + 1 == address.size()) return std::nullopt;
        address.resize(zone);
    }
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) == 1) return IpAddress(Family::V6, bytes);
    return std::nullopt;
}

IpAddress IpAddress::V4(const std::array<std::uint8_t, 4>& bytes) {
    // The last twelve bytes stay zero, as they do in Parse, because equality compares all sixteen.
    std::array<std::uint8_t, 16> all{};
    std::copy(bytes.begin(), bytes.end(), all.begin());
    return IpAddress(Family::V4, all);
}

IpAddress IpAddress::V6(const std::array<std::uint8_t, 16>& bytes) { return IpAddress(Family::V6, bytes); }

bool IpAddress::IsLoopback() const noexcept {
    if (family_ == Family::V4) return bytes_[0] == 127;
    static constexpr std::array<std::uint8_t, 16> kV6Loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return bytes_ == kV6Loopback;
}

std::string IpAddress::ToString() const {
    char text[INET6_ADDRSTRLEN] = {};
    inet_ntop(family_ == Family::V4 ? AF_INET : AF_INET6, bytes_.data(), text, sizeof text);
    return text;
}

}  // namespace tallyvane::platform
