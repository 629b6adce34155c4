/*
 * Checks the aging card and the late-partners card by searching the HTML they return for exact
 * fragments. Invoice builds rows whose due dates are counted back from one fixed day, so a test
 * picks a bracket with a plain number of days. Card supplies the fixed texts and leaves the ledger
 * balance and the taken-over ids to each test. The tests share no mutable state, and the expected
 * figures follow from the amounts listed in each of them.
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
using ::testing::HasSubstr;
using ::testing::Not;
using H = SintezaExtinsaHtml;
using repositories::OpenItemRow;

// Amounts are written as text so that a value such as 0.30 reaches the card exactly, without
// passing through a binary float.
Decimal D(const char* text) { return Decimal::Parse(text); }

// The 30.06.2025 in the expected headings and sentences is this day; moving it changes those
// texts.
constexpr year_month_day kAsOf{2025y / June / 30};

// Dates are turned into a day count for the subtraction and back again, so month lengths are
// handled: 30 days before 30.06.2025 gives 31.05.2025.
OpenItemRow Invoice(int id, int days_past_due, const char* amount, std::string cod = "C1") {
    OpenItemRow row;
    row.id = id;
    row.due_date = year_month_day{sys_days(kAsOf) - days(days_past_due)};
    // The invoice date equals the due date unless a test overwrites it, as the take-over case
    // does.
    row.date = row.due_date;
    row.cod = cod;
    row.name = "Client " + cod;
    row.amount = D(amount);
    return row;
}

// The flag passed as true selects the client wording, which speaks of account 411 and of receipts;
// the suppliers page passes false and gets 401 and payments.
std::string Card(const std::vector<OpenItemRow>& invoices, std::optional<Decimal> balance = std::nullopt,
                 const std::set<std::int32_t>& ids = {}) {
    return H::AgingCard(invoices, kAsOf, "Facturi scadente neîncasate la", "Nimic.", "Intro.", "Nota implicită.",
                        balance, true, ids);
}

TEST(SintezaExtinsaHtmlAgingTest, BracketsByDaysPastDue) {
    // The days sit on the bracket edges: 0 and 30 share the first bracket, 31 opens the second,
    // and 180 and 181 fall on the two sides of the last edge.
    const std::vector<OpenItemRow> invoices = {Invoice(1, 0, "100"),   Invoice(2, 30, "100"),  Invoice(3, 31, "200"),
                                               Invoice(4, 180, "300"), Invoice(5, 181, "300"), Invoice(6, 45, "0.30")};
    const std::string card = Card(invoices);
    // The six amounts add up to 1000.30, which prints as 1.000.
    EXPECT_THAT(card,
                HasSubstr("<h2>Facturi scadente neîncasate la 30.06.2025<span class=\"tot num\">1.000 lei</span>"));
    // The second bracket holds 200 and 0.30, that is 200.30, and prints as 200.
    EXPECT_THAT(card,
                HasSubstr("<tr><td>Lei</td><td class=\"num\">200</td><td class=\"num\">200</td><td class=\"num\">0"
                          "</td><td class=\"num\">0</td><td class=\"num\">300</td><td class=\"num\">300</td><td "
                          "class=\"num t\">1.000</td></tr>"));
    // The 0,30-lei invoice adds to its bracket's amount but not to its count.
    EXPECT_THAT(card,
                HasSubstr("<tr><td>Facturi</td><td class=\"num\">2</td><td class=\"num\">1</td><td class=\"num\">0"
                          "</td><td class=\"num\">0</td><td class=\"num\">1</td><td class=\"num\">1</td><td "
                          "class=\"num t\">5</td></tr>"));
    // Each share is taken from the full total: 200 of 1000.30 is 19.99%, shown as 20%.
    EXPECT_THAT(card, HasSubstr("<tr><td>% din total</td><td class=\"num\">20%</td><td class=\"num\">20%</td><td "
                                "class=\"num\">0%</td>"));
    EXPECT_THAT(card, HasSubstr("<th>&gt;180 zile</th>"));
    EXPECT_THAT(card, HasSubstr("<p>Nota implicită.</p>"));
    // An empty list still gives a whole card, with a zero total and the empty text where the table
    // would be.
    EXPECT_EQ(Card({}),
              "<div class=\"card ag\">\r\n<h2>Facturi scadente neîncasate la 30.06.2025<span class=\"tot "
              "num\">0 lei</span></h2>\r\n<div class=\"none\">Nimic.</div>\r\n</div>\r\n");
    EXPECT_EQ(H::Share(D("-30"), D("1000")), "-3%");
    // A zero total has no meaningful share, so a dash is printed and nothing is divided.
    EXPECT_EQ(H::Share(D("1"), D("0")), "–");
}

TEST(SintezaExtinsaHtmlAgingTest, ClosingNoteAgainstTheLedgerAndTakenOverInvoices) {
    const std::vector<OpenItemRow> invoices = {Invoice(1, 10, "1000")};
    // The invoices come to 1000 against a balance of 800, so the closing note names the 200 lei
    // excess.
    EXPECT_THAT(Card(invoices, D("800")),
                HasSubstr("<p>Totalul se calculează pe facturi, nu din balanță: la 30.06.2025 el este cu 200 lei mai "
                          "mare decât soldul contului 411 (800 lei), din cauza încasărilor sau a altor sume din cont "
                          "care nu au fost legate de o factură anume (diferență nealocată).</p>"));
    // Here the balance is 0.40 above the invoices, so there is no excess to name and the default
    // note stays.
    EXPECT_THAT(Card(invoices, D("1000.40")), HasSubstr("<p>Nota implicită.</p>"));

    std::vector<OpenItemRow> taken = {Invoice(7, 200, "500"), Invoice(8, 200, "250"), Invoice(9, 5, "100")};
    // Due dates remain 200 days back, in December 2024, so the 31.12.2023 in the sentence can come
    // only from this field.
    taken[0].date = taken[1].date = 2023y / December / 31;
    EXPECT_THAT(Card(taken, std::nullopt, {7, 8}),
                HasSubstr("<p>Din acestea, 2 facturi (750 lei) sunt solduri preluate la 31.12.2023 și au ca dată și "
                          "scadență ziua preluării"));
    // One matching id switches the sentence to the singular.
    EXPECT_THAT(Card(taken, std::nullopt, {7}), HasSubstr("<p>Din acestea, o factură (500 lei) este un sold preluat la "
                                                          "31.12.2023"));
    // An id that matches no listed invoice adds no sentence, even though the set is not empty.
    EXPECT_THAT(Card(taken, std::nullopt, {42}), Not(HasSubstr("Din acestea")));
}

TEST(SintezaExtinsaHtmlAgingTest, LatePartnersAndTheOthersRow) {
    // Each invoice gets its own partner code, and the first ten partners owe 1000, so from the
    // eleventh on they fall outside the ten shown.
    const auto partners = [](int count, const char* others_amount = "10") {
        std::vector<OpenItemRow> invoices;
        for (int i = 0; i < count; ++i)
            invoices.push_back(Invoice(i + 1, 40 + i, i < 10 ? "1000" : others_amount, "P" + std::to_string(100 + i)));
        return invoices;
    };
    struct Case {
        int count;
        const char* others_amount;
        const char* phrase;
        const char* others_row;  //!< empty: none
    };
    // The counts cover the Romanian forms of the others row: one partner, a few, and twenty with
    // "de". In the last case two of twelve partners owe 0.2 lei, which prints as zero, so the
    // heading counts 10.
    const Case cases[] = {
        {12, "10", "primii 10 din 12", "<td>Alți 2 clienți</td>"},
        {11, "10", "primii 10 din 11", "<td>Încă un client</td>"},
        {30, "10", "primii 10 din 30", "<td>Alți 20 de clienți</td>"},
        {3, "10", "3 clienți", ""},
        {1, "10", "1 client", ""},
        {12, "0.2", "10 clienți", ""},
    };
    for (const Case& c : cases) {
        const std::string card = H::LatePartnersCard(partners(c.count, c.others_amount), kAsOf, H::ClientLateWords);
        EXPECT_THAT(card, HasSubstr("<h2>Clienți cu facturi scadente neîncasate · " + std::string(c.phrase) + "<span"))
            << c.count;
        // An empty expected text means no others row, so the check looks for a row with a blank
        // label instead.
        if (*c.others_row)
            EXPECT_THAT(card, HasSubstr(c.others_row)) << c.count;
        else
            EXPECT_THAT(card, Not(HasSubstr("<td></td>"))) << c.count;
    }
    // Without partners the result is an empty string, not an empty card.
    EXPECT_EQ(H::LatePartnersCard({}, kAsOf, H::ClientLateWords), "");

    std::vector<OpenItemRow> named = {Invoice(1, 10, "500", "X1"), Invoice(2, 20, "300", "X2")};
    // With no name the label falls back to the partner code, worded by the words passed in:
    // "Furnizor cod X1".
    named[0].name = "";
    named[0].cif = "1850101123456";  // a personal code: not shown
    // The tax code is trimmed before printing, while its RO prefix is kept.
    named[1].cif = " RO123 ";
    named[1].account = "4111.X2";
    const std::string card = H::LatePartnersCard(named, kAsOf, H::SupplierLateWords);
    // The share is 500 of 800, or 62.5%, which rounds to 63%.
    EXPECT_THAT(card, HasSubstr("<tr><td>Furnizor cod X1</td><td class=\"num\">1</td><td class=\"num\">10</td><td "
                                "class=\"num\">500</td><td class=\"num\">63%</td></tr>"));
    // "Client X2" is the name stored in the row by Invoice, so it appears even with the supplier
    // wording.
    EXPECT_THAT(card, HasSubstr("<td>Client X2 <small>CUI RO123</small></td>"));
    // An account alone does not bring up the ledger note; a balance has to be set as well.
    EXPECT_THAT(card, Not(HasSubstr("sold în cont")));

    // A ledger balance below the overdue amount is named, with the note that explains it.
    named[1].account_balance = D("1");
    const std::string with_balance = H::LatePartnersCard(named, kAsOf, H::ClientLateWords);
    EXPECT_THAT(with_balance, HasSubstr("<small>CUI RO123 · sold în cont 1 leu</small>"));
    EXPECT_THAT(with_balance, HasSubstr("<p>La clienții la care apare «sold în cont»"));
}

}  // namespace
}  // namespace tallyvane::reports
