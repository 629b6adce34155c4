#pragma once

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/repositories/operations/activity_format.h"
#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_session.h"

namespace tallyvane::repositories {

//! One operator's activity on one calendar day.
struct ActivityUserDay {
    std::string user_code;
    std::chrono::year_month_day date{};
    std::vector<ActivitySession> sessions;  //!< in time order; never empty
    ActivityOperationCounts counts;

    //! Start of the first session; throws std::out_of_range for a day without sessions.
    ActivitySession::Moment FirstWrite() const { return sessions.at(0).start; }
    //! End of the last session; throws std::out_of_range for a day without sessions.
    ActivitySession::Moment LastWrite() const {
        if (sessions.empty()) throw std::out_of_range("ActivityUserDay has no sessions");
        return sessions.back().end;
    }
    //! Sum of the sessions' durations.
    std::chrono::microseconds Worked() const noexcept {
        std::chrono::microseconds sum{0};
        for (const auto& session : sessions) sum += session.Duration();
        return sum;
    }
    //! Worked time rounded to whole minutes, halves away from zero: every
    //! duration the reports print or add up is built from this figure.
    std::chrono::minutes Counted() const noexcept { return ActivityFormat::RoundToMinutes(Worked()); }

    bool operator==(const ActivityUserDay&) const = default;
};

}  // namespace tallyvane::repositories
