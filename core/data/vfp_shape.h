#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::data {

//! What a dBASE table holds, as the diagnostics describe it.
struct VfpShape {
    //! The header's record count; 0 for a file shorter than a header, or an
    //! unusable header whose count is below 1.
    std::int32_t records = 0;
    //! Whole records present in the file that are not marked deleted.
    std::int32_t live = 0;
    std::vector<std::string> found;      //!< required fields the table has, in the order asked
    std::vector<std::string> missing;    //!< required fields the table lacks, in the order asked
    std::optional<std::string> problem;  //!< why the table yields nothing; absent when usable

    bool operator==(const VfpShape&) const = default;
};

}  // namespace tallyvane::data
