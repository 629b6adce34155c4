#include "core/common/regex.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tallyvane::common {
namespace {

TEST(RegexTest, GroupsOfTheFirstMatch) {
    const Regex pattern(R"((\d+)\.(\d+)(?:\.(\d+))?)");
    const auto match = pattern.Match("release-2.10 then 3.4.5");
    ASSERT_TRUE(match);
    EXPECT_EQ(*match, (std::vector<std::string>{"2.10", "2", "10", ""}));
    EXPECT_FALSE(pattern.Match("no numbers"));
}

TEST(RegexTest, OptionsAndAnchors) {
    EXPECT_TRUE(Regex("^abc$").IsMatch("abc\n"));
    EXPECT_FALSE(Regex("^abc$", Regex::kDollarEndOnly).IsMatch("abc\n"));
    EXPECT_FALSE(Regex("Versiune").IsMatch("versiune"));
    EXPECT_TRUE(Regex("Versiune", Regex::kCaseless).IsMatch("VERSIUNE"));
    // Digits are ASCII digits only: an Arabic-Indic one is no \d.
    EXPECT_FALSE(Regex(R"(\d)").IsMatch("\u0663"));
    EXPECT_TRUE(Regex(R"(ț\s+\d)").IsMatch("ț 7"));
    // Bytes that are not UTF-8 never match, and never fail the match.
    EXPECT_FALSE(Regex("^[0-9]+$").IsMatch("12\xff"));
    EXPECT_TRUE(
        Regex("[0-9]+").IsMatch("\xff"
                                "12"));
}

TEST(RegexTest, ReplaceAllHandsEveryMatchItsGroups) {
    const Regex pattern(R"((pwd|key)=(\w+))", Regex::kCaseless);
    const auto masked = [](const std::vector<std::string>& g) { return g[1] + "=***"; };
    EXPECT_EQ(pattern.ReplaceAll("PWD=abc; key=x1 rest", masked), "PWD=***; key=*** rest");
    EXPECT_EQ(pattern.ReplaceAll("nothing here", masked), "nothing here");
    EXPECT_EQ(pattern.ReplaceAll("", masked), "");
    // An empty match moves on by a whole character, so multi-byte letters stay whole.
    EXPECT_EQ(Regex("x*").ReplaceAll("ăb", [](const auto&) { return std::string("-"); }), "-ă-b-");
}

TEST(RegexTest, APatternThatDoesNotCompileThrows) { EXPECT_THROW(Regex("(unclosed"), std::invalid_argument); }

}  // namespace
}  // namespace tallyvane::common
