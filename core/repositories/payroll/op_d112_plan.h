#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/payroll/d112_creanta.h"
#include "core/repositories/payroll/treasury_account.h"

namespace tallyvane::repositories {

//! The payer printed on every payment order of a firm.
struct OpPayer {
    std::string name;
    std::string cif;  //!< digits only: no blanks, no "RO"
    std::optional<std::string> address;
    std::string iban;
    std::string bic;
    std::string bank_name;

    bool operator==(const OpPayer&) const = default;
};

//! One planned payment order: one treasury account, its amount in whole lei
//! and the claims it pays.
struct OpD112Order {
    std::int32_t number = 0;
    TreasuryAccount account = TreasuryAccount::ContUnic;
    common::Decimal amount;
    std::string beneficiary_iban;  //!< the account's treasury IBAN at the firm's branch
    std::string branch_code;       //!< three digits
    std::string branch_name;
    std::vector<D112Creanta> creante;

    bool operator==(const OpD112Order&) const = default;
};

//! The payment orders of one firm and month, and what they leave out.
struct OpD112Plan {
    OpPayer payer;
    std::vector<OpD112Order> orders;
    //! Claims with an amount that are not ticked "Preluat", in code order.
    std::vector<D112Creanta> excluded;
    //! How the payer account was chosen: "latest Saga OP" or "only candidate".
    std::string payer_source;
    //! Distinct payer accounts the firm has configured.
    std::int32_t candidate_count = 0;

    bool operator==(const OpD112Plan&) const = default;
};

}  // namespace tallyvane::repositories
