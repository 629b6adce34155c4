/*
 * Checks the two steps of the payroll summary without a database: a salary row becomes a line, and
 * lines become totals. The amounts are chosen so that a lost decimal, a swapped column or a total
 * worked out from other totals changes the result.
 */
#include "core/repositories/payroll/centralizator_totals.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/repositories/payroll/centralizator_row.h"
#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

TEST(CentralizatorRow, CopiesTheSalaryRowsNamesAndPay) {
    StatSalariiRow row;
    row.employee_code = " 7 ";
    row.last_name = "Pop";
    row.cnp = "1800512400017";
    row.contract = "12/05.03.2021";
    row.gross_income = 100;
    row.vacation_pay = 20;
    row.cas = 30;
    row.cass = 12;
    row.income_tax = 8;
    row.net_salary = 70;
    row.advance = 40;
    row.remaining_to_pay = 30;
    const CentralizatorRow line = CentralizatorRow::From(row);
    // The gross of 100 and the vacation pay of 20 arrive as one realised gross of 120. The first
    // name and job title were never set and stay absent, and the blanks around the code survive.
    EXPECT_EQ(line, (CentralizatorRow{" 7 ", "Pop", std::nullopt, "1800512400017", std::nullopt, 120, 30, 12, 8, 70, 40,
                                      30}));
}

TEST(CentralizatorTotals, ExactSumsOfEachColumn) {
    EXPECT_EQ(CentralizatorTotals::Sum({}), CentralizatorTotals{});
    const std::vector<CentralizatorRow> rows = {
        {.realized_gross = Decimal::FromScaled(1001, 3),
         .cas = 250,
         .cass = 100,
         .income_tax = 65,
         .net_salary = 585,
         .advance = 200,
         .remaining_to_pay = 385},
        {.realized_gross = Decimal::FromScaled(-5, 1),
         .cas = -12,
         .cass = Decimal::FromScaled(12345, 4),
         .income_tax = 0,
         .net_salary = 0,
         .advance = 0,
         .remaining_to_pay = -1},
    };
    const CentralizatorTotals totals = CentralizatorTotals::Sum(rows);
    // 1.001 and -0.5 have different scales; the sum keeps the three decimals of the finer one.
    EXPECT_EQ(totals.realized_gross.ToString(), "0.501");
    EXPECT_EQ(totals.cas, 238);
    EXPECT_EQ(totals.cass.ToString(), "101.2345");  // not rounded
    EXPECT_EQ(totals.income_tax, 65);
    EXPECT_EQ(totals.net_salary, 585);
    EXPECT_EQ(totals.advance, 200);
    // 385 - 1 = 384, whereas net less advance would give 585 - 200 = 385.
    EXPECT_EQ(totals.remaining_to_pay, 384);  // its own column, not net less advance
}

}  // namespace
}  // namespace tallyvane::repositories
