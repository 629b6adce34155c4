#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/connection/firm_connection_scope.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "testing/ledger/contabil_test_books.h"

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year_month_day;
using Nets = std::map<std::string, Decimal>;

//! Classes 8 and 9 stand outside the balance sheet: their lines are one-sided.
bool OffBalanceSheet(std::string_view account) {
    const auto first = account.find_first_not_of(' ');
    return first != std::string_view::npos && (account[first] == '8' || account[first] == '9');
}

//! "%", as Saga posts the summed side of a compound article (a fixed-width column pads it).
bool IsCompoundSide(std::string_view account) { return account.substr(0, account.find_last_not_of(' ') + 1) == "%"; }

void AddUnlessZero(Nets& nets, const std::string& account, const Decimal& amount) {
    if (!amount.IsZero()) nets[account] = amount;
}

::testing::AssertionResult Same(const Decimal& left, const Decimal& right) {
    if (left == right) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << left.ToString() << " against " << right.ToString();
}

struct Sheets {
    Nets closing, debit, credit;  //!< per account: the closing net and the period's turnover, zeros left out
};

//! The account sheets of every account, in one column mode: the schedule and
//! the movements each balance, every account's movements add up to its
//! turnover and end on its closing balance.
Sheets ExpectSheetsBalance(const FiseDeContResult& sheets) {
    Sheets figures;
    Decimal opening, period_debit, period_credit, closing, moved_debit, moved_credit;
    for (const DeferredAccountRow& row : sheets.schedule) {
        if (OffBalanceSheet(row.account_code)) continue;
        opening += row.OpeningNet();
        period_debit += row.period_debit;
        period_credit += row.period_credit;
        closing += row.ClosingNet();
        AddUnlessZero(figures.closing, row.account_code, row.ClosingNet());
        AddUnlessZero(figures.debit, row.account_code, row.period_debit);
        AddUnlessZero(figures.credit, row.account_code, row.period_credit);
    }
    Nets movement_debit, movement_credit, last_balance;
    for (const DeferredMovementRow& movement : sheets.movements) {
        if (OffBalanceSheet(movement.account_code)) continue;
        moved_debit += movement.debit;
        moved_credit += movement.credit;
        movement_debit[movement.account_code] += movement.debit;
        movement_credit[movement.account_code] += movement.credit;
        last_balance[movement.account_code] = movement.running_balance;
    }
    EXPECT_TRUE(Same(opening, Decimal{})) << "the opening balances net to nothing";
    EXPECT_TRUE(Same(period_debit, period_credit));
    EXPECT_TRUE(Same(closing, Decimal{})) << "the closing balances net to nothing";
    EXPECT_TRUE(Same(moved_debit, moved_credit));
    EXPECT_TRUE(Same(moved_debit, period_debit));
    for (const DeferredAccountRow& row : sheets.schedule) {
        if (OffBalanceSheet(row.account_code) || !last_balance.contains(row.account_code)) continue;
        EXPECT_TRUE(Same(movement_debit[row.account_code], row.period_debit)) << row.account_code;
        EXPECT_TRUE(Same(movement_credit[row.account_code], row.period_credit)) << row.account_code;
        EXPECT_TRUE(Same(last_balance[row.account_code], row.ClosingNet())) << row.account_code;
    }
    return figures;
}

//! The books scripts/demo makes for Saga C (the same seed, firms and months),
//! by year and by quarter, as the demo runs its reports: the trial balance
//! balances in every figure; the journal register's debits equal its credits
//! (the lines of classes 8 and 9 left out, or only those with one side); the
//! account sheets balance with the accounts as posted and as resolved, and
//! each gives every account the turnover and closing balance the trial
//! balance gives it. A compound article ("%" on one side) counts once in
//! each of them.
//! Books of two other seeds hold other mixes of the same kinds of articles.
class LedgerDemoBooks : public ::testing::TestWithParam<std::pair<std::uint64_t, int>> {};

TEST_P(LedgerDemoBooks, EveryRegisterBalancesInBothColumnModes) {
    constexpr int kYear = 2025;
    const auto [seed, firms] = GetParam();
    const testing::SagaFixture saga(
        testing::SagaFixtureOptions{.seed = seed, .firms = firms, .months = 12, .year = kYear});
    test::TestConnectionProvider provider;
    const TrialBalanceRepository trial_balances(provider);
    const RegistruJurnalRepository journals(provider);
    const FiseDeContRepository account_sheets(provider);
    std::vector<std::pair<year_month_day, year_month_day>> periods{{test::Ymd(kYear, 1, 1), test::Ymd(kYear, 12, 31)}};
    for (unsigned month = 1; month <= 12; month += 3) {
        periods.emplace_back(
            test::Ymd(kYear, month, 1),
            year_month_day{std::chrono::year{kYear} / std::chrono::month{month + 2} / std::chrono::last});
    }
    int compound_lines = 0, checked = 0;
    for (const testing::SagaFirm& firm : saga.Installation().data.firms) {
        const models::FirmInfoPtr info = test::FirmOf(saga.Installation(), firm);
        connection::FirmConnectionScope scope(provider, info);
        for (const auto& [from, to] : periods) {
            SCOPED_TRACE(firm.code + " " + std::to_string(static_cast<unsigned>(from.month())) + "-" +
                         std::to_string(static_cast<unsigned>(to.month())));
            Decimal ini_d, ini_c, rul_d, rul_c, fin;
            Nets closing, debit, credit;
            for (const BalantaRow& row : trial_balances.Get(*info, from, to, {}, {}, nullptr, &scope)) {
                ini_d += row.PrecedingSumDebit();
                ini_c += row.PrecedingSumCredit();
                rul_d += row.debit_turnover;
                rul_c += row.credit_turnover;
                fin += row.ClosingBalance();
                AddUnlessZero(closing, row.account_code, row.ClosingBalance());
                AddUnlessZero(debit, row.account_code, row.debit_turnover);
                AddUnlessZero(credit, row.account_code, row.credit_turnover);
            }
            EXPECT_TRUE(Same(ini_d, ini_c));
            EXPECT_TRUE(Same(rul_d, rul_c));
            EXPECT_TRUE(Same(fin, Decimal{}));

            // As printed without the lines of classes 8 and 9, and as printed
            // with them, less the one-sided lines an off-balance-sheet account
            // has (its other side blank).
            Decimal debit_without, credit_without, debit_with, credit_with;
            for (const RegistruJurnalRow& line : journals.Get(*info, from, to, {}, &scope)) {
                const std::string debit_account = line.debit_account.value_or("");
                const std::string credit_account = line.credit_account.value_or("");
                compound_lines += IsCompoundSide(debit_account) || IsCompoundSide(credit_account) ? 1 : 0;
                if (debit_account.find_first_not_of(' ') != std::string::npos &&
                    credit_account.find_first_not_of(' ') != std::string::npos) {
                    debit_with += line.debit;
                    credit_with += line.credit;
                }
                if (OffBalanceSheet(debit_account) || OffBalanceSheet(credit_account)) continue;
                debit_without += line.debit;
                credit_without += line.credit;
            }
            EXPECT_TRUE(Same(debit_without, credit_without));
            EXPECT_TRUE(Same(debit_with, credit_with));

            for (const MovementColumns columns : {MovementColumns::Posted, MovementColumns::Resolved}) {
                SCOPED_TRACE(columns == MovementColumns::Posted ? "posted" : "resolved");
                const Sheets sheets = ExpectSheetsBalance(account_sheets.Get(*info, from, to, {}, {}, &scope, columns));
                EXPECT_EQ(sheets.closing, closing);
                EXPECT_EQ(sheets.debit, debit);
                EXPECT_EQ(sheets.credit, credit);
            }
            ++checked;
        }
    }
    EXPECT_EQ(checked, firms * 5);
    EXPECT_GT(compound_lines, 0) << "the books hold compound articles";
}

INSTANTIATE_TEST_SUITE_P(DemoAndOtherSeeds, LedgerDemoBooks,
                         ::testing::Values(std::pair<std::uint64_t, int>{1001, 24},
                                           std::pair<std::uint64_t, int>{2001, 8},
                                           std::pair<std::uint64_t, int>{3001, 8}),
                         [](const auto& info) { return "Seed" + std::to_string(info.param.first); });

}  // namespace
}  // namespace tallyvane::repositories
