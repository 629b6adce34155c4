#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/run/run_status_firm.h"

namespace tallyvane::run {

//! The firms and reports of a run, the matrix's rows and columns before the
//! manifest adds those of earlier runs.
struct RunStatusAxes {
    std::vector<RunStatusFirm> firms;
    //! (report key, column label) in the run's order.
    std::vector<std::pair<std::string, std::string>> reports;

    bool operator==(const RunStatusAxes&) const = default;
};

}  // namespace tallyvane::run
