/*
 * Checks the sales code rules against one table of inputs and expected codes, and the goods
 * account test on its own. The rows follow the order in which PutCodJv tries its rules, and
 * several fit more than one rule, so a reordering of the rules shows up as a wrong code.
 */
#include "core/repositories/tax/saga_sales_vat_code.h"

#include <gtest/gtest.h>

#include <string>

namespace tallyvane::repositories {
namespace {

TEST(SagaSalesVatCode, PutCodJv) {
    // The arguments of PutCodJv in order, then the expected code, with "" where none applies.
    struct Case {
        int tvai;
        int rate;
        const char* partner;
        const char* type;
        const char* account;
        const char* code;
    };
    // Partner "I", type "n" and account "7015" at rate 0 fit both the "18" and the "14" rule and
    // must give "18". Type "E" with account "704" gives "16" for partner "I" but "17" without a
    // partner, so both conditions are needed.
    const Case cases[] = {
        // VAT on receipt.
        {1, 0, "", "S", "", "16"},
        {1, 0, "", "D", "", "16"},
        {1, 0, "", "d", "", "16"},
        {1, 0, "", "", "", "17"},
        {1, 0, "I", "n", "7015", "17"},
        {1, 5, "", "", "", "25-26"},
        {1, 8, "", "", "", "31-32"},
        {1, 11, "", "", "", "31-32"},
        {1, 9, "", "", "", "23-24"},
        {1, 19, "", "", "", "21-22"},
        {1, 20, "", "", "", "21-22"},
        {1, 24, "", "", "", "21-22"},
        {1, 21, "", "Y", "", "29-30"},
        {1, 7, "", "", "", ""},
        {1, -5, "", "", "", ""},
        // Taxable supplies.
        {0, 21, "", "", "", "2-3"},
        {0, 11, "", "", "", "4-5"},
        {0, 19, "", "", "", "6-7"},
        {0, 20, "", "", "", "6-7"},
        {0, 24, "", "", "", "6-7"},
        {0, 9, "", "", "", "8-9"},
        {0, 5, "", "", "", "19-20"},
        {0, 21, "", "Y", "", "27-28"},
        {0, 21, "", " Y ", "", "27-28"},
        {0, 21, "", "y", "", "2-3"},
        {0, 8, "", "", "", ""},
        {0, 8, "I", "T", "701", ""},
        {0, 8, "E", "n", "", ""},
        {0, 7, "", "", "", ""},
        // Rate 0 or below, in the order the rules are tried.
        {0, 0, "I", "n", "7015", "18"},
        {0, 0, "", "N", "", "12"},
        {0, 0, "", "T", "", "16"},
        {0, 0, "", "S", "", "16"},
        {0, 0, "", "D", "", "16"},
        {0, 0, "", "d", "", "16"},
        {0, 0, "", "U", "", "16"},
        {0, 0, "", "H", "", "16"},
        {0, 0, "I", "E", "704", "16"},
        {0, 0, "", "E", "704", "17"},
        {0, 0, "I", "", "4461", "16"},
        {0, 0, "", "", "4461", "17"},
        {0, 0, "E", "", "", "16"},
        {0, 0, "I", "", "7015", "14"},
        {0, 0, "I", "", "371", "14"},
        {0, 0, "I", "", "7583", "14"},
        {0, 0, "I", "", "419", "14"},
        {0, 0, "I", "", "704", "12"},
        {0, 0, "I", "", "", "12"},
        {0, 0, "", "", "", "17"},
        {0, -5, "", "", "", "17"},
        {0, 0, " I ", "", " 7015 ", "14"},
        {0, 0, "i", "", "7015", "17"},
    };
    for (const Case& c : cases) {
        // Quotes the texts so that padded and empty values can be told apart in a failure message.
        SCOPED_TRACE(std::to_string(c.tvai) + ", " + std::to_string(c.rate) + ", '" + c.partner + "', '" + c.type +
                     "', '" + c.account + "'");
        EXPECT_EQ(SagaSalesVatCode::PutCodJv(c.tvai, c.rate, c.partner, c.type, c.account), c.code);
    }
}

TEST(SagaSalesVatCode, IntraCommunityGoodsAccounts) {
    // "3" and "701" show that the bare prefix is enough, "371" and "7015" that longer accounts
    // match too.
    for (const char* goods : {"3", "371", "701", "7015", "702", "703", "707", "7583", "419"}) {
        EXPECT_TRUE(SagaSalesVatCode::IsIntraCommunityGoodsAccount(goods)) << goods;
    }
    // "758" and "41" are accepted prefixes cut short; "7588" and "4111" share only their first
    // digits with "7583" and "419".
    for (const char* other : {"704", "706", "708", "7588", "758", "41", "", "4111"}) {
        EXPECT_FALSE(SagaSalesVatCode::IsIntraCommunityGoodsAccount(other)) << other;
    }
}

}  // namespace
}  // namespace tallyvane::repositories
