#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One VAT rate of one invoice under VAT on receipt, split into what became
//! exigible in the period and what is still outstanding at its end. The VAT
//! journals carry one per rate and the report payloads write them with these
//! member names in PascalCase ("Rate", "Baza", … "TotalPlatit").
struct CashVatRateSplit {
    std::int32_t rate = 0;            //!< VAT rate in percent
    common::Decimal baza;             //!< the rate's base on the invoice
    common::Decimal tva;              //!< the rate's full VAT on the invoice
    common::Decimal baza_exigibil;    //!< base that became exigible in the period
    common::Decimal tva_exigibil;     //!< VAT that became exigible in the period
    common::Decimal baza_neexigibil;  //!< base still outstanding at the period end
    common::Decimal tva_neexigibil;   //!< deductible VAT still outstanding at the period end
    common::Decimal total_platit;     //!< gross settled in the period that this rate absorbed

    //! The eight values in member order joined by ':', each in the invariant
    //! form with the places it carries: "21:100.00:21.00:50.00:10.50:50.00:10.50:60.50".
    std::string ToString() const;

    bool operator==(const CashVatRateSplit&) const = default;
};

}  // namespace tallyvane::repositories
