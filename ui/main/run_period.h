#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>

#include "core/common/period_granularity.h"
#include "core/run/run_options.h"

namespace tallyvane::ui {

enum class RunPeriodCheck { Ok = 0, EndBeforeStart = 1, TooLong = 2 };

//! The run's range from what the period pickers show: a year and a zero-based month index for each
//! end, and the granularity. A run covers at most 24 months.
class RunPeriod {
public:
    static constexpr std::int32_t kMaxMonths = run::RunOptions::kMaxMonths;

    struct Resolution {
        RunPeriodCheck kind = RunPeriodCheck::Ok;
        std::chrono::year_month_day from{};  //!< first day of the start month
        std::chrono::year_month_day to{};    //!< last day of the period holding the end month
        std::int32_t months = 0;             //!< months from `from` to `to`, both included; 0 when refused as reversed
        bool operator==(const Resolution&) const = default;
    };

    //! Throws common::ArgumentOutOfRange for a year outside 1..9999 or a month index outside 0..11.
    static Resolution Resolve(int start_year, int start_month_index, int end_year, int end_month_index,
                              common::PeriodGranularity granularity);
    //! (start month index, end year, end month index): for a longer granularity the start moves back
    //! to its period's first month and the end to that same month. The start year never changes.
    static std::tuple<int, int, int> SnapToGranularity(int start_year, int start_month_index, int end_year,
                                                       int end_month_index, common::PeriodGranularity granularity);
    //! (year, zero-based month index) of the date.
    static std::pair<int, int> FromPeriod(std::chrono::year_month_day date);
    //! The warning shown when the resolution refuses the range; empty for Ok.
    static std::string RefusalText(const Resolution& resolution);
};

}  // namespace tallyvane::ui
