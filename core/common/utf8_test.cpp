/*
 * Checks the decoder against whole sequences of one to four bytes and against broken ones, then
 * feeds what the encoder appends back through the decoder.
 */
#include "core/common/utf8.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

TEST(Utf8Test, DecodesEachLengthAndReadsBrokenBytesAsThemselves) {
    struct Case {
        std::string_view text;
        std::size_t at;
        char32_t code_point;
        std::size_t length;
    };
    // In the "x„" row decoding starts at byte 1, and 1 + 3 equals the size of 4, so a sequence
    // that ends exactly at the end of the text still counts as whole.
    const Case cases[] = {
        {"a", 0, U'a', 1},
        {"ș", 0, U'ș', 2},
        {"x„", 1, U'„', 3},
        {"\xF0\x9F\x98\x80", 0, U'\U0001F600', 4},
        {"\xC8", 0, 0xC8, 1},      // cut off by the end
        {"\xE2\x80", 0, 0xE2, 1},  // cut off by the end
        {"\xA0", 0, 0xA0, 1},      // a continuation byte alone
        {"\xFF"
         "a",
         0, 0xFF, 1},  // starts no sequence
    };
    for (const auto& c : cases) {
        const Utf8Char decoded = DecodeUtf8At(c.text, c.at);
        EXPECT_EQ(decoded.code_point, c.code_point) << c.text;
        EXPECT_EQ(decoded.length, c.length) << c.text;
    }
}

TEST(Utf8Test, AppendsEachLengthAsItDecodes) {
    // The values lie on both sides of each change in length: U+007F takes one byte and U+0080 two,
    // U+07FF two and U+0800 three, U+FFFD three and U+10000 four.
    for (const char32_t c : {U'a', U'\u007F', U'\u0080', U'ș', U'\u07FF', U'\u0800', U'„', U'\uFFFD', U'\U00010000',
                             U'\U0001F600', U'\U0010FFFF'}) {
        std::string text = "x";
        AppendUtf8(text, c);
        const Utf8Char decoded = DecodeUtf8At(text, 1);
        EXPECT_EQ(decoded.code_point, c);
        EXPECT_EQ(decoded.length, text.size() - 1);
    }
}

}  // namespace
}  // namespace tallyvane::common
