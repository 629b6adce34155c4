#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::platform {

//! An IPv4 or IPv6 address as its bytes, so that an address written in the
//! settings can be compared with the addresses of this computer's interfaces
//! whatever way each was spelled ("::1" and "0:0::1" are the same address).
class IpAddress {
public:
    enum class Family : std::uint8_t { V4, V6 };

    //! A dotted IPv4 address or an IPv6 address (a zone such as "%eth0" is
    //! accepted and not kept); no value for anything else, host names included.
    static std::optional<IpAddress> Parse(std::string_view text);
    static IpAddress V4(const std::array<std::uint8_t, 4>& bytes);
    static IpAddress V6(const std::array<std::uint8_t, 16>& bytes);

    Family family() const noexcept { return family_; }
    //! 127.0.0.0/8 or ::1.
    bool IsLoopback() const noexcept;
    //! The conventional text form ("192.168.1.10", "fe80::1").
    std::string ToString() const;

    bool operator==(const IpAddress&) const = default;

private:
    IpAddress(Family family, const std::array<std::uint8_t, 16>& bytes) : family_(family), bytes_(bytes) {}

    Family family_;
    std::array<std::uint8_t, 16> bytes_{};  //!< an IPv4 address uses the first four
};

}  // namespace tallyvane::platform
