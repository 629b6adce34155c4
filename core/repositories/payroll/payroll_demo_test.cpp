#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/repositories/payroll/pontaj_repository.h"
#include "core/repositories/payroll/retineri_repository.h"
#include "core/repositories/payroll/stat_salarii_repository.h"
#include "core/repositories/payroll/tichete_repository.h"
#include "testing/payroll/payroll_test_books.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

// The demo books' payroll read back: what the program works out of Saga's
// figures (the insured base, the split deduction, each withholding's amount)
// agrees with what Saga's payroll stored, month after month.
TEST(PayrollDemoBooks, ReadBackAgreesWithWhatSagaComputed) {
    const testing::SagaFixture saga({.seed = 3, .firms = 2, .months = 4, .year = 2025});
    const testing::SagaFirm& first = saga.Installation().data.firms.front();
    const auto firm = test::FirmOf(saga.Installation(), first);
    test::TestConnectionProvider provider;
    const StatSalariiRepository salaries(provider);
    const RetineriRepository withholdings(provider);
    const TicheteRepository vouchers(provider);
    const PontajRepository timesheets(provider);

    int months = 0, young = 0, two_sheets = 0;
    for (const testing::SagaPayrollSheet& sheet : first.payroll.sheets) {
        if (sheet.id != 1 && first.payroll.sheets[sheet.id - 2].month == sheet.month) continue;  // read once a month
        SCOPED_TRACE(std::to_string(sheet.year) + "-" + std::to_string(sheet.month));
        ++months;
        const auto rows = salaries.Get(*firm, sheet.year, sheet.month, PayrollPerimeter::AllStaff, {});
        std::map<std::string, Decimal> withheld, in_vouchers;
        for (const StatSalariiRow& row : rows) {
            // 2.25 % of the base, in whole lei, is the CAM Saga stored on the sheet.
            EXPECT_EQ(
                (row.work_insurance_base * Decimal::FromScaled(225, 4)).Round(0, common::RoundingMode::AwayFromZero),
                row.cam);
            // Saga's deductions are all steps of the wage with their supplementary part.
            EXPECT_TRUE(row.supplementary_deduction) << *row.last_name;
            young += row.supplementary_deduction && *row.supplementary_deduction > 100 ? 1 : 0;
            withheld[*row.employee_code] += row.net_deductions;
            in_vouchers[*row.employee_code] += row.meal_vouchers + row.benefit_vouchers;
        }
        two_sheets += rows.size() > first.payroll.employees.size() ? 1 : 0;
        std::map<std::string, Decimal> lines_withheld, lines_vouchers;
        for (const RetinereLine& line : withholdings.Get(*firm, sheet.year, sheet.month, {})) {
            if (line.IsWithheld()) lines_withheld[*line.employee_code] += line.amount;
        }
        for (const TicheteLine& line : vouchers.Get(*firm, sheet.year, sheet.month, {})) {
            lines_vouchers[*line.employee_code] += line.total;
        }
        for (const auto& [code, amount] : withheld) {
            SCOPED_TRACE(code);
            EXPECT_EQ(lines_withheld[code], amount);
            EXPECT_EQ(lines_vouchers[code], in_vouchers[code]);
        }
        const auto pontaj = timesheets.Get(*firm, sheet.year, sheet.month, {});
        EXPECT_EQ(pontaj.size(), first.payroll.employees.size());
    }
    EXPECT_GE(months, 4);
    EXPECT_GE(young, 4);       // the employee under 26 with a child, in the books' year
    EXPECT_EQ(two_sheets, 1);  // February's bonus sheet
}

}  // namespace
}  // namespace tallyvane::repositories
