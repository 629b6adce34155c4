#pragma once

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"

namespace tallyvane::repositories {
struct CashBankRow;
}

namespace tallyvane::reports {

//! One printed line of a cash or bank register: a posting, or the balance
//! line that opens a day or the subtotal line that closes it.
struct CashBankDayLine {
    enum class Kind { kOpener, kPosting, kCloser };

    Kind kind = Kind::kPosting;
    std::chrono::year_month_day date{};
    const repositories::CashBankRow* row = nullptr;  //!< a posting's line
    common::Decimal inflow;                          //!< a closer: the day's inflows
    common::Decimal outflow;                         //!< a closer: the day's outflows
    common::Decimal balance;                         //!< an opener: before the day; a closer: after it

    //! "Sold inițial 05.03.2024: 1.450,00" for an opener, "Sold final 05.03.2024" for a closer.
    std::string Label() const;
};

//! The day grouping both register layouts print: every day's postings
//! between its opener (the running balance before the day, the opening
//! balance for the first) and its closer (the day's sums and the balance
//! after it), and the register's totals.
class CashBankDayLines {
public:
    //! `rows` must outlive the object: posting lines point into them.
    CashBankDayLines(std::span<const repositories::CashBankRow> rows, const common::Decimal& opening_balance);

    const std::vector<CashBankDayLine>& Lines() const { return lines_; }
    const common::Decimal& TotalInflow() const { return total_inflow_; }
    const common::Decimal& TotalOutflow() const { return total_outflow_; }
    //! The opening balance plus the inflows less the outflows.
    const common::Decimal& ClosingBalance() const { return closing_balance_; }

private:
    std::vector<CashBankDayLine> lines_;
    common::Decimal total_inflow_;
    common::Decimal total_outflow_;
    common::Decimal closing_balance_;
};

}  // namespace tallyvane::reports
