/*
 * Pins the behaviour of SintezaPerformance on small hand-built books, so that each expected figure
 * can be redone by hand. The rules tests call its static helpers directly on rows or account
 * pairs; the later tests pass a whole MonthlyPnl, often the one from Books with a few rows added,
 * through Compute and read the result. Every test builds its own data and shares no state with the
 * others, so they can run in any order.
 */
#include "core/reports/synthesis/sinteza_performance.h"

#include <gtest/gtest.h>

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::AccountMonth;
using repositories::BalantaRow;
using repositories::MonthlyPnl;
using AmountPair = SintezaPerformance::AmountPair;
using namespace std::chrono;

// Amounts go in as text, so a value such as 0.3 never passes through a binary double and can be
// compared exactly.
Decimal D(const char* text) { return Decimal::Parse(text); }

// Sets only the code and the two turnovers; opening and closing figures keep their defaults, so
// such a row suits only rules that work from turnovers.
BalantaRow Row(const char* code, const char* debit, const char* credit) {
    BalantaRow row;
    row.account_code = code;
    row.debit_turnover = D(debit);
    row.credit_turnover = D(credit);
    return row;
}

// The values are passed by position, and debit and credit have the same type: a swap would compile
// and only turn the sign of the figures.
AccountMonth Acc(int year, int month, const char* account, const char* debit, const char* credit) {
    return {year, month, account, D(debit), D(credit)};
}

TEST(SintezaPerformanceRulesTest, ReversalsTaxAndTotals) {
    // Analytic codes and codes with blanks around them count as well as the plain ones.
    for (const char* code : {"7812", "786.01", "754.01", " 7818 "})
        EXPECT_TRUE(SintezaPerformance::IsReversal(code)) << code;
    // Neither the bare group nor its sibling 7815 counts, so a test on the prefix 78 or 781 would
    // be too wide.
    for (const char* code : {"781", "78", "7815"}) EXPECT_FALSE(SintezaPerformance::IsReversal(code)) << code;

    // A credit on an expense account lowers it: 0 - 100 = -100. The next check is the mirror case,
    // a debit on a revenue account.
    EXPECT_EQ(SintezaPerformance::ExpenseAmounts(std::vector{Row("609", "0", "100")}),
              (std::vector<AmountPair>{{"609", D("-100")}}));
    EXPECT_EQ(SintezaPerformance::RevenueAmounts(std::vector{Row("709", "100", "0")}, D("0")),
              (std::vector<AmountPair>{{"709", D("-100")}}));
    // Analytic accounts are folded into their synthetic account: 607.01 and 607.02 give one line
    // of 10 + 5 = 15.
    EXPECT_EQ(SintezaPerformance::ExpenseAmounts(std::vector{Row("607.01", "10", "0"), Row("607.02", "5", "0")}),
              (std::vector<AmountPair>{{"607", D("15")}}));

    // Stock variation alone.
    EXPECT_EQ(SintezaPerformance::RevenueAmounts({}, D("-500")), (std::vector<AmountPair>{{"71", D("-500")}}));
    EXPECT_EQ(SintezaPerformance::VenituriTotale({}, D("-500")), D("-500"));

    // Income tax stays out of revenues and expenses.
    const std::vector<BalantaRow> taxed = {Row("794", "0", "300"), Row("691", "1000", "0"), Row("704", "0", "2000"),
                                           Row("628", "50", "0")};
    // The credit on 794 reduces the tax: 1000 - 300 = 700. Neither account may show up in the two
    // totals below.
    EXPECT_EQ(SintezaPerformance::Tax(taxed), D("700"));
    EXPECT_EQ(SintezaPerformance::VenituriTotale(taxed, D("0")), D("2000"));
    EXPECT_EQ(SintezaPerformance::CheltuieliTotale(taxed), D("50"));

    // A reversal of 50 against depreciation of 200.
    const std::vector<BalantaRow> reversed = {Row("7814", "0", "50"), Row("6814", "200", "0"), Row("754", "0", "10"),
                                              Row("654", "30", "0")};
    // A reversal lowers the category of the expense it undoes: 200 - 50 = 150 for 68 and 30 - 10 =
    // 20 for 65, together 170.
    const auto categories = SintezaPerformance::ExpenseCategories(reversed);
    EXPECT_EQ(categories.at("68"), D("150"));
    EXPECT_EQ(categories.at("65"), D("20"));
    EXPECT_EQ(SintezaPerformance::CheltuieliTotale(reversed), D("170"));
    // The same reversals must not count as revenue too, or the result would gain by them twice.
    EXPECT_EQ(SintezaPerformance::VenituriTotale(reversed, D("0")), D("0"));

    // The limit is half a unit, taken without regard to sign.
    EXPECT_FALSE(SintezaPerformance::Prints(D("0.49")));
    EXPECT_TRUE(SintezaPerformance::Prints(D("0.5")));
    EXPECT_TRUE(SintezaPerformance::Prints(D("-0.5")));
}

TEST(SintezaPerformanceRulesTest, ReversalsPrintByMonthOrInTotal) {
    const std::vector<SintezaPerformance::MonthKey> months = {2025y / January, 2025y / February};
    // Gives every month the same reversal, so with two months the total is twice the amount.
    const auto rows_of = [](const char* amount) {
        return [amount](SintezaPerformance::MonthKey) { return std::vector{Row("7812", "0", amount)}; };
    };
    EXPECT_TRUE(SintezaPerformance::ReversalPrints(rows_of("0.6"), months));
    EXPECT_TRUE(SintezaPerformance::ReversalPrints(rows_of("0.3"), months));  // 0.60 in total
    // Neither 0.2 in a month nor 0.40 in total reaches half a unit.
    EXPECT_FALSE(SintezaPerformance::ReversalPrints(rows_of("0.2"), months));
    // 704 is no reversal, so its amount does not matter.
    EXPECT_FALSE(SintezaPerformance::ReversalPrints([](auto) { return std::vector{Row("704", "0", "9")}; }, months));
}

//! An appendix over one month of `printing` lines that print (amounts 100, 99, …) and the hidden ones.
SintezaPerformance::AccountTable Appendix(int printing, std::vector<AmountPair> extra = {}) {
    const std::vector<SintezaPerformance::MonthKey> months = {2025y / March};
    std::vector<AmountPair> pairs;
    // Codes rise from 6100 while amounts fall from 100, so the lines cut off are the last ones
    // added.
    for (int i = 0; i < printing; ++i) pairs.emplace_back("6" + std::to_string(100 + i), Decimal(100 - i));
    pairs.insert(pairs.end(), extra.begin(), extra.end());
    return SintezaPerformance::AccountsByMonth(
        months, [&](std::size_t) { return pairs; }, 20,
        [](std::string_view code) { return SintezaPerformance::IsReversal(code); });
}

TEST(SintezaPerformanceRulesTest, TheAppendixShowsTheLargestLinesAndSumsTheRest) {
    // One line over the cut of 20 is still shown, as an others line standing for a single account
    // would save no room.
    auto table = Appendix(21);
    EXPECT_EQ(table.shown.size(), 21u);
    EXPECT_EQ(table.others_count, 0);
    // With two lines over the cut, those at i = 20 and i = 21 go to the others: 100 - 20 = 80 and
    // 100 - 21 = 79.
    table = Appendix(22);
    EXPECT_EQ(table.shown.size(), 20u);
    EXPECT_EQ(table.others_count, 2);
    EXPECT_EQ(table.OthersTotal(), D("80") + D("79"));
    // The hidden 0.3 already needs an others line, so the 21st printing line joins it there: 20
    // shown + 2 others = 22 accounts.
    table = Appendix(21, {{"6999", D("0.3")}});
    EXPECT_EQ(table.shown.size(), 20u);
    EXPECT_EQ(table.others_count, 2);
    EXPECT_EQ(table.AccountCount(), 22);
    EXPECT_EQ(table.Total(), table.total_months[0]);

    // A reversal that prints is shown after the ordinary lines, below the cut or not; one that does not goes to the
    // others.
    table = Appendix(22, {{"7812", D("-5")}, {"7813", D("-0.2")}});
    // 20 ordinary lines and 7812 make 21; the others are the lines of 80 and 79 and the 0.2 of
    // 7813.
    ASSERT_EQ(table.shown.size(), 21u);
    EXPECT_EQ(table.shown.back().code, "7812");
    EXPECT_EQ(table.others_count, 3);

    // A code whose months cancel out stays, as a hidden line; one that is zero every month goes.
    const std::vector<SintezaPerformance::MonthKey> two = {2025y / February, 2025y / March};
    table = SintezaPerformance::AccountsByMonth(
        two,
        [](std::size_t i) {
            // 628 has 0.3 and -0.3 and is counted among the others, 627 disappears, and 626 is the
            // one line shown.
            return std::vector<AmountPair>{{"628", i == 0 ? D("0.3") : D("-0.3")}, {"627", D("0")}, {"626", D("10")}};
        },
        8, nullptr);
    ASSERT_EQ(table.shown.size(), 1u);
    EXPECT_EQ(table.shown[0].name, "Cheltuieli poștale și taxe de telecomunicații");  // the account's own title
    EXPECT_EQ(table.others_count, 1);
}

//! A firm booking every month from January 2024: sales of 1,000 on 704, rent of 400,
//! income tax of 30 and 600 on 625 the year before only.
MonthlyPnl Books() {
    MonthlyPnl pnl;
    // Fifteen months, so that January to March is booked in both years.
    for (year_month m = 2024y / January; m <= 2025y / March; m += months{1}) {
        const int y = static_cast<int>(m.year());
        const int mo = static_cast<int>(static_cast<unsigned>(m.month()));
        pnl.accounts.push_back(Acc(y, mo, "704", "0", "1000"));
        pnl.accounts.push_back(Acc(y, mo, "612", "400", "0"));
        pnl.accounts.push_back(Acc(y, mo, "698", "30", "0"));
        // Gives the comparison a category with a prior figure and no current one.
        if (y == 2024) pnl.accounts.push_back(Acc(y, mo, "625", "600", "0"));
    }
    pnl.first_posting = 2024y / January / 3;
    return pnl;
}

TEST(SintezaPerformanceTest, TwelveMonthsEndingWithTheReportMonth) {
    // The twelve months open in April 2024 and each is set against the same month a year earlier,
    // hence April 2023.
    EXPECT_EQ(SintezaPerformance::FirstMonthToRead(2025y / March / 15), 2023y / April / 1);
    const auto result = SintezaPerformance::Compute(Books(), 2025y / March / 15);
    ASSERT_EQ(result.months.size(), 12u);
    EXPECT_EQ(result.months.front().label, "apr 24");
    EXPECT_EQ(result.months.back().label, "mar 25");
    EXPECT_EQ(result.ytd_from, 2025y / January / 1);
    EXPECT_EQ(result.ytd_to, 2025y / March / 15);
    const auto& march = result.months.back();
    EXPECT_EQ(march.venituri, D("1000"));
    EXPECT_EQ(march.cheltuieli, D("400"));
    EXPECT_EQ(march.impozit, D("30"));
    EXPECT_EQ(march.RezultatNet(), D("570"));
    EXPECT_EQ(march.venituri_an_trecut, D("1000"));
    EXPECT_FALSE(result.months.front().venituri_an_trecut);  // April 2023 had no data
    EXPECT_TRUE(march.has_data);

    // The year to date (January to March, to the month's end) against January to March 2024.
    EXPECT_EQ(result.impozit_ytd, D("90"));
    EXPECT_EQ(result.impozit_prior_ytd, D("90"));
    ASSERT_EQ(result.categories.size(), 2u);
    // Three months of rent, 3 x 400 = 1200, in both years.
    EXPECT_EQ(result.categories[0], (SintezaPerformance::Category{"61", "Cheltuieli cu serviciile executate de terți",
                                                                  D("1200"), D("1200")}));
    EXPECT_EQ(result.categories[1].code, "62");  // only last year
    EXPECT_EQ(result.categories[1].current, D("0"));
    // 3 x 600 = 1800, from January to March 2024.
    EXPECT_EQ(result.categories[1].prior, D("1800"));
    EXPECT_TRUE(result.has_prior_ytd);
    EXPECT_EQ(result.prior_why, SintezaComparison::NoComparison::None);
    EXPECT_TRUE(result.PriorCompared());
    // Income tax is in neither the categories nor the appendix; 794 is not among the revenues.
    for (const auto& line : result.expenses.shown) EXPECT_FALSE(line.code.starts_with("69")) << line.code;
    EXPECT_EQ(result.revenues.shown.size(), 1u);
    EXPECT_TRUE(result.has_monthly_turnover);
    EXPECT_FALSE(result.take_over_unsplit);
}

TEST(SintezaPerformanceTest, BooksStartingInTheReportYearHaveNoPriorYear) {
    MonthlyPnl pnl;
    pnl.accounts.push_back(Acc(2025, 2, "704", "0", "1000"));
    pnl.first_posting = 2025y / February / 3;
    const auto result = SintezaPerformance::Compute(pnl, 2025y / March / 31);
    // The figure of last year is absent, not zero, so a missing year can be told from a year
    // without sales.
    for (const auto& month : result.months) EXPECT_FALSE(month.venituri_an_trecut);
    EXPECT_FALSE(result.months.back().has_data);  // March: no posting, no stock variation
    // Revenue is zero here all the same; has_data is what marks the month as empty.
    EXPECT_EQ(result.months.back().venituri, D("0"));
    EXPECT_FALSE(result.has_prior_ytd);
    EXPECT_FALSE(result.PriorCompared());
    EXPECT_EQ(result.prior_why, SintezaComparison::NoComparison::BeforeFirstPosting);
}

TEST(SintezaPerformanceTest, ALumpTakenOverInMarchStaysOutOfMarchButInTheYearToDate) {
    MonthlyPnl pnl = Books();
    // The lump is entered both as a take-over leg and among the accounts. March then holds 1000 +
    // 5000 on 704, and the leg tells which 5000 to leave out.
    pnl.take_over_legs.push_back(Acc(2025, 3, "704", "0", "5000"));
    pnl.accounts.push_back(Acc(2025, 3, "704", "0", "5000"));
    pnl.take_over = 2025y / March / 20;
    auto result = SintezaPerformance::Compute(pnl, 2025y / March / 31);
    EXPECT_EQ(result.months.back().cifra_afaceri, D("1000"));
    EXPECT_EQ(result.take_over_unsplit, 2025y / March / 20);
    EXPECT_TRUE(result.appendix_take_over_unsplit);

    // Taken over in January: never left out.
    pnl.take_over_legs.back().month = 1;
    pnl.accounts.back().month = 1;
    result = SintezaPerformance::Compute(pnl, 2025y / March / 31);
    EXPECT_FALSE(result.take_over_unsplit);
    EXPECT_FALSE(result.appendix_take_over_unsplit);
    EXPECT_EQ(result.months[9].cifra_afaceri, D("6000"));
}

TEST(SintezaPerformanceTest, ACategoryNettingToZeroInBothYearsIsDropped) {
    MonthlyPnl pnl = Books();
    // Far too small to print, yet not zero, so category 65 stays in the list.
    pnl.accounts.push_back(Acc(2025, 1, "6588", "0.004", "0"));
    pnl.accounts.push_back(Acc(2025, 1, "6022", "100", "0"));
    pnl.accounts.push_back(Acc(2025, 2, "6022", "0", "0"));
    // The storno cancels the 100 of January, so 60 nets to zero in 2025; it has nothing in 2024
    // either and drops out.
    pnl.storno.push_back(Acc(2025, 1, "6022", "0", "100"));
    const auto result = SintezaPerformance::Compute(pnl, 2025y / March / 31);
    std::vector<std::string> codes;
    for (const auto& category : result.categories) codes.push_back(category.code);
    EXPECT_EQ(codes, (std::vector<std::string>{"61", "62", "65"}));
}

}  // namespace
}  // namespace tallyvane::reports
