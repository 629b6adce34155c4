#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One partner's line of a client or supplier balance for one period. The
//! amounts carry the side's own sign: for a client, positive is what the
//! client owes the firm; for a supplier, what the firm owes the supplier; a
//! negative balance is an advance or an overpayment. The closing balance is
//! not stored: it is OpeningBalance + ChargesInPeriod − SettlementsInPeriod.
struct PartnerBalanceRow {
    //! The partner's code in Saga, never null; for an account without a
    //! partner record, the account itself.
    std::string partner_code;
    std::optional<std::string> partner_name;  //!< the name, or the text made for an account without a partner
    std::optional<std::string> cif;           //!< the tax id as typed in Saga
    std::optional<std::string> county;        //!< the county as typed in Saga
    common::Decimal opening_balance;          //!< before the period's first day
    common::Decimal charges_in_period;        //!< invoiced or charged within the period
    common::Decimal settlements_in_period;    //!< collected, paid or settled within the period

    //! Opening + charges − settlements.
    common::Decimal ClosingBalance() const { return opening_balance + charges_in_period - settlements_in_period; }

    bool operator==(const PartnerBalanceRow&) const = default;
};

}  // namespace tallyvane::repositories
