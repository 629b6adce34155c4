#pragma once

namespace tallyvane::reports {

//! The outcome of one report job.
enum class ReportStatus {
    Succeeded = 0,
    Failed = 1,
    Skipped = 2,
};

}  // namespace tallyvane::reports
