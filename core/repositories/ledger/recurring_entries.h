#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! What one month of a ledger holds of the entries an accountant books every
//! month. Postings against 121 or 891 are not counted anywhere.
struct RecurringMonth {
    std::int32_t postings = 0;     //!< postings with both accounts filled
    common::Decimal sales;         //!< credited to 70x, 709 excepted
    common::Decimal salaries;      //!< debited to 641
    common::Decimal depreciation;  //!< debited to 6811
    //! The VAT closing legs either way: 4427 against 4426 or 4423, 4424 against 4426.
    common::Decimal vat_close;
    common::Decimal bank;       //!< posted on either side of 512
    common::Decimal purchases;  //!< credited to 401

    bool operator==(const RecurringMonth&) const = default;
};

//! The last months of a ledger profiled by their recurring entries.
struct RecurringEntries {
    //! The date of the last posting on or before the reference day.
    std::optional<std::chrono::year_month_day> ledger_end;
    //! The profiled months that hold postings.
    std::map<std::chrono::year_month, RecurringMonth> months;

    bool operator==(const RecurringEntries&) const = default;
};

}  // namespace tallyvane::repositories
