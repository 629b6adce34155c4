#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One side of a ledger line on one account of an account sheet, with the
//! account's balance after it. A line with both sides on sheet accounts
//! gives one movement on each, the debit side first. Amounts are the
//! ledger's, unrounded. Set once, when the movements are built.
struct DeferredMovementRow {
    std::string account_code;                                   //!< the account whose sheet it belongs to, trimmed
    std::chrono::local_time<std::chrono::microseconds> date{};  //!< the posting's date (a date at midnight)
    std::optional<std::string> document_number;                 //!< as stored
    std::optional<std::string> description;                     //!< the explanation, as stored
    //! The other side's account, trimmed: may be "%" (a compound note) or empty.
    std::optional<std::string> counterpart_account;
    common::Decimal debit;   //!< the amount when the account is debited, else 0
    common::Decimal credit;  //!< the amount when the account is credited, else 0
    //! The account's net balance (debit − credit) after this movement: the
    //! opening net plus the debits less the credits up to and including it.
    common::Decimal running_balance;

    bool operator==(const DeferredMovementRow&) const = default;
};

}  // namespace tallyvane::repositories
