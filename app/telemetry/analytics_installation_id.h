#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/common/log.h"

namespace tallyvane::app {

//! The anonymous identifier of this installation that every usage event carries: 32 random
//! hexadecimal digits made the first time telemetry is set up and kept in "analytics-id" beside the
//! consent (machine-wide first), so it stays the same across starts and accounts. It says nothing
//! about the computer, the user or the office.
class AnalyticsInstallationId {
public:
    //! The stored identifier, or a new one (stored when it can be; a fresh one each start when not).
    static std::string LoadOrCreate(std::optional<std::filesystem::path> machine_path, std::filesystem::path user_path,
                                    common::Logger logger = nullptr);
    //! 32 lower-case hexadecimal digits.
    static bool IsValid(std::string_view text);
};

}  // namespace tallyvane::app
