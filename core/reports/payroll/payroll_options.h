#pragma once

#include <string_view>

namespace tallyvane::reports {

class ReportOptions;

//! The options of the payroll reports, with their defaults, as the settings'
//! "Reports" section holds them. A generator reads them from its request
//! (PayrollOptions::From(request.options)).
struct PayrollOptions {
    static constexpr std::string_view kSkipEmptyPayrollName = "SkipEmptyPayroll";

    //! A month without payroll data is skipped, without a file, rather than
    //! written with nothing in it.
    bool skip_empty_payroll = true;

    //! The options the bag holds; one missing or of another type keeps its default.
    static PayrollOptions From(const ReportOptions& options);
    //! Puts these options into the bag, taking out those at their defaults.
    void WriteTo(ReportOptions& options) const;

    bool operator==(const PayrollOptions&) const = default;
};

}  // namespace tallyvane::reports
