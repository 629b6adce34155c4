#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/cash_account_ledger.h"

namespace tallyvane::reports {

//! One day of a cash register: its lines and where the day ended.
struct CashDay {
    std::chrono::year_month_day day{};
    const repositories::CashBankRow* first_negative = nullptr;  //!< the day's first line below zero, if any
    common::Decimal end_balance;                                //!< the running balance after its last line
};

//! How the cash rules read a register.
struct CashRegisterDays {
    //! The register's days in order: consecutive lines of one calendar date
    //! (time of day ignored) form a day.
    static std::vector<CashDay> Of(const CashAccountLedger& ledger);
    //! The trimmed code.
    static std::string Code(const CashAccountLedger& ledger);
    //! The trimmed code, then " «name»" when the name is not blank.
    static std::string Label(const CashAccountLedger& ledger);
};

}  // namespace tallyvane::reports
