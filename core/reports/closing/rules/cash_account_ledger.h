#pragma once

#include <string>
#include <vector>

#include "core/repositories/ledger/cash_bank_row.h"

namespace tallyvane::reports {

//! One petty-cash account's register over the checked span.
struct CashAccountLedger {
    std::string account_code;  //!< as the chart returns it; the rules trim it
    std::string account_name;  //!< may be empty
    //! The register's lines in register order: by date, the lines of a day
    //! together, each with the running balance after it.
    std::vector<repositories::CashBankRow> rows;
};

}  // namespace tallyvane::reports
