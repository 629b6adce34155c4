/*
 * Runs one table of codes through the three account rules and checks that
 * BalantaTotals::SyntheticKey cuts a code exactly as SyntheticAccount::Key does.
 */
#include "core/repositories/ledger/synthetic_account.h"

#include <gtest/gtest.h>

#include "core/repositories/ledger/balanta_totals.h"

namespace tallyvane::repositories {
namespace {

TEST(SyntheticAccount, CodeRules) {
    struct Case {
        const char* code;
        const char* key;
        bool acceptable;
        bool off_balance_sheet;
    };
    // Each row gives the code, its key, whether it is acceptable and whether it is off the balance
    // sheet. The rules are independent: "%" keeps a key of "%" and is still no account.
    const Case cases[] = {
        {" 401.MEGA.X ", "401", true, false},
        {"5121", "5121", true, false},
        {"401.", "401", true, false},
        {".401", "", false, false},
        {"%", "%", false, false},
        {"", "", false, false},
        {"   ", "", false, false},
        {" 8035", "8035", true, true},
        {"903.01", "903", true, true},
        {"abc.1", "abc", true, false},
        {"ă401", "ă401", true, false},  // any letter starts an account
        {"-401", "-401", false, false},
    };
    for (const Case& c : cases) {
        // The quotes make blanks visible in a failure, so "" and "   " can be told apart.
        SCOPED_TRACE(std::string("'") + c.code + "'");
        EXPECT_EQ(SyntheticAccount::Key(c.code), c.key);
        EXPECT_EQ(BalantaTotals::SyntheticKey(c.code), c.key);
        EXPECT_EQ(SyntheticAccount::IsAcceptable(c.code), c.acceptable);
        EXPECT_EQ(SyntheticAccount::IsOffBalanceSheet(c.code), c.off_balance_sheet);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
