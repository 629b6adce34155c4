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

    //! The kind of a Saga operation code, in the order of the counters: A
    //! addition 0, M modification 1, S deletion 2, D or V (de)validation 3,
    //! P declaration 4, anything else (a blank included) 5; letter case ignored.
    static int Classify(char32_t operation);
    //! A copy with the counter of `kind` one higher; a kind outside 0 to 4
    //! counts as anything else.
    ActivityOperationCounts With(int kind) const noexcept;

    friend ActivityOperationCounts operator+(const ActivityOperationCounts& a,
                                             const ActivityOperationCounts& b) noexcept {
        return {a.adaugari + b.adaugari, a.modificari + b.modificari, a.stergeri + b.stergeri,
                a.validari + b.validari, a.declaratii + b.declaratii, a.altele + b.altele};
    }

    bool operator==(const ActivityOperationCounts&) const = default;
};

}  // namespace tallyvane::repositories
