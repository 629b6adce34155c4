/*
 * Renders legends to real PDF and xlsx files in a temporary folder and reads them back, so the
 * checks cover what a reader would see and not the calls made. The fixture's two helpers take the
 * lines and a flag for the simple layout, write the file and return its text or its opened
 * package. Most figures come from one shared set of three lines whose totals are worked out by
 * hand. The paging test builds its own document, because it needs the file's path to look at
 * single pages.
 */
#include "core/reports/tax/vat_legend_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/xlsx_test_reader.h"
#include "testing/ledger/ledger_test_files.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using std::chrono::year;

Decimal D(const char* text) { return Decimal::Parse(text); }

// Each helper writes to one fixed file name in the test's folder, so a second call within a test
// replaces the earlier file.
class VatLegendRendererTest : public testing::TempFolderTest {
protected:
    //! The legend alone on a landscape page, read back as text.
    std::string Pdf(const std::vector<VatLegendLine>& lines, bool simple = false) {
        output::PdfDocument document;
        output::PdfSection& section =
            PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, ReportHeading{});
        // With an empty legend this paragraph is the only content the helper adds, so there is
        // still a page to save and read.
        section.AddParagraph("Început");
        if (simple) {
            VatLegendRenderer::AppendSimpleToPdf(section, "Recapitulare TVA pe coduri de operațiuni", lines);
        } else {
            VatLegendRenderer::AppendToPdf(section, "Recapitulare TVA pe coduri de operațiuni", lines);
        }
        const auto path = dir_ / "legend.pdf";
        output::PdfRenderer::Save(document, path);
        return testing::PdfText(path);
    }

    testing::XlsxPackage Xlsx(const std::vector<VatLegendLine>& lines, bool simple = false) {
        const auto path = dir_ / "legend.xlsx";
        // The callback captures by reference, which works because the file is written before this
        // call returns; the next statement already opens it.
        ReportFileWriter::WriteXlsxWithLayout(path, [&](output::XlsxWorkbook& workbook) {
            if (simple) {
                VatLegendRenderer::WriteSimpleXlsxSheet(workbook, ReportHeading::Of(request_), "Recapitulare", "Titlu",
                                                        lines);
            } else {
                VatLegendRenderer::WriteXlsxSheet(workbook, ReportHeading::Of(request_), "Recapitulare", "Titlu",
                                                  lines);
            }
        });
        return testing::XlsxPackage(path);
    }

    // Must stay declared before `request_`, whose initialiser reads it: members are initialised in
    // declaration order.
    std::shared_ptr<const models::FirmInfo> firm_ =
        std::make_shared<const models::FirmInfo>(models::FirmInfo{.code = "0001", .name = "Alfa SRL", .cif = "RO123"});
    ReportRequest request_{.firm = firm_, .from = year{2025} / 3 / 1, .to = year{2025} / 3 / 31, .report_key = "jc"};
};

// One line of each sort: coded without cash VAT, coded with it, and a warning line. Sums left out
// of the braces are default-initialised and print as zeros.
std::vector<VatLegendLine> Lines() {
    return {
        {"2-3", "Achiziții taxabile cu cota 21%", D("1234.50"), D("259.25")},
        {"33-34", "Achiziții cu TVA la plată cu cota 21%", D("100.00"), D("21.00"), D("60.50"), D("50.00"), D("10.50"),
         D("50.00"), D("10.50")},
        {"—", "Operațiuni cu cota 24% fără cod de recapitulare (verificați)", D("10.00"), D("2.40")},
    };
}

// Expects eight amounts per row, one for each grouped column after the code and the text.
TEST_F(VatLegendRendererTest, GroupedPdfPrintsEveryLineZerosIncludedAndTheirTotals) {
    const std::string text = Pdf(Lines());
    EXPECT_NE(text.find("Recapitulare TVA pe coduri de operațiuni"), std::string::npos);
    EXPECT_NE(text.find("Operațiuni exigibile"), std::string::npos);
    EXPECT_NE(text.find("Operațiuni neexigibile"), std::string::npos);
    EXPECT_NE(text.find("Total plătit"), std::string::npos);
    // Code, total, base, VAT, then the six cash columns, zeros printed.
    EXPECT_EQ(testing::PrintedAmounts(text, "2-3"),
              (std::vector<std::vector<Decimal>>{
                  {D("1493.75"), D("1234.50"), D("259.25"), D("0"), D("0"), D("0"), D("0"), D("0")}}));
    // The warning line prints after the coded ones and counts in the totals.
    EXPECT_LT(text.find("33-34"), text.find("fără cod de recapitulare"));
    // Base 1234.50 + 100.00 + 10.00 = 1344.50 and VAT 259.25 + 21.00 + 2.40 = 282.65, together
    // 1627.15. The other five come from "33-34" alone, the one line with cash sums.
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"),
              (std::vector<std::vector<Decimal>>{{D("1627.15"), D("1344.50"), D("282.65"), D("60.50"), D("50.00"),
                                                  D("10.50"), D("50.00"), D("10.50")}}));
}

TEST_F(VatLegendRendererTest, SimplePdfHasFiveColumns) {
    const std::string text = Pdf(Lines(), true);
    EXPECT_NE(text.find("Total document"), std::string::npos);
    // The band heading must be missing, and the total row below carries three amounts where the
    // grouped one has eight.
    EXPECT_EQ(text.find("Operațiuni exigibile"), std::string::npos);
    EXPECT_EQ(testing::PrintedAmounts(text, "TOTAL"),
              (std::vector<std::vector<Decimal>>{{D("1627.15"), D("1344.50"), D("282.65")}}));
}

TEST_F(VatLegendRendererTest, AnEmptyLegendAddsNothingToThePdf) {
    for (const bool simple : {false, true}) {
        const std::string text = Pdf({}, simple);
        // This word opens the title, so its absence shows that the title is skipped along with the
        // table.
        EXPECT_EQ(text.find("Recapitulare"), std::string::npos);
        EXPECT_EQ(text.find("TOTAL"), std::string::npos);
    }
}

TEST_F(VatLegendRendererTest, GroupedHeaderRepeatsOnEveryPage) {
    std::vector<VatLegendLine> lines;
    // Sixty lines are enough to run onto a second page. Their text avoids the word counted below.
    for (int i = 0; i < 60; ++i) lines.push_back({"X" + std::to_string(i), "Operațiuni", D("1.00"), D("0.21")});
    output::PdfDocument document;
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, ReportHeading{});
    VatLegendRenderer::AppendToPdf(section, "Recapitulare", lines);
    const auto path = dir_ / "long.pdf";
    output::PdfRenderer::Save(document, path);
    EXPECT_EQ(testing::PdfInfo(path, "Pages"), "2");
    // The word stands only in the grouped heading, so exactly one hit on each page means the
    // heading was repeated there once.
    for (const int page : {1, 2}) EXPECT_EQ(testing::CountOf(testing::PdfPageText(path, page), "neexigibile"), 1);
}

TEST_F(VatLegendRendererTest, GroupedSheetHasTwoHeaderRowsTheLinesAndANumericTotal) {
    const auto book = Xlsx(Lines());
    ASSERT_EQ(book.SheetNames(), std::vector<std::string>{"Recapitulare"});
    // Band rows 1 to 3, header rows 4 and 5, lines from row 6, total row 9.
    EXPECT_EQ(book.Text("Recapitulare", "A4"), "Referința cod *)");
    EXPECT_EQ(book.Text("Recapitulare", "G4"), "Operațiuni exigibile");
    EXPECT_EQ(book.Text("Recapitulare", "I4"), "Operațiuni neexigibile");
    EXPECT_EQ(book.Text("Recapitulare", "G5"), "Bază imp.");
    EXPECT_EQ(book.Text("Recapitulare", "J5"), "T.V.A.");
    EXPECT_EQ(book.Text("Recapitulare", "A6"), "2-3");
    // 1234.50 + 259.25. The total is computed on rendering and is not a field of the line.
    EXPECT_EQ(book.Text("Recapitulare", "C6"), "1493.75");
    EXPECT_EQ(book.Text("Recapitulare", "A8"), "—");
    EXPECT_EQ(book.Text("Recapitulare", "A9"), "TOTAL");
    EXPECT_EQ(book.Text("Recapitulare", "C9"), "1627.15");
    // Reads 60.5 and not 60.50 because the cell holds a number; the two decimals come from its
    // format.
    EXPECT_EQ(book.Text("Recapitulare", "F9"), "60.5");
    // The third section of the format shows a zero as a dash, while the stored value stays 0.
    EXPECT_EQ(book.Style(book.Cell("Recapitulare", "D6")->style).number_format, "#,##0.00;-#,##0.00;-");
}

TEST_F(VatLegendRendererTest, AnEmptyLegendStillGetsItsSheetWithAZeroTotal) {
    const auto grouped = Xlsx({});
    // With no lines the total moves up to row 6, directly under the two heading rows, where the
    // first line would have stood.
    EXPECT_EQ(grouped.Text("Recapitulare", "A6"), "TOTAL");
    EXPECT_EQ(grouped.Text("Recapitulare", "C6"), "0");
    EXPECT_EQ(grouped.Text("Recapitulare", "J6"), "0");
    const auto simple = Xlsx({}, true);
    EXPECT_EQ(simple.Text("Recapitulare", "A4"), "Referința cod *)");
    // The simple layout has a single heading row, row 4, so its total comes one row earlier than
    // in the grouped sheet.
    EXPECT_EQ(simple.Text("Recapitulare", "A5"), "TOTAL");
    EXPECT_EQ(simple.Text("Recapitulare", "E5"), "0");
    // E is the fifth and last column; an empty F4 shows that no cash column slipped into the
    // simple layout.
    EXPECT_EQ(simple.Text("Recapitulare", "F4"), "");
}

}  // namespace
}  // namespace tallyvane::reports
