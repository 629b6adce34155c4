#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/repositories/operations/activity_operation.h"
#include "core/repositories/operations/activity_operation_counts.h"
#include "core/repositories/operations/activity_session.h"
#include "core/repositories/operations/activity_user_day.h"

namespace tallyvane::reports {

//! Turns a firm's modification log into working time: each operator's writes
//! split by calendar day, then into sessions that end after a pause longer
//! than the gap. Only writes leave a trace, so a session runs from its first
//! to its last write. Stateless.
class ActivitySessionizer {
public:
    using Moment = repositories::ActivitySession::Moment;
    using Interval = std::pair<Moment, Moment>;

    //! The operator days of the writes, in any order: by operator code
    //! (ordinal, letter case significant), then date. Writes of one moment
    //! keep their order. A session never crosses midnight.
    static std::vector<repositories::ActivityUserDay> Build(std::vector<repositories::ActivityOperation> operations,
                                                            std::int32_t gap_minutes);
    //! The sessions of one operator's writes of one day, already in time
    //! order (never empty): a pause equal to the gap keeps the session, one
    //! microsecond longer ends it.
    static std::vector<repositories::ActivitySession> Sessions(std::span<const repositories::ActivityOperation> writes,
                                                               std::chrono::microseconds gap);
    //! The writes counted by kind.
    static repositories::ActivityOperationCounts Count(std::span<const repositories::ActivityOperation> writes);
    //! The length covered by the intervals together: overlaps and touching
    //! intervals count once, empty and reversed ones not at all.
    static std::chrono::microseconds UnionDuration(std::vector<Interval> intervals);
};

}  // namespace tallyvane::reports
