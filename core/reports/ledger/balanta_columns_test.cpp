/*
 * Checks the trial balance columns from both ends: the amounts each layout prints and the columns
 * that go to files. Rows with known amounts go through Figures and then Amounts, and the results
 * are compared with hand-worked lists. A set of numbered totals checks the order alone, without
 * the arithmetic. The last two tests fix the file columns, the shape of the printed table and the
 * group labels.
 */
#include "core/reports/ledger/balanta_columns.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "core/repositories/ledger/balanta_totals.h"
#include "testing/ledger/balanta_test_rows.h"

namespace tallyvane::reports {
namespace {

using repositories::BalantaLayout;
using repositories::testing::Amounts;
using repositories::testing::Row;

// The numbers given to Row are three debit and credit pairs: prior years, current year up to and
// including the period, and the period alone.
TEST(BalantaColumns, RowAmountsPerLayout) {
    // Active account: prior 1 000 / 200, current year 500 / 300 of which the period 120 / 50.
    const auto active = Row({"4111", "Clienți", "A", 1000, 200, 500, 300, 120, 50});
    // Passive account whose closing balance is a debit of 40.
    const auto passive = Row({"401", "Furnizori", "P", 0, 60, 100, 0, 100, 0});
    struct Case {
        const char* name;
        repositories::BalantaRow row;
        BalantaLayout layout;
        std::vector<common::Decimal> expected;
    };
    // For the active account, 1000 / 200 nets to 800 / 0 brought forward, and the year before the
    // period is 500 - 120 = 380 and 300 - 50 = 250. Preceding sums are 800 + 380 = 1180 and 250,
    // totals 1300 and 300, and the closing balance 1300 - 300 = 1000 debit. The value 7 matches no
    // known layout and so reaches the default branches.
    const Case cases[] = {
        {"initiale", active, BalantaLayout::SolduriInitiale, Amounts({800, 0, 380, 250, 120, 50, 500, 300, 1000, 0})},
        {"sume precedente", active, BalantaLayout::SumePrecedente, Amounts({1180, 250, 120, 50, 1300, 300, 1000, 0})},
        {"initiale an", active, BalantaLayout::SolduriInitialeAn, Amounts({800, 0, 120, 50, 1300, 300, 1000, 0})},
        {"initiale sume totale", active, BalantaLayout::SolduriInitialeSumeTotale,
         Amounts({800, 0, 380, 250, 120, 50, 1300, 300, 1000, 0})},
        {"unknown layout prints as sume precedente", active, static_cast<BalantaLayout>(7),
         Amounts({1180, 250, 120, 50, 1300, 300, 1000, 0})},
        {"passive debit balance: negative closing credit", passive, BalantaLayout::SumePrecedente,
         Amounts({0, 60, 100, 0, 100, 60, 0, -40})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BalantaColumns::Amounts(BalantaColumns::Figures(c.row), c.layout), c.expected);
        // Ties the length of the expected list to the group count, two amounts a group: 8 for four
        // groups, 10 for five.
        EXPECT_EQ(static_cast<int>(c.expected.size()), 2 * BalantaColumns::GroupCount(c.layout));
    }
}

TEST(BalantaColumns, TotalsTakeTheirMembersInColumnOrder) {
    // Every member a different number, so that a swapped position shows.
    const repositories::BalantaTotals t{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    // The braces fill the totals by position, so each number names its member: 1 and 2 are the
    // preceding sums, 3 and 4 the turnover, 5 and 6 the totals, 7 and 8 the closing pair, 9 and 10
    // the brought-forward pair, 11 and 12 the year before the period, 13 and 14 the year's total.
    // Reordering the members of BalantaTotals breaks these lists.
    EXPECT_EQ(BalantaColumns::Amounts(t, BalantaLayout::SumePrecedente), Amounts({1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(BalantaColumns::Amounts(t, BalantaLayout::SolduriInitiale), Amounts({9, 10, 11, 12, 3, 4, 13, 14, 7, 8}));
    EXPECT_EQ(BalantaColumns::Amounts(t, BalantaLayout::SolduriInitialeAn), Amounts({9, 10, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(BalantaColumns::Amounts(t, BalantaLayout::SolduriInitialeSumeTotale),
              Amounts({9, 10, 11, 12, 3, 4, 5, 6, 7, 8}));
}

TEST(BalantaColumns, FileColumnsFollowTheMembersInEveryLayout) {
    const std::vector<std::string_view> expected{"AccountCode",
                                                 "AccountName",
                                                 "AccountType",
                                                 "DebitTurnover",
                                                 "CreditTurnover",
                                                 "PriorYearDebitTotal",
                                                 "PriorYearCreditTotal",
                                                 "CurrentYearDebitTotal",
                                                 "CurrentYearCreditTotal",
                                                 "BroughtForwardDebit",
                                                 "BroughtForwardCredit",
                                                 "CurrentYearBeforePeriodDebit",
                                                 "CurrentYearBeforePeriodCredit",
                                                 "PrecedingSumDebit",
                                                 "PrecedingSumCredit",
                                                 "ClosingBalance",
                                                 "IsEmpty"};
    // A passive account with a debit closing balance: its computed members are files' too.
    const auto row = Row({"401", "Furnizori", "P", 0, 60, 100, 0, 100, 0});
    // The file columns must be identical under each layout, while the printed ones are checked
    // against the layout's own groups.
    for (const auto layout : {BalantaLayout::SumePrecedente, BalantaLayout::SolduriInitiale,
                              BalantaLayout::SolduriInitialeAn, BalantaLayout::SolduriInitialeSumeTotale}) {
        const auto& columns = BalantaColumns::For(layout);
        const auto names = columns.FileNames();
        EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()), expected);
        // The line points at the row, which therefore has to outlive it. Without the row the
        // account fields, the closing balance and IsEmpty would come out empty.
        const auto values = columns.FileValues(BalantaTableLine{.row = &row, .figures = BalantaColumns::Figures(row)});
        // An ASSERT, because the lines below index into the values and must not run on a short
        // list.
        ASSERT_EQ(values.size(), expected.size());
        // The indexes are positions in the expected list above: 0 is AccountCode, 3 DebitTurnover,
        // 10 BroughtForwardCredit, 15 ClosingBalance and 16 IsEmpty.
        EXPECT_EQ(values[0], ReportValue("401"));
        EXPECT_EQ(values[3], ReportValue(row.debit_turnover));
        EXPECT_EQ(values[10], ReportValue(row.BroughtForwardCredit()));
        EXPECT_EQ(values[15], ReportValue(row.ClosingBalance()));
        EXPECT_EQ(values[16], ReportValue(false));
        // Printed: the code, the name and a Debit and a Credit per group.
        const auto printed = columns.Printed();
        ASSERT_EQ(printed.size(), 2u + 2 * BalantaColumns::GroupCount(layout));
        EXPECT_EQ(printed[0].heading, "Cont");
        EXPECT_TRUE(printed[1].group.empty());
        EXPECT_EQ(printed[2].group, BalantaColumns::GroupLabels(layout)[0]);
        EXPECT_EQ(printed.back().id, "ClosingCredit");
    }
}

TEST(BalantaColumns, GroupLabels) {
    // Copied into a vector because std::span has no equality operator.
    const auto labels = [](BalantaLayout layout) {
        const auto span = BalantaColumns::GroupLabels(layout);
        return std::vector<std::string_view>(span.begin(), span.end());
    };
    EXPECT_EQ(labels(BalantaLayout::SumePrecedente),
              (std::vector<std::string_view>{"Sume precedente", "Rulaje perioadă", "Sume totale", "Solduri finale"}));
    EXPECT_EQ(labels(BalantaLayout::SolduriInitiale),
              (std::vector<std::string_view>{"Solduri inițiale", "Rulaje precedente", "Rulaje curente", "Total rulaje",
                                             "Solduri finale"}));
    EXPECT_EQ(
        labels(BalantaLayout::SolduriInitialeAn),
        (std::vector<std::string_view>{"Solduri inițiale an", "Rulaje perioadă", "Sume totale", "Solduri finale"}));
    EXPECT_EQ(labels(BalantaLayout::SolduriInitialeSumeTotale),
              (std::vector<std::string_view>{"Solduri inițiale", "Rulaje precedente", "Rulaje curente", "Sume totale",
                                             "Solduri finale"}));
}

}  // namespace
}  // namespace tallyvane::reports
