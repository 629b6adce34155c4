#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace tallyvane::run {

//! A firm row of the run status matrix.
struct RunStatusFirm {
    std::optional<std::string> install_root;
    std::string code;
    std::string name;  //!< the name shown in the matrix
    //! For an imported Saga Web firm, when its backup was taken (local wall-clock time).
    std::optional<std::chrono::local_seconds> snapshot_taken_at;

    //! Normalised install root, "|" and the code: the firm's FirmInfo::IdentityKey.
    std::string IdentityKey() const;

    bool operator==(const RunStatusFirm&) const = default;
};

}  // namespace tallyvane::run
