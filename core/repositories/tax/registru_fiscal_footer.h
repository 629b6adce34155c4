#pragma once

#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The figures of Saga's closing record (INCHIDERI) printed under the fiscal register.
struct RegistruFiscalFooter {
    common::Decimal prior_year_loss;     //!< fiscal loss of earlier years deducted
    common::Decimal legal_reserve;       //!< legal reserve deducted
    common::Decimal bonus;               //!< bonus granted on the tax
    common::Decimal sponsorship_credit;  //!< sponsorship credited against the tax

    //! All four amounts are 0 (0.00 counts as 0).
    bool IsEmpty() const;
    //! "RegistruFiscalFooter { PriorYearLoss = 0, LegalReserve = 0, Bonus = 0, SponsorshipCredit = 0, IsEmpty = True
    //! }".
    std::string ToString() const;
    //! The shared all-zero footer.
    static const RegistruFiscalFooter& Empty();

    bool operator==(const RegistruFiscalFooter&) const = default;
};

}  // namespace tallyvane::repositories
