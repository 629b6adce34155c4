/*
 * Checks the purchase code rules against tables of inputs and expected codes, then the rate and
 * account predicates and the extra legend texts on their own. PutCodJc is tested as a whole, so
 * its rows also pin the order in which the rules are tried. The predicates are tested apart
 * because a wrong answer there could hide behind a code that two rules share, as "15-16" is.
 */
#include "core/repositories/tax/saga_purchase_vat_code.h"

#include <gtest/gtest.h>

#include <string>

namespace tallyvane::repositories {
namespace {

// The first five fields are the arguments of PutCodJc in order, the last is the expected code,
// with "" for a line that gets none.
struct CodeCase {
    int tvai;
    int rate;
    const char* partner;
    const char* type;
    const char* account;
    const char* code;
};

// Quotes the texts so that blanks and empty values stay visible in a failure message: the row with
// padded texts reads 0, 19, ' I ', '', ' 371 '.
std::string Describe(const CodeCase& c) {
    return std::to_string(c.tvai) + ", " + std::to_string(c.rate) + ", '" + c.partner + "', '" + c.type + "', '" +
           c.account + "'";
}

TEST(SagaPurchaseVatCode, PutCodJc) {
    // Neighbouring rows often differ in one input, to show which rule wins: partner "I" with
    // account "371" at rate 8 gets no code, but type "D" turns the same line into "11-12".
    const CodeCase cases[] = {
        // VAT on receipt: the rate alone decides.
        {1, 0, "I", "T", "371", "10"},
        {1, 5, "", "", "", "25-26"},
        {1, 8, "", "", "", "31-32"},
        {1, 9, "", "", "", "23-24"},
        {1, 11, "", "", "", "35-36"},
        {1, 19, "", "", "", "21-22"},
        {1, 20, "E", "", "", "21-22"},
        {1, 24, "", "", "", "21-22"},
        {1, 21, "I", "D", "371", "33-34"},
        {1, 7, "", "", "", ""},
        {1, 7, "I", "D", "371", ""},
        {1, -1, "", "", "", ""},
        // Domestic lines and imports.
        {0, 0, "", "", "", "10"},
        {0, 7, "", "", "", "10"},
        {0, -5, "E", "", "", "10"},
        {0, 0, "E", "T", "", "10"},
        {0, 21, "", "", "", "2-3"},
        {0, 11, "", "", "", "4-5"},
        {0, 19, "", "", "", "6-7"},
        {0, 20, "", "", "", "6-7"},
        {0, 24, "", "", "", "6-7"},
        {0, 9, "", "", "", "8-9"},
        {0, 5, "", "", "", "19-20"},
        {0, 8, "", "", "", "31-32"},
        {0, 21, "E", "", "", "2-3"},
        {0, 21, "E", "X", "", "2-3"},
        // Reverse charge: the partner kind "E" owes the VAT under article 307.
        {0, 21, "E", "T", "", "15-16"},
        {0, 9, "E", "E", "", "15-16"},
        {0, 21, "", "T", "", "37-38"},
        {0, 11, "", "T", "", "39-40"},
        {0, 9, "", "E", "", "27-28"},
        {0, 5, "", "T", "", "29-30"},
        {0, 8, "", "T", "", "17-18"},
        {0, 19, "", "E", "", "17-18"},
        {0, 20, "", "T", "", "17-18"},
        {0, 24, "", "T", "", "17-18"},
        // Document type "H" takes any partner to the domestic rules.
        {0, 19, "I", "H", "371", "6-7"},
        {0, 0, "I", "H", "371", "10"},
        {0, 21, "X", "H", "", "2-3"},
        // Intra-community acquisitions.
        {0, 19, "I", "", "371", "11-12"},
        {0, 19, "I", "", "628", "15-16"},
        {0, 21, "I", "", "2131", "11-12"},
        {0, 21, "I", "", "607", "11-12"},
        {0, 21, "I", "", "4091", "11-12"},
        {0, 21, "I", "", "4093", "11-12"},
        {0, 21, "I", "", "4092", "15-16"},
        {0, 21, "I", "", "", "15-16"},
        {0, 8, "I", "", "371", ""},
        {0, 8, "I", "D", "371", "11-12"},
        {0, 8, "I", "D", "628", "15-16"},
        {0, 0, "I", "D", "471", "15-16"},
        {0, 0, "I", "", "471", "14"},
        {0, 0, "I", "", "625", "14"},
        {0, 0, "I", "", "3028", "14"},
        {0, 0, "I", "", "628", "13"},
        {0, -1, "I", "", "371", ""},
        {0, 7, "I", "", "371", ""},
        // Texts are trimmed; letters are case-sensitive.
        {0, 19, " I ", "", " 371 ", "11-12"},
        {0, 19, "i", "", "371", ""},
        {0, 21, "e", "", "", ""},
        {0, 21, "\tE", " T ", "", "15-16"},
        {0, 21, "", "t", "", "2-3"},
        {0, 21, "X", "", "", ""},
        {0, 21, "EI", "", "", ""},
    };
    for (const CodeCase& c : cases) {
        // Names the failing row. The expectation below does not end the loop, so one run reports
        // each wrong row.
        SCOPED_TRACE(Describe(c));
        // The returned view is compared with the C string by content, not by address.
        EXPECT_EQ(SagaPurchaseVatCode::PutCodJc(c.tvai, c.rate, c.partner, c.type, c.account), c.code);
    }
}

TEST(SagaPurchaseVatCode, RateAndAccountPredicates) {
    // Runs past both ends of the taxable rates, 5 and 24, so that refused neighbours such as 4, 7,
    // 22 and 25 are tested as well as a negative rate.
    for (int rate = -1; rate <= 25; ++rate) {
        SCOPED_TRACE(rate);
        // The expected rates are written out again here, so a rate added to the class alone makes
        // the test fail.
        const bool intra = rate == 5 || rate == 9 || rate == 11 || rate == 19 || rate == 20 || rate == 21 || rate == 24;
        EXPECT_EQ(SagaPurchaseVatCode::IsIntraTaxableRate(rate), intra);
        // 8 is the one rate on which the two predicates disagree.
        EXPECT_EQ(SagaPurchaseVatCode::IsTaxableRate(rate), intra || rate == 8);
    }

    // Holds the answers of both predicates for one account. A row with goods true needs extended
    // true as well, because the extended test includes the plain one.
    struct AccountCase {
        const char* account;
        bool goods;
        bool extended;
    };
    // The refused accounts lie close to accepted ones: "409" and "6" are cut short, "4092" sits
    // between "4091" and "4093", and "24" follows "23". "625", "6251" and "471" are the rows that
    // tell the two predicates apart.
    const AccountCase accounts[] = {
        {"371", true, true},   {"2131", true, true}, {"2201", true, true}, {"231", true, true},
        {"607", true, true},   {"4091", true, true}, {"4093", true, true}, {"4092", false, false},
        {"409", false, false}, {"625", false, true}, {"471", false, true}, {"6251", false, true},
        {"628", false, false}, {"24", false, false}, {"", false, false},   {"6", false, false},
    };
    for (const AccountCase& c : accounts) {
        SCOPED_TRACE(c.account);
        EXPECT_EQ(SagaPurchaseVatCode::IsGoodsAccount(c.account), c.goods);
        EXPECT_EQ(SagaPurchaseVatCode::IsGoodsAccountExtended(c.account), c.extended);
    }
}

TEST(SagaPurchaseVatCode, DescribeExtraCode) {
    EXPECT_EQ(SagaPurchaseVatCode::DescribeExtraCode("13"), "Achiziții intracomunitare de bunuri și servicii scutite");
    EXPECT_EQ(SagaPurchaseVatCode::DescribeExtraCode("14"), "Achiziții intracomunitare neimpozabile");
    EXPECT_EQ(SagaPurchaseVatCode::DescribeExtraCode("15-16"),
              "Cumpărări pentru care cumpărătorul este obligat la plata TVA art. 307");
    // " 13" and "13 " are refused because this lookup does not trim, unlike PutCodJc. "2-3" and
    // "10" are real codes that simply have no extra text.
    for (const char* other : {" 13", "13 ", "2-3", "10", ""}) {
        SCOPED_TRACE(std::string("'") + other + "'");
        EXPECT_EQ(SagaPurchaseVatCode::DescribeExtraCode(other), std::nullopt);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
