/*
 * Checks the resolver from the bottom up: address syntax, list parsing and tax id comparison on
 * plain strings, then Resolve and the warnings against a fixture, and last the rule for sending.
 * The fixture stores firms that each lead Resolve down a different path, so changing one of its
 * records can alter what several tests prove. Messages are compared as whole texts, which ties
 * these tests to the exact wording in the resolver.
 */
#include "core/email/recipient_resolver.h"

#include <gtest/gtest.h>

#include "core/email/email_settings.h"

namespace tallyvane::email {
namespace {

TEST(RecipientResolver, IsValidAddressTakesABareAddressOnly) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Most refused entries stay close to a valid address, so that a single rule decides.
    // "ion@al_fa!.ro" fails for the "!", not for the underscore. In the last entry 0xC3 opens a
    // two-byte character, but "@" follows instead of its second byte.
    const Case cases[] = {
        {"office@alfa.ro", true},
        {"Office.Contabil@Alfa-Comert.RO", true},
        {"beta+facturi@beta.ro", true},
        {"o'brien@x.co.uk", true},
        {"\"ion popescu\"@alfa.ro", true},
        {"ion@[192.168.0.1]", true},
        {"andreea@școala.ro", true},  // international domains and names
        {"", false},
        {"   ", false},
        {"Ion Popescu <ion@alfa.ro>", false},  // a display name
        {"<ion@alfa.ro>", false},              // angle brackets
        {"ion@alfa.ro (contabil)", false},     // a comment
        {"(contabil) ion@alfa.ro", false},
        {" ion@alfa.ro", false},  // blanks around it
        {"ion@alfa.ro ", false},
        {"ion@alfa", false},  // a domain without a dot
        {"ion@.alfa.ro", false},
        {"ion@alfa.ro.", false},
        {"ion@alfa..ro", false},
        {"@alfa.ro", false},
        {"ion@", false},
        {"ion", false},
        {"ion.@alfa.ro", false},
        {".ion@alfa.ro", false},
        {"ion..popescu@alfa.ro", false},
        {"ion@@alfa.ro", false},
        {"ion@alfa.ro,ana@alfa.ro", false},  // two addresses
        {"ion popescu@alfa.ro", false},
        {"ion@alfa.ro\r\nBcc: x@y.ro", false},
        {"\"ion@alfa.ro", false},
        {"ion@al_fa!.ro", false},
        {"ion\xC3@alfa.ro", false},  // not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(RecipientResolver::IsValidAddress(c.text), c.valid) << c.text;
}

TEST(RecipientResolver, TryParseAddressesSplitsChecksAndDropsRepeats) {
    // Mixes two separators and repeats the first address in capitals; the result keeps the order
    // and the first spelling.
    auto parsed = RecipientResolver::TryParseAddresses("a@alfa.ro; b@alfa.ro,A@ALFA.RO");
    EXPECT_TRUE(parsed.Ok());
    EXPECT_EQ(parsed.addresses, (std::vector<std::string>{"a@alfa.ro", "b@alfa.ro"}));

    // Separators alone give an empty list without an error. Resolve therefore has to test for
    // emptiness besides Ok().
    parsed = RecipientResolver::TryParseAddresses(" \t\r\n ;, ");
    EXPECT_TRUE(parsed.Ok());
    EXPECT_TRUE(parsed.addresses.empty());

    parsed = RecipientResolver::TryParseAddresses("a@alfa.ro\nb@alfa.ro\tc@alfa.ro");
    EXPECT_EQ(parsed.addresses.size(), 3u);

    // Domains IDNA writes, ASCII ones as they are and a bracketed literal all pass.
    parsed = RecipientResolver::TryParseAddresses("contabil@firmă-dunărea.ro; a@firma_x.ro; b@[10.0.0.1]");
    EXPECT_TRUE(parsed.Ok()) << parsed.error.value_or("");
    EXPECT_EQ(parsed.addresses.size(), 3u);

    // Each text is paired with the full error expected. Where a valid address comes first, the
    // error must still quote the later one, and the valid one must not remain in the result.
    const std::pair<const char*, const char*> refused[] = {
        {"a@alfa.ro; b@alfa", "„b@alfa” nu este o adresă de e-mail validă."},
        {"<ion@alfa.ro>", "„<ion@alfa.ro>” nu este o adresă de e-mail validă."},
        {"a@.alfa.ro", "„a@.alfa.ro” nu este o adresă de e-mail validă."},
        {"a@alfa.ro.", "„a@alfa.ro.” nu este o adresă de e-mail validă."},
        // Valid as written, but its domain has no form the envelope can carry.
        {"a@alfa.ro; contabil@firmă_x.ro",
         "Adresa „contabil@firmă_x.ro” nu poate fi folosită: domeniul ei („firmă_x.ro”) nu poate fi scris în forma "
         "pe care o cer serverele de e-mail pentru domeniile cu diacritice (IDNA), fiindcă are caractere care nu pot "
         "sta într-un nume de domeniu sau o parte prea lungă. Nu i se poate trimite nimic: cereți clientului adresa "
         "corectă."},
    };
    for (const auto& [text, error] : refused) {
        parsed = RecipientResolver::TryParseAddresses(text);
        EXPECT_FALSE(parsed.Ok()) << text;
        EXPECT_EQ(parsed.error, std::string(error));
        EXPECT_TRUE(parsed.addresses.empty());
    }
}

TEST(RecipientResolver, TaxIdsCompareWithoutBlanksCaseOrRoPrefix) {
    // "R" is too short to hold the prefix and stays as it is, while "RO" is nothing but the prefix
    // and ends up empty.
    const std::pair<const char*, const char*> normalized[] = {
        {"RO 123 456 78", "12345678"},
        {"ro12345678", "12345678"},
        {" 12345678\t", "12345678"},
        {"R", "R"},
        {"RO", ""},
        {"", ""},
    };
    for (const auto& [text, expected] : normalized) EXPECT_EQ(RecipientResolver::NormalizeCif(text), expected) << text;
    EXPECT_TRUE(RecipientResolver::SameCif("RO 123 456 78", "12345678"));
    EXPECT_FALSE(RecipientResolver::SameCif("", ""));
    // Both sides normalise to an empty text, and equal empty ids must not count as a match.
    EXPECT_FALSE(RecipientResolver::SameCif("RO", "RO"));
    EXPECT_FALSE(RecipientResolver::SameCif("12345678", "12345679"));
}

class ResolveTest : public ::testing::Test {
protected:
    ResolveTest() {
        settings_.from_address = "rapoarte@cabinet.ro";
        settings_.user_name = "login@cabinet.ro";
        // R|1 has a list that parses, R|2 has no tax id, R|3 has a second address without a
        // domain, and R|4 uses the sender's address in other letter case.
        settings_ = settings_.WithRecipient({"R|1", "Alfa", "RO12345678", "a@alfa.ro; b@alfa.ro", {}})
                        .WithRecipient({"R|2", "Beta", "", "b@beta.ro", {}})
                        .WithRecipient({"R|3", "Gama", "333", "g@gama.ro; rău@", {}})
                        .WithRecipient({"R|4", "Delta", "444", "Rapoarte@Cabinet.ro", {}});
        // The same address is recorded for two firms, which is what triggers the shared address
        // warning. Each result is dereferenced at once, so every one of these calls must yield
        // settings.
        settings_ =
            *settings_.WithSagaEmailSeen("R|5", "comun@cabinet.ro")->WithSagaEmailSeen("R|6", "comun@cabinet.ro");
        // Recorded for its own firm alone, so R|1 gets no warning while any other firm asking
        // about this address does.
        settings_ = *settings_.WithSagaEmailSeen("R|1", "a@alfa.ro");
    }
    RecipientResolution Resolve(const char* key, const char* cif, std::optional<std::string> saga,
                                std::optional<std::string> office = std::nullopt) const {
        return RecipientResolver::Resolve(key, cif, saga, settings_, office);
    }

    EmailSettings settings_;
};

TEST_F(ResolveTest, AConfirmationHoldsWhileTheTaxIdIsTheSame) {
    // The key differs from the stored "R|1" in letter case, the tax id lacks the stored "RO" and
    // the Saga address has blanks around it; none of these may matter.
    const auto alfa = Resolve("r|1", "12345678", "  saga@alfa.ro ");
    EXPECT_EQ(alfa.state, RecipientState::Confirmed);
    EXPECT_EQ(alfa.addresses, (std::vector<std::string>{"a@alfa.ro", "b@alfa.ro"}));
    EXPECT_EQ(alfa.suggestion, "saga@alfa.ro");
    EXPECT_EQ(alfa.office_warning, std::nullopt);  // seen in Saga for this firm only
    EXPECT_TRUE(alfa.CanSend());

    // Same firm and same stored list, but another tax id: the confirmed addresses disappear and
    // only the suggestion remains.
    const auto changed = Resolve("R|1", "RO87654321", "saga@alfa.ro");
    EXPECT_EQ(changed.state, RecipientState::CifChanged);
    EXPECT_TRUE(changed.addresses.empty());
    EXPECT_EQ(changed.suggestion, "saga@alfa.ro");
    EXPECT_FALSE(changed.CanSend());

    // Stored without a tax id: always to be confirmed again.
    EXPECT_EQ(Resolve("R|2", "", std::nullopt).state, RecipientState::CifChanged);
}

TEST_F(ResolveTest, AStoredListThatDoesNotParseCountsAsNone) {
    // The stored list begins with a valid address, yet "rău@" spoils all of it. The address comes
    // back only as a suggestion from Saga, which is not enough to send.
    const auto with_saga = Resolve("R|3", "333", "g@gama.ro");
    EXPECT_EQ(with_saga.state, RecipientState::Suggested);
    EXPECT_FALSE(with_saga.CanSend());
    // With the list refused and a blank Saga address, nothing is left to suggest.
    EXPECT_EQ(Resolve("R|3", "333", "   ").state, RecipientState::Missing);
    // A firm without a record must equal a default result in every field, not just in its state.
    EXPECT_EQ(Resolve("R|9", "999", std::nullopt), RecipientResolution{});
}

TEST_F(ResolveTest, OfficeAddressesEarnAWarning) {
    // The warning does not change the state: a confirmed list remains confirmed even when it names
    // the sender's own address.
    const auto delta = Resolve("R|4", "444", std::nullopt);
    EXPECT_EQ(delta.state, RecipientState::Confirmed);
    EXPECT_EQ(delta.office_warning, std::string(RecipientResolver::kOfficeAddressWarning));

    // Found despite the capitals, and R|6 is the other firm that makes the address shared.
    const auto shared = Resolve("R|5", "555", "Comun@Cabinet.ro");
    EXPECT_EQ(shared.state, RecipientState::Suggested);
    EXPECT_EQ(shared.office_warning, std::string(RecipientResolver::kSharedAddressWarning));

    // This firm has no stored record, and the office address matches only after trimming and
    // ignoring letter case.
    const auto office = Resolve("R|7", "777", "birou@cabinet.ro", " BIROU@cabinet.ro ");
    EXPECT_EQ(office.office_warning, std::string(RecipientResolver::kOfficeAddressWarning));
    EXPECT_EQ(RecipientResolver::OfficeWarningFor("LOGIN@cabinet.ro", "R|1", settings_, std::nullopt),
              std::string(RecipientResolver::kOfficeAddressWarning));
    EXPECT_EQ(RecipientResolver::OfficeWarningFor("  ", "R|1", settings_, std::nullopt), std::nullopt);
    // R|2 is not among the firms recorded for this address; R|1 alone is enough to earn the
    // warning.
    EXPECT_EQ(RecipientResolver::OfficeWarningFor("a@alfa.ro", "R|2", settings_, std::nullopt),
              std::string(RecipientResolver::kSharedAddressWarning));
}

TEST(RecipientResolution, OnlyAConfirmedListCanSend) {
    EXPECT_FALSE((RecipientResolution{RecipientState::Confirmed, {}, {}, {}}).CanSend());
    EXPECT_TRUE((RecipientResolution{RecipientState::Confirmed, {"a@b.ro"}, {}, {}}).CanSend());
    // An address is present each time, so it is the state alone that prevents sending.
    for (const RecipientState state : {RecipientState::CifChanged, RecipientState::Suggested, RecipientState::Missing})
        EXPECT_FALSE((RecipientResolution{state, {"a@b.ro"}, {}, {}}).CanSend());
}

}  // namespace
}  // namespace tallyvane::email
