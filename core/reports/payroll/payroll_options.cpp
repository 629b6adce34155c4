#include "core/reports/payroll/payroll_options.h"

#include "core/reports/framework/report_options.h"

namespace tallyvane::reports {

PayrollOptions PayrollOptions::From(const ReportOptions& options) {
    const PayrollOptions defaults;
    return PayrollOptions{.skip_empty_payroll =
                              options.Flag(kSkipEmptyPayrollName).value_or(defaults.skip_empty_payroll)};
}

void PayrollOptions::WriteTo(ReportOptions& options) const {
    options.SetFlag(kSkipEmptyPayrollName, skip_empty_payroll, PayrollOptions{}.skip_empty_payroll);
}

}  // namespace tallyvane::reports
