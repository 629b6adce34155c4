#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/repositories/operations/activity_user_day.h"
#include "core/repositories/operations/activity_user_label.h"
#include "core/repositories/operations/note_count_month.h"

namespace tallyvane::repositories {

//! One firm's operator activity over one request span: the activity report
//! hands it to the cross-firm activity workbook inside its succeeded result.
struct FirmActivitySummary {
    std::chrono::year_month_day from{};  //!< the request's From
    std::chrono::year_month_day to{};    //!< the request's To
    std::int32_t gap_minutes = 30;       //!< the session gap the activity was cut with
    bool is_partida_simpla = false;
    std::vector<repositories::ActivityUserLabel> users;  //!< ordered by operator code (ordinal)
    std::vector<repositories::ActivityUserDay> days;     //!< one per operator and day
    //! Note counts by month; absent for single-entry firms, empty when a
    //! double-entry firm has none.
    std::optional<std::vector<repositories::NoteCountMonth>> note_counts;

    bool operator==(const FirmActivitySummary&) const = default;
};

}  // namespace tallyvane::repositories
