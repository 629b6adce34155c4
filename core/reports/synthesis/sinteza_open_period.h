#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/recurring_entries.h"

namespace tallyvane::reports {

//! The entries an accountant books every month, each one monthly sum of the
//! ledger's recurring-entry profile. The numbering is fixed.
enum class RecurringFamily {
    Sales = 0,         //!< credits of 70x other than 709
    Salaries = 1,      //!< debits of 641
    Depreciation = 2,  //!< debits of 6811
    VatClose = 3,      //!< the VAT closing legs
    Bank = 4,          //!< any leg on 512
    Purchases = 5,     //!< credits of 401
};

//! "Sales", "Salaries", …: the family's name in record texts.
std::string_view RecurringFamilyName(RecurringFamily family);

//! Finds the months a synthesis is made before they are booked: the month in
//! which the ledger ends, or the month before it, when an entry booked in
//! each of the three months before is missing (or, for sales, has shrunk
//! below a tenth of their median). Says which families are missing since
//! when, and whether the bank statements of the period's last month are
//! missing. Pure functions over the recurring-entry profile.
class SintezaOpenPeriod {
public:
    //! A family missing from an open month, and the first month of its run.
    struct FlaggedFamily {
        RecurringFamily family = RecurringFamily::Sales;
        std::chrono::year_month_day run_start;  //!< first day of the month from which it is missing

        std::string ToString() const;
        bool operator==(const FlaggedFamily&) const = default;
    };

    //! A month of the period that is not booked yet.
    struct OpenMonth {
        std::chrono::year_month_day month;    //!< its first day
        std::vector<FlaggedFamily> families;  //!< in family order

        std::string ToString() const;
        bool operator==(const OpenMonth&) const = default;
    };

    //! The open months of a period.
    struct Result {
        std::vector<OpenMonth> months;  //!< in month order
        //! The bank statements of the period's last month (or of the ledger's,
        //! when the ledger ends earlier) are missing.
        bool bank_missing = false;

        //! The families flagged in any open month, each once, in family order.
        std::vector<RecurringFamily> Families() const;
        //! The first days of the months whose bank statements are missing, from
        //! the run's start to the last open month that misses them; empty
        //! unless `bank_missing`.
        std::vector<std::chrono::year_month_day> BankMonths() const;
        //! The earliest run start among the flagged entries of the families.
        std::optional<std::chrono::year_month_day> RunStart(std::span<const RecurringFamily> families) const;

        //! Lists the computed Families and BankMonths as well.
        std::string ToString() const;
        bool operator==(const Result&) const = default;
    };

    //! The open months of the period [from, to]; none when the ledger has no
    //! posting or no month of the period is open. A month after the ledger's
    //! last posting, or one without any posting, is never open.
    static std::optional<Result> Detect(const repositories::RecurringEntries& entries, std::chrono::year_month_day from,
                                        std::chrono::year_month_day to);

    //! The middle value, or the mean of the two middle values, of the amounts, exactly.
    static common::Decimal Median(std::span<const common::Decimal> amounts);
};

}  // namespace tallyvane::reports
