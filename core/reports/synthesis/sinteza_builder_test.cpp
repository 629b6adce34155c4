#include "core/reports/synthesis/sinteza_builder.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

using namespace std::chrono;

TEST(SintezaBuilderTest, PeriodLabelNamesEachShapeOfSpan) {
    struct Case {
        year_month_day from, to;
        const char* label;
    };
    const Case cases[] = {
        {2025y / March / 1, 2025y / March / 31, "martie 2025"},
        {2024y / February / 1, 2024y / February / 29, "februarie 2024"},
        {2025y / April / 1, 2025y / June / 30, "trimestrul II 2025"},
        {2025y / October / 1, 2025y / December / 31, "trimestrul IV 2025"},
        {2025y / July / 1, 2025y / December / 31, "semestrul II 2025"},
        {2025y / January / 1, 2025y / December / 31, "anul 2025"},
        // Three months that are not a calendar quarter, and a half-year that starts in April.
        {2025y / February / 1, 2025y / April / 30, "februarie – aprilie 2025"},
        {2025y / April / 1, 2025y / September / 30, "aprilie – septembrie 2025"},
        {2024y / November / 1, 2025y / January / 31, "noiembrie 2024 – ianuarie 2025"},
        // Days never show: part of one month is named like the month, a ragged span by its months.
        {2025y / March / 10, 2025y / March / 20, "martie 2025"},
        {2025y / January / 15, 2025y / March / 31, "ianuarie – martie 2025"},
        {2024y / January / 1, 2024y / December / 30, "ianuarie – decembrie 2024"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaBuilder::PeriodLabel(c.from, c.to), c.label) << c.label;
}

}  // namespace
}  // namespace tallyvane::reports
