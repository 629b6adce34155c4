#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/reports/framework/report_value.h"

namespace tallyvane::reports {

//! One account of the chart-of-accounts register, as the CSV file and the
//! layouts print it. Set once, when the register is built.
struct PlanConturiRow {
    std::string account_code;                 //!< trimmed, never empty
    std::optional<std::string> account_name;  //!< trimmed
    std::optional<std::string> account_type;  //!< A, P or B, trimmed
    std::string grad;                         //!< "Clasă", "Grupă", "Sintetic gr. I", "Sintetic gr. II", "Analitic"
    bool is_blocked = false;                  //!< blocked in Saga

    static std::span<const std::string_view> ColumnNames() {
        static constexpr std::string_view kNames[] = {"AccountCode", "AccountName", "AccountType", "Grad", "IsBlocked"};
        return kNames;
    }
    std::vector<ReportValue> Values() const { return {account_code, account_name, account_type, grad, is_blocked}; }

    bool operator==(const PlanConturiRow&) const = default;
};

}  // namespace tallyvane::reports
