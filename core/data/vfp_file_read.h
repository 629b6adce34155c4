#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::data {

//! How reading a dBASE table file went.
enum class VfpFileStatus : std::uint8_t { Read = 0, Missing = 1, Unreadable = 2 };

//! The result of reading a whole dBASE table file.
struct VfpFileRead {
    VfpFileStatus status = VfpFileStatus::Missing;
    std::optional<std::vector<std::uint8_t>> bytes;  //!< the whole file when Read
    std::optional<std::string> error;                //!< for Unreadable: the failure's type name, ": " and message

    bool operator==(const VfpFileRead&) const = default;
};

}  // namespace tallyvane::data
