#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! One line of the fixed-asset register's reconciliation with the ledger:
//! an asset account's register values against its closing debit balance,
//! or a depreciation account's accumulated depreciation against its closing
//! credit balance.
struct ImobilizareReconRow {
    std::string cont;                     //!< the account, trimmed
    std::optional<std::string> denumire;  //!< from the balance line; none without one
    std::string categorie;                //!< "Valoare" or "Amortizare"
    common::Decimal registru;             //!< the register's total for the account
    common::Decimal balanta;              //!< the ledger's closing balance; 0 without a balance line
    common::Decimal diferenta;            //!< registru − balanta

    bool operator==(const ImobilizareReconRow&) const = default;
};

}  // namespace tallyvane::reports
