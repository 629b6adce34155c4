/*
 * Checks the month's amount of a withholding and the classification of its deducted-from text with
 * tables of cases, without a database. The loops label each case through SCOPED_TRACE and use
 * EXPECT checks, so a failing row names itself and the others still run.
 */
#include "core/repositories/payroll/retineri_calculator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/repositories/payroll/retinere_line.h"
#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using testing::payroll::Ymd;

// Takes hundredths, so 345678 is exactly 3456.78, with no binary floating point on the way.
Decimal Lei(std::int64_t bani) { return Decimal::FromScaled(bani, 2); }

// The month is fixed at March 2025, so the number of months a cap case counts depends on its start
// alone. The five bases differ from each other, so picking the wrong one changes the result.
TEST(RetineriCalculator, MonthlyAmountOfItsBaseWithItsCapAndStartMonth) {
    // Bases: salary 3456.78, with the permanent bonus 3956.78, gross 4000,
    // taxable gross 4200, net base 2500.
    const RetineriBases bases = {Lei(345678), Lei(395678), 4000, 4200, 2500};
    struct Case {
        const char* what;
        std::optional<std::string> applied_to;
        Decimal percent, fixed, cap;
        std::optional<std::chrono::year_month_day> start;
        Decimal expected;
    };
    // Shared by cases without a cap, where the start plays no part.
    const auto march = Ymd(2025, 3, 1);
    // The cap cases use a zero percentage, which makes the monthly amount a plain 300. The day of
    // the start does not matter: 31 March counts as one month and 1 April as none, which leaves
    // the cap of 200 without effect.
    const Case cases[] = {
        {"10 % of the base salary, 345.678", "Salariu baza", 10, 0, 0, march, 346},
        {"the salary with its bonus", "Salariu baza + Sporuri perm.", 10, 0, 0, march, 396},
        {"the gross pay for the time worked", "Salariu af. timp lucrat", 5, 0, 0, march, 200},
        {"the realised gross", "Venit brut realizat", 1, 0, 0, march, 42},
        {"the net pay", "Salariu net", 20, 0, 0, march, 500},
        {"blanks around the base's name", "  Salariu net ", 20, 0, 0, march, 500},
        {"an unknown base takes nothing, not even the fixed amount", "Salariu brut", 10, 50, 0, march, 0},
        {"a base in other letter case is unknown", "salariu net", 20, 50, 0, march, 0},
        {"no base at all", std::nullopt, 0, 50, 0, march, 0},
        {"a fixed amount rounds half away from zero", "Salariu baza", 0, Decimal::FromScaled(2650, 2), 0, march, 27},
        // Five months counted from November: 1500 would be taken, 500 past the cap.
        {"a cap reached before the month", "Salariu baza", 0, 300, 1000, Ymd(2024, 11, 1), 0},
        // Four months from December: 1200, 200 past the cap.
        {"a cap reached in the month", "Salariu baza", 0, 300, 1000, Ymd(2024, 12, 15), 100},
        {"a cap not reached", "Salariu baza", 0, 300, 1000, Ymd(2025, 1, 1), 300},
        {"the month it starts", "Salariu baza", 0, 300, 200, Ymd(2025, 3, 31), 200},
        {"a start after the month leaves it", "Salariu baza", 0, 300, 200, Ymd(2025, 4, 1), 300},
        {"a cap without a start leaves it", "Salariu baza", 0, 300, 200, std::nullopt, 300},
        {"no cap", "Salariu baza", 0, 300, 0, Ymd(2020, 1, 1), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The view points into the case's own string, which lives as long as the table.
        const std::optional<std::string_view> applied_to =
            c.applied_to ? std::optional<std::string_view>(*c.applied_to) : std::nullopt;
        EXPECT_EQ(RetineriCalculator::MonthlyAmount(2025, 3, applied_to, c.percent, c.fixed, c.cap, c.start, bases),
                  c.expected);
    }
    // 2345.50 at 10 % and a fixed 0.05: 234.6, rounded once.
    const RetineriBases other = {Lei(234550), 0, 0, 0, 0};
    EXPECT_EQ(RetineriCalculator::MonthlyAmount(2025, 3, "Salariu baza", 10, Lei(5), 0, std::nullopt, other), 235);
}

// Matching is by start and exact letter case: a suffix keeps the kind, a leading blank or a small
// first letter loses it. Gross and TaxableBaseOnly are recognised, yet do not count as withheld.
TEST(RetinereLine, KindOfWhereItIsTakenFrom) {
    struct Case {
        std::optional<std::string> text;
        RetinereKind kind;
        bool withheld;
    };
    const Case cases[] = {
        {std::nullopt, RetinereKind::Other, false},
        {"Venit baza calcul", RetinereKind::CalculationBase, true},
        {"Doar din baza impozabila", RetinereKind::TaxableBaseOnly, false},
        {"Salariu net", RetinereKind::NetSalary, true},
        {"Salariu net (dupa avans)", RetinereKind::NetSalary, true},
        {"salariu net", RetinereKind::Other, false},
        {"Salariu af. timp lucrat", RetinereKind::Gross, false},
        {"Total salariu", RetinereKind::Gross, false},
        {" Salariu net", RetinereKind::Other, false},
        {"", RetinereKind::Other, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.value_or("(null)"));
        const std::optional<std::string_view> text = c.text ? std::optional<std::string_view>(*c.text) : std::nullopt;
        EXPECT_EQ(RetinereLine::KindOf(text), c.kind);
        // IsWithheld reads only the deducted-from text, so the other fields stay at their
        // defaults.
        EXPECT_EQ((RetinereLine{.deducted_from = c.text}).IsWithheld(), c.withheld);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
