#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallyvane::reports {

class ReportOptions;

//! The options of the payroll reports, with their defaults, as the settings'
//! "Reports" section holds them. A generator reads them from its request
//! (PayrollOptions::From(request.options)).
struct PayrollOptions {
    static constexpr std::string_view kSkipEmptyPayrollName = "SkipEmptyPayroll";
    static constexpr std::string_view kOpFirstNumberName = "OpFirstNumber";

    //! A month without payroll data is skipped, without a file, rather than
    //! written with nothing in it.
    bool skip_empty_payroll = true;
    //! The number of the first D112 payment order of the run; none: 1. A
    //! stored number outside 1 to 999,999,999, or a text that is not one,
    //! reads as none.
    std::optional<std::int32_t> op_first_number;

    //! The options the bag holds; one missing or of another type keeps its default.
    static PayrollOptions From(const ReportOptions& options);
    //! Puts these options into the bag, taking out those at their defaults.
    void WriteTo(ReportOptions& options) const;

    bool operator==(const PayrollOptions&) const = default;
};

}  // namespace tallyvane::reports
