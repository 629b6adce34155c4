/*
 * Checks how register lines are derived from an index, along with the labels, the totals and the
 * bounds check. The main test builds a small register whose stored balances agree with its
 * amounts, lists every line it should print, and compares them one at a time. Amounts are written
 * as text and parsed, so the comparisons are exact decimals.
 */
#include "core/reports/ledger/cash_bank_day_lines.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "core/data/db_value.h"
#include "core/repositories/ledger/cash_bank_row.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::CashBankRow;
using Kind = CashBankDayLine::Kind;
using std::chrono::year;

Decimal Lei(std::string_view text) { return Decimal::Parse(text); }

// The balance is given by hand, not calculated, so each call must state the balance after its own
// posting.
CashBankRow Posting(std::chrono::year_month_day day, const char* in, const char* out, const char* balance) {
    return CashBankRow{
        .date = data::Midnight(day), .inflow = Lei(in), .outflow = Lei(out), .closing_balance = Lei(balance)};
}

//! Three days of postings, the middle one alone: each line as asked for by
//! index, in any order and more than once, is the line of that place.
TEST(CashBankDayLines, EachIndexGivesTheLineOfItsPlace) {
    const auto first = year{2024} / 3 / 1, second = year{2024} / 3 / 5, third = year{2024} / 3 / 12;
    // From an opening 1200 the balances run 1200 + 300 = 1500, 1500 - 50 = 1450, 1450 + 1020 - 20
    // = 2450, then 1750 and 1250.
    const std::vector<CashBankRow> rows = {
        Posting(first, "300", "0", "1500"), Posting(first, "0", "50", "1450"),  Posting(second, "1020", "20", "2450"),
        Posting(third, "0", "700", "1750"), Posting(third, "0", "500", "1250"),
    };
    const repositories::CashBankRowList list(rows);
    const CashBankDayLines lines(list, Lei("1200"));

    struct Expected {
        Kind kind;
        std::chrono::year_month_day date;
        const CashBankRow* row;
        const char* inflow;
        const char* outflow;
        const char* balance;
    };
    // A posting line carries its amounts inside the row, so its own inflow, outflow and balance
    // stay zero. Each opener repeats the balance of the closer before it.
    const Expected expected[] = {
        {Kind::kOpener, first, nullptr, "0", "0", "1200"},      {Kind::kPosting, first, &rows[0], "0", "0", "0"},
        {Kind::kPosting, first, &rows[1], "0", "0", "0"},       {Kind::kCloser, first, nullptr, "300", "50", "1450"},
        {Kind::kOpener, second, nullptr, "0", "0", "1450"},     {Kind::kPosting, second, &rows[2], "0", "0", "0"},
        {Kind::kCloser, second, nullptr, "1020", "20", "2450"}, {Kind::kOpener, third, nullptr, "0", "0", "2450"},
        {Kind::kPosting, third, &rows[3], "0", "0", "0"},       {Kind::kPosting, third, &rows[4], "0", "0", "0"},
        {Kind::kCloser, third, nullptr, "0", "1200", "1250"},
    };
    // Five postings and two extra lines for each of three days make 11.
    ASSERT_EQ(lines.Count(), std::size(expected));
    // Backwards, then forwards: the renderer asks again and a little out of order.
    std::vector<std::size_t> order;
    // The decrement happens inside the condition, so the unsigned index visits 10 down to 0 and
    // stops without wrapping.
    for (std::size_t i = std::size(expected); i-- > 0;) order.push_back(i);
    for (std::size_t i = 0; i < std::size(expected); ++i) order.push_back(i);
    for (const std::size_t i : order) {
        SCOPED_TRACE(i);
        const CashBankDayLine line = lines.At(i);
        const Expected& e = expected[i];
        EXPECT_EQ(line.kind, e.kind);
        EXPECT_EQ(line.date, e.date);
        // Openers and closers must hold no row at all, not an empty one.
        EXPECT_EQ(line.row, e.row ? std::optional(*e.row) : std::nullopt);
        EXPECT_EQ(line.inflow, Lei(e.inflow));
        EXPECT_EQ(line.outflow, Lei(e.outflow));
        EXPECT_EQ(line.balance, Lei(e.balance));
    }
    EXPECT_EQ(lines.At(4).Label(), "Sold inițial 05.03.2024: 1.450,00");
    EXPECT_EQ(lines.At(6).Label(), "Sold final 05.03.2024");
    EXPECT_EQ(lines.TotalInflow(), Lei("1320"));
    EXPECT_EQ(lines.TotalOutflow(), Lei("1270"));
    // 1200 + 1320 - 1270 = 1250, which matches the balance stored in the last posting.
    EXPECT_EQ(lines.ClosingBalance(), Lei("1250"));
    EXPECT_THROW(lines.At(lines.Count()), std::out_of_range);
}

TEST(CashBankDayLines, NoPostingsNoLines) {
    const CashBankDayLines lines({}, Lei("75.50"));
    EXPECT_EQ(lines.Count(), 0u);
    // With nothing to add or subtract, the closing balance is the opening one.
    EXPECT_EQ(lines.ClosingBalance(), Lei("75.50"));
    EXPECT_EQ(lines.TotalInflow(), Decimal());
    EXPECT_THROW(lines.At(0), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::reports
