#pragma once

#include <cstdint>

namespace tallyvane::repositories {

//! An operator's writes of one day, by kind.
struct ActivityOperationCounts {
    std::int32_t adaugari = 0;    //!< additions
    std::int32_t modificari = 0;  //!< modifications
    std::int32_t stergeri = 0;    //!< deletions
    std::int32_t validari = 0;    //!< validations and devalidations
    std::int32_t declaratii = 0;  //!< declarations
    std::int32_t altele = 0;      //!< anything else

    std::int32_t Total() const noexcept { return adaugari + modificari + stergeri + validari + declaratii + altele; }

    bool operator==(const ActivityOperationCounts&) const = default;
};

}  // namespace tallyvane::repositories
