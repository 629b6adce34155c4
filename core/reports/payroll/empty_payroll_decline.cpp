/*
 * Decides whether a report that read no payroll rows is declined; the request overload takes the
 * setting from the payroll options and leaves the decision to the other.
 */
#include "core/reports/payroll/empty_payroll_decline.h"

#include "core/reports/framework/report_request.h"
#include "core/reports/payroll/payroll_options.h"

namespace tallyvane::reports {

std::optional<ProductDecline> EmptyPayrollDecline::For(bool skip_empty_payroll, std::int64_t rows, std::string note) {
    // With the setting off, zero rows still give no decline and the caller goes on.
    if (!skip_empty_payroll || rows != 0) return std::nullopt;
    return ProductDecline{SkipReason::NoPayrollInPeriod, "nothing to report for this firm-month", std::move(note)};
}

std::optional<ProductDecline> EmptyPayrollDecline::For(const ReportRequest& request, std::size_t rows,
                                                       std::string_view note) {
    return For(PayrollOptions::From(request.options).skip_empty_payroll, static_cast<std::int64_t>(rows),
               std::string(note));
}

}  // namespace tallyvane::reports
