#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! One code of a VAT journal's recapitulation with the period's sums under it.
struct VatLegendLine {
    std::string code;
    std::string description;
    common::Decimal baza;
    common::Decimal tva;
    common::Decimal total_platit;  //!< paid total, VAT on receipt only
    common::Decimal exig_baza;     //!< exigible base
    common::Decimal exig_tva;      //!< exigible VAT
    common::Decimal neexig_baza;   //!< base not yet exigible
    common::Decimal neexig_tva;    //!< VAT not yet exigible

    //! The total including VAT.
    common::Decimal Total() const { return baza + tva; }
    //! At least one of the seven sums is not zero.
    bool HasActivity() const {
        return !baza.IsZero() || !tva.IsZero() || !total_platit.IsZero() || !exig_baza.IsZero() || !exig_tva.IsZero() ||
               !neexig_baza.IsZero() || !neexig_tva.IsZero();
    }

    bool operator==(const VatLegendLine&) const = default;
};

}  // namespace tallyvane::reports
