#include "testing/saga/win1250_text.h"

#include <gtest/gtest.h>

namespace tallyvane::testing {
namespace {

TEST(FoldToWin1250, KeepsWhatWin1250HoldsAndReplacesTheRest) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"Plain ASCII 123 & SRL", "Plain ASCII 123 & SRL"},
        // The Romanian letters WIN1250 has, cedilla forms included, stay.
        {"ăâîşţ ĂÂÎŞŢ", "ăâîşţ ĂÂÎŞŢ"},
        // Comma-below letters become the cedilla letters.
        {"Ștefănescu, Țăranu, Brașov, Constanța", "Ştefănescu, Ţăranu, Braşov, Constanţa"},
        // Other WIN1250 characters: euro sign, typographic quotes, en dash.
        {"€ „Saga” – ok", "€ „Saga” – ok"},
        // Characters outside WIN1250 become '?', one per character.
        {"Київ 😀 ñ", "???? ? ?"},
        // Invalid UTF-8 bytes become '?' too.
        {std::string("a\xC3") + "b\xFF", "a?b?"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FoldToWin1250(c.input), c.expected) << c.input;
}

}  // namespace
}  // namespace tallyvane::testing
