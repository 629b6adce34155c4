/*
 * Pins the repository's salary rows in two layers. The plain tests call the static helpers
 * directly and need no books; most of the fixture tests go through Get on the books that the base
 * fixture provides, so they cover the statements, the mapping and the projection together. Rows
 * are picked by index, which relies on the order by last name, first name and sheet that the first
 * books test checks. A new employee in those books can therefore shift the indexes used further
 * down.
 */
#include "core/repositories/payroll/stat_salarii_repository.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using testing::payroll::Ymd;

// Takes hundredths, so Lei(1250) is 12.50, while a bare Decimal{709} is 709 whole.
Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

// The fields follow DailyNorm's parameter order, in which the employee's hours a day come before
// the norm although the norm wins. The third step is monthly hours × 8 over the month's working
// hours: 84 × 8 / 168 = 4. Values of zero or below count as missing at each step, so the row of
// negatives ends at 0 and not at 84 × 8 / -168 = -4.
TEST(StatSalariiRepository, DailyNormFallsBackFromTheLineToTheEmployeeToTheMonth) {
    struct Case {
        std::int32_t hours_per_day, norm, hours_per_month, workable_hours, expected;
    };
    const Case cases[] = {
        {6, 8, 84, 168, 8},  // the line's norm first
        {6, 0, 84, 168, 6},  // then the employee's hours a day
        {0, 0, 84, 168, 4},  // then the monthly hours over the month's
        {0, 0, 85, 168, 4},  // 4.047...
        {0, 0, 63, 144, 4},  // 3.5, half away from zero
        {0, 0, 60, 144, 3},  // 3.33...
        {0, 0, 168, 0, 0},   // no working hours on the sheet
        {-1, -8, 84, -168, 0}, {0, 0, 0, 168, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            ::testing::PrintToString(std::vector{c.hours_per_day, c.norm, c.hours_per_month, c.workable_hours}));
        EXPECT_EQ(StatSalariiRepository::DailyNorm(c.hours_per_day, c.norm, c.hours_per_month, c.workable_hours),
                  c.expected);
    }
}

// The number is trimmed before use and may hold a slash of its own. One of spaces only counts as
// missing, and either half missing empties the whole text instead of leaving a stray slash.
TEST(StatSalariiRepository, ContractTextNeedsANumberAndADate) {
    EXPECT_EQ(StatSalariiRepository::FormatContract("12", Ymd(2021, 3, 5)), "12/05.03.2021");
    EXPECT_EQ(StatSalariiRepository::FormatContract(" 7/A ", Ymd(2019, 12, 31)), "7/A/31.12.2019");
    EXPECT_EQ(StatSalariiRepository::FormatContract("12", std::nullopt), "");
    EXPECT_EQ(StatSalariiRepository::FormatContract("   ", Ymd(2021, 3, 5)), "");
    EXPECT_EQ(StatSalariiRepository::FormatContract("", Ymd(2021, 3, 5)), "");
    EXPECT_EQ(StatSalariiRepository::FormatContract(std::nullopt, Ymd(2021, 3, 5)), "");
}

TEST(StatSalariiRepository, SchoolChildrenAreThoseUnder18OnTheFirstDayOfTheMonth) {
    const auto month = Ymd(2025, 3, 1);
    // Turning 18 on the very day the month starts already excludes the child; a birthday one day
    // later leaves them 17 on that date and counted.
    const std::string turns_18_on_the_first = testing::MakeCnp(Ymd(2007, 3, 1), false, 1, 1);
    const std::string turns_18_on_the_second = testing::MakeCnp(Ymd(2007, 3, 2), true, 1, 2);
    const std::string leap_day = testing::MakeCnp(Ymd(2008, 2, 29), true, 1, 3);  // 18 on 28.02.2026
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount(std::nullopt, month), 0);
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount("", month), 0);
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount(" , ,", month), 0);
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount(turns_18_on_the_first, month), 0);
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount(turns_18_on_the_second, month), 1);
    // Five entries give 2: the same CNP counts once per appearance, with its leading space
    // trimmed, while the empty entry, the child already 18 and the unreadable text add nothing.
    EXPECT_EQ(
        StatSalariiRepository::SchoolChildCount(
            turns_18_on_the_second + ",," + turns_18_on_the_first + ", " + turns_18_on_the_second + ",garbage", month),
        2);
    // Still 17 on 1 February 2026 and 18 by 1 March, so the count drops between these two months.
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount(leap_day, Ymd(2026, 2, 1)), 1);
    EXPECT_EQ(StatSalariiRepository::SchoolChildCount(leap_day, Ymd(2026, 3, 1)), 0);
}

TEST(StatSalariiRepository, StatementReadsTheOptionalColumnsItFoundAndZerosInTheirPlace) {
    const std::vector<std::string> all = {"S_ORE_CUM", "ST_SUMA3", "COMPENSAT"};
    EXPECT_EQ(StatSalariiRepository::SalRealTermsSelect(all), "c.s_ore_cum,\n    c.st_suma3,\n    c.compensat");
    // Lower case and reversed order on purpose: names match whatever their case, and the output
    // keeps the program's column order, not the probe's.
    const std::vector<std::string> no_st_suma3 = {"compensat", "S_ORE_CUM"};
    EXPECT_EQ(StatSalariiRepository::SalRealTermsSelect(no_st_suma3),
              "c.s_ore_cum,\n    CAST(0 AS NUMERIC(15,2)),\n    c.compensat");
    // A probed name never reaches the statement: only the program's own expressions do.
    const std::vector<std::string> foreign = {"ST_SUMA3; DROP TABLE CALCULE", "s_ore_cum2"};
    EXPECT_EQ(StatSalariiRepository::SalRealTermsSelect(foreign),
              "CAST(0 AS NUMERIC(15,2)),\n    CAST(0 AS NUMERIC(15,2)),\n    CAST(0 AS NUMERIC(15,2))");
    // The order matters because the row is mapped by column position.
    EXPECT_EQ(std::vector<std::string_view>(StatSalariiRepository::SalRealTermColumns().begin(),
                                            StatSalariiRepository::SalRealTermColumns().end()),
              (std::vector<std::string_view>{"S_ORE_CUM", "ST_SUMA3", "COMPENSAT"}));

    // The searched text runs from WHERE to ORDER BY, so it also proves that no other condition
    // slips in between.
    const std::string permanent = StatSalariiRepository::Sql(PayrollPerimeter::PermanentOnly, no_st_suma3);
    EXPECT_NE(permanent.find("WHERE st.\"an\" = @an AND st.luna = @luna\n  AND s.tip = 'Permanent'\nORDER BY"),
              std::string::npos);
    EXPECT_NE(permanent.find("  c.id,\n  c.s_ore_cum,\n    CAST(0 AS NUMERIC(15,2)),\n    c.compensat\nFROM calcule c"),
              std::string::npos);
    const std::string all_staff = StatSalariiRepository::Sql(PayrollPerimeter::AllStaff, all);
    EXPECT_NE(all_staff.find("WHERE st.\"an\" = @an AND st.luna = @luna\nORDER BY"), std::string::npos);
    EXPECT_EQ(all_staff.find("Permanent"), std::string::npos);
    // A value that names no perimeter throws instead of yielding a statement without a staff
    // filter.
    EXPECT_THROW(StatSalariiRepository::Sql(static_cast<PayrollPerimeter>(2), all), std::out_of_range);
}

// The repository keeps a reference to the base fixture's provider. As a member of the derived
// class it is built after that provider and destroyed before it, which meets the lifetime rule.
class StatSalariiBooksTest : public testing::payroll::PayrollBooksTest {
protected:
    std::vector<StatSalariiRow> Read(PayrollPerimeter perimeter, int month = 3, std::size_t firm = 0) {
        return repository_.Get(*Firm(firm), 2025, month, perimeter, {});
    }

    static std::vector<std::string> Names(const std::vector<StatSalariiRow>& rows) {
        std::vector<std::string> names;
        // Both names must be present, since the optionals are dereferenced unchecked.
        for (const StatSalariiRow& row : rows) names.push_back(*row.last_name + " " + *row.first_name);
        return names;
    }

    StatSalariiRepository repository_{provider_};
};

TEST_F(StatSalariiBooksTest, PermanentStaffOrAllStaffByNameWithTheirSheetsBase) {
    const auto all = Read(PayrollPerimeter::AllStaff);
    EXPECT_EQ(Names(all), (std::vector<std::string>{"Dumitru Andrei", "Ionescu Maria", "Matei Ana", "Matei Ana",
                                                    "Popescu Dan", "Popescu Ion", "Stan Elena"}));
    const auto permanent = Read(PayrollPerimeter::PermanentOnly);
    EXPECT_EQ(Names(permanent), (std::vector<std::string>{"Dumitru Andrei", "Ionescu Maria", "Matei Ana", "Matei Ana",
                                                          "Popescu Dan", "Popescu Ion"}));
    // Each row carries its own sheet's base and figures, whoever the perimeter
    // leaves out: the base counts permanent staff liable to the contribution only.
    struct Sheet {
        Decimal base, cam, construction, cas, cass;
    };
    const Sheet first{Lei(1155000), Lei(30000), Lei(1250), Lei(1000), Lei(400)};
    const Sheet second{Lei(100000), Lei(4500), 0, 0, 0};
    // One entry per row of the full list, in name order. Matei Ana is on both sheets, so her two
    // rows point to different ones.
    const std::vector<const Sheet*> sheets = {&first, &first, &first, &second, &second, &first, &first};
    for (std::size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(all[i].work_insurance_base, sheets[i]->base);
        EXPECT_EQ(all[i].cam, sheets[i]->cam);
        EXPECT_EQ(all[i].construction_cam, sheets[i]->construction);
        EXPECT_EQ(all[i].cas_difference, sheets[i]->cas);
        EXPECT_EQ(all[i].cass_difference, sheets[i]->cass);
        // The one employee outside the permanent perimeter sorts last, so the permanent list is a
        // prefix of the full one and the same index means the same row.
        if (i < permanent.size()) {
            EXPECT_EQ(permanent[i].work_insurance_base, sheets[i]->base);
        }
    }
    EXPECT_EQ(all[2].payment_date, Ymd(2025, 4, 10));
    EXPECT_EQ(all[3].payment_date, std::nullopt);
    EXPECT_EQ(all[0].monthly_workable_hours, 168);
}

TEST_F(StatSalariiBooksTest, RowOfAnEmployeeAsSagaStoredIt) {
    const auto rows = Read(PayrollPerimeter::AllStaff);
    const StatSalariiRow& ion = rows[5];
    EXPECT_EQ(ion.employee_code, "0001");
    EXPECT_EQ(ion.cnp, testing::MakeCnp(Ymd(1980, 5, 12), false, 40, 17));
    EXPECT_EQ(ion.contract, "12/05.03.2021");
    EXPECT_EQ(ion.job_title, "Contabil");
    EXPECT_EQ(ion.standard_monthly_hours, 8);
    EXPECT_EQ(ion.worked_hours, 160);
    // 160 hours at the norm of 8.
    EXPECT_EQ(ion.worked_days, 20);
    EXPECT_EQ(ion.absent_hours, 20);  // 4 absent and 16 of unpaid leave
    EXPECT_EQ(ion.unpaid_leave_days, 2);
    EXPECT_EQ(ion.cfp_days, 2);
    EXPECT_EQ(ion.vacation_days, 1);
    EXPECT_EQ(ion.base_salary, Lei(345678));
    EXPECT_EQ(ion.RealizedGross(), Lei(500000));
    EXPECT_EQ(ion.net_tax_base, Lei(325000));
    EXPECT_EQ(ion.remaining_to_pay, Lei(192500));
    EXPECT_EQ(ion.meal_vouchers, Lei(19000));
    // No deduction splits into two zeros.
    EXPECT_EQ(ion.basic_deduction, 0);
    // Present and zero, unlike the absent value that marks a deduction which could not be split.
    EXPECT_EQ(ion.supplementary_deduction, Decimal{0});
    // The leave from February is not March's; the one from 30 March is, and
    // the health fund bears it.
    EXPECT_EQ(ion.medical_leave_cci_days, 4);
    EXPECT_EQ(ion.medical_leave_fs_days, 0);
    EXPECT_EQ(ion.cumulated_overtime_pay, Lei(1100));
    EXPECT_EQ(ion.technical_unemployment_extra_pay, Lei(2200));
    EXPECT_EQ(ion.compensatory_pay, Lei(3300));
    EXPECT_EQ(ion.child_medical_leave_days, 0);
    EXPECT_EQ(ion.parental_leave_pay, 0);

    const StatSalariiRow& maria = rows[1];
    EXPECT_EQ(maria.contract, "");  // a blank contract number
    // With no norm on the line, the 6 hours a day used below come from a later step of DailyNorm.
    EXPECT_EQ(maria.standard_monthly_hours, 0);
    EXPECT_EQ(maria.worked_days, 20);   // 120 hours of 6
    // 9 / 6 is 1.5, and the part day is dropped.
    EXPECT_EQ(maria.vacation_days, 1);  // 9 hours of 6
    // Under 26 with one child at school in March: the child whose entitlement
    // ended in February, the one not at school and the one without a CNP do not count.
    EXPECT_EQ(maria.basic_deduction, Decimal{709});
    EXPECT_EQ(maria.supplementary_deduction, Decimal{708});
    EXPECT_EQ(maria.medical_leave_fs_days, 3);
    EXPECT_EQ(maria.medical_leave_cci_days, 0);

    const StatSalariiRow& andrei = rows[0];
    EXPECT_EQ(andrei.contract, "");     // a number without a date
    EXPECT_EQ(andrei.worked_days, 20);  // 84 hours a month over 168: 4 a day
    // A CNP of 12 digits gives no split: all of it is basic, nothing supplementary.
    EXPECT_EQ(andrei.basic_deduction, Lei(50000));
    EXPECT_EQ(andrei.supplementary_deduction, std::nullopt);
    // The leave over the whole month started in February; the one starting on
    // its last day has no payer, so the employer does not bear it.
    EXPECT_EQ(andrei.medical_leave_cci_days, 1);
    EXPECT_EQ(andrei.medical_leave_fs_days, 0);

    const StatSalariiRow& dan = rows[4];
    EXPECT_EQ(dan.job_title, std::nullopt);
    // A daily norm of 0 cannot divide, so the 5 hours pass through unchanged.
    EXPECT_EQ(dan.worked_days, 5);  // no norm at all: days are hours

    // A realised gross of 0 is Saga's gross and vacation pay.
    const StatSalariiRow& elena = rows[6];
    EXPECT_EQ(elena.realized_gross, Lei(200000));
    EXPECT_EQ(elena.RealizedGross(), Lei(200000));
}

// Uses a hand-built row: the stored 90 wins although the sum would be 120.
TEST_F(StatSalariiBooksTest, RealizedGrossFallsBackWhenNoneIsStored) {
    StatSalariiRow row;
    row.gross_income = 100;
    row.vacation_pay = 20;
    EXPECT_EQ(row.RealizedGross(), 120);
    row.realized_gross = 90;
    EXPECT_EQ(row.RealizedGross(), 90);
}

// The missing column is the middle one of the three. Its typed zero holds the position, so the
// compensatory pay stays 2000 hundredths in its own field instead of moving up one.
TEST_F(StatSalariiBooksTest, FirmWithoutAnOptionalColumnStillReadsTheRestInPlace) {
    const auto rows = Read(PayrollPerimeter::AllStaff, 3, 1);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cumulated_overtime_pay, Lei(1000));
    EXPECT_EQ(rows[0].technical_unemployment_extra_pay, 0);
    EXPECT_EQ(rows[0].compensatory_pay, Lei(2000));
    EXPECT_EQ(rows[0].RealizedGross(), Lei(450000));
    EXPECT_EQ(rows[0].work_insurance_base, Lei(450000));
}

TEST_F(StatSalariiBooksTest, MonthWithoutSheetsIsEmptyAndAWrongMonthIsRefusedUnread) {
    EXPECT_TRUE(Read(PayrollPerimeter::AllStaff, 1).empty());
    EXPECT_EQ(Read(PayrollPerimeter::AllStaff, 2).size(), 1u);
    EXPECT_THROW(repository_.Get(*Firm(), 2025, 13, PayrollPerimeter::AllStaff, {}), std::out_of_range);
    EXPECT_THROW(repository_.Get(*Firm(), 0, 3, PayrollPerimeter::AllStaff, {}), std::out_of_range);
    // Two opens for the two successful reads: the refused year and month opened nothing. This must
    // stay ahead of the perimeter check, which Get makes only later.
    EXPECT_EQ(provider_.opens.load(), 2);
    EXPECT_THROW(repository_.Get(*Firm(), 2025, 3, static_cast<PayrollPerimeter>(5), {}), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::repositories
