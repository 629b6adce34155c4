/*
 * Checks the calculation and wording helpers of SintezaBuilder, along with
 * SintezaIdentity::PrintableCif, on literal inputs, without a connection or a repository. Small
 * factories turn decimal strings into month points, partner rows and trial balance rows, filling
 * just the fields the helper under test reads. Several tests chain helpers as their results are
 * meant to flow: partner rows go through PartnerList into TopAndRest, and balance rows through
 * AssociateRows into the two associate sums. Expected values are exact decimals, so rounding to
 * whole lei is tested at its edges.
 */
#include "core/reports/synthesis/sinteza_builder.h"

#include <gtest/gtest.h>

#include "core/reports/synthesis/sinteza_identity.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;

// Parses from text so that amounts such as 0.3 are exact decimals, with no detour through binary
// floating point.
Decimal D(const char* text) { return Decimal::Parse(text); }

// Runs the label and the prior-period label over the same spans, because a span may be named like
// a month and still not compare as one.
TEST(SintezaBuilderTest, PeriodLabelNamesEachShapeOfSpan) {
    struct Case {
        year_month_day from, to;
        const char* label;
        const char* prior;
    };
    // The last two columns go together: a prior label such as "luna trecută" needs a complete
    // calendar month, quarter, half-year or year. 1 to 15 March is labelled "martie 2025" but
    // compares with "perioada precedentă". February 2024 ends on the 29th, so a leap year's full
    // month must be recognised too.
    const Case cases[] = {
        {2025y / March / 1, 2025y / March / 31, "martie 2025", "luna trecută"},
        {2024y / February / 1, 2024y / February / 29, "februarie 2024", "luna trecută"},
        {2025y / April / 1, 2025y / June / 30, "trimestrul II 2025", "trimestrul trecut"},
        {2025y / October / 1, 2025y / December / 31, "trimestrul IV 2025", "trimestrul trecut"},
        {2025y / July / 1, 2025y / December / 31, "semestrul II 2025", "semestrul trecut"},
        {2025y / January / 1, 2025y / December / 31, "anul 2025", "anul trecut"},
        // Three months that are not a calendar quarter, and a half-year that starts in April.
        {2025y / February / 1, 2025y / April / 30, "februarie – aprilie 2025", "perioada precedentă"},
        {2025y / April / 1, 2025y / September / 30, "aprilie – septembrie 2025", "perioada precedentă"},
        {2024y / November / 1, 2025y / January / 31, "noiembrie 2024 – ianuarie 2025", "perioada precedentă"},
        {2024y / January / 1, 2025y / December / 31, "ianuarie 2024 – decembrie 2025", "perioada precedentă"},
        // Days never show: part of one month is named like the month, a ragged span by its months.
        {2025y / March / 1, 2025y / March / 15, "martie 2025", "perioada precedentă"},
        {2025y / March / 10, 2025y / March / 20, "martie 2025", "perioada precedentă"},
        {2025y / January / 15, 2025y / March / 31, "ianuarie – martie 2025", "perioada precedentă"},
        {2024y / January / 1, 2024y / December / 30, "ianuarie – decembrie 2024", "perioada precedentă"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SintezaBuilder::PeriodLabel(c.from, c.to), c.label) << c.label;
        EXPECT_EQ(SintezaBuilder::PriorPeriodLabel(c.from, c.to), c.prior) << c.label;
    }
    // A span whose end precedes its start has no named shape.
    EXPECT_EQ(SintezaBuilder::ShapeOf(2025y / March / 31, 2025y / March / 1), SintezaBuilder::PeriodShape::Other);
    EXPECT_EQ(SintezaBuilder::Roman(4), "IV");
    // Beyond the four quarters the number comes back in ordinary digits.
    EXPECT_EQ(SintezaBuilder::Roman(5), "5");
}

// The rule goes by a run of exactly 13 digits, found anywhere in the text. Other codes are kept
// with only their outer blanks trimmed, and a blank or absent code gives nothing.
TEST(SintezaBuilderTest, APersonalNumericCodeIsNeverPrinted) {
    struct Case {
        std::optional<std::string_view> code;
        std::optional<std::string> printable;
    };
    const Case cases[] = {
        {"1850101123456", std::nullopt}, {" CNP 1850101123456 x", std::nullopt},  // 13 digits wherever they stand
        {"RO 12345678", "RO 12345678"},  {"  RO12345678 ", "RO12345678"},        {"   ", std::nullopt},
        {std::nullopt, std::nullopt},    {"18501011234567", "18501011234567"},  // 14 digits: not a personal code
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaIdentity::PrintableCif(c.code), c.printable);
}

// Covers both identity lines: parts are trimmed, and blank or absent ones vanish together with
// their label and separator, so no stray dot remains.
TEST(SintezaBuilderTest, IdentityLinesJoinTheirNonBlankParts) {
    EXPECT_EQ(SintezaBuilder::CabinetSubLine("RO123", " J40/1/2020 ", " 0722 000 000 ", "office@cabinet.ro"),
              "CUI RO123 · J40/1/2020 · tel. 0722 000 000 · office@cabinet.ro");
    EXPECT_EQ(SintezaBuilder::CabinetSubLine(" ", "J40/1/2020", std::nullopt, "office@cabinet.ro"),
              "J40/1/2020 · office@cabinet.ro");
    // With nothing to join the line is empty, without separators.
    EXPECT_EQ(SintezaBuilder::CabinetSubLine(std::nullopt, std::nullopt, "  ", "  "), "");
    // The 13-digit code is withheld along with its "CIF" label, and the line starts at the next
    // part.
    EXPECT_EQ(SintezaBuilder::ClientIdLine("2850101123456", "J12/3/2019", "Capital social 200 lei"),
              "J12/3/2019 · Capital social 200 lei");
    EXPECT_EQ(SintezaBuilder::ClientIdLine("RO 987", std::nullopt, ""), "CIF RO 987");
}

// Rounding comes before both the sign test and the division, so the cases sit on either side of
// half a leu.
TEST(SintezaBuilderTest, DeltaComparesWholeLeiAndNeedsBothPositive) {
    struct Case {
        const char* value;
        std::optional<Decimal> prior;
        std::optional<Decimal> delta;
    };
    // First case: 1250.40 and 1000.49 become 1250 and 1000, hence exactly 0.25; unrounded amounts
    // would give a slightly different ratio. In the fourth, 0.5 becomes 1 and (1 - 10) / 10 =
    // -0.9.
    const Case cases[] = {
        {"1250.40", D("1000.49"), D("0.25")}, {"500", D("0.4"), std::nullopt},  // the prior is 0 in whole lei
        {"-300", D("1000"), std::nullopt},    {"0.5", D("10"), D("-0.9")},      // 0.5 rounds away from zero, to 1
        {"100", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaBuilder::Delta(D(c.value), c.prior), c.delta) << c.value;
    // 101 - 51: both halves round up before the subtraction.
    EXPECT_EQ(SintezaBuilder::PrintedFlux(D("100.5"), D("50.5")), D("50"));
    EXPECT_TRUE(SintezaBuilder::Prints(D("0.5")));
    EXPECT_TRUE(SintezaBuilder::Prints(D("-0.5")));
    EXPECT_FALSE(SintezaBuilder::Prints(D("0.49")));
}

TEST(SintezaBuilderTest, SubLinesSayWhatTheFigureCovers) {
    EXPECT_EQ(SintezaBuilder::VanzariSub(false, true, D("0")), "vândut în lună, fără TVA");
    // A negative discount total counts just as a positive one does.
    EXPECT_EQ(SintezaBuilder::VanzariSub(true, false, D("-12.50")), "vândut în perioadă, după reduceri");
    EXPECT_EQ(SintezaBuilder::VanzariSub(true, true, D("0.01")), "vândut în perioadă, fără TVA, după reduceri");
    // 0.3 lei of loans rounds to zero, so the loans are not mentioned.
    EXPECT_EQ(SintezaBuilder::IncasariSub(D("0.3"), D("0")), "casă + bancă, fără viramente");
    // 0.6 rounds to 1 leu, enough for the settlement wording to appear.
    EXPECT_EQ(SintezaBuilder::IncasariSub(D("5000"), D("0.6")),
              "casă + bancă + în decontare, fără viramente, inclusiv credite");
    // On this date no cash ceiling applies, so the line ends after the balance date; the next
    // check has one in force.
    EXPECT_EQ(SintezaBuilder::DisponibilCasaSub(2023y / November / 10), "sold la 10.11");
    EXPECT_EQ(SintezaBuilder::DisponibilCasaSub(2025y / March / 31), "sold la 31.03 · plafon de casă 50.000 lei");
}

// Fills just what PriorPeriodTotals reads; the other figures of the point keep their defaults.
MonthPoint Point(int year, int month, const char* sales, const char* receipts, const char* payments) {
    MonthPoint point;
    point.year = year;
    point.month = month;
    point.vanzari = D(sales);
    point.incasari = D(receipts);
    point.plati = D(payments);
    return point;
}

// The series runs from January to June 2025 with equal months, so a total shows how many months
// were summed.
TEST(SintezaBuilderTest, PriorTotalsNeedTheWholePrecedingSpanInTheSeries) {
    std::vector<MonthPoint> points;
    for (int month = 1; month <= 6; ++month) points.push_back(Point(2025, month, "100", "10.5", "5.5"));
    // A month compares with the month before.
    auto totals = SintezaBuilder::PriorPeriodTotals(points, 2025y / June / 1, 1);
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->plati, D("5.5"));
    EXPECT_EQ(totals->flux_numerar, D("5"));  // 11 − 6 in whole lei
    // April to June compares with January to March.
    totals = SintezaBuilder::PriorPeriodTotals(points, 2025y / April / 1, 3);
    ASSERT_TRUE(totals);
    // Three months of 100, 10.5 and 5.5. The flux is 32 - 17 = 15, from 31.5 and 16.5 rounded
    // after summing.
    EXPECT_EQ(*totals, (SintezaBuilder::PeriodTotals{D("300"), D("31.5"), D("16.5"), D("15")}));
    // January to June: the series holds nothing before January.
    EXPECT_FALSE(SintezaBuilder::PriorPeriodTotals(points, 2025y / January / 1, 6));
    // The window is December 2024 and January 2025. One of its two months is present, which is not
    // enough.
    EXPECT_FALSE(SintezaBuilder::PriorPeriodTotals(points, 2025y / February / 1, 2));
}

// Charges and settlements default to zero, so the closing balance is then the opening one.
repositories::PartnerBalanceRow Partner(const char* code, std::optional<std::string> name, const char* opening,
                                        const char* charges = "0", const char* settlements = "0") {
    repositories::PartnerBalanceRow row;
    row.partner_code = code;
    row.partner_name = std::move(name);
    row.opening_balance = D(opening);
    row.charges_in_period = D(charges);
    row.settlements_in_period = D(settlements);
    return row;
}

TEST(SintezaBuilderTest, PartnerListsKeepPositiveBalancesLargestFirst) {
    // Beta closes at 1000 + 2000 = 3000, equal to C, to test the tie. The padded name and code
    // test trimming.
    const std::vector<repositories::PartnerBalanceRow> rows = {
        Partner("D", "Delta", "800"),    Partner("B", " Beta ", "1000", "2000"),
        Partner("A", "Alfa", "5000"),    Partner(" C ", "  ", "3000"),
        Partner("E", "Epsilon", "0.30"), Partner("F", "Avans", "1000", "0", "1200"),  // an advance received: −200
    };
    const std::vector<NamedAmount> list = SintezaBuilder::PartnerList(rows);
    // Six partners less the one at -200; Epsilon's 0.30 is still in the list.
    ASSERT_EQ(list.size(), 5u);
    const auto [top, rest] = SintezaBuilder::TopAndRest(list);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0], (NamedAmount{"Alfa", D("5000"), std::nullopt}));
    EXPECT_EQ(top[1].name, "Beta");  // equal amounts keep the read's order
    EXPECT_EQ(top[2].name, "C");     // a blank name gives the code
    ASSERT_EQ(rest.size(), 2u);
    // The rest holds everything after the top three, including the 0.30 that would not print.
    EXPECT_EQ(rest[0].amount, D("800"));
    EXPECT_EQ(rest[1].amount, D("0.30"));

    const std::vector<NamedAmount> two = {{"X", D("10"), std::nullopt}, {"Y", D("0.2"), std::nullopt}};
    const auto [top_two, rest_two] = SintezaBuilder::TopAndRest(two);
    // Fewer than three lines may make the top: a slot is left unfilled when the amount rounds to
    // zero, and that line goes to the rest.
    EXPECT_EQ(top_two.size(), 1u);  // 0.20 lei does not print
    EXPECT_EQ(rest_two.size(), 1u);
}

// Gives the period's turnover and the year's totals the same amounts, so a row can serve helpers
// reading either.
repositories::BalantaRow Row(const char* code, const char* debit, const char* credit,
                             std::optional<std::string> name = std::nullopt) {
    repositories::BalantaRow row;
    row.account_code = code;
    row.account_name = std::move(name);
    row.debit_turnover = D(debit);
    row.credit_turnover = D(credit);
    row.current_year_debit_total = D(debit);
    row.current_year_credit_total = D(credit);
    return row;
}

TEST(SintezaBuilderTest, TopExpensesGroupBySyntheticAccount) {
    // The first 6022 row has a blank name, so the group must take its name from the second. The
    // 609, 691 and 401 rows are passed over, and 6588 drops out at -5.
    const std::vector<repositories::BalantaRow> rows = {
        Row("6022.01", "300", "0", "  "),
        Row("6022.02", "200", "0", " Combustibil "),
        Row("609", "0", "50", "Reduceri"),
        Row("691", "1000", "0", "Impozit"),
        Row("628", "500", "0"),
        Row("611", "100", "150"),  // reversed: its debit still counts, the basis nets it
        Row("6588", "-5", "0"),
        Row("401", "9000", "0"),
    };
    const auto top = SintezaBuilder::TopCheltuieli(rows, 6);
    ASSERT_EQ(top.size(), 3u);
    // 300 + 200 from the two analytic accounts, under their shared synthetic code.
    EXPECT_EQ(top[0], (NamedAmount{"Combustibil", D("500"), "6022"}));
    EXPECT_EQ(top[1], (NamedAmount{"628", D("500"), "628"}));  // equal amounts in order of first row
    EXPECT_EQ(top[2].code, "611");
    // The cut comes after grouping and sorting, so n counts synthetic accounts, not rows.
    EXPECT_EQ(SintezaBuilder::TopCheltuieli(rows, 1).size(), 1u);
}

// Builds a row whose FinalNet is the given net: a positive amount goes to the year's debits, a
// negative one, with its sign turned, to the credits. -10000 becomes a credit of 10000.
repositories::BalantaRow Balance(const char* code, const char* net) {
    repositories::BalantaRow row;
    row.account_code = code;
    row.account_type = "B";
    row.current_year_debit_total = D(net).IsNegative() ? Decimal() : D(net);
    row.current_year_credit_total = D(net).IsNegative() ? -D(net) : Decimal();
    return row;
}

// Associate accounts with opposite signs must not cancel out, whereas the cash, bank and VAT
// figures are plain signed sums.
TEST(SintezaBuilderTest, BalancesJudgeEachAccountOnItsOwn) {
    std::vector<repositories::BalantaRow> rows = {
        Balance("4551.01", "-10000"), Balance("4551.02", "2000"),  Balance("5311", "700"), Balance(" 5314.EUR ", "300"),
        Balance("5121", "15000"),     Balance("5124.EUR", "1000"), Balance("5125", "400"), Balance("581", "250"),
        Balance("4423", "-7000"),     Balance("4424", "1500")};
    auto associates = SintezaBuilder::AssociateRows(rows);
    // 4551.02's debit of 2000 does not reduce the 10000 owed on 4551.01; the next check finds it
    // on the other side.
    EXPECT_EQ(SintezaBuilder::CreditareSocietate(associates), D("10000"));
    EXPECT_EQ(SintezaBuilder::CreanteAsociati(associates), D("2000"));
    // A 4511 account joins the 4551 ones: 10000 + 3000 = 13000.
    rows.push_back(Balance("4511.01", "-3000"));
    associates = SintezaBuilder::AssociateRows(rows);
    EXPECT_EQ(SintezaBuilder::CreditareSocietate(associates), D("13000"));
    // 700 + 300, the second from a code with blanks around it, which match only once trimmed.
    EXPECT_EQ(SintezaBuilder::DisponibilCasa(rows), D("1000"));
    EXPECT_EQ(SintezaBuilder::DisponibilBanca(rows), D("16000"));  // 5125 and 581 in neither
    // Negated because a credit balance is negative: 7000 - 1500 = 5500.
    EXPECT_EQ(-SintezaBuilder::FinalNetSum(rows, "4423") - SintezaBuilder::FinalNetSum(rows, "4424"), D("5500"));

    repositories::BalantaRow carried;  // a passive account carried from the years before
    carried.account_code = "4511";
    carried.account_type = "P";
    carried.prior_year_credit_total = D("800");
    carried.current_year_debit_total = D("100");
    // Debits less credits with the carried amount: 100 - 800. The passive type does not turn the
    // sign.
    EXPECT_EQ(SintezaBuilder::FinalNet(carried), D("-700"));
}

}  // namespace
}  // namespace tallyvane::reports
