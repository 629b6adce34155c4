/*
 * Checks the paid-taxes card by building tax results by hand, rendering them with PaidCard and
 * searching the returned HTML for exact fragments. Paid supplies the two rows of monthly amounts,
 * and a test then sets the take-over date or the clearing account figures it needs. The cases go
 * from a year without payments, compared as a whole card, through table, legend and notes to the
 * warnings on accounts 473 and 4482. The expected texts are in Romanian and include number format
 * and line breaks, so a change of wording or markup in the card shows up here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Counts overlapping hits too, since the search resumes one character after the last one. The text
// searched for below cannot overlap itself, so there each warning counts once.
std::size_t Count(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::vector<Decimal> Amounts(std::initializer_list<const char*> texts) {
    std::vector<Decimal> amounts;
    for (const char* text : texts) amounts.push_back(D(text));
    return amounts;
}

// The default end date goes with three amounts in each list, January to March. A call with another
// number of months has to pass its own `to`, as the one with a single payment in January 2005
// does.
SintezaTaxes::Result Paid(std::initializer_list<const char*> current, std::initializer_list<const char*> prior,
                          year_month_day to = 2025y / March / 31) {
    SintezaTaxes::Result taxes;
    taxes.to = to;
    taxes.paid_months = Amounts(current);
    taxes.paid_prior_months = Amounts(prior);
    return taxes;
}

// Only the beginning of the explanation, with its opening tag. That is enough to show where the
// paragraph starts and which note comes right before it; the first test adds the remaining text.
constexpr std::string_view kDefinition = "<p>Plătit înseamnă suma stinsă din contul obligației prin bancă sau casă";

TEST(SintezaExtinsaHtmlPaidTest, NoPaymentInTheYear) {
    // The 100 paid a year earlier must not matter: without a payment in the current year the card
    // shows neither a comparison nor last year's row.
    SintezaTaxes::Result taxes = Paid({"0", "0", "0"}, {"100", "0", "0"});
    std::string card = H::PaidCard(taxes);
    EXPECT_EQ(card,
              "<div class=\"card\">\r\n<h2>Obligații fiscale plătite · ian–mar 2025<span class=\"tot num\">0 lei</span>"
              "</h2>\r\n<div class=\"note\"><p>Nicio plată înregistrată în ian–mar 2025.</p>" +
                  std::string(kDefinition) +
                  " (conturile 5121, 5124, 5311, 5314 și avansurile de trezorerie 542) ori prin repartizarea unei "
                  "plăți în contul unic sau a unei popriri (conturile 473 și 4482), minus sumele primite înapoi; o "
                  "plată prin contul unic apare în luna în care a fost repartizată în contabilitate. Nu sunt incluse "
                  "compensarea cu TVA de recuperat, sumele anulate, mutările între conturile de impozite și plățile "
                  "făcute de o altă persoană în numele firmei.</p></div>\r\n</div>\r\n");

    // With a take-over date the first sentence changes, as payments up to that day may exist
    // without being recorded by month.
    taxes.taken_over_through = 2025y / February / 28;
    card = H::PaidCard(taxes);
    EXPECT_THAT(card, HasSubstr("<p>Nicio plată înregistrată pe luni în ian–mar 2025: plățile până la 28.02.2025 sunt "
                                "doar în nota de preluare (cont 891).</p>"));
    EXPECT_THAT(card, Not(HasSubstr("<svg")));
    EXPECT_THAT(card, Not(HasSubstr("legend")));
    EXPECT_THAT(card, Not(HasSubstr("<table")));
}

TEST(SintezaExtinsaHtmlPaidTest, TableLegendAndNotes) {
    SintezaTaxes::Result taxes = Paid({"1000.5", "0.5", "0.5"}, {"0", "0", "0"});
    std::string card = H::PaidCard(taxes);
    // Rounded one by one the months would give 1.001, 1 and 1, a leu above the rounded total 1.002: the first goes
    // down.
    EXPECT_THAT(card, HasSubstr("<span class=\"tot num\">1.002 lei</span>"));
    EXPECT_THAT(card, HasSubstr("<div class=\"legend\"><span><i style=\"background:var(--navy)\"></i>Plătit 2025"
                                "</span></div>"));
    EXPECT_THAT(card, HasSubstr("<table class=\"mt\"><tr><th>Lei</th><th>ian 25</th><th>feb 25</th><th>mar 25</th>"
                                "<th>Total</th></tr>\r\n<tr><td>Plătit 2025</td><td class=\"num\">1.000</td><td "
                                "class=\"num\">1</td><td class=\"num\">1</td><td class=\"num\"><b>1.002</b></td>"
                                "</tr>\r\n</table>"));
    // Last year's months are all zero, so its row, its legend entry and the dashed line in the
    // chart are left out together, and a note says why.
    EXPECT_THAT(card, Not(HasSubstr("Plătit 2024")));
    EXPECT_THAT(card, HasSubstr("<div class=\"note\"><p>Nu există plăți înregistrate în ian–mar 2024, deci nu există "
                                "termen de comparație.</p>" +
                                std::string(kDefinition)));
    EXPECT_THAT(card, Not(HasSubstr("stroke-dasharray")));

    // One month other than zero is enough to bring the comparison back. The negative month is
    // marked in its cell and lowers the total: -40 + 0 + 300 = 260.
    taxes.paid_prior_months = Amounts({"-40", "0", "300"});
    taxes.taken_over_through = 2025y / January / 31;
    card = H::PaidCard(taxes);
    EXPECT_THAT(card, HasSubstr("<span><i style=\"background:var(--muted);height:2px;border-radius:0\"></i>Plătit "
                                "2024, aceeași lună</span></div>"));
    EXPECT_THAT(card,
                HasSubstr("<tr><td>Plătit 2024</td><td class=\"num\"><span class=\"neg\">-40</span></td><td "
                          "class=\"num\">0</td><td class=\"num\">300</td><td class=\"num\"><b>260</b></td></tr>"));
    // The take-over sentence now opens the note directly, which also shows that the one about a
    // missing comparison is gone.
    EXPECT_THAT(card, HasSubstr("<div class=\"note\"><p>Plățile până la 31.01.2025 sunt doar în nota de preluare (cont "
                                "891), nu în lunile din tabel.</p>" +
                                std::string(kDefinition)));

    // A year whose only payment is 0,30 lei: a bar, but 0 in the table and the heading.
    card = H::PaidCard(Paid({"0.30"}, {"0"}, 2005y / January / 31));
    // The choice between chart and short form rests on the exact amount, while the heading prints
    // the rounded one.
    EXPECT_THAT(card, HasSubstr("<rect"));
    EXPECT_THAT(card, HasSubstr("<span class=\"tot num\">0 lei</span>"));
    EXPECT_THAT(card, HasSubstr("<th>ian 05</th>"));
    EXPECT_THAT(card, HasSubstr("Nu există plăți înregistrate în ian 2004"));
}

TEST(SintezaExtinsaHtmlPaidTest, ClearingAccountsWithACreditBalance) {
    struct Case {
        const char* name;
        const char* balance_473;
        const char* via_473;
        const char* balance_4482;
        const char* via_4482;
        std::vector<std::string> paragraphs;
    };
    // The first four cases each miss one condition: a credit that prints as 0, a balance on the
    // debit side, nothing paid through the account, or a paid amount that prints as 0. The last
    // two reach the warning and cover singular and plural for both amounts.
    const Case cases[] = {
        {"a credit of 0,40 lei prints as 0: nothing", "-0.40", "100", "0", "0", {}},
        {"a debit balance: nothing", "300", "100", "0", "0", {}},
        {"nothing paid through it: nothing", "-300", "0", "0", "0", {}},
        {"under half a leu paid through it: nothing", "-300", "0.40", "0", "0", {}},
        {"one leu paid through 473",
         "-300",
         "1",
         "0",
         "0",
         {"<p>Contul 473 are la 31.03.2025 sold creditor de 300 lei: prin el s-au repartizat pe obligații sume mai "
          "mari "
          "decât plățile înregistrate în el, deci din cel 1 leu plătit în 2025 prin repartizare din contul 473 o parte "
          "poate să nu fi fost plătită efectiv.</p>"}},
        {"both accounts, 473 first",
         "-1",
         "2500",
         "-20",
         "40",
         {"<p>Contul 473 are la 31.03.2025 sold creditor de 1 leu: prin el s-au repartizat pe obligații sume mai mari "
          "decât plățile înregistrate în el, deci din cei 2.500 lei plătiți în 2025 prin repartizare din contul 473",
          "<p>Contul 4482 are la 31.03.2025 sold creditor de 20 lei: prin el s-au repartizat pe obligații sume mai "
          "mari "
          "decât plățile înregistrate în el, deci din cei 40 lei plătiți în 2025 prin repartizare din contul 4482 o "
          "parte poate să nu fi fost plătită efectiv.</p></div>"}},
    };
    for (const Case& c : cases) {
        // At least one month has to be other than zero, or the card would end before it reaches
        // the warnings.
        SintezaTaxes::Result taxes = Paid({"100", "0", "0"}, {"0", "0", "0"});
        taxes.balance_473 = D(c.balance_473);
        taxes.paid_via_473_ytd = D(c.via_473);
        taxes.balance_4482 = D(c.balance_4482);
        taxes.paid_via_4482_ytd = D(c.via_4482);
        const std::string card = H::PaidCard(taxes);
        // The number of warnings is checked apart from their text, so an unexpected one fails even
        // when the expected ones are all found.
        EXPECT_EQ(Count(card, "<p>Contul "), c.paragraphs.size()) << c.name;
        std::size_t at = 0;
        for (const std::string& paragraph : c.paragraphs) {
            const std::size_t found = card.find(paragraph, at);
            EXPECT_NE(found, std::string::npos) << c.name << ": " << paragraph;
            // The next search starts where this paragraph was found, so the warnings have to
            // appear in the listed order, 473 before 4482. After a miss the position stays as it
            // was, and the next search still starts inside the card.
            if (found != std::string::npos) at = found;
        }
    }
}

// Covers both ends of the index, 0 for January and 11 for December, and the years whose last two
// digits need a leading zero.
TEST(SintezaExtinsaHtmlPaidTest, MonthLabels) {
    EXPECT_EQ(H::PaidMonthLabel(2025, 0), "ian 25");
    EXPECT_EQ(H::PaidMonthLabel(2005, 11), "dec 05");
    EXPECT_EQ(H::PaidMonthLabel(2100, 4), "mai 00");
}

}  // namespace
}  // namespace tallyvane::reports
