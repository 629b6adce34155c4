/*
 * Checks the profit-and-loss rules on small hand-made trial balances whose results can be added up
 * by hand. The helpers build rows from decimal texts: Line sets period and year-to-date amounts
 * apart, so a test can tell which columns were read, while Turnover gives both the same amounts.
 * The later tests cover the adjustments made before the figures are taken, with their effect on
 * matching lines, on accounts without a line and on empty maps.
 */
#include "core/repositories/ledger/sinteza_pnl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallyvane::repositories {
namespace {

using common::Decimal;

TEST(SintezaPnl, TellsTurnoverAccountsByTheirTrimmedCode) {
    struct Case {
        const char* code;
        bool turnover;
    };
    // The near misses matter most: 70 is too short, 709 is the discount, 741 and 7412 stop short
    // of 7411, and 6701 holds 701 but not at its start.
    const Case cases[] = {
        {"701", true},   {"7071", true}, {"708.01", true}, {"7411", true},  {"74112", true},
        {" 704 ", true}, {"70", false},  {"709", false},   {"741", false},  {"7412", false},
        {"711", false},  {"", false},    {"   ", false},   {"6701", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SintezaPnl::IsCifraAfaceriCredit(c.code), c.turnover) << c.code;
    EXPECT_EQ(SintezaPnl::Code(std::nullopt), "");
    EXPECT_EQ(SintezaPnl::Code(" 704\t"), "704");
}

BalantaRow Line(std::string code, const char* debit, const char* credit, const char* ytd_debit = "0",
                const char* ytd_credit = "0") {
    BalantaRow row;
    row.account_code = std::move(code);
    row.debit_turnover = Decimal::Parse(debit);
    row.credit_turnover = Decimal::Parse(credit);
    row.current_year_debit_total = Decimal::Parse(ytd_debit);
    row.current_year_credit_total = Decimal::Parse(ytd_credit);
    return row;
}

TEST(SintezaPnl, TurnoverIsTurnoverCreditsLessTradeDiscountsGranted) {
    // 758 is revenue but no turnover; the debit of a turnover account and the
    // credit of 709 do not count.
    const std::vector<BalantaRow> lines = {Line("704", "20", "1000", "40", "3000"),
                                           Line("709", "100", "7", "300"),
                                           Line("7411", "0", "50", "0", "60"),
                                           Line("758", "0", "30"),
                                           Line(" 7071 ", "0", "5"),
                                           Line("", "9", "9")};
    // 1000 of 704, less 100 debited to 709, plus 50 of 7411 and 5 of the padded 7071.
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn(lines, SintezaPnl::ColsLuna()), Decimal::Parse("955"));
    // 3000 - 300 + 60; 7071 has no year-to-date amount, so it adds nothing here.
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn(lines, SintezaPnl::ColsCumulat()), Decimal::Parse("2760"));
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn({}, SintezaPnl::ColsLuna()), Decimal());
}

}  // namespace
}  // namespace tallyvane::repositories

namespace tallyvane::repositories {
namespace {

using common::Decimal;

Decimal D(const char* text) { return Decimal::Parse(text); }

// With equal amounts in both column pairs, the period and year-to-date figures differ only through
// the arguments passed.
BalantaRow Turnover(std::string code, const char* debit, const char* credit) {
    BalantaRow row;
    row.account_code = std::move(code);
    row.debit_turnover = D(debit);
    row.credit_turnover = D(credit);
    row.current_year_debit_total = D(debit);
    row.current_year_credit_total = D(credit);
    return row;
}

TEST(SintezaPnl, RevenuesExpensesAndProfitFollowTheChartsRules) {
    // 709 lowers turnover and revenues; 7411 is turnover; 758 revenue only; 711 is
    // the stock variation, which only the caller's figure brings in.
    const std::vector<BalantaRow> lines = {Turnover("704", "0", "1000"), Turnover("709", "100", "0"),
                                           Turnover("7411", "0", "50"),  Turnover("758", "0", "30"),
                                           Turnover("711", "0", "500"),  Turnover(" 607 ", "400", "0"),
                                           Turnover("609", "0", "40"),   Turnover("419", "200", "700")};
    // 1000 - 100 + 50.
    EXPECT_EQ(SintezaPnl::CifraAfaceriIn(lines, SintezaPnl::ColsLuna()), D("950"));
    // The same 950 plus 30 of 758; the 500 on 711 stays out.
    EXPECT_EQ(SintezaPnl::VenituriIn(lines, SintezaPnl::ColsLuna()), D("980"));
    // 400 debited to 607 less 40 credited to 609.
    EXPECT_EQ(SintezaPnl::CheltuieliIn(lines, SintezaPnl::ColsLuna()), D("360"));
    EXPECT_EQ(SintezaPnl::MiscareAvansuriIn(lines, SintezaPnl::ColsCumulat()), D("500"));
    // Turnover of 950 plus the 500 by which the credits of 419 exceed its debits.
    EXPECT_EQ(SintezaPnl::CifraAfaceriTva(lines), D("1450"));
    // 980 + 500 - 360. The 500 comes from the argument, not from the 711 line.
    EXPECT_EQ(SintezaPnl::ProfitContabil(lines, D("500")), D("1120"));
    // 980 - 360: with a variation of zero, the 711 line leaves no trace in the profit.
    EXPECT_EQ(SintezaPnl::ProfitContabilLuna(lines, D("0")), D("620"));
    // A line without a code enters no figure.
    const std::vector<BalantaRow> blank = {Turnover("", "100", "100")};
    EXPECT_EQ(SintezaPnl::ProfitContabil(blank, D("0")), D("0"));
}

TEST(SintezaPnl, NettedTakesReversalsOffTheNormalSide) {
    SintezaPnl::StornoMap period;
    period.Add("704", D("100"), D("0"));
    SintezaPnl::StornoMap year;
    // The blank before this code and the one after the line's own check that both sides are
    // trimmed before they are matched.
    year.Add(" 704", D("150"), D("0"));
    year.Add("607", D("0"), D("20"));  // no line: appended after the period's keys
    BalantaRow line = Turnover("704 ", "100", "1000");
    // Set apart from the period's 1000, so that netting the wrong map into a column would show.
    line.current_year_credit_total = D("3000");
    line.prior_year_credit_total = D("7");
    line.account_name = "Venituri din servicii prestate";
    const std::vector<BalantaRow> netted = SintezaPnl::Netted({line, Turnover("401", "5", "6")}, period, year);
    ASSERT_EQ(netted.size(), 3u);
    // 1000 less the 100 reversed on the debit side; the debit turnover keeps its 100, as the
    // storno has no credit.
    EXPECT_EQ(netted[0].credit_turnover, D("900"));
    EXPECT_EQ(netted[0].debit_turnover, D("100"));
    // 3000 less the year's 150, not the period's 100.
    EXPECT_EQ(netted[0].current_year_credit_total, D("2850"));
    // The prior-year total and the account name must come through untouched, since netting
    // rewrites only four amounts of a line.
    EXPECT_EQ(netted[0].prior_year_credit_total, D("7"));
    EXPECT_EQ(netted[0].account_name, "Venituri din servicii prestate");
    EXPECT_EQ(netted[1].debit_turnover, D("5"));
    EXPECT_EQ(netted[2].account_code, "607");
    // 607 is only in the year's map, so its period turnover stays zero.
    EXPECT_EQ(netted[2].debit_turnover, D("0"));
    EXPECT_EQ(netted[2].current_year_debit_total, D("-20"));
    EXPECT_FALSE(netted[2].account_name.has_value());
    // Crosswise: 10 - 2 and 20 - 1.
    EXPECT_EQ(SintezaPnl::Net(D("10"), D("20"), {D("1"), D("2")}), std::make_pair(D("8"), D("19")));
}

TEST(SintezaPnl, LessTakeOverTakesLegsOffThePeriodOnly) {
    SintezaPnl::StornoMap legs;
    legs.Add("704", D("0"), D("5000"));
    legs.Add("602", D("300"), D("0"));
    BalantaRow line = Turnover("704", "0", "8000");
    const std::vector<BalantaRow> rows = SintezaPnl::LessTakeOver({line}, legs);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].credit_turnover, D("3000"));
    // The year-to-date total keeps the 5000 that left the period's turnover.
    EXPECT_EQ(rows[0].current_year_credit_total, D("8000"));
    EXPECT_EQ(rows[1].account_code, "602");
    // 602 has no line, so its leg of 300 becomes a new one with the sign turned.
    EXPECT_EQ(rows[1].debit_turnover, D("-300"));
    EXPECT_EQ(rows[1].current_year_debit_total, D("0"));
}

TEST(SintezaPnl, EmptyMapsLeaveTheLinesAsTheyAre) {
    const std::vector<BalantaRow> lines = {Turnover("704", "1", "2")};
    // Both addresses are noted before the calls, to tell moved storage from copied storage.
    const BalantaRow* data = lines.data();
    std::vector<BalantaRow> moved = lines;
    const BalantaRow* moved_data = moved.data();
    const std::vector<BalantaRow> same = SintezaPnl::LessTakeOver(SintezaPnl::Netted(std::move(moved), {}, {}), {});
    EXPECT_EQ(same.data(), moved_data);  // the very storage, not a copy
    EXPECT_NE(same.data(), data);
    // The decimal comma appears only where there are decimals: 100 prints without one.
    EXPECT_EQ(SintezaPnl::Storno({D("100"), D("0.50")}).ToString(), "Storno { Debit = 100, Credit = 0,50 }");
}

}  // namespace
}  // namespace tallyvane::repositories
