#include "core/common/text_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::common {
namespace {

//! Each text once, numbered in the order it came, whatever it holds (the
//! empty text, one longer than a block, texts alike but for one byte) and
//! however many there are: the lookup grows and still finds every one.
TEST(TextTableTest, EveryTextIsKeptOnceUnderItsNumber) {
    TextTable table;
    const std::string long_text(40'000, 'x');
    const std::vector<std::string> texts = {"",        "/out/Alfa",     "/out/Alfa/",          "/out/alfa",
                                            long_text, long_text + "y", std::string("a\0b", 3)};
    for (std::uint32_t i = 0; i < texts.size(); ++i) EXPECT_EQ(table.Intern(texts[i]), i) << i;
    for (int i = 0; i < 100'000; ++i) table.Intern("text " + std::to_string(i));
    EXPECT_EQ(table.Size(), texts.size() + 100'000);
    for (std::uint32_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(table.Find(texts[i]), i) << i;
        EXPECT_EQ(table.Intern(texts[i]), i) << i;
        EXPECT_EQ(table.Text(i), texts[i]) << i;
    }
    EXPECT_EQ(table.Text(*table.Find("text 99999")), "text 99999");
    EXPECT_FALSE(table.Find("text 100000"));
    EXPECT_FALSE(TextTable().Find(""));
}

}  // namespace
}  // namespace tallyvane::common
