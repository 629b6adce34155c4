/*
 * Checks case mapping, comparison and hashing together with the containers built on them. The
 * comparison table also drives the equality and hash checks, so the three cannot drift apart
 * unnoticed.
 */
#include "core/common/text_case.h"

#include <set>
#include <unordered_set>

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

TEST(TextCaseTest, InvariantCaseMapsEachCharacter) {
    struct Case {
        const char* text;
        const char* upper;
        const char* lower;
    };
    // Each row gives a text with its expected upper and lower forms. Both the comma and the
    // cedilla letters are mapped, each keeping its own mark: ţ becomes Ţ, not Ț.
    const Case cases[] = {
        {"", "", ""},
        {"c:\\saga c.3.0\\0001", "C:\\SAGA C.3.0\\0001", "c:\\saga c.3.0\\0001"},
        {"Ștefan ţară Îndrumar", "ȘTEFAN ŢARĂ ÎNDRUMAR", "ștefan ţară îndrumar"},
        {"straße", "STRAßE", "straße"},     // one character stays one character
        {"ı İ i I", "ı İ I I", "ı İ i i"},  // dotless and dotted I keep their dot
        {"Ωμέγα", "ΩΜΈΓΑ", "ωμέγα"},
        {"a\xFFz", "A\xFFZ", "a\xFFz"},  // a stray byte is kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToUpperInvariant(c.text), c.upper);
        EXPECT_EQ(ToLowerInvariant(c.text), c.lower);
    }
}

TEST(TextCaseTest, OrdinalIgnoreCase) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    const Case cases[] = {
        {"C:\\SAGA|0001", "c:\\saga|0001", 0},
        {"ștefan", "ȘTEFAN", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"a", "_", -1},  // upper-cased 'A' (0x41) sorts before '_' (0x5F)
        {"z", "ă", -1},
        {"\uFFFD", "\U0001F600", 1},  // by UTF-16 units: a surrogate pair before U+FFFD
        {"\uD7FF", "\U0001F600", -1},
    };
    // Only the sign of the comparison is promised, so results are reduced to -1, 0 or 1 before
    // they are checked.
    const auto sign = [](int value) { return (value > 0) - (value < 0); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(sign(CompareOrdinalIgnoreCase(c.a, c.b)), c.sign);
        // Swapping the texts must reverse the sign, which ordered containers rely on.
        EXPECT_EQ(sign(CompareOrdinalIgnoreCase(c.b, c.a)), -c.sign);
        EXPECT_EQ(EqualsOrdinalIgnoreCase(c.a, c.b), c.sign == 0);
        if (c.sign == 0) {
            // Equal keys must hash alike, or an unordered set would look in the wrong bucket and
            // miss them.
            EXPECT_EQ(OrdinalIgnoreCaseHash{}(c.a), OrdinalIgnoreCaseHash{}(c.b));
        }
    }
}

TEST(TextCaseTest, ContainersKeyedIgnoringCase) {
    // Lookups use another case than the stored keys; "ro1234" shows that a longer text sharing a
    // prefix is still a different key.
    std::unordered_set<std::string, OrdinalIgnoreCaseHash, OrdinalIgnoreCaseEqual> keys = {"C:\\SAGA|0001", "RO123"};
    EXPECT_TRUE(keys.contains("c:\\saga|0001"));
    EXPECT_TRUE(keys.contains("ro123"));
    EXPECT_FALSE(keys.contains("ro1234"));

    std::set<std::string, OrdinalIgnoreCaseLess> ordered = {"beta", "Alfa", "ALFA", "gama"};
    // "ALFA" counts as a duplicate of "Alfa", so four texts leave three, and the spelling inserted
    // first is the one kept.
    EXPECT_EQ(ordered.size(), 3u);
    EXPECT_EQ(*ordered.begin(), "Alfa");
}

}  // namespace
}  // namespace tallyvane::common
