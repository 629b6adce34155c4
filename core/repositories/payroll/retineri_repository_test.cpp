#include "core/repositories/payroll/retineri_repository.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "testing/payroll/payroll_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;

class RetineriBooksTest : public testing::payroll::PayrollBooksTest {
protected:
    RetineriRepository repository_{provider_};
};

TEST_F(RetineriBooksTest, MonthsWithholdingsPerEmployeeNameAndSource) {
    const auto lines = repository_.Get(*Firm(), 2025, 3, {});
    // By employee, where taken from, name (as the database orders them:
    // capitals first). Left out: a base Saga does not know, withholdings taken
    // from the gross pay on the taxable-gross or net base, a cap reached in an
    // earlier month, and those ended before March, starting after it or
    // without an end.
    const std::vector<RetinereLine> expected = {
        {"0001", "Pensie facultativa", "427", "Doar din baza impozabila", 35},
        {"0001", "CHIRIE", "427", "Salariu net", 20},
        {"0001", "Chirie", "427", "Salariu net", 10},
        // 20 % of the net pay less the meal vouchers: 2925 - 190.
        {"0001", "Pensie alimentara", "427", "Salariu net", 547},
        {"0001", "Poprire", "427", "Salariu net", 346},
        {"0002", "Imprumut B", "427", "Salariu net", 100},
        {"0004", "Sindicat", "427", "Salariu net", 235},
        // Two rows of one name on two sheets each, with two accounts.
        {"0005", "Rata CAR", std::nullopt, "Salariu net", 400},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(lines[0].IsWithheld());
    EXPECT_TRUE(lines[1].IsWithheld());
}

TEST_F(RetineriBooksTest, LinesSumOverSheetsKeepingAnAccountAllAgreeOn) {
    RetineriRepository::RawRet raw;
    raw.employee_code = "0005";
    raw.name = "Rata";
    raw.account = "427";
    raw.deducted_from = "Salariu net";
    raw.applied_to = "Salariu baza";
    raw.fixed = 50;
    const std::vector<RetineriRepository::RawRet> same_account = {raw, raw};
    EXPECT_EQ(RetineriRepository::Lines(same_account, 2025, 3),
              (std::vector<RetinereLine>{{"0005", "Rata", "427", "Salariu net", 100}}));
    RetineriRepository::RawRet without_account = raw;
    without_account.account.reset();
    const std::vector<RetineriRepository::RawRet> mixed = {raw, without_account};
    EXPECT_EQ(RetineriRepository::Lines(mixed, 2025, 3),
              (std::vector<RetinereLine>{{"0005", "Rata", std::nullopt, "Salariu net", 100}}));
    // A correction that cancels the amount drops the line.
    RetineriRepository::RawRet correction = raw;
    correction.fixed = -50;
    const std::vector<RetineriRepository::RawRet> cancelled = {raw, correction};
    EXPECT_TRUE(RetineriRepository::Lines(cancelled, 2025, 3).empty());
}

TEST_F(RetineriBooksTest, BasesOfASalary) {
    RetineriRepository::RawRet raw;
    raw.base_salary = 3000;
    raw.permanent_bonus = 300;
    raw.gross = 2800;
    raw.taxable_gross = 3100;
    raw.net = 2000;
    raw.meal_vouchers = 200;
    raw.food_allowance = 50;
    raw.deducted_from = "Salariu net";
    EXPECT_EQ(RetineriRepository::Bases(raw), (RetineriBases{3000, 3300, 2800, 3100, 1750}));
    raw.deducted_from = "Salariu af. timp lucrat";
    EXPECT_EQ(RetineriRepository::Bases(raw), (RetineriBases{3000, 3300, 2800, 0, 0}));
}

TEST_F(RetineriBooksTest, MonthWithoutSheetsHasNoWithholdings) {
    EXPECT_TRUE(repository_.Get(*Firm(), 2025, 1, {}).empty());
    EXPECT_TRUE(repository_.Get(*Firm(1), 2025, 3, {}).empty());
    EXPECT_THROW(repository_.Get(*Firm(), 2025, 0, {}), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::repositories
