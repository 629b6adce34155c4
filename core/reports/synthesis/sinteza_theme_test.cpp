/*
 * Checks two guards on the synthesis page: which office colours and logos are let into the markup,
 * and how much height, in millimetres, is left on the first sheet. The theme tests feed typed
 * values to SintezaTheme and compare the exact output. The fit tests assemble a small sheet from
 * HTML fragments and compare SintezaSheet1Fit's slack with a fixed allowance less the cost of each
 * variable part. The fragments must keep the class names and block order that the fit code
 * searches for.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/models/accounting_company_info.h"
#include "core/reports/synthesis/sinteza_sheet1_fit.h"
#include "core/reports/synthesis/sinteza_theme.h"

namespace tallyvane::reports {
namespace {

// The arguments follow the order of the table below: accent, ink, highlight. The other fields keep
// their defaults.
models::AccountingCompanyInfo Office(std::string accent, std::string ink, std::string highlight) {
    models::AccountingCompanyInfo office;
    office.accent_color = std::move(accent);
    office.ink_color = std::move(ink);
    office.highlight_color = std::move(highlight);
    return office;
}

TEST(SintezaThemeTest, OnlyWellFormedColoursReachTheStyle) {
    struct Case {
        const char* accent;
        const char* ink;
        const char* highlight;
        const char* css;
    };
    // Each colour is judged alone and a bad one is dropped without touching the others. Nothing is
    // trimmed or expanded, so a trailing blank, the short form #abc and a colour name are all
    // refused.
    const Case cases[] = {
        {"#1F3A5F", "#222222", "#c9a227",
         "<style>:root{--navy:#1F3A5F;--on-accent:#fff;--ink:#222222;--gold:#c9a227;}</style>"},
        // A light accent takes the dark ink for its text.
        {"#f5f5f5", "", "", "<style>:root{--navy:#f5f5f5;--on-accent:#16263f;}</style>"},
        // Only the ink: no text colour is set for an accent the office did not give.
        {"", "#101010", "", "<style>:root{--ink:#101010;}</style>"},
        {"#abc", "navy", "#c9a227 ", ""},
        {"#12345g", "#1234567", "", ""},
        {"", "", "", ""},
        // Whatever else is typed cannot close the style element.
        {"#123456</style><script>", "", "", ""},
    };
    for (const Case& c : cases) {
        const models::AccountingCompanyInfo office = Office(c.accent, c.ink, c.highlight);
        // The comparison is on the whole string, so it also fixes the order of the declarations
        // and the empty result when no colour passes.
        EXPECT_EQ(SintezaTheme::Css(&office), c.css) << c.accent << " " << c.ink << " " << c.highlight;
    }
    EXPECT_EQ(SintezaTheme::Css(nullptr), "");
}

TEST(SintezaThemeTest, TheLogoMustBeABoundedBase64Png) {
    const std::string prefix = "data:image/png;base64,";
    // The prefix has 22 characters and the padding 2, so a length of 90,000 takes 89,976 letters
    // between them. The length must be at least 24, or the unsigned subtraction wraps round.
    const auto of_length = [&](std::size_t length) {
        std::string uri = prefix + std::string(length - prefix.size() - 2, 'A') + "==";
        return uri;
    };
    struct Case {
        std::string uri;
        bool admitted;
    };
    // The two long entries differ by one character, so only the length limit separates them. A
    // payload whose length is no multiple of four still passes, but a third equals sign, a line
    // break even at the very end, a quote or a prefix in capitals does not.
    const Case cases[] = {
        {prefix + "iVBORw0KGgo=", true},
        {prefix + "iVBORw0KGgo", true},
        {prefix + "ab+/cd==", true},
        {of_length(90'000), true},
        {of_length(90'001), false},
        {"data:image/jpeg;base64,/9j/4AAQ", false},
        {"DATA:image/png;base64,iVBO", false},
        {prefix, false},
        {prefix + "iVBO===", false},
        {prefix + "iVBO\nRw0K", false},
        {prefix + "iVBORw0K\n", false},
        {prefix + "iVBO\" onerror=\"x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        models::AccountingCompanyInfo office;
        office.logo_data_uri = c.uri;
        const std::optional<std::string> logo = SintezaTheme::Logo(&office);
        // The message is cut to 40 characters, since a failing long entry would otherwise print
        // 90,000.
        EXPECT_EQ(logo.has_value(), c.admitted) << c.uri.substr(0, 40) << " length " << c.uri.size();
        if (c.admitted) {
            EXPECT_EQ(*logo, c.uri);
        }
    }
    EXPECT_FALSE(SintezaTheme::Logo(nullptr));
}

// The blocks stand in the order the fit code expects: KPIs, summary, card, charts. With all three
// arguments empty the sheet has no variable part, which gives the base slack of 77.5.
std::string Sheet(std::string_view kpis, std::string_view summary, std::string_view pnl) {
    return std::string(R"(<div class="sheet"><div class="kpis">)") + std::string(kpis) +
           R"(</div><div class="summary">)" + std::string(summary) + R"(</div><div class="card">)" + std::string(pnl) +
           R"(</div><div class="charts3"><div class="chart">x</div></div></div>)";
}

std::string Line(std::size_t length) { return R"(<div class="ln">)" + std::string(length, 'a') + "</div>"; }

// Each entry of lines becomes a sub-line of class u, the class the KPI block also uses. The same
// markup is measured against 46 characters in a figure and 50 in a KPI.
std::string Fig(std::string_view caption, std::initializer_list<std::string> lines) {
    std::string out = R"(<div class="fig"><div class="k">)" + std::string(caption) + R"(</div><div class="v">1</div>)";
    for (const std::string& line : lines) out += R"(<div class="u">)" + line + "</div>";
    return out + "</div>";
}

TEST(SintezaSheet1FitTest, SlackCountsWrappedLinesFiguresAndFooter) {
    struct Case {
        const char* name;
        std::string sheet;
        std::string footer;
        double slack;
    };
    const std::string two_figs = R"(<div class="pnl">)" + Fig("Venituri", {"x"}) + Fig("Cheltuieli", {"y"}) + "</div>";
    // Each expectation starts from 77.5 and subtracts costs. A summary line costs 5.33 even when
    // empty, and a wrap past 136 characters adds 4.49. Tags do not count and a character reference
    // counts as one: 134 letters, an ampersand and one accented letter make 136. The second footer
    // line costs 3.9, or 6.9 once it passes 195 characters.
    const Case cases[] = {
        {"nothing variable", Sheet("", "", ""), "", 77.5},
        {"summary of 136 characters", Sheet("", Line(136), ""), "", 77.5 - 5.33},
        {"summary of 137 characters", Sheet("", Line(137), ""), "", 77.5 - 5.33 - 4.49},
        {"empty summary line", Sheet("", R"(<div class="ln"></div>)", ""), "", 77.5 - 5.33},
        {"summary line with markup and references",
         Sheet("", R"(<div class="ln"><b>)" + std::string(134, 'a') + "</b>&amp;&#238;</div>", ""), "", 77.5 - 5.33},
        {"long KPI sub-line counts once",
         Sheet(
             R"(<div class="u">)" + std::string(51, 'x') + R"(</div><div class="u">)" + std::string(60, 'x') + "</div>",
             "", ""),
         "", 77.5 - 3.2},
        {"KPI sub-line of 50", Sheet(R"(<div class="u">)" + std::string(50, 'x') + "</div>", "", ""), "", 77.5},
        {"two figure parts", Sheet("", "", two_figs), "", 77.5 - 3.2},
        {"three figure parts, one wrap and one extra row",
         Sheet("", "",
               R"(<div class="pnl">)" + Fig("Venituri", {std::string(47, 'a')}) + Fig("Cheltuieli", {"a", "b"}) +
                   R"(<div class="fig big">)" + R"(<div class="k">)" + std::string(33, 'k') + "</div></div></div>"),
         "", 77.5 - 13.2 - 3.2 - 3.2 - 3.2},
        {"footer without a second line", Sheet("", "", ""), R"(<div class="l1">a</div>)", 77.5},
        {"footer second line", Sheet("", "", ""), R"(<div class="l2">)" + std::string(195, 'f') + "</div>", 77.5 - 3.9},
        {"long footer second line", Sheet("", "", ""), R"(<div class="l2">)" + std::string(196, 'f') + "</div>",
         77.5 - 6.9},
    };
    // The tolerance absorbs floating-point differences from subtracting the same costs in another
    // order.
    for (const Case& c : cases) EXPECT_NEAR(SintezaSheet1Fit::SlackMm(c.sheet, c.footer), c.slack, 1e-9) << c.name;
}

TEST(SintezaSheet1FitTest, ASheetOutOfOrderKeepsTheTallCharts) {
    const std::string summary_first =
        R"(<div class="summary"></div><div class="kpis"></div><div class="charts3"></div>)";
    // Infinite slack means no shortage can be found, so a sheet that cannot be measured is left as
    // it is. The first sheet has its summary before the KPIs, the second lacks the charts.
    EXPECT_TRUE(std::isinf(SintezaSheet1Fit::SlackMm(summary_first, "")));
    EXPECT_TRUE(std::isinf(SintezaSheet1Fit::SlackMm(R"(<div class="kpis"></div><div class="summary"></div>)", "")));
}

TEST(SintezaSheet1FitTest, DivsTakeOnlyTheExactOpenerAndStopAtNestedEnds) {
    const std::string html = R"(<div class="u"> a &lt;b&gt; </div><div class="u x">no</div>)"
                             R"(<div class="u" id="y">no</div><div class="u">c<div class="z">d</div>e</div>)";
    // The text is trimmed and its references decoded. An opener with a second class or another
    // attribute is skipped. Reading stops at the first closing tag, even a nested one, so the last
    // div gives cd and loses the e.
    EXPECT_EQ(SintezaSheet1Fit::Divs(html, "u"), (std::vector<std::string>{"a <b>", "cd"}));
    EXPECT_EQ(SintezaSheet1Fit::ExtraRows("", 46), 0);
    // The limit itself still fits on one row; the character after it starts another.
    EXPECT_EQ(SintezaSheet1Fit::ExtraRows(std::string(46, 'a'), 46), 0);
    EXPECT_EQ(SintezaSheet1Fit::ExtraRows(std::string(47, 'a'), 46), 1);
    // Characters, not bytes.
    EXPECT_EQ(SintezaSheet1Fit::ExtraRows("ăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăăă", 46), 0);
}

}  // namespace
}  // namespace tallyvane::reports
