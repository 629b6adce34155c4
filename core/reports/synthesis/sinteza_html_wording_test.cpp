/*
 * Pins the exact wording that SintezaHtml's static methods return, from escaping and number texts
 * up to the finished VAT card. Most tests run a table of inputs through one method and print the
 * input when a row fails. The VAT tests fill a SintezaModel by hand and then check the card or a
 * single note. Several of them keep changing the same model between checks, so their statements
 * depend on the order in which they stand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;

// Amounts are parsed from text so that ties such as 0.015 are exact, which a double could not
// guarantee.
Decimal D(const char* text) { return Decimal::Parse(text); }

TEST(SintezaHtmlWordingTest, EscapeKeepsRomanianLettersOutsideLatin1AndReferencesTheRest) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // The rows sit on both sides of the escape's limits: "Î" and "â" lie within U+00A0 to U+00FF
    // and become references, "ă", "ș" and "ț" lie above and stay, and the emoji is beyond U+FFFF.
    // The no-break space is U+00A0, the first code point of the range.
    const Case cases[] = {
        {"A&B <SRL> \"x\" 'y'", "A&amp;B &lt;SRL&gt; &quot;x&quot; &#39;y&#39;"},
        {"Îngrășăminte și țiglă", "&#206;ngrășăminte și țiglă"},
        {"Pâine î â", "P&#226;ine &#238; &#226;"},
        {"a\u00a0b", "a&#160;b"},
        {"😀", "&#128512;"},
        {"", ""},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaHtml::Escape(c.text), c.escaped) << c.text;
}

TEST(SintezaHtmlWordingTest, WholeLeiAndTheUnitWordFollowThePrintedText) {
    struct Case {
        const char* amount;
        const char* money;
    };
    // Ties move away from zero, so 1.5 gives 2 and -0.5 gives -1, while -0.4 loses its sign along
    // with its value. 21 keeps "lei" because the whole text is compared, not its last digit.
    const Case cases[] = {
        {"1", "1 leu"},
        {"-1", "-1 leu"},
        {"1.4", "1 leu"},
        {"1.5", "2 lei"},
        {"-0.6", "-1 leu"},
        {"0.4", "0 lei"},
        {"-0.4", "0 lei"},
        {"-0.5", "-1 leu"},
        {"1000000", "1.000.000 lei"},
        {"1234567.50", "1.234.568 lei"},
        {"21", "21 lei"},
        {"0", "0 lei"},
    };
    for (const Case& c : cases) EXPECT_EQ(SintezaHtml::MoneyLei(D(c.amount)), c.money) << c.amount;
    EXPECT_EQ(SintezaHtml::WholeLei(D("-0.30")), "0");
    EXPECT_TRUE(SintezaHtml::CountsAsZero("0"));
    // WholeLei prints -0.30 as "0", so the "-0" spelling is handed to the helpers directly.
    EXPECT_TRUE(SintezaHtml::CountsAsZero("-0"));
    EXPECT_FALSE(SintezaHtml::CountsAsNegative("-0"));
    EXPECT_TRUE(SintezaHtml::CountsAsNegative("-1"));
    EXPECT_FALSE(SintezaHtml::CountsAsNegative("0"));
}

TEST(SintezaHtmlWordingTest, PercentagesAndSvgNumbers) {
    // 12.45 is a tie at one decimal and goes up to 12,5; 12.46 reaches the same text by ordinary
    // rounding.
    EXPECT_EQ(SintezaHtml::Pct(D("12.45")), "12,5%");
    EXPECT_EQ(SintezaHtml::Pct(D("12.46")), "12,5%");
    EXPECT_EQ(SintezaHtml::Pct(D("-3.04")), "-3,0%");
    EXPECT_EQ(SintezaHtml::Pct(D("0")), "0,0%");
    // The thousands dot must be gone here, unlike in MoneyLei, which keeps it.
    EXPECT_EQ(SintezaHtml::Pct(D("1234.56")), "1234,6%");

    struct Case {
        double value;
        const char* text;
    };
    // 19.04 loses its ".0" only after rounding to 19.0, and -0.04 must not leave a minus sign
    // before the zero. 0.75 is exact in binary, so it is a true tie and shows the rounding
    // direction.
    const Case cases[] = {{45.333333, "45.3"}, {40.0, "40"}, {19.04, "19"},    {0.75, "0.8"},
                          {12.5, "12.5"},      {-0.04, "0"}, {-24.5, "-24.5"}, {1234.56, "1234.6"}};
    for (const Case& c : cases) EXPECT_EQ(SintezaHtml::N(c.value), c.text) << c.value;
    // 12.25 is exact in binary too: half-to-even would give 12.2, not the 12.3 expected here. The
    // label's angle brackets show that the text is escaped.
    EXPECT_EQ(SintezaHtml::Label(12.25, 88, std::string("mar <25>")),
              "<text x=\"12.3\" y=\"88\" font-size=\"8\" fill=\"var(--muted)\" text-anchor=\"middle\">mar "
              "&lt;25&gt;</text>");
    // A missing label still yields the element, with nothing between its tags.
    EXPECT_THAT(SintezaHtml::Label(1, 2, std::nullopt), HasSubstr("\"middle\"></text>"));
}

TEST(SintezaHtmlWordingTest, MonthsInWordsAndMonthRanges) {
    const std::vector<year_month_day> one = {2025y / March / 14};
    // Out of order and with January twice, so both the sorting and the removal of repeats are
    // needed to get three months.
    const std::vector<year_month_day> quarter = {2025y / March / 1, 2025y / January / 31, 2025y / February / 2,
                                                 2025y / January / 1};
    // Two years in one list: the year must follow both months, and December 2024 must come first.
    const std::vector<year_month_day> across = {2025y / January / 5, 2024y / December / 31};
    EXPECT_EQ(SintezaHtml::MonthsProse(one), "martie 2025");
    EXPECT_EQ(SintezaHtml::MonthsProse(quarter), "ianuarie, februarie și martie 2025");
    EXPECT_EQ(SintezaHtml::MonthsProse(across), "decembrie 2024 și ianuarie 2025");
    EXPECT_EQ(SintezaHtml::MonthsProse({}), "");

    // The start falls in mid-month and the end on the 1st, yet both months belong to the range.
    EXPECT_EQ(SintezaHtml::MonthRange(2024y / November / 15, 2025y / February / 1),
              (std::vector<year_month_day>{2024y / November / 1, 2024y / December / 1, 2025y / January / 1,
                                           2025y / February / 1}));
    EXPECT_EQ(SintezaHtml::MonthRange(2025y / March / 31, 2025y / March / 31),
              (std::vector<year_month_day>{2025y / March / 1}));
}

TEST(SintezaHtmlWordingTest, RoundedPctIsHalfAwayFromZero) {
    struct Case {
        std::optional<const char*> delta;
        std::optional<std::int64_t> pct;
    };
    // 0.004 is 0.4 percent and rounds to 0; -0.005 is -0.5 percent and goes to -1, where
    // half-to-even would give 0. A tile without a delta must give no percentage, not 0.
    const Case cases[] = {{"0.004", 0}, {"0.015", 2}, {"-0.005", -1}, {"10", 1000}, {"-15", -1500}, {std::nullopt, {}}};
    for (const Case& c : cases) {
        Kpi tile;
        if (c.delta) tile.delta_pct = D(*c.delta);
        EXPECT_EQ(SintezaHtml::RoundedPct(tile), c.pct) << c.delta.value_or("none");
    }
}

TEST(SintezaHtmlWordingTest, TextOnTheAccentReadsAtFourAndAHalfToOne) {
    struct Case {
        const char* accent;
        const char* on;
    };
    // White is tried first and wins on #1d4773. On #f0e68c it falls short and the dark blue is
    // taken; on #888888 both fall short, leaving black. "#000" also sends a three-digit accent
    // through the whole path.
    const Case cases[] = {
        {"#1d4773", "#fff"}, {"#f0e68c", "#16263f"}, {"#888888", "#000"}, {"#ffffff", "#16263f"}, {"#000", "#fff"}};
    for (const Case& c : cases) EXPECT_EQ(SintezaHtml::OnAccent(c.accent), c.on) << c.accent;

    const double white = SintezaHtml::RelativeLuminance("#fff");
    EXPECT_DOUBLE_EQ(white, 1.0);
    EXPECT_NEAR(SintezaHtml::ContrastRatio(SintezaHtml::RelativeLuminance("#1d4773"), white), 9.5, 0.1);
    // About 3.5, under the 4.5 limit: the reason white is refused on #888888 in the table above.
    EXPECT_NEAR(SintezaHtml::ContrastRatio(white, SintezaHtml::RelativeLuminance("#888888")), 3.5, 0.1);
    EXPECT_NEAR(SintezaHtml::ContrastRatio(SintezaHtml::RelativeLuminance("#16263f"),
                                           SintezaHtml::RelativeLuminance("#f0e68c")),
                11.9, 0.1);
    // Three digits are doubled one by one, so "abc" means "aabbcc", and the case of the letters
    // makes no difference.
    EXPECT_DOUBLE_EQ(SintezaHtml::RelativeLuminance("#abc"), SintezaHtml::RelativeLuminance("#AABBCC"));
    EXPECT_DOUBLE_EQ(SintezaHtml::RelativeLuminance("##abc"), SintezaHtml::RelativeLuminance("aabbcc"));

    // The bad texts fail on different grounds: no digits, a length of 2, 4 or 7, or six characters
    // that are not hex. "red" has the right length for the short form, is doubled to "rreedd" and
    // fails on its "r".
    for (const char* bad : {"", "#ab", "#abcd", "#gggggg", "red", "#1234567"}) {
        // The message is compared as well as the type. It must quote the colour as passed in, not
        // the stripped or doubled digits.
        try {
            SintezaHtml::RelativeLuminance(bad);
            // Reached only when the bad colour was accepted without an exception.
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(std::string(error.what()), "Not a #rrggbb colour: '" + std::string(bad) + "'. (Parameter 'hex')");
        }
    }
}

// Starting point of the payer tests. The label stays "martie 2025" whatever `to` is; the dates in
// the expected captions follow `to`.
SintezaModel VatPayer(year_month_day to) {
    SintezaModel model;
    model.is_vat_payer = true;
    model.anchor_label = "martie 2025";
    model.to = to;
    return model;
}

TEST(SintezaHtmlVatTest, BalanceCaptionSaysEstimateBeforeTheQuarterEnds) {
    struct Case {
        year_month_day to;
        bool quarterly;
        const char* sold;
        const char* caption;
    };
    // "Estimare" is expected only when three things meet: quarterly VAT, a balance other than 0,
    // and a `to` before the quarter's end. The sign of the balance picks "de plată" or "de
    // recuperat", and a balance of 0 names neither.
    const Case cases[] = {
        {2025y / May / 31, true, "1200", "Estimare TVA de plată la 31.05.2025"},
        {2025y / June / 30, true, "1200", "Sold TVA de plată la 30.06.2025"},
        {2025y / May / 31, true, "0", "Sold TVA la 31.05.2025"},
        {2025y / June / 30, true, "0", "Sold TVA la 30.06.2025"},
        {2025y / May / 31, false, "-700", "Sold TVA de recuperat la 31.05.2025"},
        {2025y / May / 31, true, "-700", "Estimare TVA de recuperat la 31.05.2025"},
    };
    for (const Case& c : cases) {
        SintezaModel model = VatPayer(c.to);
        model.is_quarterly_vat = c.quarterly;
        model.tva_sold = D(c.sold);
        EXPECT_THAT(SintezaHtml::TvaCard(model),
                    HasSubstr(std::string("<div class=\"row tot\"><span>") + c.caption + "</span>"))
            << c.caption;
    }
    EXPECT_TRUE(SintezaHtml::EndsOnQuarterEnd(2025y / December / 31));
    // The right month but not its last day; the next check has a month's last day, but 11 is not
    // divisible by 3.
    EXPECT_FALSE(SintezaHtml::EndsOnQuarterEnd(2025y / December / 30));
    EXPECT_FALSE(SintezaHtml::EndsOnQuarterEnd(2025y / November / 30));
}

TEST(SintezaHtmlVatTest, VatPaidInExcessSplitsOrReplacesTheBalanceRow) {
    SintezaModel model = VatPayer(2025y / March / 31);
    // The 5.000 to recover is made of two debit balances: 2.000 on 4423, shown as paid in excess,
    // and 3.000 on 4424, which stays in the balance row.
    model.tva_sold = D("-5000");
    model.tva4423_debit = D("2000");
    model.tva4424_debit = D("3000");
    model.tva_luna_net = D("800");  // a result to pay against a balance to recover: no note here
    const std::string card = SintezaHtml::TvaCard(model);
    EXPECT_THAT(card, HasSubstr("<div class=\"row tot\"><span>Sold TVA de recuperat la 31.03.2025</span><span "
                                "class=\"num\">3.000 lei</span></div>\n<div class=\"row\"><span>TVA plătită în plus "
                                "la 31.03.2025</span><span class=\"num\">2.000 lei</span></div>"));
    EXPECT_THAT(card, Not(HasSubstr("lunile anterioare")));

    // 0.40 prints as 0 lei, so no balance row is left and the excess payment takes over the total
    // row.
    model.tva4424_debit = D("0.40");
    model.tva4423_debit = D("5000");
    const std::string whole = SintezaHtml::TvaCard(model);
    EXPECT_THAT(whole, HasSubstr("<div class=\"row tot\"><span>TVA plătită în plus la 31.03.2025</span><span "
                                 "class=\"num\">5.000 lei</span></div>"));
    EXPECT_THAT(whole, Not(HasSubstr("Sold TVA")));
}

TEST(SintezaHtmlVatTest, AQuarterWithBothReturnsShowsTwoPeriodRowsAndNoNotes) {
    SintezaModel model = VatPayer(2025y / March / 31);
    model.covers_multiple_months = true;
    // Amounts to pay and to recover in the same period replace the single result row with two. The
    // net of -900 against a balance of 1100 points the opposite way, yet no direction note may
    // appear.
    model.tva_decont_de_plata = D("1500");
    model.tva_decont_de_recuperat = D("400");
    model.tva_colectata = D("100.50");
    model.tva_deductibila = D("50.40");
    model.tva_luna_net = D("-900");
    model.tva_sold = D("1100");
    const std::string card = SintezaHtml::TvaCard(model);
    EXPECT_THAT(card, HasSubstr("<span>TVA de plată în perioadă</span><span class=\"num\">1.500 lei</span>"));
    EXPECT_THAT(card, HasSubstr("<span>TVA de recuperat în perioadă</span><span class=\"num\">400 lei</span>"));
    EXPECT_THAT(card, Not(HasSubstr("rotunjire")));
    EXPECT_THAT(card, Not(HasSubstr("lunile anterioare")));
    EXPECT_THAT(card, Not(HasSubstr("TVA aferentă")));
}

TEST(SintezaHtmlVatTest, RoundingAndDirectionNotes) {
    SintezaModel model = VatPayer(2025y / March / 31);
    // The printed figures agree: 100 less 50 is 50, so there is nothing to explain.
    model.tva_colectata = D("100.40");
    model.tva_deductibila = D("50.40");
    model.tva_luna_net = D("50.00");
    EXPECT_EQ(SintezaHtml::VatRoundingNote(model), "");
    // Now 100.50 prints as 101 and 50.40 as 50, a difference of 51 against a printed net of 50:
    // the 1 leu the note names.
    model.tva_colectata = D("100.50");
    model.tva_luna_net = D("50.10");
    EXPECT_THAT(SintezaHtml::VatRoundingNote(model),
                HasSubstr(">Diferența de 1 leu față de colectată - deductibilă provine din rotunjire.</div>"));

    // A closed month to pay with a balance to recover.
    model.tva_sold = D("-300");
    EXPECT_THAT(SintezaHtml::VatDirectionNote(model),
                HasSubstr(">Luna a ieșit cu TVA de plată; soldul de recuperat vine din lunile anterioare.</div>"));
    EXPECT_THAT(SintezaHtml::TvaCard(model), HasSubstr("<span>TVA aferentă lunii</span><span class=\"num\">50 lei"));
    // The same month still open.
    model.last_posting = 2025y / March / 20;
    // A last posting on 20 March lies before `to`, so DateShort() holds and the wording turns
    // provisional.
    EXPECT_THAT(SintezaHtml::VatDirectionNote(model),
                HasSubstr(">Luna nu este încă închisă, deci TVA-ul lunii este provizoriu; soldul de recuperat vine din "
                          "lunile anterioare.</div>"));
    // A period to recover with a balance to pay.
    model.last_posting.reset();
    // The last posting was cleared just above, since an open period has other wording. Covering
    // several months changes the subject from "Luna" to "Perioada".
    model.covers_multiple_months = true;
    model.tva_luna_net = D("-200");
    model.tva_sold = D("900");
    EXPECT_THAT(SintezaHtml::VatDirectionNote(model),
                HasSubstr(">Perioada a ieșit cu TVA de recuperat; soldul de plată vine din lunile anterioare.</div>"));
    // Same directions, a result of 0 in whole lei, or a balance of 0: no note.
    model.tva_sold = D("-900");
    EXPECT_EQ(SintezaHtml::VatDirectionNote(model), "");
    model.tva_sold = D("900");
    // Opposite in sign to the balance of 900, but -0.4 prints as 0 and so has no direction.
    model.tva_luna_net = D("-0.4");
    EXPECT_EQ(SintezaHtml::VatDirectionNote(model), "");
    model.tva_luna_net = D("-200");
    model.tva_sold = D("0.3");
    EXPECT_EQ(SintezaHtml::VatDirectionNote(model), "");
}

TEST(SintezaHtmlVatTest, ANonPayerGetsTheShortCardWithItsEscapedLabel) {
    SintezaModel model;
    model.anchor_label = "trimestrul I <2025>";
    // The whole card is compared, its "\r\n" line breaks included. The model is left a non-payer
    // by default.
    EXPECT_EQ(SintezaHtml::TvaCard(model),
              "<div class=\"card\"><h2>TVA — trimestrul I &lt;2025&gt;</h2>\r\n<div "
              "style=\"font-size:10.5px;color:var(--muted);line-height:1.5\">Firmă neplătitoare de TVA — nu colectează "
              "și nu deduce TVA.</div>\r\n</div>");
}

}  // namespace
}  // namespace tallyvane::reports
