#pragma once

#include <string>

#include "core/reports/framework/skip_reason.h"

namespace tallyvane::reports {

//! A generator's refusal of a firm; it becomes a skipped result.
struct ProductDecline {
    SkipReason reason = SkipReason::None;
    std::string log_phrase;  //!< English, the {Why} of the generator's skip log line
    std::string note;        //!< Romanian, shown to the user

    bool operator==(const ProductDecline&) const = default;
};

}  // namespace tallyvane::reports
