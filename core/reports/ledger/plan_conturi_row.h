#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

//! One account of the chart-of-accounts register, as the CSV file and the
//! layouts print it. Set once, when the register is built.
struct PlanConturiRow {
    //! Printed in the state column of a blocked account.
    static constexpr std::string_view kBlockedMark = "Blocat";

    std::string account_code;                 //!< trimmed, never empty
    std::optional<std::string> account_name;  //!< trimmed
    std::optional<std::string> account_type;  //!< A, P or B, trimmed
    std::string grad;                         //!< "Clasă", "Grupă", "Sintetic gr. I", "Sintetic gr. II", "Analitic"
    bool is_blocked = false;                  //!< blocked in Saga

    //! The register's columns, in the files and on the page alike.
    static const ReportColumns<PlanConturiRow>& Columns();

    bool operator==(const PlanConturiRow&) const = default;
};

}  // namespace tallyvane::reports
