/*
 * Checks both directions between LedgerOptions and the bag of report options: what is read from
 * settings, what is written, and that the two agree.
 */
#include "core/reports/ledger/ledger_options.h"

#include <gtest/gtest.h>

#include "core/reports/framework/report_options.h"

namespace tallyvane::reports {
namespace {

using repositories::BalantaLayout;

TEST(LedgerOptionsTest, ReadsWhatTheSettingsHoldAndKeepsTheDefaultsOfTheRest) {
    EXPECT_EQ(LedgerOptions::From({}), LedgerOptions{});
    struct Case {
        ReportOptions settings;
        LedgerOptions expected;
    };
    // Each entry pairs a bag with the options expected from it; members left out of the expected
    // side stand at their defaults, so each entry also checks that nothing else moved.
    const Case cases[] = {
        {{{"BalantaLayout", std::string("SolduriInitialeAn")}}, {.balanta_layout = BalantaLayout::SolduriInitialeAn}},
        // The layout as users type it.
        {{{"balantalayout", std::string("Solduri inițiale")}}, {.balanta_layout = BalantaLayout::SolduriInitiale}},
        {{{"BalantaLayout", std::string("unknown")}}, {}},
        {{{"SkipEmptyRegisters", false}, {"IncludeOffBalanceSheet", false}},
         {.skip_empty_registers = false, .include_off_balance_sheet = false}},
        // Values of the wrong type keep the defaults: a setting never stops a run.
        {{{"SkipEmptyRegisters", std::string("false")}, {"BalantaLayout", std::int64_t{1}}}, {}},
        // Options of other families are none of the ledger's business.
        {{{"SkipEmptyPayroll", false}, {"OpFirstNumber", std::int64_t{5}}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LedgerOptions::From(c.settings), c.expected) << c.settings.ToString();
}

TEST(LedgerOptionsTest, WritesOnlyWhatDiffersFromTheDefaultsAndReadsItBack) {
    const LedgerOptions changed{.balanta_layout = BalantaLayout::SolduriInitialeSumeTotale,
                                .include_off_balance_sheet = false};
    // SkipEmptyRegisters starts as false while the options being written hold its default, true,
    // so WriteTo has to remove the entry and not just skip it. OpFirstNumber belongs to another
    // family and has to survive.
    ReportOptions options{{"SkipEmptyRegisters", false}, {"OpFirstNumber", std::int64_t{5}}};
    changed.WriteTo(options);
    EXPECT_EQ(options, (ReportOptions{{"OpFirstNumber", std::int64_t{5}},
                                      {"BalantaLayout", std::string("SolduriInitialeSumeTotale")},
                                      {"IncludeOffBalanceSheet", false}}));
    EXPECT_EQ(LedgerOptions::From(options), changed);
    EXPECT_TRUE(ReportOptions::Of(LedgerOptions{}).Empty());
    // Catches a layout whose written name Parse does not read back. SumePrecedente is the default,
    // so it is never written and comes back through its absence.
    for (const BalantaLayout layout : {BalantaLayout::SumePrecedente, BalantaLayout::SolduriInitiale,
                                       BalantaLayout::SolduriInitialeAn, BalantaLayout::SolduriInitialeSumeTotale}) {
        EXPECT_EQ(LedgerOptions::From(ReportOptions::Of(LedgerOptions{.balanta_layout = layout})).balanta_layout,
                  layout);
    }
}

}  // namespace
}  // namespace tallyvane::reports
