#include "core/reports/ledger/cash_bank_day_lines.h"

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/repositories/ledger/cash_bank_row.h"

namespace tallyvane::reports {

using common::Decimal;

std::string CashBankDayLine::Label() const {
    const std::string day = common::RoCulture::Format(date, "dd.MM.yyyy");
    if (kind == Kind::kOpener) return "Sold inițial " + day + ": " + common::FormatNumber(balance, 2);
    if (kind == Kind::kCloser) return "Sold final " + day;
    return {};
}

CashBankDayLines::CashBankDayLines(std::span<const repositories::CashBankRow> rows, const Decimal& opening_balance) {
    lines_.reserve(rows.size() + 2);
    Decimal running = opening_balance;
    CashBankDayLine closer{.kind = CashBankDayLine::Kind::kCloser};
    for (const repositories::CashBankRow& row : rows) {
        const std::chrono::year_month_day date(std::chrono::floor<std::chrono::days>(row.date));
        if (lines_.empty() || closer.date != date) {
            if (!lines_.empty()) lines_.push_back(closer);
            lines_.push_back(CashBankDayLine{.kind = CashBankDayLine::Kind::kOpener, .date = date, .balance = running});
            closer = CashBankDayLine{.kind = CashBankDayLine::Kind::kCloser, .date = date};
        }
        closer.inflow += row.inflow;
        closer.outflow += row.outflow;
        total_inflow_ += row.inflow;
        total_outflow_ += row.outflow;
        running = row.closing_balance;
        closer.balance = running;
        lines_.push_back(CashBankDayLine{.kind = CashBankDayLine::Kind::kPosting, .date = date, .row = &row});
    }
    if (!lines_.empty()) lines_.push_back(closer);
    closing_balance_ = opening_balance + total_inflow_ - total_outflow_;
}

}  // namespace tallyvane::reports
