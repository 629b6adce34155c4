/*
 * Checks the withheld tax against a table of hand-computed results, then the final rounding and
 * the capped health contribution on their own. The table goes through Compute and so covers the
 * choice of taxes as well as their sums. Many rows come in pairs on the two sides of a date on
 * which a rule changes, which pins down whether the limit day belongs to the old rule or the new
 * one.
 */
#include "core/repositories/ledger/withholding_tax.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tallyvane::repositories {
namespace {

using common::Decimal;
using std::chrono::year_month_day;

year_month_day Ymd(int y, unsigned m, unsigned d) {
    return std::chrono::year{y} / std::chrono::month{m} / std::chrono::day{d};
}

// Amounts are kept as text so that Decimal::Parse reads a value such as 1004.50 without a
// floating-point literal in between. The code is optional because an absent code and an empty one
// are separate inputs.
struct Case {
    const char* why;
    std::optional<std::string> code;
    year_month_day date;
    const char* amount;
    const char* withheld;
};

// Worked out by hand: each tax is rounded to whole lei by itself.
const Case kCases[] = {
    {"income 2 % + health 5.5 % of 60 %", "1", Ymd(2024, 5, 10), "1000", "53"},
    {"health base 75 % in 2014", "1", Ymd(2014, 12, 31), "1000", "61"},              // 20 + 750 × 5.5 % = 41.25
    {"health base capped at 12075 in 2015", "1", Ymd(2015, 6, 1), "20000", "1064"},  // 400 + 664.125
    {"health base capped at 13405 until January 2017", "1", Ymd(2017, 1, 31), "30000", "1337"},  // 600 + 737.275
    {"health base capped at 15655 from February 2017", "1", Ymd(2017, 2, 1), "30000", "1461"},   // 600 + 861.025
    {"code 2 on 31 July 2025: only the environment fund", "2", Ymd(2025, 7, 31), "1000", "20"},
    {"code 2 after July 2025: also 10 %", "2", Ymd(2025, 9, 1), "1000", "120"},
    {"code 2 on 30 June 2019: the fund is 3 %", "2", Ymd(2019, 6, 30), "1000", "30"},
    {"code 2 in 2015: 16 % and the fund at 3 %", "2", Ymd(2015, 3, 1), "1000", "190"},
    {"code 3 before July 2019 pays nothing", "3", Ymd(2019, 6, 30), "1000", "0"},
    {"code 3 from July 2019 pays the fund at 2 %", "3", Ymd(2019, 7, 1), "1000", "20"},
    {"code 3 in 2015: 16 % only", "3", Ymd(2015, 12, 31), "1000", "160"},
    {"rent 16 % of 60 % and health in 2016", "4", Ymd(2016, 6, 30), "10000", "1290"},
    {"rent 16 % of 75 % and health in 2015", "4", Ymd(2015, 6, 30), "10000", "1613"},  // 1200 + 412.5 → 413
    {"rent 16 % of 60 %, no health in 2018", "4", Ymd(2018, 6, 30), "10000", "600"},
    {"rent 10 % of 80 % from 2024", "4", Ymd(2024, 1, 1), "10000", "800"},
    {"rent 16 % of 60 % in 2017 with health", "4", Ymd(2017, 12, 31), "10000", "1290"},
    {"code 5: 16 % until 2017", "5", Ymd(2017, 12, 31), "1000", "160"},
    {"code 5: 10 % after 2017", "5", Ymd(2018, 1, 1), "1000", "100"},
    {"code B is code 5", "B", Ymd(2018, 1, 1), "1000", "100"},
    {"code 6: 600 lei are free", "6", Ymd(2020, 1, 1), "1600", "100"},
    {"code 6: a negative base gives nothing", "6", Ymd(2020, 1, 1), "500", "0"},
    {"code 7: 7 %, a small tax is still 1 leu", "7", Ymd(2020, 1, 1), "3", "1"},
    {"code 8: 10 % of 60 %", "8", Ymd(2020, 1, 1), "1000", "60"},
    {"code 9: 5 % up to 2022", "9", Ymd(2022, 12, 31), "1000", "50"},
    {"code 9: 8 % in 2023", "9", Ymd(2023, 1, 1), "1000", "80"},
    {"code 9: 8 % in 2024", "9", Ymd(2024, 6, 1), "1000", "80"},
    {"code 9: 10 % in 2025", "9", Ymd(2025, 6, 1), "1000", "100"},
    {"code 9: 16 % from 2026", "9", Ymd(2026, 1, 1), "1000", "160"},
    {"code A: 2000 lei are free", "A", Ymd(2020, 1, 1), "3000", "100"},
    {"code A: a negative base gives nothing", "A", Ymd(2020, 1, 1), "1500", "0"},
    {"code C: nothing before 2024", "C", Ymd(2023, 12, 31), "1000", "0"},
    {"code C: 10 % of 80 % from 2024", "C", Ymd(2024, 1, 1), "1000", "80"},
    {"code D: nothing before 2026", "D", Ymd(2025, 12, 31), "1000", "0"},
    {"code D: 16 % from 2026", "D", Ymd(2026, 1, 1), "1000", "160"},
    {"code N: nothing before 2025", "N", Ymd(2024, 12, 31), "1000", "0"},
    {"code N: 2 % from 2025", "N", Ymd(2025, 1, 1), "1000", "20"},
    {"blanks around the code are ignored", " 9 ", Ymd(2022, 1, 1), "1000", "50"},
    {"two characters are no code", "9A", Ymd(2022, 1, 1), "1000", "0"},
    {"letter case is significant", "c", Ymd(2024, 1, 1), "1000", "0"},
    {"an unknown code", "X", Ymd(2024, 1, 1), "1000", "0"},
    {"the empty code", "", Ymd(2024, 1, 1), "1000", "0"},
    {"no code at all", std::nullopt, Ymd(2024, 1, 1), "1000", "0"},
    {"amounts are rounded to lei before the rate", "5", Ymd(2020, 1, 1), "1004.50", "101"},  // 1005 × 10 %
    {"each tax is rounded by itself", "2", Ymd(2025, 9, 1), "1005", "121"},  // 100.5 → 101, 20.1 → 20
};

// Rows with several taxes add figures rounded one by one. Rent of 10000 in 2016 has a base of
// 6000: 960 income tax plus 330 health contribution make 1290. Code "2" on 1005 in September 2025
// gives 101 + 20 = 121; rounding only the sum of 100.5 and 20.1 would also give 121, while the
// 2015 rent row, 1200 + 412.5, shows the half leu going up to 1613.
TEST(WithholdingTaxTest, ByTaxCodeAndDate) {
    for (const Case& c : kCases) {
        // Puts the row's description into a failure message, since all rows share one assertion.
        SCOPED_TRACE(c.why);
        // The optional string converts to an optional view that borrows the table's text, which
        // lives for the whole program. The second call only prints the actual value on a mismatch.
        EXPECT_EQ(WithholdingTax::Compute(c.date, c.code, Decimal::Parse(c.amount)), Decimal::Parse(c.withheld))
            << WithholdingTax::Compute(c.date, c.code, Decimal::Parse(c.amount)).ToString();
    }
}

TEST(WithholdingTaxTest, SalRoundNeverRoundsAPositiveTaxToNothing) {
    // The values surround the switch at half a leu: 0.49 is lifted to 1 by the special rule, 0.5
    // reaches 1 by ordinary rounding. The pair 2.5 and 3 tells halves away from zero from halves
    // to even, which would give 2; 1.5 gives 2 either way.
    const std::pair<const char*, const char*> cases[] = {
        {"0.01", "1"}, {"0.49", "1"}, {"0", "0"}, {"-3", "0"}, {"0.5", "1"}, {"1.5", "2"}, {"2.5", "3"}, {"2.49", "2"},
    };
    for (const auto& [x, expected] : cases) {
        EXPECT_EQ(WithholdingTax::SalRound(Decimal::Parse(x)), Decimal::Parse(expected)) << x;
    }
}

// Calls the helper directly, so the cap shows without the 400 lei of income tax that the code "1"
// row for the same amount and year adds to reach 1064.
TEST(WithholdingTaxTest, HealthContributionOn20000LeiIn2015IsCapped) {
    // 75 % of 20000 is 15000, capped at 12075; 5.5 % of it is 664.125.
    EXPECT_EQ(WithholdingTax::SanatatePf(20000, Ymd(2015, 5, 1)), 664);
}

}  // namespace
}  // namespace tallyvane::repositories
