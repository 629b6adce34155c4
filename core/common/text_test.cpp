/*
 * Checks the white-space set, trimming, joining of lines and accent folding. Trimming and
 * blankness are checked on the same rows, since both rest on the same notion of white space.
 */
#include "core/common/text.h"

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

TEST(TextTest, WhiteSpaceIsTheWindowsSet) {
    for (char32_t c : {U' ', U'\t', U'\n', U'\v', U'\f', U'\r', U'\u0085', U'\u00A0', U'\u1680', U'\u2000', U'\u200A',
                       U'\u2028', U'\u2029', U'\u202F', U'\u205F', U'\u3000'}) {
        EXPECT_TRUE(IsWhiteSpace(c)) << static_cast<uint32_t>(c);
    }
    // These look blank or are control characters, but do not count: U+200B, U+2060 and U+FEFF have
    // no width, and U+001F lies just below the space.
    for (char32_t c : {U'a', U'\0', U'\x1F', U'\u200B', U'\uFEFF', U'\u180E', U'_', U'\u2060'}) {
        EXPECT_FALSE(IsWhiteSpace(c)) << static_cast<uint32_t>(c);
    }
}

TEST(TextTest, TrimRemovesWhiteSpaceAtTheEnds) {
    struct Case {
        const char* text;
        const char* trim;
        const char* start;
        const char* end;
    };
    // Each row gives the text, then the results of Trim, TrimStart and TrimEnd. White space inside
    // the text stays, as "a  b" shows.
    const Case cases[] = {
        {"", "", "", ""},
        {" \t\r\n", "", "", ""},
        {"  Alfa SRL \r\n", "Alfa SRL", "Alfa SRL \r\n", "  Alfa SRL"},
        {"\u00A0Țară\u3000", "Țară", "Țară\u3000", "\u00A0Țară"},
        {"a  b", "a  b", "a  b", "a  b"},
        {"\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B", "\u200Bx\u200B"},  // zero-width space is no white space
        {"\xFF ", "\xFF", "\xFF ", "\xFF"},                                    // a stray byte stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Trim(c.text), c.trim);
        EXPECT_EQ(TrimStart(c.text), c.start);
        EXPECT_EQ(TrimEnd(c.text), c.end);
        // A text is blank exactly when trimming leaves nothing, so the trimmed column serves for
        // this check too.
        EXPECT_EQ(IsBlank(c.text), std::string(c.trim).empty());
    }
}

TEST(TextTest, OneLineJoinsTheLinesOfAMessage) {
    // "a \nb" gets no second space because one already stands before the break, and the break that
    // closes the first message leaves nothing behind.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Unable to complete network request\n-Failed to establish a connection.\n",
         "Unable to complete network request -Failed to establish a connection."},
        {"a\r\nb", "a b"},
        {"a \nb", "a b"},
        {"one line", "one line"},
        {"\n\n", ""},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(OneLine(text), line) << text;
}

TEST(TextTest, RemoveDiacriticsFoldsLettersToTheirBase) {
    // ș with a comma and ş with a cedilla both fold to s. In "Łódź" only the Ł stays, because its
    // stroke is not a separable mark. The plain ASCII and empty rows come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"ăâîșțĂÂÎȘȚ", "aaistAAIST"},
        {"şţŞŢ", "stST"},
        {"Învățământ și știință", "Invatamant si stiinta"},
        {"Crème brûlée, Ångström, Müller, Łódź", "Creme brulee, Angstrom, Muller, Łodz"},
        {"plain ASCII 123", "plain ASCII 123"},
        {"", ""},
    };
    for (const auto& [text, folded] : cases) EXPECT_EQ(RemoveDiacritics(text), folded) << text;
}

}  // namespace
}  // namespace tallyvane::common
