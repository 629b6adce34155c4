/*
 * Pins down the account lists and the posting rules with plain values, without a database. One
 * fully configured set of roots serves as the baseline, and variants with blank, repeated or
 * nested roots show where the results change. List comparisons are exact, so a change of order
 * fails as surely as a missing account.
 */
#include "core/repositories/ledger/ps_accounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::repositories {
namespace {

using Accounts = std::vector<std::string>;

// Positional, in the struct's field order: cli, cli_deb, fur, fur_imob, fur_cred. Reordering the
// fields would compile and silently change what these tests mean.
const PsAccounts kConfigured{"4111", "461", "401", "404", "462"};

TEST(PsAccountsTest, ListsKeepOrderAndDropAbsentEmptyAndRepeatedMembers) {
    EXPECT_EQ(kConfigured.ClientDocumentAccounts(), (Accounts{"4111", "461", "4118", "4511", "4531"}));
    EXPECT_EQ(kConfigured.ClientArticleAccounts(), (Accounts{"4111", "461"}));
    EXPECT_EQ(kConfigured.SupplierDocumentAccounts(), (Accounts{"401", "404", "462", "4511", "4531"}));
    EXPECT_EQ(kConfigured.SupplierAssociatedAccounts(), (Accounts{"401", "404", "462"}));
    EXPECT_EQ(kConfigured.SupplierArticleAccounts(), (Accounts{"401", "404"}));

    // Covers both forms of blank, an empty cli and an absent fur. Here fur_imob and fur_cred both
    // repeat the fixed "4511", so three candidates collapse into one and the supplier list is just
    // "4511", "4531".
    const PsAccounts blank_client{"", "461", std::nullopt, "4511", "4511"};
    EXPECT_EQ(blank_client.ClientDocumentAccounts(), (Accounts{"461", "4118", "4511", "4531"}));
    EXPECT_EQ(blank_client.SupplierDocumentAccounts(), (Accounts{"4511", "4531"}));
    EXPECT_EQ(blank_client.BlankMainAccount(PartnerSide::Client), "CLI");
    EXPECT_EQ(blank_client.BlankMainAccount(PartnerSide::Supplier), "FUR");
    EXPECT_EQ(kConfigured.BlankMainAccount(PartnerSide::Client), std::nullopt);
    // Article lists add no fixed accounts, so with no roots they are empty, while the document
    // lists would still hold theirs.
    EXPECT_EQ(PsAccounts{}.ClientArticleAccounts(), Accounts{}) << "no C_CONF row";
}

TEST(PsAccountsTest, StartsWithAnyIsAnOrdinalPrefixTest) {
    const Accounts prefixes{"4111", "461"};
    EXPECT_TRUE(PsAccounts::StartsWithAny("4111.00001", prefixes));
    EXPECT_TRUE(PsAccounts::StartsWithAny("461", prefixes));
    // The account must be at least as long as the prefix: "411" is the beginning of "4111", not
    // the other way round.
    EXPECT_FALSE(PsAccounts::StartsWithAny("411", prefixes));
    EXPECT_FALSE(PsAccounts::StartsWithAny("4111", Accounts{}));
    EXPECT_FALSE(PsAccounts::StartsWithAny("401.ab", Accounts{"401.AB"}));
}

// Each row runs through both rules, so a posting that one rule accepts is also shown to be refused
// by the other. The nested rows take an account that matches the debtors' or creditors' root and
// also an excluded one, such as "4531.1" with fur_cred "4531"; exclusion wins.
TEST(PsAccountsTest, CompensationsAndOffsetsAreNoSettlements) {
    struct Case {
        const char* why;
        PsAccounts accounts;
        const char *account, *counterpart;
        bool client_compensation, supplier_offset;
    } cases[] = {
        {"other debtors against a supplier", kConfigured, "461.01", "401.00001", true, false},
        {"4511 against a supplier", kConfigured, "4511", "401", true, false},
        {"the client account itself", kConfigured, "4111.00001", "401.00001", false, false},
        {"other debtors against cash", kConfigured, "461.01", "5311", false, false},
        {"counterpart too short", kConfigured, "461.01", "40", false, false},
        {"other debtors nested in the client root", PsAccounts{"46", "461", "401", "404", "462"}, "461", "401", false,
         false},
        {"other creditors against a client", kConfigured, "462.01", "4111.00001", false, true},
        {"the supplier account itself", kConfigured, "401.00001", "4111", false, false},
        {"no other-creditors account", PsAccounts{"4111", "461", "401", "404", ""}, "462.01", "4111", false, false},
        {"other creditors nested in 4531", PsAccounts{"4111", "461", "401", "404", "4531"}, "4531.1", "411", false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(c.accounts.IsClientCompensation(c.account, c.counterpart), c.client_compensation);
        EXPECT_EQ(c.accounts.IsSupplierCreditorOffset(c.account, c.counterpart), c.supplier_offset);
    }
}

}  // namespace
}  // namespace tallyvane::repositories
