/*
 * Exercises a ReportOptions bag through its public calls alone. The first test reads one option of
 * each value type by name, with the wrong letter case and as the wrong type. The second runs a
 * chain of writes on one bag, so each expectation after it depends on all the calls before.
 */
#include "core/reports/framework/report_options.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

TEST(ReportOptionsTest, ReadsEachValueByNameIgnoringCaseAndOnlyAsItsOwnType) {
    // The explicit types settle which alternative of Value each entry holds, and the typed reads
    // below depend on that.
    const ReportOptions options{{"BalantaLayout", std::string("SolduriInitiale")},
                                {"SkipEmptyRegisters", false},
                                {"OpFirstNumber", std::int64_t{12}}};
    EXPECT_EQ(options.Text("balantalayout"), "SolduriInitiale");
    EXPECT_EQ(options.Flag("SKIPEMPTYREGISTERS"), false);
    EXPECT_EQ(options.Number("OpFirstNumber"), 12);
    // A value of another type reads as absent, so that its reader keeps the default.
    EXPECT_EQ(options.Flag("BalantaLayout"), std::nullopt);
    EXPECT_EQ(options.Text("OpFirstNumber"), std::nullopt);
    EXPECT_EQ(options.Number("SkipEmptyRegisters"), std::nullopt);
    EXPECT_EQ(options.Find("Missing"), nullptr);
    EXPECT_EQ(options.ToString(), "{BalantaLayout = SolduriInitiale, SkipEmptyRegisters = false, OpFirstNumber = 12}");
}

TEST(ReportOptionsTest, ASetValueKeepsItsPlaceAndADefaultOneLeavesTheBag) {
    ReportOptions options{{"A", true}, {"B", std::int64_t{1}}, {"C", std::string("x")}};
    // "b" finds the entry "B", which keeps its first spelling: entries compare names exactly, and
    // "B" is expected below.
    options.Set("b", std::int64_t{2});
    options.SetText("D", "new", "");
    options.SetFlag("A", true, true);  // the default: taken out
    options.SetNumber("E", 30, 30);    // the default of an absent one: not added
    options.SetText("C", "y", "x");    // changed: replaced in place
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(options.Entries().size(), 3u);
    EXPECT_EQ(options.Entries()[0], (ReportOptions::Entry{"B", std::int64_t{2}}));
    EXPECT_EQ(options.Entries()[1], (ReportOptions::Entry{"C", std::string("y")}));
    EXPECT_EQ(options.Entries()[2], (ReportOptions::Entry{"D", std::string("new")}));
    options.Erase("c");
    EXPECT_EQ(options, (ReportOptions{{"B", std::int64_t{2}}, {"D", std::string("new")}}));
    EXPECT_TRUE(ReportOptions{}.Empty());
    EXPECT_EQ(ReportOptions{}.ToString(), "{}");
}

}  // namespace
}  // namespace tallyvane::reports
