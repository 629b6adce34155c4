#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::reports {
class ReportRegistry;
}

namespace tallyvane::run {

struct RunOptions;

//! One report a run was asked to make for one period.
struct ExpectedCell {
    std::string report_key;
    std::chrono::year_month_day from{};  //!< the period's first day
    std::chrono::year_month_day to{};    //!< its last day

    bool operator==(const ExpectedCell&) const = default;
};

//! What a run was asked to make: every firm is expected to have every cell.
//! A run stopped half-way leaves firms and cells without results; the mail
//! plan names them, so that no client is sent an incomplete set unawares.
struct ExpectedRun {
    std::vector<models::FirmInfoPtr> firms;
    std::vector<ExpectedCell> cells;

    //! Every report and span the run of `options` makes for each of `firms`, in the run's order: each
    //! period's whole-period reports, then its months' month-only reports. Throws when the registry
    //! does not know one of the run's keys.
    static ExpectedRun Of(const RunOptions& options, const reports::ReportRegistry& registry,
                          std::vector<models::FirmInfoPtr> firms);
};

}  // namespace tallyvane::run
