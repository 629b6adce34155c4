#pragma once

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! How a span's VAT accounts were closed, and what collected (4427) and
//! deductible (4426) VAT was booked after the span's last closing. VAT the
//! closing already settled is counted once, through the closing legs.
struct VatLegs {
    // The closing legs of the whole span.
    common::Decimal collected_to_deductible;  //!< 4427 debited against 4426
    common::Decimal payable;                  //!< 4427 debited against 4423
    common::Decimal recoverable;              //!< 4424 debited against 4426
    // After the span's last closing (the whole span without one).
    common::Decimal collected_activity;   //!< 4427 credited, not against 891
    common::Decimal collected_other;      //!< 4427 debited against anything but 4426, 4423 and 891
    common::Decimal deductible_activity;  //!< 4426 debited, not against 891
    common::Decimal deductible_other;     //!< 4426 credited against anything but 4427, 4424 and 891

    //! A closing leg exists in the span.
    bool Closed() const { return collected_to_deductible != 0 || payable != 0 || recoverable != 0; }
    common::Decimal OpenCollected() const { return collected_activity - collected_other; }
    common::Decimal OpenDeductible() const { return deductible_activity - deductible_other; }
    //! The collected VAT of the span.
    common::Decimal Colectata() const { return collected_to_deductible + payable + OpenCollected(); }
    //! The deductible VAT of the span.
    common::Decimal Deductibila() const { return collected_to_deductible + recoverable + OpenDeductible(); }
    //! The span's VAT position, positive when VAT is owed.
    common::Decimal Luna() const { return payable - recoverable + OpenCollected() - OpenDeductible(); }

    bool operator==(const VatLegs&) const = default;
};

}  // namespace tallyvane::repositories
