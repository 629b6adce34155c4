/*
 * Checks the split of a net balance by account type, then the row figures that rest on it:
 * brought-forward sides, preceding sums, closing balance and the empty test. Amounts are given as
 * decimal text or whole numbers and compared as exact decimals.
 */
#include "core/repositories/ledger/balanta_row.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Builds a row with prior-year totals only; its current-year totals and turnovers stay at zero
// until a test sets them.
BalantaRow Prior(std::optional<std::string> type, const char* debit, const char* credit) {
    BalantaRow row;
    row.account_code = "401";
    row.account_type = std::move(type);
    row.prior_year_debit_total = D(debit);
    row.prior_year_credit_total = D(credit);
    return row;
}

// For every row of the table, debit minus credit equals the balance given; the type decides only
// the side and the sign shown.
TEST(BalantaTotalsSplitByFunction, PutsTheNetOnTheSideTheFunctionSays) {
    struct Case {
        std::optional<std::string> type;
        const char* balance;
        const char* debit;
        const char* credit;
    };
    const Case cases[] = {
        {"A", "-150", "-150", "0"},  // an active account with a credit balance shows a negative debit
        {"A", "150", "150", "0"},
        {"P", "200", "0", "-200"},  // a passive account with a debit balance shows a negative credit
        {"P", "-200", "0", "200"},
        {"B", "200", "200", "0"},
        {"B", "-200", "0", "200"},
        {std::nullopt, "-7.50", "0", "7.50"},
        {"  ", "7.50", "7.50", "0"},
        {" p ", "-20", "0", "20"},  // lower case and blanks: the letter counts
        {"a", "-20", "-20", "0"},
        {"Activ", "-20", "-20", "0"},  // first letter only
        {"X", "0.00", "0.00", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.value_or("<null>") + " " + c.balance);
        const auto sides = BalantaTotals::SplitByFunction(D(c.balance), c.type);
        EXPECT_EQ(sides.debit, D(c.debit));
        EXPECT_EQ(sides.credit, D(c.credit));
    }
}

// The active net is 100 − 250 = −150 and stays on the debit side. The passive net is 300 − 100 =
// 200 and shows as −200 on the credit side.
TEST(BalantaRow, BroughtForwardSplitsThePriorYearsNet) {
    const BalantaRow active = Prior("A", "100", "250");
    EXPECT_EQ(active.BroughtForwardDebit(), D("-150"));
    EXPECT_EQ(active.BroughtForwardCredit(), 0);
    const BalantaRow passive = Prior("P", "300", "100");
    EXPECT_EQ(passive.BroughtForwardDebit(), 0);
    EXPECT_EQ(passive.BroughtForwardCredit(), D("-200"));
    // "B", no type and a blank type must act alike: the net of 200 goes where its sign says.
    for (std::optional<std::string> type :
         {std::optional<std::string>("B"), std::optional<std::string>(), std::optional<std::string>(" ")}) {
        const BalantaRow other = Prior(type, "300", "100");
        EXPECT_EQ(other.BroughtForwardDebit(), 200);
        EXPECT_EQ(other.BroughtForwardCredit(), 0);
    }
}

// Brought forward is 300 − 100 = 200 on the debit side and the year before the period is 500 − 120
// = 380, together 580. On the credit side 90 − 90 leaves nothing.
TEST(BalantaRow, PrecedingSumsAddTheYearBeforeThePeriod) {
    BalantaRow row = Prior("B", "300", "100");
    row.current_year_debit_total = 500;
    row.debit_turnover = 120;
    row.current_year_credit_total = 90;
    row.credit_turnover = 90;
    EXPECT_EQ(row.CurrentYearBeforePeriodDebit(), 380);
    EXPECT_EQ(row.CurrentYearBeforePeriodCredit(), 0);
    EXPECT_EQ(row.PrecedingSumDebit(), 580);
    EXPECT_EQ(row.PrecedingSumCredit(), 0);
    // Computed on every read: a change of a stored amount shows at once.
    row.prior_year_credit_total = 400;
    // The net is now 300 − 400 = −100, so type "B" moves it to the credit side and the debit side
    // keeps only the 380.
    EXPECT_EQ(row.PrecedingSumDebit(), 380);
    EXPECT_EQ(row.PrecedingSumCredit(), 100);
}

// For "P" the preceding sums are 30 and −600 + 400 = −200, so the balance is 30 + 20 + 200 − 300 =
// −50. For "A" they are 630 and 400, giving 630 + 20 − 400 − 300 = −50 again.
TEST(BalantaRow, ClosingBalanceIsTheSameForEveryType) {
    for (const char* type : {"A", "P", "B"}) {
        BalantaRow row = Prior(type, "1000", "400");
        row.current_year_debit_total = 50;
        row.current_year_credit_total = 700;
        row.debit_turnover = 20;
        row.credit_turnover = 300;
        EXPECT_EQ(row.ClosingBalance(), -50) << type;
    }
}

TEST(BalantaRow, EmptyWhenNothingWouldPrint) {
    // Equal prior totals net to zero, so an account settled in earlier years prints no line.
    BalantaRow netted = Prior("B", "40.00", "40.00");
    EXPECT_TRUE(netted.IsEmpty());

    BalantaRow cancelled = Prior("A", "0", "0");
    cancelled.posting_count = 2;  // a posting and its reversal; the sums are zero
    cancelled.current_year_debit_total = D("0.00");
    EXPECT_TRUE(cancelled.IsEmpty());

    // A single cent in one current-year total is enough to keep the row.
    BalantaRow moved = Prior("A", "0", "0");
    moved.current_year_credit_total = D("0.01");
    EXPECT_FALSE(moved.IsEmpty());
    EXPECT_FALSE(Prior("P", "0", "1").IsEmpty());
}

}  // namespace
}  // namespace tallyvane::repositories
