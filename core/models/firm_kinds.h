#pragma once

namespace tallyvane::models {

//! The bookkeeping kinds a report applies to, as a set of flags.
enum class FirmKinds : int {
    ContabilitateFinanciara = 1,
    PartidaSimpla = 2,
    Both = 3,
};

constexpr FirmKinds operator|(FirmKinds a, FirmKinds b) noexcept {
    return static_cast<FirmKinds>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr FirmKinds operator&(FirmKinds a, FirmKinds b) noexcept {
    return static_cast<FirmKinds>(static_cast<int>(a) & static_cast<int>(b));
}

}  // namespace tallyvane::models
