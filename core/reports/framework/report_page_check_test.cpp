// The page checker that scripts/check-pages and the report tests rely on
// finds what it is there to find: registers drawn with each fault on purpose.

#include "testing/files/report_page_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"

namespace tallyvane::reports {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReportPageProblems;

//! A register's first page and a table of codes and names in a code column of `code_cm`.
struct Drawn {
    // References, not copies: what a test adds through them lands in the document that it later
    // hands to Problems.
    output::PdfSection& section;
    output::PdfTable& table;
};
// Gives the tests a common start, so that a fault can only come from the column width or from what
// a test adds afterwards. A `code_cm` of 2.5 holds the account codes used here on one line, while
// 1.3 is narrow enough to break "4111.00001".
Drawn Register(output::PdfDocument& document, std::string_view title, double code_cm) {
    // Only the firm and the span are set, for the heading to be made from; the other members keep
    // their defaults.
    const ReportRequest request{.firm = std::make_shared<const models::FirmInfo>(
                                    models::FirmInfo{.code = "0001", .name = "Alfa SRL", .cif = "RO1"}),
                                .from = std::chrono::year{2024} / 1 / 1,
                                .to = std::chrono::year{2024} / 3 / 31};
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, ReportHeading::Of(request));
    PdfReport::AddTitleBand(section, title, ReportHeading::Of(request));
    output::PdfTable& table = PdfReport::AddTable(section, {code_cm, 8.0, 3.0});
    PdfReport::AddHeaderRow(table, {"Cont", "Denumire", "Sold"});
    return {section, table};
}

// Needs a table of three columns. The amount is the same short "1,00" in each row, so that tests
// about codes or page ends do not also raise findings about numbers.
void AddLine(output::PdfTable& table, const std::string& code, const std::string& name) {
    output::PdfRow& row = table.AddRow();
    PdfReport::SetCell(row, 0, code, output::PdfAlignment::kLeft);
    PdfReport::SetCell(row, 1, name, output::PdfAlignment::kLeft);
    PdfReport::SetCell(row, 2, "1,00", output::PdfAlignment::kRight);
}

class ReportPageCheckTest : public ::testing::Test {
protected:
    // Saves `document` and returns what the checker finds in it. The checker is given the PDF's
    // path alone, so the JSON has to lie beside it under the same stem. A test may call this more
    // than once: the PDF is then written again under the same name.
    std::vector<std::string> Problems(const output::PdfDocument& document, const std::string& json = {}) {
        const auto path = folder_ / "registru.pdf";
        output::PdfRenderer::Save(document, path);
        // Without this, a call with no JSON would be checked against the rows an earlier call in
        // the same test left behind. Removing a file that does not exist is not an error.
        std::filesystem::remove(folder_ / "registru.json");
        // The stream is a temporary, destroyed at the end of this statement, so the JSON is
        // flushed and closed before the checker runs.
        if (!json.empty()) std::ofstream(folder_ / "registru.json") << json;
        return ReportPageProblems(path);
    }
    // GoogleTest builds a new fixture object for each test, so tests do not share this member.
    testing::ScratchFolder folder_;
};

TEST_F(ReportPageCheckTest, AWellMadeRegisterHasNone) {
    output::PdfDocument document;
    output::PdfTable& table = Register(document, "Balanța de verificare analitică", 2.5).table;
    // The codes run from 4111.10000 to 4111.10119 (i = 119), and the JSON below names exactly the
    // first and the last of them.
    for (int i = 0; i < 120; ++i) AddLine(table, "4111." + std::to_string(10000 + i), "Client");
    EXPECT_THAT(Problems(document, R"({"rows": [{"AccountCode": "4111.10000"}, {"AccountCode": "4111.10119"}]})"),
                ElementsAre());
}

TEST_F(ReportPageCheckTest, FindsACodeBrokenAcrossLines) {
    output::PdfDocument document;
    AddLine(Register(document, "Balanța de verificare analitică", 1.3).table, "4111.00001", "Client Gama");
    // One broken code gives two findings: the page shows a piece of it alone on a line, and the
    // account the JSON names is nowhere in one piece. ElementsAre also fixes their order and
    // allows no third finding.
    EXPECT_THAT(Problems(document, R"({"rows": [{"AccountCode": "4111.00001"}]})"),
                ElementsAre(HasSubstr("alone on its line"), "the account 4111.00001 is not printed whole"));
}

TEST_F(ReportPageCheckTest, FindsANumberBrokenAcrossLines) {
    // Amounts in a column too narrow for them, each cut where the cell ran out.
    output::PdfDocument document;
    output::PdfTable& table = Register(document, "Raport de gestiune", 2.5).table;
    // Narrowed from the 3.0 that Register gave it, after the header row is in place; the document
    // is laid out only when Problems saves it.
    table.Column(2).width_cm = 1.2;
    for (const char* amount : {"3.882.094,49", "1.234,56", "-12.345,6789"}) {
        output::PdfRow& row = table.AddRow();
        PdfReport::SetCell(row, 0, "371", output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, "Mărfuri", output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 2, amount, output::PdfAlignment::kRight);
    }
    // The messages quote each amount in full although the page shows it in pieces, so the checker
    // has to join the pieces again, including a leading minus and four decimals.
    EXPECT_THAT(Problems(document), ElementsAre("page 1: the number \"3.882.094,49\" broken across lines",
                                                "page 1: the number \"1.234,56\" broken across lines",
                                                "page 1: the number \"-12.345,6789\" broken across lines"));

    // Whole numbers one under the other are no fault.
    output::PdfDocument whole;
    // Here the amount column keeps its 3.0 cm, so each amount fits on its line.
    output::PdfTable& column = Register(whole, "Raport de gestiune", 2.5).table;
    // Neighbours that could pass for pieces of one number: "94,49" is also the tail of the amount
    // above it, "5" follows "1.234", and "9012" follows a run of plain digits.
    for (const char* amount : {"3.882.094,49", "94,49", "1.234", "5", "12345678", "9012", "8"}) {
        output::PdfRow& row = column.AddRow();
        PdfReport::SetCell(row, 0, "371", output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 2, amount, output::PdfAlignment::kRight);
    }
    EXPECT_THAT(Problems(whole), ElementsAre());
}

TEST_F(ReportPageCheckTest, AnAccountNamedOnlyInTheTitleIsPrintedWhole) {
    output::PdfDocument document;
    // The row's own code is "1", so 5311 can be found only in the title; the JSON names it under
    // "account" and not in a row.
    AddLine(Register(document, "Registrul de casa — cont 5311 Casa în lei", 2.5).table, "1", "Notă 12");
    EXPECT_THAT(Problems(document, R"({"account": {"AccountCode": "5311"}})"), ElementsAre());
}

TEST_F(ReportPageCheckTest, FindsABlankPage) {
    output::PdfDocument document;
    const Drawn drawn = Register(document, "Balanța de verificare analitică", 2.5);
    AddLine(drawn.table, "401", "Furnizori");
    output::PdfSection& section = drawn.section;
    section.AddPageBreak();
    // The space puts a paragraph on page 2 without any visible text, which must still count as an
    // empty page.
    section.AddParagraph(" ");
    EXPECT_THAT(Problems(document), ElementsAre("page 2: nothing above the footer"));
}

TEST_F(ReportPageCheckTest, FindsAParentOrAClassHeadingEndingAPage) {
    output::PdfDocument balance;
    const Drawn first = Register(balance, "Balanța de verificare sintetică", 2.5);
    AddLine(first.table, "4426", "TVA deductibilă");
    // The parent comes after its child 4426 and is the last row of page 1. The next page opens
    // with 4427, which begins with 442 too, so the parent is cut off from an account of its own.
    AddLine(first.table, "442", "Taxa pe valoarea adăugată");
    first.section.AddPageBreak();
    output::PdfTable& second = PdfReport::AddTable(first.section, {2.5, 8.0, 3.0});
    AddLine(second, "4427", "TVA colectată");
    EXPECT_THAT(Problems(balance), ElementsAre("page 2: the parent 442 ended the page before, 4427 starts this one"));

    output::PdfDocument chart;
    const Drawn accounts = Register(chart, "Plan de conturi", 2.5);
    AddLine(accounts.table, "401", "Furnizori");
    output::PdfRow& heading = accounts.table.AddRow();
    // Cell 0 takes in the two cells to its right, so the heading spans all three columns.
    heading.Cell(0).SetMergeRight(2);
    PdfReport::SetCell(heading, 0, "Clasa 5 — Conturi de trezorerie (1)", output::PdfAlignment::kLeft);
    accounts.section.AddPageBreak();
    output::PdfTable& rest = PdfReport::AddTable(accounts.section, {2.5, 8.0, 3.0});
    AddLine(rest, "5121", "Conturi la bănci în lei");
    accounts.section.AddPageBreak();
    // The legend is all that page 3 holds, which gives two findings for that page: one for a page
    // without a row of its own, one for a legend away from its table.
    accounts.section.AddParagraph("Tip: A = activ · P = pasiv · B = bifuncțional.");
    EXPECT_THAT(Problems(chart),
                ElementsAre("page 1: the class heading \"Clasa 5 — Conturi de trezorerie (1)\" ends the page",
                            HasSubstr("page 3: only the end of the page before"),
                            "page 3: the legend stands without the table's end"));
}

TEST_F(ReportPageCheckTest, FindsAPageHoldingOnlyATotalSignaturesALegendOrAWarning) {
    // Each page after the first is what a register's end looks like when it
    // breaks badly: under the repeated heading, only the total; only the
    // signatures; only a legend; only a warning. The last page holds a row of
    // its own before them, as a page should.
    output::PdfDocument document;
    const Drawn drawn = Register(document, "Registru Jurnal", 2.5);
    AddLine(drawn.table, "401", "Furnizori");
    output::PdfSection& section = drawn.section;
    // Returns a pointer because the lambda's deduced return type would drop a reference and yield
    // a copy, and rows added to a copy would not reach the document.
    const auto continued_table = [&section] {
        section.AddPageBreak();
        output::PdfTable& table = PdfReport::AddTable(section, {2.5, 8.0, 3.0});
        PdfReport::AddHeaderRow(table, {"Cont", "Denumire", "Sold"});
        return &table;
    };
    // Page 2 holds the repeated header and this total; the 1 in column 2 prints as "1,00", as the
    // expected message quotes it.
    PdfReport::AddTotalRow(*continued_table(), 1, {{2, common::Decimal(1)}});
    section.AddPageBreak();
    PdfReport::AddSignatureBlock(section, {{"Întocmit", "Ion Popescu"}, {"Verificat", ""}});
    section.AddPageBreak();
    section.AddParagraph("Legendă: D = debitor, C = creditor.");
    section.AddPageBreak();
    section.AddParagraph("‼ Jurnalul nu a fost închis în Saga.").Format().alignment = output::PdfAlignment::kCenter;
    // The page break inside this call leaves the warning alone on page 5 and opens page 6. There
    // the row 5311 stands before the total and the signatures, so the page gives no finding and
    // the list below ends at page 5.
    output::PdfTable& last = *continued_table();
    AddLine(last, "5311", "Casa în lei");
    PdfReport::AddTotalRow(last, 1, {{2, common::Decimal(2)}});
    PdfReport::AddSignatureBlock(section, {{"Întocmit", "Ion Popescu"}});
    EXPECT_THAT(Problems(document), ElementsAre("page 2: only the end of the page before (\"TOTAL 1,00\"), without a "
                                                "row of its own",
                                                HasSubstr("page 3: only the end"), HasSubstr("page 4: only the end"),
                                                HasSubstr("page 5: only the end")));
}

}  // namespace
}  // namespace tallyvane::reports
