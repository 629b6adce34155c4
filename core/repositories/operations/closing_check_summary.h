#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/repositories/operations/close_readiness.h"

namespace tallyvane::repositories {

//! One firm's closing-check outcome for one period: the closing-check report
//! hands it to the cross-firm closing dashboard inside its succeeded result.
struct ClosingCheckSummary {
    repositories::CloseReadiness readiness = repositories::CloseReadiness::NotReady;
    std::int32_t errors = 0;                 //!< findings of error severity
    std::int32_t warnings = 0;               //!< findings of warning severity
    std::int32_t infos = 0;                  //!< informative findings
    std::optional<std::string> top_problem;  //!< the dashboard's "Problema principală"

    bool operator==(const ClosingCheckSummary&) const = default;
};

}  // namespace tallyvane::repositories
