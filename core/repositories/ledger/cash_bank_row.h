#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/data/db_value.h"

namespace tallyvane::repositories {

//! One line of a cash or bank register: a general-ledger posting that moves
//! the register's account, seen from that account, with the running balance
//! before and after it. A plain record: two lines are two postings.
struct CashBankRow {
    //! 1 for the first posting of a date, then 2, 3 ... for the same date.
    std::int32_t line_number = 0;
    std::optional<std::string> document_number;      //!< ndp, as stored
    data::DbDateTime date{};                         //!< data, at midnight
    std::optional<std::string> description;          //!< explicatie, as stored
    std::optional<std::string> counterpart_account;  //!< the other side of the posting, trimmed
    common::Decimal inflow;                          //!< debited to the register account: money in
    common::Decimal outflow;                         //!< credited to the register account: money out
    common::Decimal opening_balance;                 //!< running balance before this line
    common::Decimal closing_balance;                 //!< opening_balance + inflow − outflow
    //! The posting's amount in foreign currency, its rate and currency code
    //! (trimmed, none when blank): only on a currency leg, else all none.
    std::optional<common::Decimal> currency_amount;
    std::optional<common::Decimal> exchange_rate;
    std::optional<std::string> currency;

    //! A currency leg carries a currency amount that is not zero and a rate
    //! that is neither zero nor 1: a posting in lei entered at rate 1 is none.
    static bool IsCurrencyLeg(const std::optional<common::Decimal>& currency_amount,
                              const std::optional<common::Decimal>& exchange_rate);
    bool HasCurrencyLeg() const { return IsCurrencyLeg(currency_amount, exchange_rate); }
    bool operator==(const CashBankRow&) const = default;
};

}  // namespace tallyvane::repositories
