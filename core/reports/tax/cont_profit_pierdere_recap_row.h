#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

//! One correspondent account of the ledger of 121: what was debited to 121
//! against it and what was credited, over the period.
struct ContProfitPierdereRecapRow {
    std::string account_code;                 //!< the correspondent, trimmed
    std::optional<std::string> account_name;  //!< the chart's name; none when the chart has none
    common::Decimal debit;                    //!< debited to 121 against the account
    common::Decimal credit;                   //!< credited to 121 against the account

    //! The recap's columns, in the files and on the page alike.
    static const ReportColumns<ContProfitPierdereRecapRow>& Columns();

    bool operator==(const ContProfitPierdereRecapRow&) const = default;
};

}  // namespace tallyvane::reports
