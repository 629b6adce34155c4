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

}  // namespace
}  // namespace tallyvane::output
