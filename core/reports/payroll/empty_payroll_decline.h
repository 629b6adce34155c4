#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/reports/framework/product_decline.h"

namespace tallyvane::reports {

struct ReportRequest;

//! Whether a payroll report refuses a month without payroll data: only when
//! the run asks to skip such months.
class EmptyPayrollDecline {
public:
    //! A NoPayrollInPeriod decline with the report's Romanian note when
    //! `skip_empty_payroll` is set and the report read no rows; none otherwise.
    static std::optional<ProductDecline> For(bool skip_empty_payroll, std::int64_t rows, std::string note);
    //! The same with the setting of the request's payroll options.
    static std::optional<ProductDecline> For(const ReportRequest& request, std::size_t rows, std::string_view note);
};

}  // namespace tallyvane::reports
