/*
 * Checks the bridge between the sales journal and the ledger as printed in the PDF and as stored
 * in the workbook. Adjusted supplies a bridge with adjustments in both directions, and PdfOf
 * renders a bridge and returns its text with runs of spaces collapsed. The sheet test saves a
 * workbook and reads single cells back, so it also fixes the row layout. Other tests cover a
 * bridge without adjustments and an empty one, which must leave both outputs untouched.
 */
#include "core/reports/tax/ledger_bridge_renderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_renderer.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_request.h"
#include "core/repositories/tax/jurnal_ledger_bridge.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/files/xlsx_test_reader.h"

namespace tallyvane::reports {
namespace {

using common::Decimal;
using repositories::JurnalLedgerBridge;
using testing::ScratchFolder;

Decimal Dec(const char* text) { return Decimal::Parse(text); }

//! A journal of 10 000.00 with earlier cash-VAT invoices of 1 234.50, an
//! aviz of 1 234.50 held out and a ledger credit of 8 000.00: other credits
//! of -2 000.00.
JurnalLedgerBridge Adjusted() {
    // The two equal amounts act in opposite directions: 10 000.00 - 1 234.50 + 1 234.50 leaves a
    // sales revenue of 10 000.00, and 8 000.00 - 10 000.00 gives the other credits. Both are
    // stored as positive; the bridge's lines turn the earlier invoices negative. Fields not set
    // here produce no line.
    JurnalLedgerBridge bridge;
    bridge.journal_base = Dec("10000.00");
    bridge.prior_period_base = Dec("1234.50");
    bridge.held_out_base = Dec("1234.50");
    bridge.ledger_credit = Dec("8000.00");
    return bridge;
}

// Collapses each run of spaces to one, so that a label and the amount in the next cell can be
// searched as one text however wide the gap read from the PDF. Line breaks and other white space
// are kept.
std::string Squeezed(const std::string& text) {
    std::string squeezed;
    for (char c : text) {
        // The test for an empty result must come before back(), which is undefined on an empty
        // string.
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
    }
    return squeezed;
}

//! The section alone on a landscape page, read back.
std::string PdfOf(const JurnalLedgerBridge& bridge, const ScratchFolder& folder) {
    output::PdfDocument document;
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, ReportHeading{});
    // Puts some text on the page ahead of the section, so the document has content even when the
    // bridge adds none.
    section.AddParagraph("Înainte");
    LedgerBridgeRenderer::AppendToPdf(section, bridge);
    const auto path = folder / "punte.pdf";
    output::PdfRenderer::Save(document, path);
    return Squeezed(testing::PdfText(path));
}

TEST(LedgerBridgeRendererTest, SignedAmounts) {
    // The three cases cover the sign rule: a plus is added, a minus comes with the formatted
    // amount, and zero has neither.
    EXPECT_EQ(LedgerBridgeRenderer::Signed(Dec("1234.50")), "+1.234,50");
    EXPECT_EQ(LedgerBridgeRenderer::Signed(Dec("-1234.50")), "-1.234,50");
    EXPECT_EQ(LedgerBridgeRenderer::Signed(Dec("0")), "0,00");
}

TEST(LedgerBridgeRendererTest, PdfSectionPrintsSubtotalsPlainAndAdjustmentsSigned) {
    const ScratchFolder folder;
    const std::string text = PdfOf(Adjusted(), folder);
    EXPECT_NE(text.find("Reconciliere cu balanța"), std::string::npos) << text;
    // A subtotal is printed without a plus although it is positive, unlike the positive adjustment
    // checked below.
    EXPECT_NE(text.find("Bază impozitare, total jurnal 10.000,00"), std::string::npos) << text;
    EXPECT_NE(text.find("Facturi emise în perioade anterioare (TVA la încasare) -1.234,50"), std::string::npos);
    EXPECT_NE(text.find("Documente de vânzare în afara jurnalului (avize) +1.234,50"), std::string::npos);
    EXPECT_NE(text.find("Venituri din documente de vânzare 10.000,00"), std::string::npos);
    // The ledger credits less than the sales revenue: a minus and no plus.
    EXPECT_NE(text.find("Alte credite ale clasei 7 (note contabile, venituri financiare) -2.000,00"),
              std::string::npos);
    EXPECT_NE(text.find("Rulaj creditor clasa 7 (balanță) 8.000,00"), std::string::npos);
    EXPECT_NE(text.find("Jurnalul de vânzări cuprinde operațiunile de TVA"), std::string::npos);
    EXPECT_EQ(text.find("Taxare inversă"), std::string::npos) << "a zero adjustment is left out";
}

TEST(LedgerBridgeRendererTest, WithoutAdjustmentsThreeSubtotalsOnly) {
    JurnalLedgerBridge bridge;
    bridge.journal_base = Dec("1234.50");
    bridge.ledger_credit = Dec("1234.50");
    const ScratchFolder folder;
    const std::string text = PdfOf(bridge, folder);
    // Journal base, sales revenue and ledger credit are all 1 234.50. The other credits are then 1
    // 234.50 - 1 234.50 = 0, and that line is dropped, so the amount appears three times and no
    // plus is printed.
    EXPECT_EQ(testing::CountOf(text, "1.234,50"), 3) << text;
    EXPECT_EQ(text.find("+"), std::string::npos);
}

//! Neither a journal base nor a class-7 credit: nothing, whatever the adjustments say.
TEST(LedgerBridgeRendererTest, AnEmptyBridgeAddsNothing) {
    JurnalLedgerBridge bridge;
    bridge.prior_period_base = Dec("50.00");
    bridge.non_revenue_base = Dec("-50.00");
    // Confirms that the adjustments set above do not count towards emptiness; otherwise the checks
    // below would test the wrong path.
    ASSERT_TRUE(bridge.IsEmpty());
    const ScratchFolder folder;
    const std::string text = PdfOf(bridge, folder);
    EXPECT_EQ(text.find("Reconciliere"), std::string::npos) << text;
    EXPECT_EQ(text.find("Jurnalul de vânzări"), std::string::npos);

    output::XlsxWorkbook workbook;
    // The sheet added first makes the final count meaningful: it must still be 1 after the call.
    // The default heading is enough, because an empty bridge returns before the heading is used.
    workbook.AddSheet("Facturi");
    LedgerBridgeRenderer::WriteXlsxSheet(workbook, ReportHeading{}, bridge);
    EXPECT_EQ(workbook.SheetCount(), 1U);
}

TEST(LedgerBridgeRendererTest, SheetHoldsTheSameLinesAsNumbersWithTheNoteTwoRowsUnder) {
    auto firm = std::make_shared<models::FirmInfo>();
    firm->name = "Vânzări Test SRL";
    const ReportRequest request{.firm = firm,
                                .from = std::chrono::year{2024} / 3 / 1,
                                .to = std::chrono::year{2024} / 3 / 31,
                                .report_key = "facturi"};
    output::XlsxWorkbook workbook;
    LedgerBridgeRenderer::WriteXlsxSheet(workbook, ReportHeading::Of(request), Adjusted());
    const ScratchFolder folder;
    const auto path = folder / "punte.xlsx";
    workbook.Save(path);

    const testing::XlsxPackage package(path);
    // The workbook starts without sheets, so the bridge's sheet must be the only one in the
    // package.
    ASSERT_EQ(package.SheetNames(), (std::vector<std::string>{"Reconciliere"}));
    const std::string sheet = "Reconciliere";
    EXPECT_EQ(package.Text(sheet, "A1"), "Reconciliere cu balanța");
    // The band takes rows 1 to 3; the header row is 4.
    EXPECT_EQ(package.Text(sheet, "A4"), "Element");
    EXPECT_EQ(package.Text(sheet, "B4"), "Bază impozitare");
    // The expected values are the stored numbers, without thousands separators, trailing zeros or
    // a plus; those belong to the cell format or to the PDF text.
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"Bază impozitare, total jurnal", "10000"},
        {"Facturi emise în perioade anterioare (TVA la încasare)", "-1234.5"},
        {"Documente de vânzare în afara jurnalului (avize)", "1234.5"},
        {"Venituri din documente de vânzare", "10000"},
        {"Alte credite ale clasei 7 (note contabile, venituri financiare)", "-2000"},
        {"Rulaj creditor clasa 7 (balanță)", "8000"},
    };
    // The sheet's row names count from 1 and the header is row 4, so the six lines stand in rows 5
    // to 10.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string row = std::to_string(5 + i);
        EXPECT_EQ(package.Text(sheet, "A" + row), lines[i].first);
        EXPECT_EQ(package.Cell(sheet, "B" + row)->value, lines[i].second);
    }
    EXPECT_TRUE(package.CellStyle(sheet, "A5").bold) << "a subtotal is a total row";
    // Row 6 is the first adjustment; its plain font shows that the total style is limited to
    // subtotals.
    EXPECT_FALSE(package.CellStyle(sheet, "A6").bold);
    // The last line is in row 10, so row 11 stays empty and the note comes in row 12. A change in
    // the number of lines moves both.
    EXPECT_EQ(package.Text(sheet, "A12"), LedgerBridgeRenderer::kNote);
    EXPECT_FALSE(package.Cell(sheet, "A11").has_value());
}

}  // namespace
}  // namespace tallyvane::reports
