#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/repositories/operations/finding.h"

namespace tallyvane::repositories {

//! What one check of a firm's closing came to, in the order the report's
//! words follow: passed ("Trecut"), only information ("Observații"), a
//! warning at worst ("De verificat"), a critical finding ("De reparat"), or
//! not applicable ("Nu se aplică").
enum class CheckStatus : std::int32_t {
    Passed = 0,
    Notes = 1,
    ToCheck = 2,
    ToFix = 3,
    NotApplicable = 4,
};

//! The outcome of one closing check: its findings and what the report shows
//! in its result column. Set once when the check has run.
struct CheckResult {
    std::string id;     //!< the check's key: "nevalidate", "cash", "plafon", ... "months"
    std::string title;  //!< the check's title line as printed
    std::vector<Finding> findings;
    //! A measured value, or why the check does not apply: printed as the
    //! result of a check that passed or does not apply, instead of its word.
    std::optional<std::string> measure;
    bool not_applicable = false;

    //! Not applicable when flagged, whatever the findings; else passed without
    //! findings; else by the worst finding.
    CheckStatus Status() const noexcept;

    bool operator==(const CheckResult&) const = default;
};

}  // namespace tallyvane::repositories
