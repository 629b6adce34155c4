#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/reports/framework/report_columns.h"

namespace tallyvane::reports {

//! One line of the synthetic journal register: the turnover of a pair of
//! synthetic accounts over the period. The files carry the pair and its
//! amount; the printed table names both accounts from the chart.
struct RegistruJurnalSinteticRow {
    std::string debit_account;               //!< the synthetic debit account
    std::string credit_account;              //!< the synthetic credit account
    common::Decimal amount;                  //!< the pair's turnover, never 0
    std::optional<std::string> debit_name;   //!< printed only: the chart's name of the debit account
    std::optional<std::string> credit_name;  //!< printed only: the chart's name of the credit account

    static const ReportColumns<RegistruJurnalSinteticRow>& Columns();

    bool operator==(const RegistruJurnalSinteticRow&) const = default;
};

}  // namespace tallyvane::reports
