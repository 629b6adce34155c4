/*
 * Checks when the office record and the report's signature captions count as blank and when two of
 * them are equal. Each test builds its records by aggregate initialisation and names just the
 * members it needs; the others keep their defaults, so an expectation turns on the named members
 * alone.
 */
#include "core/models/accounting_company_info.h"

#include <gtest/gtest.h>

#include "core/models/report_signatures.h"

namespace tallyvane::models {
namespace {

TEST(AccountingCompanyInfoTest, NewRecordIsEmptyWithoutBranding) {
    const AccountingCompanyInfo office;
    EXPECT_TRUE(office.IsEmpty());
    EXPECT_FALSE(office.HasBranding());
    EXPECT_EQ(office, AccountingCompanyInfo{});
}

TEST(AccountingCompanyInfoTest, EmptinessIgnoresAccountantAndBranding) {
    const AccountingCompanyInfo accountant_only{.accountant_name = "Ana Pop",
                                                .accountant_name_overrides_saga = true,
                                                .logo_data_uri = "data:image/png;base64,AA"};
    EXPECT_TRUE(accountant_only.IsEmpty());
    EXPECT_TRUE(accountant_only.HasBranding());

    EXPECT_FALSE(AccountingCompanyInfo{.email = "office@example.ro"}.IsEmpty());
    // White space counts as blank, the no-break space too, so IsEmpty can't go by text length. The
    // outer parentheses keep the comma between the initialisers from splitting the macro's
    // argument.
    EXPECT_TRUE((AccountingCompanyInfo{.name = " \t", .phone = "\u00a0"}.IsEmpty()));
}

TEST(AccountingCompanyInfoTest, AnyBrandingMemberCounts) {
    EXPECT_TRUE(AccountingCompanyInfo{.accent_color = "#123456"}.HasBranding());
    EXPECT_TRUE(AccountingCompanyInfo{.ink_color = "#000"}.HasBranding());
    EXPECT_TRUE(AccountingCompanyInfo{.highlight_color = "yellow"}.HasBranding());
    EXPECT_FALSE(AccountingCompanyInfo{.accent_color = "  "}.HasBranding());
}

TEST(AccountingCompanyInfoTest, ValueEquality) {
    const AccountingCompanyInfo a{.name = "Birou SRL", .cif = "RO123"};
    EXPECT_EQ(a, (AccountingCompanyInfo{.name = "Birou SRL", .cif = "RO123"}));
    // The flag alone makes the two records differ, although neither has an accountant name for it
    // to act on.
    EXPECT_NE(a, (AccountingCompanyInfo{.name = "Birou SRL", .cif = "RO123", .accountant_name_overrides_saga = true}));
}

TEST(ReportSignaturesTest, AnyNeedsOneNonBlankLine) {
    EXPECT_FALSE(ReportSignatures{}.Any());
    EXPECT_FALSE((ReportSignatures{.line1 = "", .line2 = "  ", .line3 = std::nullopt}.Any()));
    EXPECT_TRUE(ReportSignatures{.line3 = "Administrator"}.Any());
    EXPECT_EQ(ReportSignatures{.line1 = "A"}, ReportSignatures{.line1 = "A"});
    // Equality is stricter than Any: a present but empty caption and an absent one both count as
    // nothing to print, yet they compare unequal.
    EXPECT_NE(ReportSignatures{.line1 = ""}, ReportSignatures{});
}

}  // namespace
}  // namespace tallyvane::models
