#include "core/repositories/ledger/current_year_months.h"

#include <algorithm>
#include <map>

#include "core/common/whole_months.h"

namespace tallyvane::repositories {

using common::Decimal;
using std::chrono::year_month_day;

namespace {

//! What the months [first, last] (1-based, inclusive) of one side add up to.
struct SideSum {
    Decimal amount = Decimal::FromScaled(0, 2);  // a sum of NUMERIC(15,2) amounts keeps two places
    std::int32_t lines = 0;
    std::int32_t valued = 0;
};

SideSum Sum(const std::array<CurrentYearMonths::Side, 12>& months, unsigned first, unsigned last) {
    SideSum sum;
    for (unsigned month = first; month <= last; ++month) {
        const CurrentYearMonths::Side& side = months[month - 1];
        if (side.lines == 0) continue;
        sum.amount += side.amount;
        sum.lines += side.lines;
        sum.valued += side.valued;
    }
    return sum;
}

}  // namespace

CurrentYearMonths::CurrentYearMonths(std::chrono::year year, std::chrono::month last_month, std::span<const Row> rows)
    : year_(year), last_month_(last_month) {
    std::map<std::string, Account> by_code;
    for (const Row& row : rows) {
        if (row.month < 1 || row.month > 12) continue;
        Account& account = by_code[row.cont];
        Side& side = (row.debit ? account.debit : account.credit)[row.month - 1];
        // Codes the database keeps apart but that read alike add up, as the
        // per-period statement's own grouping of what it reads would.
        side.amount = side.lines == 0 ? row.side.amount : side.amount + row.side.amount;
        side.lines += row.side.lines;
        side.valued += row.side.valued;
    }
    accounts_.reserve(by_code.size());
    for (auto& [code, account] : by_code) {
        account.cont = code;
        accounts_.push_back(std::move(account));
    }
}

bool CurrentYearMonths::IsWholeMonthsOfOneYear(year_month_day from, year_month_day to) {
    return common::IsWholeMonths(from, to) && from.year() == to.year();
}

bool CurrentYearMonths::Answers(year_month_day from, year_month_day to) const {
    return IsWholeMonthsOfOneYear(from, to) && from.year() == year_ && to.month() <= last_month_;
}

std::vector<CurrentAggregate> CurrentYearMonths::Period(year_month_day from, year_month_day to) const {
    const unsigned first = static_cast<unsigned>(from.month());
    const unsigned last = static_cast<unsigned>(to.month());
    std::vector<CurrentAggregate> period;
    for (const Account& account : accounts_) {
        const SideSum year_debit = Sum(account.debit, 1, last);
        const SideSum year_credit = Sum(account.credit, 1, last);
        if (year_debit.lines + year_credit.lines == 0) continue;  // nothing posted by the period's end
        const SideSum earlier_debit = Sum(account.debit, 1, first - 1);
        const SideSum earlier_credit = Sum(account.credit, 1, first - 1);
        const SideSum period_debit = Sum(account.debit, first, last);
        const SideSum period_credit = Sum(account.credit, first, last);

        // The statement sums each side apart and then both together, the
        // other side adding its zeros with places. A side is a null sum (a
        // zero without places) only when the other side has no line and
        // every line of its own that the sum takes has no amount; a line
        // before the period adds a zero with places to the turnover.
        const auto year_total = [](const SideSum& own, const SideSum& other) {
            return other.lines == 0 && own.valued == 0 ? Decimal() : own.amount;
        };
        const auto turnover = [](const SideSum& own, const SideSum& earlier, const SideSum& other_year) {
            return other_year.lines == 0 && earlier.lines == 0 && own.valued == 0 ? Decimal() : own.amount;
        };
        period.push_back(CurrentAggregate{
            .cont = account.cont,
            .debit_turnover = turnover(period_debit, earlier_debit, year_credit),
            .credit_turnover = turnover(period_credit, earlier_credit, year_debit),
            .current_year_debit = year_total(year_debit, year_credit),
            .current_year_credit = year_total(year_credit, year_debit),
            .posting_count = year_debit.lines + year_credit.lines,
        });
    }
    return period;
}

}  // namespace tallyvane::repositories
