#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/repositories/payroll/d112_creanta.h"

namespace tallyvane::repositories {

//! What Saga holds for one firm's D112 payment orders of one month: the
//! claims, the treasury accounts of the declaration's settings, the payer
//! account of the latest D112 order Saga made itself, the firm's own bank
//! accounts, its address and tax id, and its secondary offices.
struct OpD112Source {
    //! The month's claims by code; empty when the declaration is not computed.
    std::vector<D112Creanta> creante;
    //! The treasury IBANs of the declaration's settings (D100CONT), trimmed, as read.
    std::vector<std::string> d100_cont_ibans;
    //! Saga holds at least one payment order into a D112 treasury account.
    bool has_prior_d112_op = false;
    //! The payer IBAN of the latest such order, as stored (empty when stored
    //! null); none without such an order.
    std::optional<std::string> latest_d112_payer_iban;
    //! The firm's own bank accounts: company account 1, account 2, then the
    //! SAF-T accounts; as stored, an entry none where stored null.
    std::vector<std::optional<std::string>> payer_candidates;
    //! Secondary offices with a tax id of their own.
    std::int32_t secondary_office_filiale = 0;
    //! Employees recorded with a branch tax id.
    std::int32_t secondary_office_employees = 0;
    //! The firm's address in capitals; none when no part of it is filled.
    std::optional<std::string> payer_address;
    //! The firm's tax code as stored; none when it has none.
    std::optional<std::string> payer_cif;

    bool HasSecondaryOffices() const { return secondary_office_filiale > 0 || secondary_office_employees > 0; }

    bool operator==(const OpD112Source&) const = default;
};

}  // namespace tallyvane::repositories
