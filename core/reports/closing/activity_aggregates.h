#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_user_day.h"

namespace tallyvane::reports {

//! The one way operator days become operator months, shared by the firm's
//! report and the workbook of all firms, so that both add the same rounded days.
class ActivityAggregates {
public:
    //! One operator's month.
    struct UserMonth {
        std::string user_code;
        std::int32_t year = 0;
        std::int32_t month = 0;
        std::int32_t active_days = 0;  //!< distinct dates with writes
        std::int32_t sessions = 0;
        std::chrono::minutes worked{0};  //!< the days' counted minutes added up
        repositories::ActivityOperationCounts counts;

        bool operator==(const UserMonth&) const = default;
    };

    //! The days grouped by operator code (ordinal), year and month, ordered by
    //! year, month, then code.
    static std::vector<UserMonth> ByUserMonth(std::span<const repositories::ActivityUserDay> days);
};

}  // namespace tallyvane::reports
