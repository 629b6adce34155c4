/*
 * Checks how a firm's identity key, Firebird flag, capital text and letterhead line are formed.
 * Most tests run a table of cases through records that set just the members in question. A key can
 * come from a record or from text written by hand, and both routes have to end in the same string.
 * The cases with a plain "/srv/..." folder expect letter case to be kept, which holds where the
 * platform tells folder names apart by case.
 */
#include "core/models/firm_info.h"

#include <gtest/gtest.h>

namespace tallyvane::models {
namespace {

TEST(FirmInfoTest, IdentityKeyNormalisesTheInstallRoot) {
    struct Case {
        std::string root_a, root_b;
        bool same;
    };
    // The "server:" root counts as a Windows folder despite its forward slashes, so its case is
    // ignored. A subfolder stays a different root, because normalising removes nothing but
    // trailing separators.
    const Case cases[] = {
        {"C:\\SAGA C.3.0", "c:\\saga c.3.0\\", true},  // letter case and trailing backslash
        {"C:\\SAGA C.3.0", "C:\\SAGA C.3.0\\\\//", true},
        {"server:/srv/saga", "SERVER:/SRV/SAGA/", true},
        {"C:\\SAGA C.3.0", "D:\\SAGA C.3.0", false},
        {"C:\\Saga", "C:\\Saga\\Firme", false},
        // Folders of this computer are told apart as Linux tells them: by letter case too.
        {"/srv/SAGA_C", "/srv/saga_c", false},
        {"/srv/SAGA_C", "/srv/SAGA_C//", true},
    };
    for (const auto& c : cases) {
        // Both firms have the same code, so the roots alone decide whether the keys match.
        const FirmInfo a{.code = "105", .install_root = c.root_a};
        const FirmInfo b{.code = "105", .install_root = c.root_b};
        EXPECT_EQ(a.IdentityKey() == b.IdentityKey(), c.same) << c.root_a << " vs " << c.root_b;
    }
}

TEST(FirmInfoTest, IdentityKeyText) {
    EXPECT_EQ((FirmInfo{.code = "105", .install_root = "c:\\saga\\"}.IdentityKey()), "C:\\SAGA|105");
    // Without a root the bar is still written, so the code can be found after it.
    EXPECT_EQ((FirmInfo{.code = "0042"}.IdentityKey()), "|0042");
    // Culture-independent upper case keeps Romanian letters comparable.
    EXPECT_EQ(FirmInfo::NormalizeRoot("d:\\contabilitate\\ștefan\\"), "D:\\CONTABILITATE\\ȘTEFAN");
    EXPECT_EQ(FirmInfo::NormalizeRoot("/srv/contabilitate/ștefan/"), "/srv/contabilitate/ștefan");
    // Both kinds of separator are trimmed in any mix, which leaves nothing of a root made of them
    // alone.
    EXPECT_EQ(FirmInfo::NormalizeRoot("\\/"), "");
}

TEST(FirmInfoTest, AKeyWrittenByHandNamesTheIdentityKeyOfItsFirm) {
    struct Case {
        const char* written;
        const char* key;
    };
    // The text is split at its last bar: "/srv/SAGA_C/|0002" gives the root "/srv/SAGA_C/", which
    // loses its slash, and the tail "|0002", which is appended unchanged.
    const Case cases[] = {
        {"/srv/SAGA_C/|0002", "/srv/SAGA_C|0002"},
        {"/srv/SAGA_C|0002", "/srv/SAGA_C|0002"},
        {"c:\\saga\\|105", "C:\\SAGA|105"},
        {"|0042", "|0042"},
        {"no bar", "no bar"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirmInfo::NormalizeIdentityKey(c.written), c.key) << c.written;
    // Ties the two routes together: a handwritten key has to equal the one built from the record,
    // or a lookup by it would miss the firm.
    EXPECT_EQ(FirmInfo::NormalizeIdentityKey("/srv/SAGA_C/|0002"),
              (FirmInfo{.code = "0002", .install_root = "/srv/SAGA_C"}.IdentityKey()));
}

TEST(FirmInfoTest, FirebirdFlagMustBeExactlyOne) {
    // The flag is compared as stored, without trimming, so a padded "1" does not count; an absent
    // flag never equals "1".
    const std::pair<std::optional<std::string>, bool> cases[] = {{"1", true},  {" 1", false}, {"1 ", false},
                                                                 {"0", false}, {"", false},   {std::nullopt, false}};
    for (const auto& [flag, expected] : cases) {
        EXPECT_EQ(FirmInfo{.firebird_flag = flag}.IsFirebirdFirm(), expected) << flag.value_or("<absent>");
    }
}

TEST(FirmInfoTest, CapitalSocialText) {
    EXPECT_EQ(FirmInfo{}.CapitalSocialText(), "");
    // Rounding comes before grouping: 1234567.50 becomes 1234568 and then "1.234.568", while
    // 45000.49 below drops to "45.000".
    const FirmInfo firm{.capital_social = common::Decimal::Parse("1234567.50"), .letterhead_loaded = true};
    EXPECT_EQ(firm.CapitalSocialText(), "Capital social 1.234.568 lei");
    EXPECT_EQ(FirmInfo::CapitalLei(common::Decimal::Parse("200")), "200");
    EXPECT_EQ(FirmInfo::CapitalLei(common::Decimal::Parse("45000.49")), "45.000");
}

TEST(FirmInfoTest, LetterheadContactLineJoinsTheNonBlankParts) {
    struct Case {
        std::optional<std::string> address, county, phone;
        std::string expected;
    };
    // A blank part adds neither its prefix nor a separator, so the third case starts directly with
    // "jud. Iași" and has no spaces left over from the blank address.
    const Case cases[] = {
        {" Str. Lungă 5 ", " Cluj ", " 0264 123 ", "Str. Lungă 5   jud. Cluj   tel. 0264 123"},
        {std::nullopt, std::nullopt, "0722 000 000", "tel. 0722 000 000"},
        {"  ", "Iași", "", "jud. Iași"},
        {"Str. A 1", std::nullopt, "0264", "Str. A 1   tel. 0264"},
        {std::nullopt, " ", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const FirmInfo firm{.address = c.address, .county = c.county, .phone = c.phone};
        EXPECT_EQ(firm.LetterheadContactLine(), c.expected);
    }
}

}  // namespace
}  // namespace tallyvane::models
