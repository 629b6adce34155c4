/*
 * Groups register postings by day and works out any printed line from its index. The constructor
 * makes one pass over the rows, recording for each day its sums, its balances and the index of its
 * opener; At then finds the day by binary search and derives the line from the offset within it.
 */
#include "core/reports/ledger/cash_bank_day_lines.h"

#include <algorithm>
#include <stdexcept>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/repositories/ledger/cash_bank_row.h"

namespace tallyvane::reports {

using common::Decimal;

namespace {

// Flooring drops the time of day, so postings at different hours share one day.
std::chrono::year_month_day DayOf(const repositories::CashBankRow& row) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(row.date));
}

}  // namespace

std::string CashBankDayLine::Label() const {
    const std::string day = common::RoCulture::Format(date, "dd.MM.yyyy");
    if (kind == Kind::kOpener) return "Sold inițial " + day + ": " + common::FormatNumber(balance, 2);
    if (kind == Kind::kCloser) return "Sold final " + day;
    return {};
}

CashBankDayLines::CashBankDayLines(const repositories::CashBankRowList& rows, const Decimal& opening_balance)
    : rows_(rows) {
    Decimal running = opening_balance;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const repositories::CashBankRow row = rows.At(i);
        const std::chrono::year_month_day date = DayOf(row);
        // Only the latest day is compared, so rows must arrive grouped by date; a date that
        // returns later would open a second day.
        if (days_.empty() || days_.back().date != date) {
            days_.push_back(Day{.date = date, .first_line = i + 2 * days_.size(), .first_row = i, .opening = running});
        }
        Day& day = days_.back();
        ++day.rows;
        day.inflow += row.inflow;
        day.outflow += row.outflow;
        total_inflow_ += row.inflow;
        total_outflow_ += row.outflow;
        // The running balance is taken from the row itself, whereas the register's closing balance
        // is computed from the sums.
        running = row.closing_balance;
        day.closing = running;
    }
    closing_balance_ = opening_balance + total_inflow_ - total_outflow_;
}

CashBankDayLine CashBankDayLines::At(std::size_t index) const {
    if (index >= Count()) throw std::out_of_range("a register line past its end");
    // The last day whose opener is at or before the index.
    const auto after = std::upper_bound(days_.begin(), days_.end(), index,
                                        [](std::size_t at, const Day& day) { return at < day.first_line; });
    const Day& day = *(after - 1);
    const std::size_t within = index - day.first_line;
    if (within == 0)
        return CashBankDayLine{.kind = CashBankDayLine::Kind::kOpener, .date = day.date, .balance = day.opening};
    // Offset 0 is the opener, 1 to rows are postings, and rows + 1 is the closer.
    if (within == day.rows + 1) {
        return CashBankDayLine{.kind = CashBankDayLine::Kind::kCloser,
                               .date = day.date,
                               .inflow = day.inflow,
                               .outflow = day.outflow,
                               .balance = day.closing};
    }
    return CashBankDayLine{
        .kind = CashBankDayLine::Kind::kPosting, .date = day.date, .row = rows_.At(day.first_row + within - 1)};
}

}  // namespace tallyvane::reports
