#include "core/reports/stock/gestiune_groups.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tallyvane::reports {
namespace {

struct Row {
    std::optional<std::string> code;
    std::optional<std::string> name;
    int number = 0;
};

struct Shown {
    std::string code;
    std::string caption;
    std::vector<int> numbers;
    bool operator==(const Shown&) const = default;
};

std::vector<Shown> Split(const std::vector<Row>& rows) {
    std::vector<Shown> shown;
    for (const auto& block : GestiuneGroups::Split<Row>(
             rows, [](const Row& r) { return r.code; }, [](const Row& r) { return r.name; })) {
        Shown s{block.code, block.caption, {}};
        for (const Row& row : block.rows) s.numbers.push_back(row.number);
        shown.push_back(s);
    }
    return shown;
}

TEST(GestiuneGroupsTest, OneBlockPerWarehouseInCodeOrder) {
    EXPECT_TRUE(Split({}).empty());
    // " 12 " and "12" are one block; "ab" and "AB" two; no code (null or blank) first.
    EXPECT_EQ(
        Split({{" 12 ", "Depozit", 1},
               {"ab", "Mic", 2},
               {"12", "Altul", 3},
               {"AB", "Mare", 4},
               {std::nullopt, "Fără", 5},
               {"  ", "Gol", 6}}),
        (std::vector<Shown>{{"", "Fără", {5, 6}}, {"12", "Depozit", {1, 3}}, {"AB", "Mare", {4}}, {"ab", "Mic", {2}}}));
    // Character order: "10" before "1A" before "2".
    EXPECT_EQ(Split({{"2", "Doi", 1}, {"10", "Zece", 2}, {"1A", "Unu A", 3}}),
              (std::vector<Shown>{{"10", "Zece", {2}}, {"1A", "Unu A", {3}}, {"2", "Doi", {1}}}));
    // The caption is the first row's, "Nedefinit" when it has no name, even when a later row has one.
    EXPECT_EQ(Split({{"01", "   ", 1}, {"01", "Central", 2}}), (std::vector<Shown>{{"01", "Nedefinit", {1, 2}}}));
}

TEST(GestiuneGroupsTest, Captions) {
    EXPECT_EQ(GestiuneGroups::CaptionFor(std::nullopt), "Nedefinit");
    EXPECT_EQ(GestiuneGroups::CaptionFor(" \t "), "Nedefinit");
    EXPECT_EQ(GestiuneGroups::CaptionFor("  Magazin  "), "Magazin");
}

}  // namespace
}  // namespace tallyvane::reports
