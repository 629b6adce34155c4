#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One goods account (371...) of the stock report, with the warehouse whose
//! stock account it is, and its value before, into, out of and after the
//! period, all from the ledger. The members in this order are the report's
//! columns.
struct GestiuneRow {
    std::string cod;                      //!< the warehouse's code, trimmed; "" when no warehouse names the account
    std::optional<std::string> denumire;  //!< the warehouse's name, else the account's in the chart, trimmed
    std::string cont;                     //!< the account, trimmed
    common::Decimal sold_initial;         //!< debits less credits posted before the period
    common::Decimal intrari;              //!< debits posted in the period
    common::Decimal iesiri;               //!< credits posted in the period
    common::Decimal sold_final;           //!< sold_initial + intrari − iesiri

    bool operator==(const GestiuneRow&) const = default;
};

}  // namespace tallyvane::repositories
