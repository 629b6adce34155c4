#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/models/firm_info.h"

namespace tallyvane::email {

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
};

}  // namespace tallyvane::email
