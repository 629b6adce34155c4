#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One invoice still open at a date, of a client (issued) or of a supplier
//! (received): what remains due in lei, its currency side for an invoice in
//! a foreign currency, its due date and its partner, with the ledger balance
//! of the partner's analytic account as a cross-check. A plain record: two
//! rows are two invoices.
struct OpenItemRow {
    std::int32_t id = 0;  //!< id_iesire of a client invoice, id_intrare of a supplier's
    std::string number;   //!< trailing blanks removed; "" when Saga has none
    std::chrono::year_month_day date;
    //! The invoice date when Saga stores no due date.
    std::chrono::year_month_day due_date;
    bool due_date_missing = false;
    std::string cod;                                 //!< the partner's code; "" when missing
    std::optional<std::string> account;              //!< the partner record's analytic account; none without a record
    std::optional<std::string> name;                 //!< the partner's name
    std::optional<std::string> cif;                  //!< the partner's tax id
    common::Decimal amount;                          //!< still due, in lei
    std::string currency;                            //!< "RON", or the invoice's currency code ("" when Saga has none)
    std::optional<common::Decimal> currency_amount;  //!< still due in the invoice's currency; none in lei
    std::optional<common::Decimal> rate;             //!< the invoice's rate; none in lei
    //! The analytic account's balance at the date, seen from the firm's side
    //! (a client's debits less credits, a supplier's credits less debits);
    //! set, possibly to 0, whenever `account` is, none otherwise.
    std::optional<common::Decimal> account_balance;
};

}  // namespace tallyvane::repositories
