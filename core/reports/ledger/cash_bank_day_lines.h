#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/ledger/cash_bank_row_list.h"

namespace tallyvane::reports {

//! One printed line of a cash or bank register: a posting, or the balance
//! line that opens a day or the subtotal line that closes it.
struct CashBankDayLine {
    enum class Kind { kOpener, kPosting, kCloser };

    Kind kind = Kind::kPosting;
    std::chrono::year_month_day date{};
    std::optional<repositories::CashBankRow> row;  //!< a posting's line
    common::Decimal inflow;                        //!< a closer: the day's inflows
    common::Decimal outflow;                       //!< a closer: the day's outflows
    common::Decimal balance;                       //!< an opener: before the day; a closer: after it

    //! "Sold inițial 05.03.2024: 1.450,00" for an opener, "Sold final 05.03.2024" for a closer.
    std::string Label() const;
};

//! The day grouping both register layouts print: every day's postings
//! between its opener (the running balance before the day, the opening
//! balance for the first) and its closer (the day's sums and the balance
//! after it), and the register's totals.
//!
//! Only the days are held, not a line per posting: the layouts make their
//! lines by index as the pages and the sheet are written.
class CashBankDayLines {
public:
    //! `rows` must outlive the object: posting lines are made from them.
    CashBankDayLines(const repositories::CashBankRowList& rows, const common::Decimal& opening_balance);

    //! The printed lines: every posting and two a day.
    std::size_t Count() const { return rows_.size() + 2 * days_.size(); }
    //! Line `index` (0 .. Count() - 1), the same line each time it is asked for.
    CashBankDayLine At(std::size_t index) const;

    const common::Decimal& TotalInflow() const { return total_inflow_; }
    const common::Decimal& TotalOutflow() const { return total_outflow_; }
    //! The opening balance plus the inflows less the outflows.
    const common::Decimal& ClosingBalance() const { return closing_balance_; }

private:
    //! One day of postings: rows first_row .. first_row + rows - 1.
    struct Day {
        std::chrono::year_month_day date{};
        std::size_t first_line = 0;  //!< the printed index of its opener
        std::size_t first_row = 0;
        std::size_t rows = 0;
        common::Decimal inflow;
        common::Decimal outflow;
        common::Decimal opening;  //!< the balance before the day
        common::Decimal closing;  //!< the balance after it
    };

    const repositories::CashBankRowList& rows_;
    std::vector<Day> days_;
    common::Decimal total_inflow_;
    common::Decimal total_outflow_;
    common::Decimal closing_balance_;
};

}  // namespace tallyvane::reports
