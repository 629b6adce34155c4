/*
 * Checks the line order, the class subtotals and the grand total of the trial-balance table. Rows
 * come from a shared test helper, and labels are compared as plain strings so that a misplaced
 * subtotal shows up directly. Amounts are compared through the column definitions of a layout, so
 * these tests also depend on how that layout orders its figures.
 */
#include "core/reports/ledger/balanta_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reports/ledger/balanta_columns.h"
#include "testing/ledger/balanta_test_rows.h"

namespace tallyvane::reports {
namespace {

using repositories::BalantaLayout;
using repositories::testing::Amounts;
using repositories::testing::Rows;

//! The lines as "code" for accounts and "Total clasa X" for subtotals.
std::vector<std::string> Labels(const BalantaTable& table) {
    std::vector<std::string> labels;
    for (const BalantaTableLine& line : table.Lines()) {
        // A subtotal has no row to read a code from, so the kind of line is tested before the
        // pointer is followed.
        labels.push_back(line.IsSubtotal() ? BalantaTable::SubtotalLabel(line.account_class) : line.row->account_code);
    }
    return labels;
}

TEST(BalantaTable, ASubtotalAfterEveryRunOfOneClass) {
    // Class 4 is interrupted by ABC and 512, so 461 starts a second run of it.
    const auto rows = Rows({{"101", "", "P", 0, 10},
                            {"121", "", "B", 4},
                            {"401", "", "P", 0, 3},
                            {"4111", "", "A", 9},
                            {"ABC", "", "A", 1},
                            {"512", "", "A", 2},
                            {"461", "", "B", 0, 3}});
    const BalantaTable table(rows, std::nullopt, BalantaLayout::SumePrecedente);
    EXPECT_EQ(Labels(table),
              (std::vector<std::string>{"101", "121", "Total clasa 1", "401", "4111", "Total clasa 4", "ABC",
                                        "Total clasa ?", "512", "Total clasa 5", "461", "Total clasa 4"}));
    // A class split into two runs shows the whole class's totals each time.
    const auto& lines = table.Lines();
    const auto amounts = [](const BalantaTableLine& line) {
        return BalantaColumns::Amounts(line.figures, BalantaLayout::SumePrecedente);
    };
    // Index 5 closes the run 401, 4111 and index 11 closes the run of 461 alone.
    EXPECT_EQ(lines[5].figures, lines[11].figures);
    // Debit 9 comes from 4111; credit 6 is 3 from 401 plus 3 from 461, although 461 is drawn
    // further down.
    EXPECT_EQ(amounts(lines[5]), Amounts({9, 6, 0, 0, 9, 6, 9, 6}));
    EXPECT_EQ(amounts(lines[2]), Amounts({4, 10, 0, 0, 4, 10, 4, 10}));
    // Each account counts once: debits 4 + 9 + 1 + 2 and credits 10 + 3 + 3 both give 16. Adding
    // up the printed subtotals would count class 4 twice.
    EXPECT_EQ(amounts(table.GrandTotal()), Amounts({16, 16, 0, 0, 16, 16, 16, 16}));
}

TEST(BalantaTable, ParentRowsAreDrawnButNeverCounted) {
    const auto display = Rows(
        {{"401", "Furnizori", "P", 0, 30, 0, 0, 0, 0, true}, {"401.A", "A", "P", 0, 10}, {"401.B", "B", "P", 0, 20}});
    // Both ways of naming the totals rows must agree: filtering the parent out of the display
    // rows, or passing the two analytic rows explicitly.
    for (const bool explicit_totals : {false, true}) {
        SCOPED_TRACE(explicit_totals);
        const auto printed = Rows({{"401.A", "A", "P", 0, 10}, {"401.B", "B", "P", 0, 20}});
        const BalantaTable table(
            display, explicit_totals ? std::optional<std::span<const repositories::BalantaRow>>(printed) : std::nullopt,
            BalantaLayout::SolduriInitiale);
        // Three display rows of one class plus a single subtotal; the grand total is not among the
        // lines.
        ASSERT_EQ(table.Lines().size(), 4u);
        const auto amounts = [](const BalantaTableLine& line) {
            return BalantaColumns::Amounts(line.figures, BalantaLayout::SolduriInitiale);
        };
        // The credit is 10 + 20 = 30; counting the parent as well would give 60.
        EXPECT_EQ(amounts(table.Lines()[3]), Amounts({0, 30, 0, 0, 0, 0, 0, 0, 0, 30}));
        EXPECT_EQ(amounts(table.GrandTotal()), Amounts({0, 30, 0, 0, 0, 0, 0, 0, 0, 30}));
        EXPECT_EQ(table.AmountColumnCount(), 10);
    }
}

TEST(BalantaTable, NoRowsNoSubtotalsAndZeroTotals) {
    const BalantaTable table({}, std::nullopt, BalantaLayout::SolduriInitialeAn);
    EXPECT_TRUE(table.Lines().empty());
    EXPECT_EQ(BalantaColumns::Amounts(table.GrandTotal().figures, BalantaLayout::SolduriInitialeAn),
              Amounts({0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(BalantaTable, ClassOf) {
    EXPECT_EQ(BalantaTable::ClassOf(" 401.A"), U'4');
    EXPECT_EQ(BalantaTable::ClassOf("ABC"), U'?');
    EXPECT_EQ(BalantaTable::ClassOf("   "), U'?');
    EXPECT_EQ(BalantaTable::ClassOf(""), U'?');
    EXPECT_EQ(BalantaTable::ClassOf("٤01"), U'٤');  // an Arabic-Indic four is a decimal digit too
    EXPECT_EQ(BalantaTable::SubtotalLabel(U'٤'), "Total clasa ٤");
}

}  // namespace
}  // namespace tallyvane::reports
