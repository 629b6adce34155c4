#pragma once

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The stock variation of a firm: the net movement of the 71x accounts
//! (credits less debits), which carries the change in the stocks of products
//! into the profit and loss.
struct VariatieStocuri {
    common::Decimal perioada;  //!< from the period's first day to its last
    common::Decimal anual;     //!< from 1 January of the period's first year to the period's last day

    //! Both figures zero: what a period without 71x postings, or a read that failed, gives.
    static VariatieStocuri Zero() { return {}; }

    bool operator==(const VariatieStocuri&) const = default;
};

}  // namespace tallyvane::repositories
