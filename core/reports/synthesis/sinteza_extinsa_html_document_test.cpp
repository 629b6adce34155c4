// The extended synthesis document: its head, the cover, the pages the model's
// analyses bring and their order, the footer that closes every page, and sheet
// one's title and charts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/models/accounting_company_info.h"
#include "core/reports/framework/product_brand.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using namespace std::chrono;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using H = SintezaExtinsaHtml;
using Kind = SintezaTaxes::Kind;
using Heights = std::pair<std::size_t, std::size_t>;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Moves on by one character after a hit, not by the length of `part`, so overlapping hits count:
// "aa" is found twice in "aaa". An empty `part` would match at each position and give the text's
// length plus one.
std::size_t Count(std::string_view text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

//! One page of the document: its classes and everything inside its `div`.
struct Page {
    std::string classes;
    // Runs up to the next page's opening tag, or to the end of the document's body for the last
    // page, so it still ends with the page's own closing div and line break.
    std::string body;
};

//! The pages in document order, each up to its closing tag.
std::vector<Page> Pages(const std::string& html) {
    // Has no closing quote, so it matches a bare page as well as one with further classes, such as
    // the cover. With the quote only the plain sheets would be found.
    static constexpr std::string_view kOpen = "<div class=\"page";
    std::vector<Page> pages;
    for (std::size_t at = html.find(kOpen); at != std::string::npos;) {
        const std::size_t classes_from = at + std::string_view("<div class=\"").size();
        const std::size_t classes_to = html.find('"', classes_from);
        // The 3 is the length of the bracket, carriage return and line feed that end the opening
        // tag. The cut counts on that line break: a tag followed by a bare line feed would get a
        // body that starts after some later tag.
        const std::size_t body_from = html.find(">\r\n", classes_to) + 3;
        std::size_t next = html.find(kOpen, body_from);
        // `next` is npos on the last page, and assigning it to `at` then ends the loop. A document
        // without a page never enters the loop and yields an empty list.
        const std::size_t body_to = next == std::string::npos ? html.find("</body>") : next;
        pages.push_back(
            {html.substr(classes_from, classes_to - classes_from), html.substr(body_from, body_to - body_from)});
        at = next;
    }
    return pages;
}

std::vector<std::string> Classes(const std::string& html) {
    std::vector<std::string> classes;
    for (const Page& page : Pages(html)) classes.push_back(page.classes);
    return classes;
}

MonthPoint Month(int year, unsigned month, const char* sales) {
    MonthPoint point;
    point.year = year;
    point.month = static_cast<int>(month);
    point.label = "l" + std::to_string(month);
    point.vanzari = D(sales);
    point.incasari = D(sales);
    return point;
}

//! A firm's quarter with sales every month and nothing the extended report adds.
SintezaModel Minimal() {
    // The optional analyses stay unset, so whatever a test fills in is the only difference from
    // this base. The list of months matches the period, January to March 2025.
    SintezaModel model;
    model.cabinet_name = "Cabinet Expert SRL";
    model.client_name = "Client Model SRL";
    model.anchor_label = "trimestrul I 2025";
    model.from = 2025y / January / 1;
    model.to = 2025y / March / 31;
    model.generated_on = 2025y / April / 10;
    model.months = std::vector<MonthPoint>{Month(2025, 1, "1000"), Month(2025, 2, "2000"), Month(2025, 3, "3000")};
    return model;
}

SintezaTaxes::Line Owed(Kind kind, const char* balance) {
    const SintezaTaxes::KindRow& row = SintezaTaxes::RowOf(kind);
    SintezaTaxes::Line line;
    line.kind = kind;
    line.code = std::string(row.code);
    line.label = std::string(row.label);
    line.dated = row.dated;
    line.balance = D(balance);
    // Only a dated kind splits its balance. All of it goes to the past due part and nothing to the
    // other, so the two add up to the balance: 0 + 100 = 100.
    if (line.dated) {
        line.not_yet_due = D("0");
        line.past_due = line.balance;
    }
    return line;
}

//! Taxes with the first `owed` kinds of the table owed.
SintezaTaxes::Result TaxesOwing(int owed) {
    SintezaTaxes::Result taxes;
    taxes.to = 2025y / March / 31;
    for (const SintezaTaxes::KindRow& row : SintezaTaxes::Kinds()) {
        // Checked before a row is added, so 0 gives no line. A count above the size of the table
        // just gives all its rows, so the case with ten lines needs a table of at least ten kinds.
        if (static_cast<int>(taxes.lines.size()) == owed) break;
        taxes.lines.push_back(Owed(row.kind, "100"));
    }
    // One entry for each month from January to `to`, here three. They are zero, so the paid card
    // built from them takes its short form without chart or table.
    taxes.paid_months = {D("0"), D("0"), D("0")};
    taxes.paid_prior_months = {D("0"), D("0"), D("0")};
    return taxes;
}

// Due on 10 February 2025, it is 49 days past due on 31 March, the end of the period in Minimal.
// The same row serves as a client's invoice in `open_items` and as a supplier's in `payables`.
repositories::OpenItemRow Invoice() {
    repositories::OpenItemRow invoice;
    invoice.id = 7;
    invoice.number = "F7";
    invoice.date = 2025y / January / 10;
    invoice.due_date = 2025y / February / 10;
    invoice.cod = "00001";
    invoice.name = "Furnizor SRL";
    invoice.amount = D("1190");
    return invoice;
}

// The spaces around the name test the trimming: the cover prints it without them. The accent
// colour is what brings the third style sheet into the head.
models::AccountingCompanyInfo Office() {
    models::AccountingCompanyInfo office;
    office.name = "  Cabinet Expert SRL ";
    office.cif = "RO123456";
    office.registry_number = "J40/1/2020";
    office.address = "Str. Lungă 1, București";
    office.phone = "0722 000 000";
    office.email = "office@expert.ro";
    office.logo_data_uri = "data:image/png;base64,iVBORw0KGgo=";
    office.accent_color = "#204060";
    return office;
}

TEST(SintezaExtinsaHtmlDocumentTest, TheHeadNamesTheProgramAndCarriesThreeStyleSheets) {
    const models::AccountingCompanyInfo office = Office();
    const std::string html = H::Render(Minimal(), &office);
    // The theme's root block has to follow the other two sheets, because among CSS rules of equal
    // weight the later one wins. The expected text stops after the first property, so the rest of
    // the theme is not fixed here.
    EXPECT_THAT(html, StartsWith("<!DOCTYPE html>\r\n<html lang=\"ro\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                                 "<meta name=\"generator\" content=\"" +
                                 SintezaHtml::Escape("Tallyvane v" + ProductBrand::ResolveAppVersion()) +
                                 "\">\r\n<title>Sinteza Financiară Extinsă</title>\r\n<style>\r\n" +
                                 std::string(SintezaHtml::BaseStyleSheet()) + "</style>\r\n<style>\r\n" +
                                 std::string(H::ExtendedStyleSheet()) + "</style>\r\n<style>:root{--navy:#204060"));
    EXPECT_THAT(html, HasSubstr("<body>\r\n<div class=\"toolbar\"><button onclick=\"window.print()\">Printează / "
                                "Salvează PDF</button></div>\r\n<div class=\"page cover\">"));
    EXPECT_THAT(html, EndsWith("</div>\r\n</body>\r\n</html>\r\n"));
    // Without colours of the office the theme adds nothing.
    EXPECT_EQ(Count(H::Render(Minimal(), nullptr), "<style>"), 2u);
    EXPECT_EQ(Count(html, "<style>"), 3u);
}

// A colour written out in this sheet would stay the same when an office's accent replaces the base
// properties. The search for '#' rules out id selectors too, not just hex colours.
TEST(SintezaExtinsaHtmlDocumentTest, TheExtendedSheetTakesItsColoursFromTheBaseProperties) {
    const std::string_view sheet = H::ExtendedStyleSheet();
    EXPECT_EQ(sheet.find('#'), std::string_view::npos);
    EXPECT_EQ(sheet.find("rgb"), std::string_view::npos);
    EXPECT_THAT(std::string(sheet), HasSubstr(".title h1{font-size:16px;white-space:nowrap}\r\n"));
    // The footer may not be parted from what precedes it in print. The sibling selector reaches a
    // card that follows another one on the same page, so the first card may still break across
    // printed pages.
    EXPECT_THAT(std::string(sheet), HasSubstr(".page>.foot{break-before:avoid}\r\n.page>.card~.card{break-inside:avoid}"
                                              "\r\n.page>.pc{break-inside:avoid}\r\n"));
}

TEST(SintezaExtinsaHtmlDocumentTest, ThePagesFollowTheAnalysesTheModelHolds) {
    SintezaModel performance = Minimal();
    // An empty MonthlyPnl still gives a result. The pages depend on the analysis being present,
    // not on its amounts being other than zero.
    performance.performance = SintezaPerformance::Compute(repositories::MonthlyPnl{}, performance.to);
    SintezaModel balance_sheet = Minimal();
    balance_sheet.balance_sheet = SintezaBalanceSheet::Result{};
    balance_sheet.balance_sheet->current.at = balance_sheet.to;
    SintezaModel dividends = Minimal();
    dividends.dividends = SintezaDividends::Result{.from = 2025y / January / 1,
                                                   .to = dividends.to,
                                                   .prior_from = 2024y / January / 1,
                                                   .prior_to = 2024y / March / 31,
                                                   .sold_463 = D("5000")};
    SintezaModel ratios = Minimal();
    ratios.ratios = SintezaRatios::Result{};
    ratios.ratios->current.in.from = 2025y / January / 1;
    ratios.ratios->current.in.to = ratios.to;
    SintezaModel payables = Minimal();
    payables.payables = std::vector<repositories::OpenItemRow>{Invoice()};
    SintezaModel none_open = Minimal();
    // A list that is set but empty means the invoices were read and none is open, which still
    // brings the suppliers' page. An unset list, as in Minimal, brings none.
    none_open.payables = std::vector<repositories::OpenItemRow>{};
    SintezaModel payment = Minimal();
    payment.payment = ReceivablesAging::Dso{.window_start = 2025y / January / 1, .to = payment.to, .months = 3};
    SintezaModel nine = Minimal();
    // Nine and ten lines stand on the two sides of a limit: with nine the paid card stays on the
    // page of the owed one, with ten it moves to a page of its own.
    nine.taxes = TaxesOwing(9);
    SintezaModel ten = Minimal();
    ten.taxes = TaxesOwing(10);
    SintezaModel all = performance;
    all.balance_sheet = balance_sheet.balance_sheet;
    all.dividends = dividends.dividends;
    all.ratios = ratios.ratios;
    all.payables = payables.payables;
    all.taxes = ten.taxes;
    all.comparison = SintezaComparison::Compute(repositories::MonthlyPnl{}, all.from, all.to);

    using Strings = std::vector<std::string>;
    const Strings four = {"page cover", "page", "page", "page s3"};
    const auto with = [&](Strings more) {
        Strings pages = four;
        pages.insert(pages.end(), more.begin(), more.end());
        return pages;
    };
    struct Case {
        const char* name;
        SintezaModel model;
        Strings pages;
    };
    // Dividends and ratios share a page: either brings it, and both together still give one. The
    // page classed ax depends on performance, yet it stays behind the supplier and tax pages, so
    // the full document has 4 + 7 = 11 pages.
    const Case cases[] = {
        {"no analysis", Minimal(), four},
        {"performance only", performance, with({"page pf", "page ax"})},
        {"balance sheet", balance_sheet, with({"page fn"})},
        {"dividends without ratios", dividends, with({"page fn dvp"})},
        {"ratios without dividends", ratios, with({"page fn dvp"})},
        {"overdue supplier invoices", payables, with({"page fu"})},
        {"no open supplier invoice", none_open, with({"page fu"})},
        {"the payment term without the invoices read", payment, four},
        {"nine owed taxes", nine, with({"page tx"})},
        {"ten owed taxes", ten, with({"page tx", "page tx txp"})},
        {"everything", all,
         with({"page pf", "page fn", "page fn dvp", "page fu", "page tx", "page tx txp", "page ax"})},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Classes(H::Render(c.model, nullptr)), ElementsAreArray(c.pages)) << c.name;
    }

    // The categories close sheet two when there is a performance result.
    EXPECT_THAT(Pages(H::Render(performance, nullptr))[2].body, HasSubstr("<div class=\"pc\">"));
    EXPECT_THAT(Pages(H::Render(Minimal(), nullptr))[2].body, Not(HasSubstr("<div class=\"pc\">")));
    // The performance page without a comparison: the head and the twelve months only.
    EXPECT_EQ(Pages(H::Render(performance, nullptr))[4].body.substr(
                  0, Pages(H::Render(performance, nullptr))[4].body.find("\r\n<div class=\"foot\">")),
              SintezaHtml::ContinuationHead(performance) + "\r\n" + H::TwelveMonthsCard(*performance.performance));
    // The four fixed pages take indexes 0 to 3, so 4 is performance, 8 the owed taxes and 9 the
    // paid ones.
    const std::vector<Page> everything = Pages(H::Render(all, nullptr));
    EXPECT_THAT(everything[4].body, StartsWith(SintezaHtml::ContinuationHead(all) + "\r\n<div class=\"card\">\r\n  "
                                                                                    "<h2>Comparație cu aceeași "
                                                                                    "perioadă a anului trecut</h2>"));
    // Ten owed rows: the owed card on one page, the paid card with its own head on the next.
    EXPECT_THAT(everything[8].body, HasSubstr("Obligații fiscale de plată la 31.03.2025"));
    EXPECT_THAT(everything[8].body, Not(HasSubstr(H::PaidCard(*all.taxes))));
    EXPECT_THAT(everything[9].body, StartsWith(SintezaHtml::ContinuationHead(all) + "\r\n" + H::PaidCard(*all.taxes)));
    EXPECT_THAT(Pages(H::Render(nine, nullptr))[4].body, StartsWith(H::TaxesSheet(nine, *nine.taxes)));
}

TEST(SintezaExtinsaHtmlDocumentTest, EveryPageEndsWithTheSameFooter) {
    const models::AccountingCompanyInfo office = Office();
    SintezaModel model = Minimal();
    model.performance = SintezaPerformance::Compute(repositories::MonthlyPnl{}, model.to);
    model.taxes = TaxesOwing(10);
    // Built from the same model and office that Render gets below; with another office the
    // attribution in the expected footer would differ.
    const std::string footer = SintezaHtml::Footer(model, H::CabinetAttribution(model, &office));
    EXPECT_THAT(footer, HasSubstr("office@expert.ro · generat la 10.04.2025"));
    const std::vector<Page> pages = Pages(H::Render(model, &office));
    // Four fixed pages, two that come with performance and two for the split taxes make 8. Without
    // the assert the loop could pass over a document that lost some of them.
    ASSERT_EQ(pages.size(), 8u);
    for (const Page& page : pages) {
        // The body includes the page's closing div, so this also shows that nothing stands between
        // the footer and the end of the page.
        EXPECT_THAT(page.body, EndsWith("\r\n" + footer + "\r\n</div>\r\n")) << page.classes;
        EXPECT_EQ(Count(page.body, "<div class=\"foot\">"), 1u) << page.classes;
    }
}

TEST(SintezaExtinsaHtmlDocumentTest, TheCoverCarriesTheOfficeThatIsThere) {
    const models::AccountingCompanyInfo full = Office();
    // Fields holding only spaces or a tab count as missing: the cover leaves out the office block
    // instead of printing an empty one.
    models::AccountingCompanyInfo blank;
    blank.name = "  ";
    blank.address = " ";
    blank.email = "\t";
    models::AccountingCompanyInfo phone_only;
    phone_only.phone = " 0722 111 222 ";
    models::AccountingCompanyInfo email_only;
    email_only.email = "birou@cabinet.ro";
    models::AccountingCompanyInfo personal_code;
    personal_code.name = "PFA Ionescu";
    // The cover drops a code of this form and prints the registry number alone, without the dot
    // that would separate the two.
    personal_code.cif = "1800101123456";
    personal_code.registry_number = "F40/2/2019";
    models::AccountingCompanyInfo logo_only;
    logo_only.logo_data_uri = full.logo_data_uri;

    // Ends each expected opening, so it also fixes that the title block follows the office block
    // directly, or opens the cover when there is none.
    const std::string mid = "<div class=\"mid\">\r\n  <h1>Sinteza Financiară Extinsă</h1>";
    struct Case {
        const char* name;
        const models::AccountingCompanyInfo* office;
        std::string opening;  //!< the cover's first markup, up to the title block
    };
    // A separator depends on both of its neighbours: the dot between phone and e-mail appears only
    // when both are there. The logo alone comes without the text block beside it.
    const Case cases[] = {
        {"no office", nullptr, mid},
        {"blank fields and no logo", &blank, mid},
        {"every field and the logo", &full,
         "<div class=\"cab\"><img src=\"data:image/png;base64,iVBORw0KGgo=\" alt=\"\"><div><div class=\"nm\">Cabinet "
         "Expert SRL</div><small>CUI RO123456 · J40/1/2020</small><small>Str. Lungă 1, București</small><small>tel. "
         "0722 000 000 · office@expert.ro</small></div></div>\r\n" +
             mid},
        {"a phone without e-mail", &phone_only,
         "<div class=\"cab\"><div><small>tel. 0722 111 222</small></div></div>\r\n" + mid},
        {"an e-mail without phone", &email_only,
         "<div class=\"cab\"><div><small>birou@cabinet.ro</small></div></div>\r\n" + mid},
        {"a personal numeric code is no tax id to print", &personal_code,
         "<div class=\"cab\"><div><div class=\"nm\">PFA Ionescu</div><small>F40/2/2019</small></div></div>\r\n" + mid},
        {"the logo alone", &logo_only,
         "<div class=\"cab\"><img src=\"data:image/png;base64,iVBORw0KGgo=\" alt=\"\"></div>\r\n" + mid},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(H::Cover(Minimal(), c.office), StartsWith(c.opening)) << c.name;
        // The cover is the first page, whatever the office.
        EXPECT_THAT(Pages(H::Render(Minimal(), c.office))[0].body, StartsWith(c.opening)) << c.name;
    }
    EXPECT_EQ(H::Cover(Minimal(), nullptr),
              mid +
                  "\r\n  <div class=\"period\">trimestrul I 2025</div>\r\n  <div class=\"rule\"></div>\r\n  <div "
                  "class=\"client\">Client Model SRL</div>\r\n</div>");
}

TEST(SintezaExtinsaHtmlDocumentTest, TheSnapshotShowsOnTheCoverNotOnSheetOne) {
    SintezaModel model = Minimal();
    model.snapshot_taken_at = local_days{2025y / April / 2} + 14h + 30min;
    const std::vector<Page> pages = Pages(H::Render(model, nullptr));
    const std::string note = SintezaHtml::SnapshotNote(model);
    // An empty note would make the searches below meaningless, because any text contains the empty
    // string.
    ASSERT_FALSE(note.empty());
    EXPECT_THAT(pages[0].body, HasSubstr(note));
    EXPECT_THAT(pages[0].body, HasSubstr(SintezaHtml::PeriodNote(model)));
    EXPECT_THAT(pages[1].body, Not(HasSubstr(note)));
    EXPECT_THAT(pages[1].body, Not(HasSubstr("Sursa datelor")));
    // The later sheets keep it in their heads.
    EXPECT_THAT(pages[2].body, HasSubstr(note));
}

TEST(SintezaExtinsaHtmlDocumentTest, SheetOneHasTheExtendedTitleAndShortChartsWhenItsSummaryIsLong) {
    // Tells the two chart sizes apart by their view box, 126 or 80 units high, and returns the
    // number of tall ones first, then of short ones.
    const auto chart_heights = [](const std::string& sheet) {
        return std::pair(Count(sheet, "<svg viewBox=\"0 0 264 126\""), Count(sheet, "<svg viewBox=\"0 0 264 80\""));
    };
    const SintezaModel tall = Minimal();
    // Settles which side of the switch the model falls on, so a wrong count below points to the
    // drawing and not to the decision.
    ASSERT_FALSE(H::ShortCharts(tall));
    const std::string sheet = Pages(H::Render(tall, nullptr))[1].body;
    EXPECT_THAT(sheet, HasSubstr("<h1>Sinteza Financiară Extinsă</h1>"));
    EXPECT_EQ(chart_heights(sheet), Heights(3, 0));

    // Both the take-over and the settlement line on sheet one draw the charts 64 high.
    SintezaModel crowded = Minimal();
    crowded.incasari = {.label = "Încasări", .value = D("8000")};
    crowded.disponibil_casa = {.value = D("500"), .prior = D("400")};
    crowded.disponibil_banca = {.value = D("10000"), .prior = D("9100")};
    crowded.flux_numerar.value = D("700");
    crowded.decontare_delta = D("-204");
    crowded.preluare_disponibil = D("100");
    crowded.preluare_rulaje_pana = 2025y / February / 28;
    ASSERT_TRUE(H::ShortCharts(crowded));
    EXPECT_EQ(chart_heights(Pages(H::Render(crowded, nullptr))[1].body), Heights(0, 3));
}

TEST(SintezaExtinsaHtmlDocumentTest, APeriodLongerThanAYearSaysWhyItIsNotCompared) {
    SintezaModel model = Minimal();
    model.from = 2024y / January / 1;
    // Moves together with `from`, so both give the same start. January 2024 to March 2025 is 12 +
    // 3 = 15 months, three above the limit.
    model.period_from = model.from;
    model.performance = SintezaPerformance::Compute(repositories::MonthlyPnl{}, model.to);
    const std::string card = H::LongPeriodCard(model);
    EXPECT_EQ(card,
              "<div class=\"card\">\r\n  <h2>Comparație cu aceeași perioadă a anului trecut</h2>\r\n  <div "
              "class=\"note\">Perioada raportului, ianuarie 2024–martie 2025, are 15 luni, iar comparația cu aceleași "
              "luni ale anului trecut se face pentru cel mult 12 luni: pentru o perioadă mai lungă, lunile anului "
              "trecut s-ar suprapune peste cele ale perioadei, așa că nu este afișată.</div>\r\n</div>");
    // The card stands where the comparison would: after the head and before the twelve months.
    EXPECT_THAT(H::PerformanceSheet(model, *model.performance),
                StartsWith(SintezaHtml::ContinuationHead(model) + "\r\n" + card + "\r\n" +
                           H::TwelveMonthsCard(*model.performance)));

    // Twelve months are compared.
    model.from = 2024y / April / 1;
    model.period_from = model.from;
    // April 2024 to March 2025 is exactly 12 months, the longest period still compared, so there
    // is nothing to explain and the text is empty.
    EXPECT_EQ(H::LongPeriodCard(model), "");
    // An empty card must take its line break with it: head and twelve months are joined by a
    // single one.
    EXPECT_EQ(H::PerformanceSheet(model, *model.performance),
              SintezaHtml::ContinuationHead(model) + "\r\n" + H::TwelveMonthsCard(*model.performance));
}

TEST(SintezaExtinsaHtmlDocumentTest, SheetThreeStacksEquityTermsAndLateClients) {
    SintezaModel model = Minimal();
    model.open_items = std::vector<repositories::OpenItemRow>{Invoice()};
    EXPECT_EQ(H::Sheet3(model), SintezaHtml::ContinuationHead(model) + "\r\n" + H::AgingBlock(model) + "\r\n" +
                                    H::LateClientsBlock(model));
    // Without a list of invoices the sheet shrinks to its head, with no line break left over from
    // the absent blocks.
    EXPECT_EQ(H::Sheet3(Minimal()), SintezaHtml::ContinuationHead(Minimal()));
}

//! Invoices read and none open are a list too: sheet three and the
//! suppliers' page each say so in their aging card, with no late partners.
TEST(SintezaExtinsaHtmlDocumentTest, NoOpenInvoiceIsSaidOnBothSides) {
    SintezaModel model = Minimal();
    model.open_items = std::vector<repositories::OpenItemRow>{};
    model.payables = std::vector<repositories::OpenItemRow>{};
    const std::vector<Page> pages = Pages(H::Render(model, nullptr));
    // Asserted before the pages are indexed: if the suppliers' page were missing, `pages[4]` would
    // reach past the end of the vector.
    ASSERT_THAT(Classes(H::Render(model, nullptr)), ElementsAre("page cover", "page", "page", "page s3", "page fu"));
    EXPECT_THAT(pages[3].body, HasSubstr("<h2>Facturi scadente neîncasate la 31.03.2025<span class=\"tot num\">0 "
                                         "lei</span></h2>\r\n<div class=\"none\">Nicio factură de vânzare scadentă "
                                         "și neîncasată la 31.03.2025.</div>"));
    EXPECT_THAT(pages[4].body, HasSubstr("<div class=\"none\">Nicio factură de achiziție scadentă și neachitată la "
                                         "31.03.2025.</div>"));
    // The two bodies are joined so that one search covers the late clients and the late suppliers.
    EXPECT_THAT(pages[3].body + pages[4].body, Not(HasSubstr("cu facturi scadente")));
}

}  // namespace
}  // namespace tallyvane::reports
