// The estimate block's lines, the refusals and the note, as pure functions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/reports/tax/micro_tax_generator.h"
#include "core/repositories/tax/micro_tax_calculator.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::MicroQuarterRegime;
using repositories::MicroQuarterTax;
using repositories::MicroRateSource;
using repositories::MicroRegimeSource;
using repositories::MicroRevenueRow;
using repositories::MicroTaxCalculator;
using repositories::MicroTaxEstimate;
using repositories::TaxRegime;
using std::chrono::year;
using Line = MicroTaxGenerator::EstimateLine;

// Amounts enter as text so that the expected figures are decimal values, such as 0.5 or 3.125, and
// never pass through a binary floating-point literal.
Decimal D(std::string_view text) { return Decimal::Parse(text); }

//! A whole quarter of `y` at `rate` percent on `base`.
MicroQuarterTax Quarter(int y, int q, std::string_view base, std::optional<Decimal> rate, MicroRateSource source) {
    MicroQuarterTax quarter;
    quarter.year = y;
    quarter.quarter = q;
    // The first month of quarter q is 3q − 2 and its last is 3q, so quarter 2 runs from 1 April
    // and quarter 4 from 1 October.
    quarter.from = year{y} / std::chrono::month{static_cast<unsigned>(3 * q - 2)} / 1;
    // `last` resolves to the real end of the month when it is converted to a full date, so quarter
    // 1 ends on 31 March and quarter 2 on 30 June without a table of month lengths.
    quarter.to =
        std::chrono::year_month_day{year{y} / std::chrono::month{static_cast<unsigned>(3 * q)} / std::chrono::last};
    quarter.base = D(base);
    quarter.rate_percent = rate;
    quarter.source = source;
    // The tax comes from the calculator and not from the caller, so a fixture's tax agrees with
    // its base and rate: 100,000 at 1% gives 1,000. A test that changes `base` or `rate_percent`
    // afterwards would have to compute it again.
    quarter.tax = MicroTaxCalculator::QuarterTax(quarter.base, rate);
    // True suits a whole quarter. A test that shortens the quarter by moving `to` must also clear
    // this flag itself, because nothing here derives one from the other.
    quarter.credits_deducted = true;
    return quarter;
}

//! A profit-tax quarter: no rate, no tax, no credits deducted.
MicroQuarterTax ProfitQuarter(int y, int q, std::string_view base, MicroRateSource source) {
    // An empty rate is what separates this quarter from a taxed one, while its base is kept
    // because the base lines subtract it from the period's revenue.
    MicroQuarterTax quarter = Quarter(y, q, base, std::nullopt, source);
    quarter.credits_deducted = false;
    return quarter;
}

// The revenue rows are fixed: 100,000 counts towards the base and 500 is excluded, so the total is
// 100,500 whatever quarters are passed. The quarters' own bases need not add up to these rows,
// which lets each test choose round figures for its tax lines.
MicroTaxEstimate Estimate(std::vector<MicroQuarterTax> quarters, std::optional<Decimal> add_back = std::nullopt) {
    std::vector<MicroRevenueRow> rows(2);
    rows[0].account_code = "704";
    rows[0].revenue = D("100000");
    rows[1].account_code = "765";
    rows[1].revenue = D("500");
    rows[1].excluded_from_base = true;
    return MicroTaxCalculator::Compute(rows, add_back, std::move(quarters));
}

// Keeps only the wording, in order, for checks where the amounts and the emphasis of the lines are
// not the point.
std::vector<std::string> Labels(const std::vector<Line>& lines) {
    std::vector<std::string> labels;
    for (const Line& line : lines) labels.push_back(line.label);
    return labels;
}

// Covers the small text helpers that the longer lines are built from. A rate is printed with a
// decimal comma and without trailing zeros, and with at most two decimals, the half rounded up:
// 3.125 becomes 3,13, where rounding half to even would give 3,12.
TEST(MicroTaxLines, RatesSourcesAndBonusBasis) {
    EXPECT_EQ(MicroTaxGenerator::Rate(D("3")), "3%");
    EXPECT_EQ(MicroTaxGenerator::Rate(D("0.5")), "0,5%");
    EXPECT_EQ(MicroTaxGenerator::Rate(D("1.00")), "1%");
    EXPECT_EQ(MicroTaxGenerator::Rate(D("3.125")), "3,13%");

    // One quarter is changed step by step below, so the order of the assertions matters: the date
    // set after the first check stays in place for all the later ones.
    MicroQuarterTax q = Quarter(2025, 2, "1000", std::nullopt, MicroRateSource::ProfitTaxByD700);
    EXPECT_EQ(MicroTaxGenerator::SourceText(q), "impozit pe profit (Saga, D700 «Trecere la impozit pe profit»)");
    // With a date the same source gains "din 01.04.2025"; without one, as checked just above, the
    // text leaves the date out and doesn't print a placeholder.
    q.regime_since = year{2025} / 4 / 1;
    EXPECT_EQ(MicroTaxGenerator::SourceText(q),
              "impozit pe profit din 01.04.2025 (Saga, D700 «Trecere la impozit pe profit»)");
    // The date now marks the end of the profit tax, so the same 1 April is introduced by "până la"
    // where the previous source used "din".
    q.source = MicroRateSource::ProfitTaxBeforeD700;
    EXPECT_EQ(MicroTaxGenerator::SourceText(q),
              "impozit pe profit până la 01.04.2025 (Saga, D700 «Trecere la impozit pe venit»)");
    q.source = MicroRateSource::LeftMicroEarlier;
    EXPECT_EQ(MicroTaxGenerator::SourceText(q),
              "fără impozit micro: D700 «Trecere la impozit pe profit» din 01.04.2025, într-un trimestru anterior "
              "din an");
    q.source = MicroRateSource::ProfitTaxByFlag;  // a date says nothing for the box
    EXPECT_EQ(MicroTaxGenerator::SourceText(q), "impozit pe profit (caseta „Microîntreprindere” nebifată în Saga)");

    struct BonusCase {
        int year;
        int quarter;
        std::optional<std::string> percent;
        std::string text;
    };
    // The act and the percent vary independently. The fourth quarter of 2024 names its act with or
    // without a percent, 2020 names a different act only when no percent is known, 2023 Q2 shows
    // the percent alone, and the fourth quarter of 2026, with no percent, adds nothing at all.
    const BonusCase bonuses[] = {
        {2024, 4, "3%", " (OUG 153/2020, 3% din impozitul anual)"},
        {2024, 4, std::nullopt, " (OUG 153/2020)"},
        {2023, 2, "2%", " (2%)"},
        {2020, 3, std::nullopt, " (OUG 33/2020)"},
        {2020, 4, "1,5%", " (1,5%)"},
        {2026, 4, std::nullopt, ""},
    };
    for (const BonusCase& c : bonuses) {
        // Base, rate and source are the same fillers in each case, so a difference in the text can
        // come only from the year, the quarter or the percent.
        MicroQuarterTax bonus = Quarter(c.year, c.quarter, "1", D("1"), MicroRateSource::SagaClosing);
        bonus.bonus_percent = c.percent;
        EXPECT_EQ(MicroTaxGenerator::BonusSource(bonus), c.text) << c.year << " Q" << c.quarter;
    }
}

TEST(MicroTaxLines, BaseLinesNameTheAddBackAndTheProfitQuartersOnlyWhenThereAreAny) {
    // The quarter's base of 99,500 differs on purpose from the 100,000 expected below: the base
    // lines are worked out from the revenue rows, 100,500 − 500, and not from the quarter.
    const MicroTaxEstimate plain = Estimate({Quarter(2025, 1, "99500", D("1"), MicroRateSource::SagaClosing)});
    EXPECT_EQ(MicroTaxGenerator::BaseLines(plain),
              (std::vector<Line>{{"Total venituri (clasa 7 și 609)", D("100500"), false},
                                 {"− Venituri excluse (art. 53 alin. (1))", D("500"), false},
                                 {"Bază impozabilă estimată", D("100000"), true}}));
    EXPECT_EQ(MicroTaxGenerator::BookedLabel(plain), "Impozit contabilizat (691/698)");
    EXPECT_EQ(MicroTaxGenerator::BaseColumnHeader(plain), "Bază micro");

    // Both optional lines appear here, so the base runs 100,500 − 500 + 250 − 40,000 = 60,250.
    // Only the profit quarter's 40,000 is taken off; the micro quarter's 60,000 is not used as a
    // figure of its own.
    const MicroTaxEstimate mixed = Estimate({Quarter(2025, 3, "60000", D("1"), MicroRateSource::SagaClosing),
                                             ProfitQuarter(2025, 4, "40000", MicroRateSource::ProfitTaxByD700)},
                                            D("250"));
    EXPECT_EQ(MicroTaxGenerator::BaseLines(mixed),
              (std::vector<Line>{{"Total venituri (clasa 7 și 609)", D("100500"), false},
                                 {"− Venituri excluse (art. 53 alin. (1))", D("500"), false},
                                 {"+ Diferență de curs favorabilă, cumulată de la 1 ianuarie", D("250"), false},
                                 {"− Baza trimestrelor cu impozit pe profit", D("40000"), false},
                                 {"Bază impozabilă estimată (trimestrele cu impozit micro)", D("60250"), true}}));
    // One profit-tax quarter is enough to change these captions: the booked tax is narrowed to the
    // micro quarters, while the base column is widened to the whole period because it also shows
    // the profit quarter's base.
    EXPECT_EQ(MicroTaxGenerator::BookedLabel(mixed), "Impozit contabilizat (691/698, trimestrele cu impozit micro)");
    EXPECT_EQ(MicroTaxGenerator::BaseColumnHeader(mixed), "Bază (toată perioada)");
}

// An estimate of a single quarter prints no total line. Its last amount is the result, which is
// either the tax itself or, when credits are deducted, the remainder after them.
TEST(MicroTaxLines, OneQuarter) {
    struct Case {
        std::string name;
        MicroQuarterTax quarter;
        std::vector<Line> lines;  //!< the estimate's own tax in the amounts it prints
    };
    MicroQuarterTax provisional = Quarter(2025, 2, "100000", D("1"), MicroRateSource::Provisional);

    // Copied before any credit is set, so the plain provisional case keeps its single line.
    MicroQuarterTax april = provisional;
    april.to = year{2025} / 4 / 30;
    // With the flag cleared, the bonus of 500 must appear only in a remark without an amount, and
    // the tax must stay at 1,000 instead of falling to 500.
    april.credits_deducted = false;
    april.bonus = D("500");

    MicroQuarterTax bonus = Quarter(2025, 2, "100000", D("1"), MicroRateSource::SagaClosing);
    // The bonus exceeds the tax of 1,000 by 500. The full 1,500 is still printed, the 500 that
    // does not fit gets its own remark, and the result stops at 0 instead of going negative.
    bonus.bonus = D("1500");

    // Fixes the order of the deductions, sponsorship before bonus: 200,000 at 3% is 6,000, less 20
    // and less 180 leaves 5,800. The closing label names both credits.
    MicroQuarterTax both = Quarter(2024, 4, "200000", D("3"), MicroRateSource::SagaClosing);
    both.bonus = D("180");
    both.sponsorship_credit = D("20");
    both.bonus_percent = "3%";

    MicroQuarterTax sponsorship = Quarter(2023, 1, "50000", D("1"), MicroRateSource::SagaClosing);
    sponsorship.sponsorship_credit = D("100");

    MicroQuarterTax open_fourth = Quarter(2025, 4, "10000", D("1"), MicroRateSource::Provisional);
    // The flag replaces an amount with a remark, so the tax of 100 stays the result and no
    // deduction line is printed.
    open_fourth.bonus_not_estimated = true;

    MicroQuarterTax profit = ProfitQuarter(2025, 2, "100000", MicroRateSource::ProfitTaxByD700);
    profit.regime_since = year{2025} / 4 / 1;
    profit.ceiling_lei = D("1243525");  // a profit-tax quarter prints nothing but its source
    profit.ceiling_compared_lei = D("1300000");

    // The quarter's base of 500,000 is not what is held against the ceiling. The warning compares
    // the separate cumulative figure, 1,300,000, with 1,243,525 and prints both, and with no
    // `profit_event_after` it says that no D700 exists.
    MicroQuarterTax ceiling = Quarter(2025, 3, "500000", D("1"), MicroRateSource::Provisional);
    ceiling.ceiling_lei = D("1243525");
    ceiling.ceiling_compared_lei = D("1300000");

    MicroQuarterTax ceiling_2026 = Quarter(2026, 1, "600000", D("1"), MicroRateSource::Statutory);
    ceiling_2026.ceiling_lei = D("509850");
    ceiling_2026.ceiling_compared_lei = D("600000");
    // The later switch to profit tax does not silence the warning; it only changes its ending from
    // "no D700" to "only from 01.05.2026". The 2026 year also changes the wording from the
    // cumulative base to the turnover.
    ceiling_2026.profit_event_after = year{2026} / 5 / 1;

    // In each expected line the last member is true for the one line that carries the result. An
    // empty amount marks a remark, which is different from the zero printed for a quarter that has
    // no known rate.
    const Case cases[] = {
        {"provisional", provisional, {{"Impozit estimat 1% — T2 2025 (provizoriu)", D("1000"), true}}},
        {"part of a quarter",
         april,
         {{"Impozit estimat 1% — din T2 2025 (provizoriu)", D("1000"), true},
          {"Închiderea Saga a T2 2025 scade bonificația de 500,00 din impozitul întregului trimestru — nu se scade "
           "aici",
           std::nullopt, false}}},
        {"bonus above the tax",
         bonus,
         {{"Impozit estimat 1% — T2 2025 (cota din închiderea Saga)", D("1000"), false},
          {"− Bonificație din închiderea Saga", D("1500"), false},
          {"Restul de 500,00 lei din bonificație nu încape în impozitul trimestrului: se scade din trimestrele "
           "anterioare, prin declarație rectificativă",
           std::nullopt, false},
          {"Impozit estimat după bonificație", D("0"), true}}},
        {"sponsorship and bonus",
         both,
         {{"Impozit estimat 3% — T4 2024 (cota din închiderea Saga)", D("6000"), false},
          {"− Sponsorizare dedusă din impozit (din închiderea Saga)", D("20"), false},
          {"− Bonificație din închiderea Saga (OUG 153/2020, 3% din impozitul anual)", D("180"), false},
          {"Impozit estimat după sponsorizare și bonificație", D("5800"), true}}},
        {"sponsorship",
         sponsorship,
         {{"Impozit estimat 1% — T1 2023 (cota din închiderea Saga)", D("500"), false},
          {"− Sponsorizare dedusă din impozit (din închiderea Saga)", D("100"), false},
          {"Impozit estimat după sponsorizare", D("400"), true}}},
        {"2022 without a rate",
         Quarter(2022, 1, "10000", std::nullopt, MicroRateSource::NotEstimated),
         {{"Impozit estimat — T1 2022 (nu se estimează: cota depindea de numărul de salariați)", D("0"), true}}},
        {"open fourth quarter",
         open_fourth,
         {{"Impozit estimat 1% — T4 2025 (provizoriu)", D("100"), true},
          {"Bonificație OUG 153/2020 — neestimată (trimestrul IV neînchis în Saga)", std::nullopt, false}}},
        {"profit tax",
         profit,
         {{"Impozit micro — T2 2025: impozit pe profit din 01.04.2025 (Saga, D700 «Trecere la impozit pe profit»)",
           std::nullopt, true}}},
        {"ceiling 2025",
         ceiling,
         {{"Impozit estimat 1% — T3 2025 (provizoriu)", D("5000"), true},
          {"Atenție: baza cumulată de la 1 ianuarie, 1.300.000,00 lei, depășește plafonul micro al anului, "
           "1.243.525,00 lei (art. 52 Cod fiscal), dar în Saga nu există D700 «Trecere la impozit pe profit» — de "
           "verificat",
           std::nullopt, false}}},
        {"ceiling 2026",
         ceiling_2026,
         {{"Impozit estimat 1% — T1 2026 (art. 51 alin. (1))", D("6000"), true},
          {"Atenție: cifra de afaceri contabilă cumulată de la 1 ianuarie, 600.000,00 lei, depășește plafonul micro "
           "al anului, 509.850,00 lei (art. 52 și art. 54 alin. (1) Cod fiscal), dar în Saga D700 «Trecere la "
           "impozit pe profit» este abia din 01.05.2026 — de verificat",
           std::nullopt, false}}},
    };
    for (const Case& c : cases) {
        // The whole list is compared, so a surplus line, a changed order or a moved emphasis fails
        // the case as well as a wrong amount.
        EXPECT_EQ(MicroTaxGenerator::TaxLines(Estimate({c.quarter})), c.lines) << c.name;
    }
}

// With more than one quarter, each gets a line showing its base times its rate, and a total closes
// the list.
TEST(MicroTaxLines, SeveralQuartersAndTheirTotal) {
    MicroQuarterTax first = Quarter(2025, 1, "100000", D("1"), MicroRateSource::SagaClosing);
    MicroQuarterTax second = Quarter(2025, 2, "50000", D("3"), MicroRateSource::Threshold);
    second.to = year{2025} / 5 / 31;
    // The second quarter ends on 31 May, so its credits of 40 and 10 are merged into one remark
    // and the total stays 1,000 + 1,500 = 2,500.
    second.credits_deducted = false;
    second.sponsorship_credit = D("40");
    second.bonus = D("10");
    second.bonus_percent = "2%";
    EXPECT_EQ(MicroTaxGenerator::TaxLines(Estimate({first, second})),
              (std::vector<Line>{{"T1 2025: 100.000,00 × 1% (cota din închiderea Saga)", D("1000"), false},
                                 {"T2 2025: 50.000,00 × 3% (baza cumulată peste 60.000 euro)", D("1500"), false},
                                 {"Închiderea Saga a T2 2025 scade sponsorizarea de 40,00 și bonificația de 10,00 "
                                  "(2%) din impozitul întregului trimestru — nu se scade aici",
                                  std::nullopt, false},
                                 {"Impozit estimat (total)", D("2500"), true}}));

    // Credits of whole quarters and an open fourth quarter name their quarter.
    MicroQuarterTax third = Quarter(2024, 3, "10000", D("1"), MicroRateSource::SagaClosing);
    // The tax of this quarter is 100, so 50 of the bonus is left over, and the remark has to say
    // which quarter it belongs to.
    third.bonus = D("150");
    MicroQuarterTax fourth = Quarter(2024, 4, "10000", D("3"), MicroRateSource::CarriedFromClosing);
    fourth.bonus_not_estimated = true;
    // Only the labels are compared here, because the point is that each credit and remark names
    // its quarter once several are listed together.
    EXPECT_EQ(Labels(MicroTaxGenerator::TaxLines(Estimate({third, fourth}))),
              (std::vector<std::string>{
                  "T3 2024: 10.000,00 × 1% (cota din închiderea Saga)", "− Bonificație T3 2024 din închiderea Saga",
                  "Restul de 50,00 lei din bonificație nu încape în impozitul trimestrului T3 2024: se scade din "
                  "trimestrele anterioare, prin declarație rectificativă",
                  "T4 2024: 10.000,00 × 3% (ca la închiderea Saga anterioară din an)",
                  "Bonificație OUG 153/2020 T4 2024 — neestimată (trimestrul IV neînchis în Saga)",
                  "Impozit estimat (total)"}));

    // The first quarter has no credits and takes exactly one line, so index 1 is the profit-tax
    // quarter.
    const std::vector<Line> mixed = MicroTaxGenerator::TaxLines(
        Estimate({first, ProfitQuarter(2025, 2, "50000", MicroRateSource::LeftMicroEarlier)}));
    // Without a `regime_since` the text falls back to an earlier closing of the year; with a date,
    // the same source names the D700 instead.
    EXPECT_EQ(mixed[1], (Line{"T2 2025: fără impozit micro: o închidere Saga anterioară din an nu are cotă micro",
                              std::nullopt, false}));
    // The profit quarter adds nothing, so the total is the first quarter's 1,000 and its label
    // says which quarters it covers.
    EXPECT_EQ(mixed.back(), (Line{"Impozit estimat (total, trimestrele cu impozit micro)", D("1000"), true}));

    // A quarter without a rate shows an explicit 0 and stays in the list, but the total's label
    // warns that it is left out: 100 is 1% of the 2023 quarter alone.
    const std::vector<Line> unrated =
        MicroTaxGenerator::TaxLines(Estimate({Quarter(2022, 4, "10000", std::nullopt, MicroRateSource::NotEstimated),
                                              Quarter(2023, 1, "10000", D("1"), MicroRateSource::Statutory)}));
    EXPECT_EQ(unrated[0], (Line{"T4 2022: nu se estimează: cota depindea de numărul de salariați", D("0"), false}));
    EXPECT_EQ(unrated.back(), (Line{"Impozit estimat (total, fără trimestrele fără cotă)", D("100"), true}));

    // An empty list of quarters still yields a total of 0, so the block is never without a result
    // line.
    EXPECT_EQ(MicroTaxGenerator::TaxLines(Estimate({})),
              (std::vector<Line>{{"Impozit estimat (total)", D("0"), true}}));
}

TEST(MicroTaxLines, RefusalsNameTheSagaRecordOfTheProfitTax) {
    // Fixes the year and the regime, so that the cases differ only in the quarter, the kind of
    // record and its optional date.
    const auto regime = [](int q, MicroRegimeSource source, std::optional<std::chrono::year_month_day> since = {}) {
        return MicroQuarterRegime{2025, q, TaxRegime::ProfitTax, source, since};
    };
    struct Case {
        std::string name;
        std::vector<MicroQuarterRegime> quarters;
        // The first text goes to the log phrase and the second to the note shown to the user, as
        // the refusals checked at the end of this test show.
        std::optional<std::pair<std::string, std::string>> source;
    };
    // These cases set the precedence among records. Of several dated events the latest date wins;
    // a quarter that left micro earlier outranks a later flag or a closing, and is worded as a
    // D700 or as a closing depending on whether it has a date. One closing and several differ in
    // grammatical number, and flags alone give no source.
    const Case cases[] = {
        {"nothing", {}, std::nullopt},
        {"the latest D700",
         {regime(1, MicroRegimeSource::Event, year{2025} / 1 / 1),
          regime(3, MicroRegimeSource::Event, year{2025} / 7 / 1),
          regime(4, MicroRegimeSource::Event, year{2025} / 7 / 1)},
         std::pair{std::string("D700 in O_TVA"),
                   std::string("Saga: D700 «Trecere la impozit pe profit» din 01.07.2025")}},
        {"a D700 of an earlier quarter",
         {regime(3, MicroRegimeSource::LeftMicroEarlier, year{2025} / 4 / 1), regime(4, MicroRegimeSource::Flag)},
         std::pair{std::string("a D700 in an earlier quarter"),
                   std::string("Saga: D700 «Trecere la impozit pe profit» din 01.04.2025")}},
        {"before the first D700",
         {regime(1, MicroRegimeSource::BeforeFirstEvent, year{2025} / 10 / 1)},
         std::pair{std::string("before the first D700"),
                   std::string("Saga: D700 «Trecere la impozit pe venit» abia din 01.10.2025")}},
        {"one closing",
         {regime(1, MicroRegimeSource::Closing)},
         std::pair{std::string("Saga's closings"), std::string("închiderea Saga a trimestrului, fără cotă micro")}},
        {"two closings",
         {regime(1, MicroRegimeSource::Closing), regime(2, MicroRegimeSource::Closing)},
         std::pair{std::string("Saga's closings"), std::string("închiderile Saga ale trimestrelor, fără cotă micro")}},
        {"an earlier closing",
         {regime(1, MicroRegimeSource::Closing), regime(2, MicroRegimeSource::LeftMicroEarlier)},
         std::pair{std::string("an earlier closing of the year"),
                   std::string("închiderea Saga a unui trimestru din an, fără cotă micro")}},
        {"the box", {regime(1, MicroRegimeSource::Flag), regime(2, MicroRegimeSource::Flag)}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MicroTaxGenerator::ProfitTaxSource(c.quarters), c.source) << c.name;

    const std::vector<MicroQuarterRegime> d700 = {regime(2, MicroRegimeSource::Event, year{2025} / 4 / 1)};
    // The regime passed in decides, not the list of quarters: even with a profit-tax quarter
    // present, a micro or unknown regime is not refused.
    EXPECT_EQ(MicroTaxGenerator::DeclineFor(TaxRegime::Micro, d700), std::nullopt);
    EXPECT_EQ(MicroTaxGenerator::DeclineFor(TaxRegime::Unknown, d700), std::nullopt);
    const auto declined = MicroTaxGenerator::DeclineFor(TaxRegime::ProfitTax, d700);
    // An ASSERT and not an EXPECT, because the lines below dereference the optional and must not
    // run when it is empty.
    ASSERT_TRUE(declined);
    EXPECT_EQ(declined->reason, SkipReason::ProfitTaxRegime);
    EXPECT_EQ(declined->log_phrase, "the firm pays tax on profit in every quarter of the period (D700 in O_TVA)");
    EXPECT_EQ(declined->note,
              "Firmă plătitoare de impozit pe profit în perioada aleasă (Saga: D700 «Trecere la impozit pe profit» din "
              "01.04.2025) — impozitul pe veniturile microîntreprinderilor nu i se aplică, deci nu există bază de "
              "estimat. Impozitul pe profit se citește din raportul «Registru de evidență fiscală», pe baza închiderii "
              "făcute în Saga la Operații → Închidere.");
    // With only the flag known there is no source to quote, so both texts fall back to
    // `SOCIET.MICRO = 0` and no longer speak of a chosen period.
    const auto by_box = MicroTaxGenerator::DeclineFor(TaxRegime::ProfitTax, {regime(1, MicroRegimeSource::Flag)});
    ASSERT_TRUE(by_box);
    EXPECT_EQ(by_box->log_phrase, "the firm pays tax on profit (SOCIET.MICRO = 0)");
    // Searching backwards from position 0 can match only at the start, so this is a prefix check;
    // the rest of the note was compared in full above.
    EXPECT_EQ(by_box->note.rfind("Firmă plătitoare de impozit pe profit (SOCIET.MICRO = 0) — impozitul pe ", 0), 0u);
}

//! The note's pieces, each told by a phrase only it holds.
TEST(MicroTaxLines, TheNoteHoldsThePiecesOfItsYears) {
    // The numbers are only keys for the lists below. 21 and 22 are the year-dependent parts that
    // follow the opening of piece 2, which is why they appear only together with it.
    const std::pair<int, std::string_view> pieces[] = {
        {1, "Estimare informativă."},
        {2, " Pentru un trimestru neînchis: "},
        {21, "în 2023 și din 2026, 1% (art. 51 alin. (1))"},
        {22, "298.446 lei în 2025"},
        {3, "cota depindea de numărul de salariați și nu se estimează."},
        {4, " Verificați cota înainte de D100."},
        {5, " (bonificația OUG 153/2020, pentru 2021–2025, se scade din trimestrul IV)"},
        {6, "; dintr-o lună sau o parte de trimestru nu se scad."},
        {7, " Pentru un trimestru IV neînchis bonificația nu se estimează"},
        {8, " Bonificația de 3% acordată ulterior de ANAF"},
        {9, " „Impozit contabilizat” este suma efectiv înregistrată"},
    };
    struct Case {
        int first;
        int last;
        std::vector<int> held;
        std::string_view joint;  //!< how the open quarter's texts meet
    };
    // Pieces 1, 4, 6 and 9 belong to every note, and the others depend on the years. The last case
    // passes its years in reverse: such an empty range must still produce a readable note from the
    // common pieces alone.
    const Case cases[] = {
        {2025, 2025, {1, 2, 22, 4, 5, 6, 7, 8, 9}, "neînchis: în 2024–2025, cota"},
        {2026, 2026, {1, 2, 21, 4, 6, 9}, "(art. 51 alin. (1)). Verificați"},
        {2022, 2022, {1, 3, 4, 5, 6, 7, 9}, "pentru restul anului. Pentru anii fiscali"},
        {2025, 2026, {1, 2, 21, 22, 4, 5, 6, 7, 8, 9}, "(art. 51 alin. (1)); în 2024–2025"},
        {2026, 2025, {1, 4, 6, 9}, "pentru restul anului. Verificați cota"},
    };
    for (const Case& c : cases) {
        const std::string note = MicroTaxGenerator::DisclaimerFor(c.first, c.last);
        for (const auto& [piece, phrase] : pieces) {
            const bool held = std::find(c.held.begin(), c.held.end(), piece) != c.held.end();
            // Equality tests both directions, so a piece that turns up in a year where it doesn't
            // belong fails just as a missing one does.
            EXPECT_EQ(note.find(phrase) != std::string::npos, held) << c.first << "-" << c.last << " piece " << piece;
        }
        // Finding the pieces does not show that they are joined properly; this phrase spans a seam
        // and so catches a lost space or a wrong punctuation mark.
        EXPECT_NE(note.find(c.joint), std::string::npos) << c.first << "-" << c.last;
        EXPECT_TRUE(note.ends_with("în perioadă — 0 dacă nu a fost încă înregistrată.")) << c.first;
    }
    // Pieces 4 to 6 run on into one sentence.
    EXPECT_NE(MicroTaxGenerator::DisclaimerFor(2026, 2026).find("„Impozit pe venit de înregistrat”; dintr-o lună"),
              std::string::npos);
}

}  // namespace
}  // namespace tallyvane::reports
