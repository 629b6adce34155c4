#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/common/period_granularity.h"

namespace tallyvane::ui {

//! The status line while a run goes: "Procesat: <firm> · <report>", with " · <period token>.<year>"
//! when the run covers more than one month.
class RunProgressText {
public:
    //! Blank or absent names read "(firmă)" and "(raport)". Without `show_period` the period and the
    //! granularity are ignored.
    static std::string Processed(const std::optional<std::string>& firm_name,
                                 const std::optional<std::string>& report_label,
                                 std::chrono::year_month_day period_start, bool show_period,
                                 common::PeriodGranularity granularity);
};

}  // namespace tallyvane::ui
