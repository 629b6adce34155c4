#pragma once

#include "core/common/decimal.h"

namespace tallyvane::reports {

//! Net value and discounts (the lines on 667 and 709) of the invoices issued in a span, in lei and in currency.
struct InvoicedSalesTotals {
    common::Decimal net;
    common::Decimal discounts;
};

}  // namespace tallyvane::reports
