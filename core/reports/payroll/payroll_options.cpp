/*
 * Translates between the general option bag and the typed payroll options, dropping unusable
 * values on reading instead of reporting them.
 */
#include "core/reports/payroll/payroll_options.h"

#include "core/reports/framework/report_options.h"
#include "core/reports/payroll/op_first_number_setting.h"

namespace tallyvane::reports {

namespace {

std::optional<std::int32_t> FirstNumber(const ReportOptions& options) {
    if (const auto number = options.Number(PayrollOptions::kOpFirstNumberName)) {
        // The range is checked before the cast, so a large stored number cannot be narrowed into a
        // wrong but plausible one.
        if (*number < 1 || *number > OpFirstNumberSetting::kMax) return std::nullopt;
        return static_cast<std::int32_t>(*number);
    }
    if (const auto text = options.Text(PayrollOptions::kOpFirstNumberName)) {
        const auto parsed = OpFirstNumberSetting::TryParse(*text);
        // Blank text and "1" both parse to 1 and are returned as none, which WriteTo turns back
        // into 1.
        return parsed && *parsed != 1 ? parsed : std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

PayrollOptions PayrollOptions::From(const ReportOptions& options) {
    const PayrollOptions defaults;
    return PayrollOptions{
        .skip_empty_payroll = options.Flag(kSkipEmptyPayrollName).value_or(defaults.skip_empty_payroll),
        .op_first_number = FirstNumber(options)};
}

void PayrollOptions::WriteTo(ReportOptions& options) const {
    options.SetFlag(kSkipEmptyPayrollName, skip_empty_payroll, PayrollOptions{}.skip_empty_payroll);
    options.SetNumber(kOpFirstNumberName, op_first_number.value_or(1), 1);
}

}  // namespace tallyvane::reports
