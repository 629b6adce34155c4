#include "core/reports/payroll/empty_payroll_decline.h"

namespace tallyvane::reports {

std::optional<ProductDecline> EmptyPayrollDecline::For(bool skip_empty_payroll, std::int64_t rows, std::string note) {
    if (!skip_empty_payroll || rows != 0) return std::nullopt;
    return ProductDecline{SkipReason::NoPayrollInPeriod, "nothing to report for this firm-month", std::move(note)};
}

}  // namespace tallyvane::reports
