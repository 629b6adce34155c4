/*
 * Checks the comparison card and its notes against literal Romanian text and markup, using results
 * built by hand. Most tests start from the March 2025 fixture, change the few fields that matter
 * and render again, then either cut one row out of the card or look for a fragment. The expected
 * strings cover punctuation, number format and class names, so a change of wording in the builder
 * has to be repeated here. The last test calls the sentence builder directly, once per table
 * entry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;
using Why = SintezaComparison::NoComparison;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Takes the amounts as text in the order turnover, revenues, expenses, tax. The tax defaults to
// zero, so the tax rows stay out of the card unless a test passes a fourth amount.
SintezaComparison::Figures Fig(const char* turnover, const char* revenues, const char* expenses,
                               const char* tax = "0") {
    return {.cifra_afaceri = D(turnover), .venituri = D(revenues), .cheltuieli = D(expenses), .impozit = D(tax)};
}

// With the default reason the span counts as compared. Fields not named here, such as the unbooked
// months, keep their defaults until a test sets them.
SintezaComparison::Span Span(year_month_day from, year_month_day to, SintezaComparison::Figures current,
                             SintezaComparison::Figures prior, Why why = Why::None) {
    return {.from = from, .to = to, .current = current, .prior = prior, .why = why};
}

//! March 2025 alone, and the year to date when `with_ytd`.
SintezaComparison::Result InMarch(bool with_ytd) {
    SintezaComparison::Result result;
    // The month goes from a loss of 500 (800 less 1300) to a profit of 300 (1000 less 700), while
    // turnover rises from 800 to 1000, or 25%.
    result.period = Span(2025y / March / 1, 2025y / March / 31, Fig("1000", "1000", "700"), Fig("800", "800", "1300"));
    if (with_ytd)
        result.ytd =
            Span(2025y / January / 1, 2025y / March / 31, Fig("3000", "3000", "2500"), Fig("2000", "2000", "1900"));
    // Years before the months compared; tests about the start of the books replace it.
    result.first_posting = 2020y / February / 3;
    return result;
}

//! The cells of the first body row whose label is `label`, as one text.
std::string RowOf(const std::string& card, std::string_view label) {
    // The closing tag is part of the search, so "Rezultat" does not match "Rezultat după impozit".
    const std::size_t at = card.find("<tr><td>" + std::string(label) + "</td>");
    // A missing row gives an empty text, which fails the caller's comparison instead of throwing
    // from substr.
    if (at == std::string::npos) return {};
    return card.substr(at, card.find("</tr>", at) - at);
}

// Adding the year to date must append a second group of columns and leave the first as it was.
TEST(SintezaExtinsaHtmlComparisonTest, ColumnsFollowTheSpans) {
    const std::string one = H::ComparisonCard(InMarch(false), std::nullopt);
    EXPECT_THAT(one, HasSubstr("<tr><th>Lei</th><th>mar 2025</th><th>mar 2024</th><th>Diferență</th>"
                               "<th>Variație</th></tr>"));
    const std::string two = H::ComparisonCard(InMarch(true), std::nullopt);
    EXPECT_THAT(two, HasSubstr("<th>Variație</th><th class=\"g\">ian–mar 2025</th><th>ian–mar 2024</th>"));
    // Five columns for one span, nine for two.
    const std::string head_one = one.substr(one.find("<tr><th>"), one.find("</tr>", one.find("<tr><th>")));
    const std::string head_two = two.substr(two.find("<tr><th>"), two.find("</tr>", two.find("<tr><th>")));
    // Counts opening header cells with or without a class, because it looks for the tag's start
    // alone.
    const auto count = [](const std::string& text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("<th"); at != std::string::npos; at = text.find("<th", at + 1)) ++n;
        return n;
    };
    // Cutting at the row's end keeps the count to the header: the label column plus four per span.
    EXPECT_EQ(count(head_one.substr(0, head_one.find("</tr>"))), 5u);
    EXPECT_EQ(count(head_two.substr(0, head_two.find("</tr>"))), 9u);
    // Spans the border between the two groups: +25% closes the month, then 3000 against 2000 gives
    // +1.000 and +50%, with "g" on the group's first cell.
    EXPECT_THAT(RowOf(two, "Cifra de afaceri netă"),
                HasSubstr("<td class=\"num\">+25%</td><td class=\"num g\">3.000</td><td class=\"num\">2.000</td>"
                          "<td class=\"num\">+1.000</td><td class=\"num\">+50%</td>"));
}

// Renders one month in three states: a loss turned into a profit, a prior result of zero, and a
// tax booked this year only.
TEST(SintezaExtinsaHtmlComparisonTest, RowsAndCellsByKind) {
    SintezaComparison::Result result = InMarch(false);
    // Revenues of 200 less expenses of 700 give the loss, and the zero turnover leaves last year
    // without a margin.
    result.period.prior = Fig("0", "200", "700");  // a loss of 500 turned into a profit of 300
    const std::string card = H::ComparisonCard(result, std::nullopt);
    // The difference is 300 less -500, so +800. The change of sign is put in words instead of a
    // percentage, which brings the "num w" class.
    EXPECT_EQ(RowOf(card, "Rezultat"),
              "<tr><td>Rezultat</td><td class=\"num\">300</td><td class=\"num\"><span class=\"neg\">-500</span></td>"
              "<td class=\"num\">+800</td><td class=\"num w\">din pierdere în profit</td>");
    // The current margin is 300 of 1000. With no prior margin the difference is a dash too, and
    // the variation cell stays empty.
    EXPECT_EQ(RowOf(card, "Marja"),
              "<tr><td>Marja</td><td class=\"num\">30,0%</td><td class=\"num\">–</td><td class=\"num\">–</td>"
              "<td class=\"num\"></td>");
    EXPECT_THAT(card, Not(HasSubstr("Impozit pe profit")));
    // Net turnover 0 blanks the prior margin, and the note says why.
    EXPECT_THAT(card, HasSubstr("<p>Marja nu se calculează când cifra de afaceri netă este zero"));

    // A base of zero allows no percentage, so the variation is a dash while the difference still
    // reads +300.
    result.period.prior = Fig("800", "800", "800");  // a prior result of exactly 0
    EXPECT_EQ(RowOf(H::ComparisonCard(result, std::nullopt), "Rezultat"),
              "<tr><td>Rezultat</td><td class=\"num\">300</td><td class=\"num\">0</td><td class=\"num\">+300</td>"
              "<td class=\"num\">–</td>");

    // A tax of 30 in the current month alone is enough to switch the whole card to the eight-row
    // layout.
    result.period.current = Fig("1000", "1000", "700", "30");
    const std::string taxed = H::ComparisonCard(result, std::nullopt);
    const std::vector<std::string> labels = {"Cifra de afaceri netă",
                                             "Venituri totale",
                                             "Cheltuieli totale",
                                             "Rezultat înainte de impozit",
                                             "Impozit pe profit sau pe venit",
                                             "Rezultat după impozit",
                                             "Marja înainte de impozit",
                                             "Marja după impozit"};
    // Each search starts at the previous match, so the loop checks the order of the rows as well
    // as their presence. The assertion has to stop the test, since a failed search would leave no
    // usable position for the next one.
    std::size_t at = 0;
    for (const std::string& label : labels) {
        const std::size_t found = taxed.find("<tr><td>" + label + "</td>", at);
        ASSERT_NE(found, std::string::npos) << label;
        at = found;
    }
    EXPECT_THAT(RowOf(taxed, "Impozit pe profit sau pe venit"),
                HasSubstr("<td class=\"num\">+30</td><td class=\"num\">–</td>"));
    // After tax the result is 270 of 1000, or 27,0%. Last year's is 0 of 800, which is a real
    // margin of 0,0% and not a blank one, so the difference in points is shown.
    EXPECT_THAT(RowOf(taxed, "Marja după impozit"), HasSubstr("<td class=\"num\">27,0%</td><td class=\"num\">0,0%</td>"
                                                              "<td class=\"num\">+27,0 pp</td>"));
    // One month with tax and no year to date: the tax note without its closing.
    EXPECT_THAT(taxed, HasSubstr("<p>Impozitul pe profit sau pe venit se înregistrează la sfârșit de trimestru sau de "
                                 "an: martie 2025 are 30 lei, martie 2024 are 0 lei.</p>"));
}

// Only the year to date is blocked, so the month remains compared and the sentence must name
// January to March 2024 alone.
TEST(SintezaExtinsaHtmlComparisonTest, ASpanWithoutComparisonKeepsOnlyItsCurrentValues) {
    SintezaComparison::Result result = InMarch(true);
    // The prior figures remain in the span, yet the row must print dashes: the reason decides, not
    // the absence of numbers.
    result.ytd->why = Why::BeforeFirstPosting;
    // No take-over is set, so the sentence falls back to naming the month in which the data
    // starts, here February 2024.
    result.first_posting = 2024y / February / 10;
    const std::string card = H::ComparisonCard(result, std::nullopt);
    EXPECT_THAT(RowOf(card, "Venituri totale"),
                HasSubstr("<td class=\"num g\">3.000</td><td class=\"num\">–</td><td class=\"num\">–</td>"
                          "<td class=\"num\">–</td>"));
    EXPECT_THAT(card, HasSubstr("<p>Nu există termen de comparație pentru ianuarie–martie 2024: primele înregistrări "
                                "de venituri sau cheltuieli ale firmei sunt din februarie 2024.</p>"));
}

// Triggers several notes at once to fix their sequence: how the figures are built, the missing
// comparison, the tax, the partial first month and the open period.
TEST(SintezaExtinsaHtmlComparisonTest, NotesInTheirOrder) {
    SintezaComparison::Result result = InMarch(true);
    result.period.why = Why::CurrentNotBooked;
    result.period.unbooked_months = {2025y / March / 1};
    result.ytd->why = Why::CurrentNotBooked;
    // The months are out of order and March repeats the other span's, so the expected sentence
    // proves both sorting and merging. As the two spans share a reason, they also share one
    // sentence.
    result.ytd->unbooked_months = {2025y / March / 1, 2025y / February / 1};
    result.reversals_compared = true;
    // The tax note appears even though the month is not compared, and it then ends with the
    // semicolon form instead of last year's amount.
    result.period.current = Fig("1000", "1000", "700", "30");
    result.period.partial_first_month = 2024y / March / 1;
    result.first_posting = 2024y / March / 15;
    const std::vector<std::string> notes = H::ComparisonNotes(result,
                                                              "Luna martie 2025 are înregistrări doar până "
                                                              "la 15.03.2025, așa că …");
    // Stops here on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(notes.size(), 5u);
    EXPECT_THAT(notes[0], AllOf(HasSubstr("Marja este rezultatul raportat la cifra de afaceri netă. Reluările"),
                                HasSubstr("(754, 7812-7814, 7818, 786)")));
    EXPECT_EQ(notes[1],
              "Nu există termen de comparație pentru martie 2025 și ianuarie–martie 2025: contabilitatea nu are "
              "venituri sau cheltuieli în februarie 2025 și martie 2025, iar o lună încă neînregistrată ar apărea ca "
              "o scădere față de anul trecut.");
    EXPECT_EQ(notes[2],
              "Impozitul pe profit sau pe venit se înregistrează la sfârșit de trimestru sau de an: martie 2025 are "
              "30 lei; martie 2024 nu are termen de comparație. Pentru rezultatul după impozit, comparația relevantă "
              "este cea de la 1 ianuarie.");
    // The month opens the sentence and is capitalised, unlike in the notes above; the day comes
    // from the first posting.
    EXPECT_EQ(notes[3],
              "Martie 2024 este prima lună cu înregistrări a firmei (de la 15.03.2024), deci anul trecut "
              "cuprinde doar o parte din ea.");
    EXPECT_THAT(notes[4], HasSubstr("doar până la 15.03.2025"));
}

// Follows the note from the model to the card, then checks when no note is due and the wording for
// a month not yet closed.
TEST(SintezaExtinsaHtmlComparisonTest, AnOpenPeriodBlanksVariationsAndCurrentMargins) {
    SintezaModel model;
    model.anchor_label = "martie 2025";
    model.from = 2025y / March / 1;
    model.to = 2025y / March / 31;
    // Postings end on the 15th of a period that runs to the 31st, which makes the period short.
    model.last_posting = 2025y / March / 15;
    const std::optional<std::string> note = H::ComparisonOpenNote(model, true);
    ASSERT_TRUE(note);
    EXPECT_EQ(*note,
              "Luna martie 2025 are înregistrări doar până la 15.03.2025, așa că variația și marja nu sunt "
              "arătate, nici pentru lună, nici de la 1 ianuarie.");
    const std::string card = H::ComparisonCard(InMarch(true), note);
    // An open month keeps both amounts and their difference; only the percentage gives way to a
    // dash.
    EXPECT_THAT(RowOf(card, "Cifra de afaceri netă"),
                HasSubstr("<td class=\"num\">1.000</td><td class=\"num\">800</td><td class=\"num\">+200</td>"
                          "<td class=\"num\">–</td>"));
    // The prior margin stays: only the current one is not final.
    EXPECT_THAT(RowOf(card, "Marja"),
                HasSubstr("<td>Marja</td><td class=\"num\">–</td><td class=\"num\"><span class=\"neg\">-62,5%</span>"
                          "</td><td class=\"num\">–</td><td class=\"num\"></td><td class=\"num g\">–</td>"));
    // The open-period note must be the last paragraph, directly before the notes' closing tag.
    EXPECT_THAT(card, HasSubstr(*note + "</p></div>"));

    // Postings now reach the period's last day and nothing is marked open, so no note is returned.
    model.last_posting = 2025y / March / 31;
    EXPECT_FALSE(H::ComparisonOpenNote(model, false));
    // With the dates complete, the list of open months alone produces the second wording. Passing
    // false for the year to date also selects the shorter ending, which mentions the month only.
    model.open = SintezaOpenPeriod::Result{.months = {{.month = 2025y / March / 1}}};
    EXPECT_EQ(
        H::ComparisonOpenNote(model, false),
        "Luna martie 2025 nu pare încă închisă în contabilitate, așa că variația și marja lunii nu sunt arătate.");
}

// Each case gives a reason and the facts it depends on, and compares the whole sentence, so a
// branch chosen wrongly shows up in the text.
TEST(SintezaExtinsaHtmlComparisonTest, WhyASpanHasNoComparison) {
    const year_month_day take_over{2024y / June / 30};
    // Holds what varies between cases; the expected text is only the part after the colon, as the
    // opening is the same for each.
    struct Case {
        Why why;
        std::optional<year_month_day> data_start;
        bool take_over_months;
        const char* rest;
    };
    // The second and third cases differ only in the months flag, which adds the clause on
    // splitting by month. The fourth passes the same take-over but starts in May, so the take-over
    // must not be mentioned. The last two have a start of 1 January and still get their own
    // wording, because the reason is examined before the start.
    const Case cases[] = {
        {Why::BeforeFirstPosting, std::nullopt, false,
         "în contabilitate nu există înregistrări de venituri sau cheltuieli."},
        {Why::BeforeFirstPosting, 2024y / January / 1, true,
         "primele venituri și cheltuieli ale firmei sunt rulajele din 01.01–30.06.2024, preluate cumulat prin nota "
         "de preluare (cont 891), care nu pot fi împărțite pe luni, așa că apar doar în coloanele de la 1 ianuarie."},
        {Why::BeforeFirstPosting, 2024y / January / 1, false,
         "primele venituri și cheltuieli ale firmei sunt rulajele din 01.01–30.06.2024, preluate cumulat prin nota "
         "de preluare (cont 891)."},
        {Why::BeforeFirstPosting, 2024y / May / 1, false,
         "primele înregistrări de venituri sau cheltuieli ale firmei sunt din mai 2024."},
        {Why::TakeOverLump, 2024y / January / 1, false,
         "nota de preluare a soldurilor din 30.06.2024 cuprinde rulajele de la 1 ianuarie 2024 până la acea dată, "
         "care nu pot fi împărțite pe luni."},
        {Why::NotBooked, 2024y / January / 1, false,
         "între nota de preluare a soldurilor din 30.06.2024 și primele înregistrări curente, din septembrie 2024, "
         "contabilitatea nu are venituri sau cheltuieli."},
    };
    // The take-over and the first posting of 2 September 2024 are passed in every case, though
    // only some sentences use them; the others must leave them out.
    for (const Case& c : cases)
        EXPECT_EQ(H::NoComparisonSentence(c.why, "martie 2024", c.data_start, take_over, 2024y / September / 2,
                                          c.take_over_months),
                  std::string("Nu există termen de comparație pentru martie 2024: ") + c.rest);
}

}  // namespace
}  // namespace tallyvane::reports
