/*
 * Checks the account tables, the appendix notes and the suppliers page through the HTML they
 * return. Small builders make a table, a performance result, a model and payables around one fixed
 * closing day, and each test changes just the fields it is about. Texts made by other methods,
 * such as the page head and the term card, are produced by calling those methods, so these tests
 * settle where the pieces go and when they appear. Row contents, rounding and note wording are
 * compared with literal text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/common/decimal.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using H = SintezaExtinsaHtml;
using repositories::OpenItemRow;
using Table = SintezaPerformance::AccountTable;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Shared by the model, the payables and the payment term, so that "days past due" and the printed
// 30.06.2025 refer to the same day.
constexpr year_month_day kTo{2025y / June / 30};

//! Twelve amounts, all zero but the ones given from the first month on.
std::vector<Decimal> Months(std::initializer_list<const char*> first = {}) {
    // The vector has exactly twelve zeros, one per label, so the list passed in may hold at most
    // twelve amounts.
    std::vector<Decimal> months(12);
    std::size_t i = 0;
    for (const char* amount : first) months[i++] = D(amount);
    return months;
}

std::vector<std::string> Labels() {
    // The order runs from July 2024 to June 2025 and matches Months, where the first amount
    // belongs to the first label.
    return {"iul 24", "aug 24", "sep 24", "oct 24", "nov 24", "dec 24",
            "ian 25", "feb 25", "mar 25", "apr 25", "mai 25", "iun 25"};
}

// Makes a table whose totals equal its single account and whose other accounts are all zero.
Table OneAccount(std::string code, std::string name, std::vector<Decimal> months) {
    Table table;
    // The totals are copied here, before the same vector is moved into the account row; after that
    // move it can no longer be relied on.
    table.total_months = months;
    table.others_months = Months();
    table.shown.push_back({std::move(code), std::move(name), std::move(months)});
    return table;
}

std::string Card(const Table& table) {
    return H::AccountTableCard("Anexă · cheltuieli pe conturi și luni", "Total cheltuieli", "conturi de cheltuieli",
                               table, Labels());
}

// No account is listed, yet the month vectors keep their twelve zeros, so the table has the usual
// shape and differs just in having no accounts.
Table Empty() {
    Table table;
    table.others_months = Months();
    table.total_months = Months();
    return table;
}

// One expense of 100 and one revenue of 300 are enough to make both tables non-empty; tests swap
// in Empty() or set flags on top of this.
SintezaPerformance::Result Performance() {
    SintezaPerformance::Result result;
    for (const std::string& label : Labels()) result.months.push_back({.label = label});
    result.expenses = OneAccount("628", "Cheltuieli cu alte servicii executate de terți", Months({"100"}));
    result.revenues = OneAccount("704", "Venituri din servicii prestate", Months({"300"}));
    return result;
}

// Returns a fresh model on each call, so a test can change its copy or build the expected page
// head from another one.
SintezaModel Model() {
    SintezaModel model;
    model.cabinet_name = "Cabinet";
    model.client_name = "Client SRL";
    model.anchor_label = "iunie 2025";
    model.from = 2025y / June / 1;
    model.to = kTo;
    model.is_vat_payer = true;
    return model;
}

TEST(SintezaExtinsaHtmlAppendixTest, AccountTableRowsCellsAndTotals) {
    Table table;
    // The first account covers the rounding cases: 1234.50 goes up to 1.235, 0.40 leaves an empty
    // cell and -0.60 becomes -1. The others cover the merged code 71, a reversal, and a name with
    // characters that need escaping.
    table.shown = {
        {"628", "Cheltuieli cu alte servicii executate de terți", Months({"1234.50", "0.40", "-0.60"})},
        {"71", "Venituri aferente costurilor stocurilor de produse", Months({"-50"})},
        {"786", "Venituri din provizioane și ajustări pentru depreciere", Months({"-20"})},
        {"6588", "Alte cheltuieli & \"diverse\" <î>", Months({"0.40"})},
    };
    table.others_months = Months();
    // The totals are given by hand and the card prints them as they are. They add up to 1164.30,
    // hence 1.164 in the heading.
    table.total_months = Months({"1164.50", "0.40", "-0.60"});
    const std::string card = Card(table);

    EXPECT_THAT(card, StartsWith("<div class=\"card\">\r\n<h2>Anexă · cheltuieli pe conturi și luni<span class=\"tot "
                                 "num\">1.164 lei</span></h2>\r\n<table><thead><tr><th>Cont</th><th>iul 24</th>"));
    EXPECT_THAT(card, HasSubstr("<th>iun 25</th><th>Total</th></tr></thead>\r\n<tbody>\r\n"));
    // A month that prints as zero stays empty; a negative one is red.
    EXPECT_THAT(card, HasSubstr("<tr><td>Alte servicii executate de terți <small>(628)</small></td><td class=\"num\">"
                                "1.235</td><td class=\"num\"></td><td class=\"num\"><span class=\"neg\">-1</span></td>"
                                "<td class=\"num\"></td>"));
    // The sum 1234.50 + 0.40 - 0.60 is 1234.30, so the row ends in 1.234 although its first cell
    // shows 1.235.
    EXPECT_THAT(card, HasSubstr("<td class=\"num\"><b>1.234</b></td></tr>\r\n"));
    EXPECT_THAT(card, HasSubstr("<tr><td>Variația stocurilor <small>(711, 712)</small></td><td class=\"num\"><span "
                                "class=\"neg\">-50</span></td>"));
    // A reversal keeps its whole name; the others are shortened.
    EXPECT_THAT(card, HasSubstr("<tr><td>Venituri din provizioane și ajustări pentru depreciere <small>(786)</small>"));
    // Book texts are escaped; a total that rounds to zero still prints.
    EXPECT_THAT(card, HasSubstr("<tr><td>Alte cheltuieli &amp; &quot;diverse&quot; &lt;&#238;&gt; <small>(6588)"
                                "</small></td><td class=\"num\"></td>"));
    // In the total row each month is rounded by itself: 1164.50 prints as 1.165, while the sum of
    // 1164.30 at the row's end prints as 1.164.
    EXPECT_THAT(card, HasSubstr("<td class=\"num\"><b>0</b></td></tr>\r\n<tr class=\"t\"><td>Total cheltuieli</td>"
                                "<td class=\"num\">1.165</td><td class=\"num\"></td><td class=\"num\"><span "
                                "class=\"neg\">-1</span></td>"));
    EXPECT_THAT(card, EndsWith("<td class=\"num\"><b>1.164</b></td></tr>\r\n</tbody></table>\r\n</div>\r\n"));
}

TEST(SintezaExtinsaHtmlAppendixTest, OthersRowOnlyWhenSomethingPrints) {
    struct Case {
        const char* name;
        int count;
        std::vector<Decimal> months;
        const char* noun;
        std::string row;  // empty: no others row
    };
    // The first case has an amount but a count of zero, so the count alone can suppress the row.
    // The second totals 0.30 and prints nowhere. In the fourth no month prints, but 0.30 + 0.30 =
    // 0.60 rounds to 1 and keeps the row.
    const Case cases[] = {
        {"no other account", 0, Months({"5"}), "conturi de cheltuieli", ""},
        {"others that round to nothing", 5, Months({"0.40", "-0.40", "0.30"}), "conturi de cheltuieli", ""},
        {"one month of 0,60 lei", 5, Months({"0.60"}), "conturi de cheltuieli",
         "<tr><td>Alte 5 conturi de cheltuieli</td><td class=\"num\">1</td>"},
        {"months under half a leu adding up to one", 3, Months({"0.30", "0.30"}), "conturi de cheltuieli",
         "<tr><td>Alte 3 conturi de cheltuieli</td><td class=\"num\"></td><td class=\"num\"></td>"},
        {"twenty and more take de", 25, Months({"40"}), "conturi de venituri",
         "<tr><td>Alte 25 de conturi de venituri</td><td class=\"num\">40</td>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = OneAccount("704", "Venituri din servicii prestate", Months({"100"}));
        table.others_count = c.count;
        // Just the others fields are replaced; the table's totals still describe the single
        // account, which does not matter because the total row is not checked here.
        table.others_months = c.months;
        const std::string card = H::AccountTableCard("T", "Total venituri", c.noun, table, Labels());
        // The one listed account has a label that does not begin with "Alte", so this prefix can
        // come only from the others row.
        if (c.row.empty())
            EXPECT_THAT(card, Not(HasSubstr("<td>Alte ")));
        else
            EXPECT_THAT(card, HasSubstr(c.row));
    }
}

TEST(SintezaExtinsaHtmlAppendixTest, TableWithoutAccountsGivesTheNoMovementNote) {
    // The whole card is compared, which shows that neither the table header nor a total row is
    // printed without accounts.
    EXPECT_EQ(Card(Empty()),
              "<div class=\"card\">\r\n<h2>Anexă · cheltuieli pe conturi și luni<span class=\"tot num\">0 lei</span>"
              "</h2>\r\n<div class=\"note\"><p>Niciun rulaj în aceste 12 luni.</p></div>\r\n</div>\r\n");
}

TEST(SintezaExtinsaHtmlAppendixTest, AppendixNoteByWhatTheTablesHold) {
    // The numbers 20 and 8 repeat the limits named in the appendix code, so changing one there
    // breaks this test until it is changed here too. The opening tags are part of the string; each
    // case adds the closing ones.
    const std::string rule = "<div class=\"note\"><p>" + H::AppendixRuleSentence(20, 8);
    // The sentence is written out again because the constant behind it is local to the appendix
    // source and cannot be reached from here.
    const std::string reversals =
        "Reluările de provizioane și ajustări și veniturile din creanțe reactivate (754, 7812-7814, 7818, 786) sunt "
        "scăzute din cheltuieli, ca în contul de profit și pierdere.";
    // The interval runs from 1 January to the take-over date that the loop sets, 31 March 2025.
    const std::string take_over =
        "Rulajele din 01.01–31.03.2025, preluate cumulat prin nota de preluare (cont 891), nu sunt în tabel: nu pot "
        "fi împărțite pe luni și apar doar în cifrele de la 1 ianuarie.";
    struct Case {
        const char* name;
        bool expenses;
        bool revenues;
        bool reversal_flag;
        bool take_over_months;
        bool take_over_date;
        std::string note;  // empty: no note at all
    };
    // The take-over sentence needs both its flag and its date, so each is tried alone. One empty
    // table keeps the rule sentence. With both empty the reversals flag has no effect, and the
    // take-over sentence is the one thing that can still make a note.
    const Case cases[] = {
        {"both tables", true, true, false, false, false, rule + "</p></div>\r\n"},
        {"reversals and a take-over", true, true, true, true, true,
         rule + " " + reversals + " " + take_over + "</p></div>\r\n"},
        {"take-over months without a date", true, true, false, true, false, rule + "</p></div>\r\n"},
        {"a take-over date without such months", true, true, false, false, true, rule + "</p></div>\r\n"},
        {"only the expenses empty", false, true, true, false, false, rule + " " + reversals + "</p></div>\r\n"},
        {"both empty", false, false, true, false, false, ""},
        {"both empty with a take-over", false, false, true, true, true,
         "<div class=\"note\"><p>" + take_over + "</p></div>\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new result, so flags and emptied tables do not carry over to
        // the next.
        SintezaPerformance::Result performance = Performance();
        if (!c.expenses) performance.expenses = Empty();
        if (!c.revenues) performance.revenues = Empty();
        performance.reversals_appendix = c.reversal_flag;
        performance.appendix_take_over_unsplit = c.take_over_months;
        if (c.take_over_date) performance.take_over_unsplit = 2025y / March / 31;

        // Both sides build the tables with the same method, so this comparison is about the order
        // of the parts and the exact note, not about the rows.
        EXPECT_EQ(H::AppendixSheet(Model(), performance),
                  SintezaHtml::ContinuationHead(Model()) +
                      H::AccountTableCard("Anexă · cheltuieli pe conturi și luni", "Total cheltuieli",
                                          "conturi de cheltuieli", performance.expenses, Labels()) +
                      H::AccountTableCard("Anexă · venituri pe conturi și luni", "Total venituri",
                                          "conturi de venituri", performance.revenues, Labels()) +
                      c.note);
    }
}

// The code is made from the id, so different ids are different suppliers, while the name is free
// for testing how it is escaped.
OpenItemRow Payable(int id, int days_past_due, const char* amount, std::string name) {
    OpenItemRow row;
    row.id = id;
    row.due_date = year_month_day{sys_days(kTo) - days(days_past_due)};
    row.date = row.due_date;
    row.cod = "F" + std::to_string(id);
    row.name = std::move(name);
    row.amount = D(amount);
    return row;
}

// SuppliersSheet itself reads just the closing balance of 1000, as the 401 balance; the whole
// value goes on to the term card.
ReceivablesAging::Dso Payment() {
    ReceivablesAging::Dso dso;
    dso.window_start = 2024y / July / 1;
    dso.to = kTo;
    dso.months = 12;
    dso.opening = D("9000");
    dso.closing = D("1000");
    dso.turnover = D("60000");
    dso.first_posting = 2019y / May / 2;
    return dso;
}

TEST(SintezaExtinsaHtmlAppendixTest, SuppliersPageWithOverdueInvoices) {
    SintezaModel model = Model();
    // The two invoices total 1200, which is 200 more than the closing balance set in Payment.
    const std::vector<OpenItemRow> payables = {Payable(1, 40, "700", "Furnizor & Fiii"),
                                               Payable(2, 10, "500", "Alt furnizor")};
    // The list is given twice: the term card looks at the model's copy, while the aging and
    // late-supplier cards use the argument.
    model.payables = payables;
    model.payment = Payment();
    const std::string page = H::SuppliersSheet(model, payables);

    const std::string aging =
        "<div class=\"card ag\">\r\n<h2>Facturi de la furnizori scadente și neachitate la "
        "30.06.2025<span class=\"tot num\">1.200 lei</span></h2>";
    const std::string dpo = "<div class=\"card dso\">\r\n<h2>Termen mediu de plată</h2>";
    const std::string late = "<div class=\"card ag lc\">\r\n<h2>Furnizori cu facturi scadente neachitate · 2 furnizori";
    // The aging card must follow the page head directly; if this does not hold, the position
    // checks below are not run.
    ASSERT_THAT(page, StartsWith(SintezaHtml::ContinuationHead(model) + aging));
    EXPECT_LT(page.find(aging), page.find(dpo));
    EXPECT_LT(page.find(dpo), page.find(late));
    EXPECT_THAT(page, HasSubstr("<p>Facturile de achiziție cu scadența la această dată sau depășită și rest de plată, "
                                "grupate după numărul de zile trecute de la scadență, ca în scadențarul furnizorilor. "
                                "Pentru un furnizor căruia firma îi reține impozit la sursă (de exemplu chiria), suma "
                                "este cea datorată furnizorului, fără impozit.</p>"));
    // The invoices exceed the 401 balance of 1.000 lei: the difference is named against the payments.
    EXPECT_THAT(page, HasSubstr("el este cu 200 lei mai mare decât soldul contului 401 (1.000 lei), din cauza "
                                "plăților sau a altor sume"));
    // The ampersand in the supplier's name has to arrive escaped in the late-supplier table.
    EXPECT_THAT(page, HasSubstr("<td>Furnizor &amp; Fiii</td>"));
    // The model has payables, so the term card is built with its last argument true.
    EXPECT_EQ(H::DpoBlock(model), H::PeriodCard(model, *model.payment, H::SupplierTermWords, true));
}

TEST(SintezaExtinsaHtmlAppendixTest, SuppliersPageWithoutOverdueInvoices) {
    SintezaModel model = Model();
    model.payment = Payment();
    // Nothing is overdue here: the argument is an empty list and the model's payables were not
    // set.
    const std::string page = H::SuppliersSheet(model, {});
    EXPECT_THAT(page, HasSubstr("<div class=\"none\">Nicio factură de achiziție scadentă și neachitată la "
                                "30.06.2025.</div>"));
    // The term card closes the page, which shows that no late-supplier card was added after it.
    EXPECT_THAT(page, EndsWith(H::DpoBlock(model)));
    EXPECT_THAT(page, Not(HasSubstr("Furnizori cu facturi")));
    // Payables that were not set count as none, so the last argument is false.
    EXPECT_EQ(H::DpoBlock(model), H::PeriodCard(model, *model.payment, H::SupplierTermWords, false));

    // Without the payment term there is no term card and the aging total is not set against 401.
    model.payment.reset();
    // An invoice is added so that the page has a total that could be compared with 401 if a
    // balance existed.
    const std::vector<OpenItemRow> payables = {Payable(1, 40, "700", "Furnizor")};
    model.payables = payables;
    EXPECT_EQ(H::DpoBlock(model), "");
    const std::string without = H::SuppliersSheet(model, payables);
    EXPECT_THAT(without, Not(HasSubstr("Termen mediu de plată")));
    // The default closing note is the sign that no balance reached the aging card.
    EXPECT_THAT(without, HasSubstr("<p>Totalul se calculează pe facturi, nu din balanță, și poate diferi de soldul "
                                   "contului 401: acesta cuprinde și facturile încă nescadente și plățile care nu sunt "
                                   "legate de o factură.</p>"));
    // A single supplier takes the singular form in the heading.
    EXPECT_THAT(without, HasSubstr("Furnizori cu facturi scadente neachitate · 1 furnizor"));
}

TEST(SintezaExtinsaHtmlAppendixTest, SuppliersPageNamesTakenOverInvoices) {
    SintezaModel model = Model();
    const std::vector<OpenItemRow> payables = {Payable(7, 90, "300", "Furnizor")};
    model.payables = payables;
    // The id matches the one payable below it in the page, so the sentence uses the singular and
    // quotes its full 300 lei.
    model.preluare_facturi_furnizori = std::set<std::int32_t>{7};
    EXPECT_THAT(H::SuppliersSheet(model, payables), HasSubstr("Din acestea, o factură (300 lei) este un sold preluat"));
}

}  // namespace
}  // namespace tallyvane::reports
