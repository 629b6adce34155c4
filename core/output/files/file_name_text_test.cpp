#include "core/output/files/file_name_text.h"

#include <gtest/gtest.h>

namespace tallyvane::output {
namespace {

TEST(FileNameTextTest, SlugTruncateAndFill) {
    EXPECT_EQ(FileNameText::Slug(""), "");
    EXPECT_EQ(FileNameText::Slug(" a<b>c|d:e*f?g\\h/i\"j\x01 "), "a_b_c_d_e_f_g_h_i_j_");
    // Cut at character boundaries, by characters or bytes, whichever comes first.
    EXPECT_EQ(FileNameText::Truncate("ăîșțâ", 3, 100), "ăîș");
    EXPECT_EQ(FileNameText::Truncate("ăîșțâ", 10, 5), "ăî");
    EXPECT_EQ(FileNameText::TrimChars("_-a b-_", FileNameText::kEdgeChars), "a b");
    // A token that gives nothing takes its separators along.
    const auto value_of = [](std::string_view token) { return token == "a" ? std::string("A") : std::string(); };
    EXPECT_EQ(FileNameText::Fill("{a} - {b}_{a}", value_of), "A_A");
    EXPECT_EQ(FileNameText::Fill("{b}_{a}.", value_of), "A");
}

//! A text too long loses its middle: both ends stay around "…", within the
//! characters and the bytes given.
TEST(FileNameTextTest, ElideKeepsBothEnds) {
    std::string wide;
    for (int i = 0; i < 20; ++i) wide += "ş";  // two bytes each
    struct Case {
        std::string text;
        std::size_t characters, bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"Depozit hala 1", 14, 200, "Depozit hala 1"},
        {"Depozit central hala 1", 11, 200, "Depoz…ala 1"},
        {"Depozit central hala 1", 12, 200, "Depoz…hala 1"},
        {"Depozit central hala 1", 14, 200, "Depozi…hala 1"},  // no blank beside the ellipsis
        {wide + "x", 50, 12, "şş…şşx"},
        {"abcdef", 2, 200, "ab"},  // no room for an ellipsis and both ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string elided = FileNameText::Elide(c.text, c.characters, c.bytes);
        EXPECT_EQ(elided, c.expected);
        EXPECT_LE(FileNameText::Length(elided), c.characters);
        EXPECT_LE(elided.size(), c.bytes);
    }
}

}  // namespace
}  // namespace tallyvane::output
