/*
 * Checks trial-balance totals on small hand-computed sets of rows. One table looks only at the
 * split figures, where grouping and the choice of type matter; another test pins every total of
 * one balance, through both overloads of For. The row literals list code, name and type, then
 * prior, current-year and period amounts, each as debit and credit, with omitted amounts zero.
 */
#include "core/repositories/ledger/balanta_totals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/ledger/balanta_test_rows.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

using tallyvane::repositories::testing::Rows;

//! The figures that depend on the split, as (sold_ini, fin) pairs.
struct Split {
    int sold_ini_d, sold_ini_c, fin_d, fin_c;
};

TEST(BalantaTotals, SplitsPerSyntheticAccount) {
    struct Case {
        const char* name;
        std::vector<BalantaRow> rows;
        Split expected;
    };
    const Case cases[] = {
        // Opposite analytics net out inside 411 before the split, although
        // the lines themselves print 100/0 and 0/30.
        {"analytics net out", Rows({{"411.A", {}, "B", 100}, {"411.B", {}, "B", 0, 30}}), {70, 0, 70, 0}},
        // The synthetic line's own type rules its analytics.
        {"own type", Rows({{"401.X", {}, "B", 50}, {"401", {}, "P"}, {"401.Y", {}, "B", 0, 20}}), {0, -30, 0, -30}},
        // Without a synthetic line, the first analytic type met.
        {"fallback type", Rows({{"401.X", {}, "A", 0, 50}, {"401.Y", {}, "B", 10}}), {-40, 0, -40, 0}},
        {"fallback skips blanks", Rows({{"401.X", {}, "  ", 0, 50}, {"401.Y", {}, "A", 10}}), {-40, 0, -40, 0}},
        // Keys differing only in case fall into one group.
        {"case ignored", Rows({{"abc.1", {}, "A", 10}, {"ABC.2", {}, std::nullopt, 0, 30}}), {-20, 0, -20, 0}},
        {"no type: by sign",
         Rows({{"461.1", {}, std::nullopt, 10}, {"461.2", {}, std::nullopt, 0, 30}}),
         {0, 20, 0, 20}},
        {"groups added", Rows({{"5121", {}, "A", 100}, {"401", {}, "P", 0, 60}}), {100, 60, 100, 60}},
        {"closing includes the year", Rows({{"4111", {}, "A", 100, 0, 0, 250}}), {100, 0, -150, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BalantaTotals totals = BalantaTotals::For(c.rows);
        EXPECT_EQ(totals.sold_ini_d, c.expected.sold_ini_d);
        EXPECT_EQ(totals.sold_ini_c, c.expected.sold_ini_c);
        EXPECT_EQ(totals.fin_d, c.expected.fin_d);
        EXPECT_EQ(totals.fin_c, c.expected.fin_c);
    }
}

// Uses one account with its own line only and one with analytics, so plain sums and split figures
// both appear in every total.
TEST(BalantaTotals, EveryFigureOfOneTrialBalance) {
    // 5121 active: prior 1000/300, year 800/500 of which the period 200/100.
    // 401 passive with analytics: prior 0/900, year 400/600 of which 150/250.
    const std::vector<BalantaRow> rows = Rows({
        {"401", {}, "P"},
        {"401.A", {}, "P", 0, 500, 100, 400, 50, 200},
        {"401.B", {}, "P", 0, 400, 300, 200, 100, 50},
        {"5121", {}, "A", 1000, 300, 800, 500, 200, 100},
    });
    const BalantaTotals totals = BalantaTotals::For(rows);
    BalantaTotals expected;
    expected.sold_ini_d = 700;        // 5121: 1000 − 300
    expected.sold_ini_c = 900;        // 401: −(0 − 900)
    expected.rul_prec_d = 600 + 250;  // 5121 800 − 200; 401 400 − 150
    expected.rul_prec_c = 400 + 350;  // 5121 500 − 100; 401 600 − 250
    expected.ini_d = expected.sold_ini_d + expected.rul_prec_d;
    expected.ini_c = expected.sold_ini_c + expected.rul_prec_c;
    expected.rul_d = 350;
    expected.rul_c = 350;
    expected.rul_an_d = 1200;
    expected.rul_an_c = 1100;
    expected.tot_d = 700 + 1200;
    expected.tot_c = 900 + 1100;
    expected.fin_d = 1000;  // 5121: 1800 − 800
    expected.fin_c = 1100;  // 401: −(400 − 1500)
    // Compares the whole struct, so a new total needs its expected value set here.
    EXPECT_EQ(totals, expected);
    // These identities hold whatever the account types: total sums are preceding sums plus period
    // turnover, and the two sides of the closing balance differ by as much as the total sums, here
    // 1000 − 1100 = 1900 − 2000.
    EXPECT_EQ(totals.tot_d, totals.ini_d + totals.rul_d);
    EXPECT_EQ(totals.tot_c, totals.ini_c + totals.rul_c);
    EXPECT_EQ(totals.fin_d - totals.fin_c, totals.tot_d - totals.tot_c);

    // The pointers refer to elements of rows, which must stay unchanged while they are in use.
    std::vector<const BalantaRow*> held;
    for (const BalantaRow& row : rows) held.push_back(&row);
    EXPECT_EQ(BalantaTotals::For(held), expected);
}

// The span type is spelled out because empty braces would fit both overloads.
TEST(BalantaTotals, NoRowsAllZero) { EXPECT_EQ(BalantaTotals::For(std::span<const BalantaRow>{}), BalantaTotals{}); }

}  // namespace
}  // namespace tallyvane::repositories
