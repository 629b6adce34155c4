#pragma once

#include <compare>
#include <cstdint>
#include <string>

namespace tallyvane::app {

//! A released version of the program: major, minor and build, compared in that order.
struct ReleaseVersion {
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;

    auto operator<=>(const ReleaseVersion&) const = default;
    //! Always three numbers: "1.4.0", never "1.4".
    std::string ToString() const;
};

}  // namespace tallyvane::app
