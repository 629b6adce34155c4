/*
 * Generates whole data sets from one fixed seed and checks the payrolls in them by recomputing
 * what their records must agree on. Rules that hold for each firm, such as control digits and the
 * steps from gross to remaining pay, are checked record by record, while the variety of cases is
 * checked by counts over all the firms. The positions of employees in the first firm are part of
 * what is checked, so reordering them in the generator breaks tests here.
 */
#include "testing/saga/saga_payroll_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "testing/saga/saga_data_generator.h"

namespace tallyvane::testing {
namespace {

using std::chrono::year_month_day;

// The seed and sizes are fixed because the counts expected below belong to this one data set:
// other draws can move them without any rule being broken. The first firm's February sheets and
// January leave are looked up in 2025, so the year matters too.
SagaInstallationData Demo(FixtureProduct product) {
    SagaFixtureOptions options;
    options.seed = 11;
    options.firms = 25;
    options.months = 12;
    options.year = 2025;
    options.product = product;
    return SagaDataGenerator(options).Generate();
}

//! The control digit of a CNP holds.
bool ValidCnp(const std::string& cnp) {
    // The length is checked first, since the loop reads twelve digits and the last line reads
    // cnp[12].
    if (cnp.size() != 13 || !std::all_of(cnp.begin(), cnp.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    constexpr std::string_view kKey = "279146358279";
    int sum = 0;
    for (std::size_t i = 0; i < kKey.size(); ++i) sum += (cnp[i] - '0') * (kKey[i] - '0');
    // A rest of 10 does not fit in one digit and becomes 1, so rests of 1 and 10 give the same
    // control digit.
    const int control = sum % 11 == 10 ? 1 : sum % 11;
    return cnp[12] - '0' == control;
}

TEST(SagaPayrollGenerator, CnpsCarryTheBirthDateAndTheirControlDigit) {
    using std::chrono::year;
    // The first seven characters are the sex and century digit and then yymmdd: 1 for a man born
    // in the 1900s, and 6 below for a woman born in the 2000s.
    EXPECT_EQ(MakeCnp(year{1980} / 5 / 12, false, 40, 17).substr(0, 7), "1800512");
    EXPECT_EQ(MakeCnp(year{2015} / 9 / 10, true, 1, 5).substr(0, 7), "6150910");
    EXPECT_TRUE(ValidCnp(MakeCnp(year{1980} / 5 / 12, false, 40, 17)));
    // The weighted sum is 2 + 56 + 4 + 3 + 8 + 36 = 109, which is 9 * 11 + 10.
    EXPECT_EQ(MakeCnp(year{1980} / 1 / 1, false, 1, 4), "1800101010041");  // a rest of 10 gives 1
}

TEST(SagaPayrollGenerator, FirmsOfBothKindsPayEmployeesMonthByMonth) {
    for (const FixtureProduct product : {FixtureProduct::ContabilitateFinanciara, FixtureProduct::PartidaSimpla}) {
        const SagaInstallationData data = Demo(product);
        // The counters start again for each product, so both kinds of firm must reach the minimums
        // on their own.
        int with_payroll = 0, without = 0, second_sheets = 0, occasional = 0, old_versions = 0, crossing_leaves = 0;
        for (const SagaFirm& firm : data.firms) {
            SCOPED_TRACE(firm.name);
            const SagaPayroll& payroll = firm.payroll;
            if (payroll.employees.empty()) {
                ++without;
                EXPECT_TRUE(payroll.sheets.empty() && payroll.lines.empty() && payroll.timesheets.empty());
                continue;
            }
            ++with_payroll;
            ASSERT_TRUE(firm.posted_through);
            old_versions += payroll.extra_unemployment_column ? 0 : 1;
            std::set<std::string> codes;
            std::map<std::string, const SagaEmployee*> employees;
            for (const SagaEmployee& employee : payroll.employees) {
                // insert reports false for a code already seen in this firm; the map filled below
                // is keyed by code and would keep just one of the two.
                EXPECT_TRUE(codes.insert(employee.code).second);
                ASSERT_TRUE(employee.cnp);
                EXPECT_TRUE(ValidCnp(*employee.cnp)) << *employee.cnp;
                occasional += employee.kind == "Permanent" ? 0 : 1;
                employees[employee.code] = &employee;
            }
            std::map<std::pair<int, int>, int> sheets_of_month;
            for (const SagaPayrollSheet& sheet : payroll.sheets) {
                ++sheets_of_month[{sheet.year, sheet.month}];
                // The sheet's CAM is 2.25 % of what its permanent staff liable to it earned.
                std::int64_t base = 0;
                // Lines refer to their sheet by id alone, so each sheet goes through all the
                // lines. The at() below throws if a line names an employee the firm does not have.
                for (const SagaPayrollLine& line : payroll.lines) {
                    if (line.sheet != sheet.id) continue;
                    const SagaEmployee& employee = *employees.at(line.employee);
                    if (employee.kind == "Permanent" && employee.no_contributions != 1)
                        base += std::max<std::int64_t>(0, *line.realized_gross - line.exempt_income);
                }
                // Amounts are in bani and the result is rounded to whole lei, once for the sheet
                // and not per line: a base of 510000 gives 114750000 + 500000, divided to 115, so
                // 11500 bani.
                EXPECT_EQ(sheet.cam, (base * 225 + 500000) / 1000000 * 100);
            }
            // Counts the months with more than one sheet, not the extra sheets themselves.
            for (const auto& [month, count] : sheets_of_month) second_sheets += count > 1 ? 1 : 0;
            for (const SagaPayrollLine& line : payroll.lines) {
                // The chain runs from realized gross less pension and health to net income, less
                // tax to net, less advance and net withholdings to what remains, which may be zero
                // but not negative.
                EXPECT_EQ(line.net, line.net_income - line.income_tax);
                EXPECT_EQ(line.remaining, line.net - line.advance - line.net_withholdings);
                EXPECT_EQ(line.net_income, *line.realized_gross - line.pension - line.health);
                EXPECT_GE(line.remaining, 0);
            }
            for (const SagaLeave& leave : payroll.leaves) {
                EXPECT_LE(leave.first, leave.last);
                crossing_leaves += leave.first.month() != leave.last.month() ? 1 : 0;
            }
        }
        EXPECT_GT(with_payroll, 15);
        EXPECT_GT(without, 0);
        EXPECT_GE(second_sheets, 1);
        EXPECT_GT(occasional, 3);
        EXPECT_GT(old_versions, 0);
        EXPECT_GT(crossing_leaves, 3);
    }
}

TEST(SagaPayrollGenerator, FirstFirmHasTheCasesThePayrollReportsShow) {
    const SagaInstallationData data = Demo(FixtureProduct::ContabilitateFinanciara);
    const SagaPayroll& payroll = data.firms.front().payroll;
    // An assertion and not an expectation, because employees are read by index below.
    ASSERT_GE(payroll.employees.size(), 5u);
    // The second employee is under 26 with a child at school, paid the minimum wage.
    const SagaEmployee& young = payroll.employees[1];
    EXPECT_EQ(young.cnp->substr(1, 2), "00");  // born in 2000
    EXPECT_TRUE(std::any_of(payroll.dependants.begin(), payroll.dependants.end(), [&](const SagaDependant& child) {
        return child.employee == young.code && child.at_school == 1;
    }));
    EXPECT_EQ(payroll.employees[3].hours_per_day, 4);
    EXPECT_EQ(payroll.employees.back().kind, "Ocazional");
    // Two sheets in February, the second one of bonuses.
    int february = 0;
    for (const SagaPayrollSheet& sheet : payroll.sheets) february += sheet.year == 2025 && sheet.month == 2;
    EXPECT_EQ(february, 2);
    // A garnishment whose cap is reached within the year.
    ASSERT_FALSE(payroll.withholdings.empty());
    EXPECT_GT(payroll.withholdings.front().cap, 0);
    EXPECT_FALSE(payroll.vouchers.empty());
    // From 29 January three days are left in the month, so a leave longer than that runs into
    // February; only its start is checked here.
    EXPECT_TRUE(std::any_of(payroll.leaves.begin(), payroll.leaves.end(),
                            [](const SagaLeave& leave) { return leave.first == std::chrono::year{2025} / 1 / 29; }));
}

//! The branch of a treasury IBAN: the three digits after "RO", the check digits and "TREZ".
std::string BranchOf(const std::string& iban) { return iban.substr(8, 3); }

// A firm pays its D112 claims to the treasury of its own county, which
// Saga's bank list names: its declaration settings and the order Saga made.
TEST(SagaPayrollGenerator, D112OrdersGoToTheTreasuryOfTheFirmsCounty) {
    const SagaInstallationData data = Demo(FixtureProduct::ContabilitateFinanciara);
    std::set<std::string> bic;
    for (const SagaBankRow& row : data.bic_catalogue) bic.insert(row.bic);
    std::set<std::string> branches;
    for (const SagaFirm& firm : data.firms) {
        const SagaD112Books& d112 = firm.payroll.d112;
        if (d112.treasury_accounts.empty()) continue;
        SCOPED_TRACE(firm.name + ", " + firm.company.county.value_or(""));
        // A firm without a county matches no branch, and the assertion below then stops the test
        // before the iterator is read.
        const auto county = std::find_if(CountyTreasuries().begin(), CountyTreasuries().end(),
                                         [&](const SagaTreasuryBranch& b) { return b.county == firm.company.county; });
        ASSERT_NE(county, CountyTreasuries().end());
        for (const std::string& iban : d112.treasury_accounts) EXPECT_EQ(BranchOf(iban), county->code) << iban;
        for (const SagaPaymentOrder& order : d112.payment_orders)
            EXPECT_EQ(BranchOf(order.beneficiary_iban.value_or("")), county->code);
        EXPECT_TRUE(bic.contains("TREZ" + std::string(county->code)));
        branches.insert(std::string(county->code));
    }
    // Firms without treasury accounts are skipped above, so without this count the test would pass
    // with nothing compared, or with one branch used for all.
    EXPECT_GT(branches.size(), 3u) << "firms of several counties";
}

}  // namespace
}  // namespace tallyvane::testing
