/*
 * Renders a ledger bridge twice from the same list of lines: as a heading, table and note in a PDF
 * section, and as a separate sheet in a workbook. Both ways return before adding anything when the
 * bridge is empty. The PDF prints amounts as text, with a sign on adjustments, while the sheet
 * stores them as numbers and leaves their look to the cell format.
 */
#include "core/reports/tax/ledger_bridge_renderer.h"

#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/repositories/tax/jurnal_ledger_bridge.h"

namespace tallyvane::reports {

using repositories::JurnalLedgerBridge;
using repositories::LedgerBridgeLine;

namespace {

constexpr double kNoteFontPt = 7.5;
constexpr double kSheetNoteFontPt = 8;
constexpr double kLabelChars = 62;
constexpr double kAmountChars = 18;

}  // namespace

std::string LedgerBridgeRenderer::Signed(const common::Decimal& amount) {
    // Money already prints the minus of a negative amount, so just the plus is added here; zero
    // gets no sign.
    return amount > 0 ? "+" + PdfReport::Money(amount) : PdfReport::Money(amount);
}

void LedgerBridgeRenderer::AppendToPdf(output::PdfSection& section, const JurnalLedgerBridge& bridge) {
    if (bridge.IsEmpty()) return;
    output::PdfParagraph& heading = section.AddParagraph(std::string(kTitle));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = 0.5;
    heading.Format().space_after_cm = 0.1;
    heading.Format().keep_with_next = true;

    output::PdfTable& table = PdfReport::AddTable(section, {kLabelWidthCm, kAmountWidthCm});
    // Eight short lines at most: they stay together with their note.
    table.keep_with_next = true;
    for (const LedgerBridgeLine& line : bridge.Lines()) {
        output::PdfRow& row = table.AddRow();
        // Ties each row to the one after it, so that a page break does not split the table.
        row.keep_with = 1;
        PdfReport::SetCell(row, 0, line.label, output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, line.is_subtotal ? PdfReport::Money(line.amount) : Signed(line.amount),
                           output::PdfAlignment::kRight);
        if (line.is_subtotal) {
            row.Format().font.bold = true;
            row.shading = PdfReport::kHeaderShading;
        }
    }
    // The last row has no following row to stay with; the table's own flag ties it to the note.
    // This needs at least one line in the table.
    table.Row(table.RowCount() - 1).keep_with = 0;

    output::PdfParagraph& note = section.AddParagraph(std::string(kNote));
    note.Format().font.size_pt = kNoteFontPt;
    note.Format().space_before_cm = 0.15;
}

void LedgerBridgeRenderer::WriteXlsxSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                          const JurnalLedgerBridge& bridge) {
    if (bridge.IsEmpty()) return;
    // The sheet keeps the spreadsheet's default paper, unlike the journal's own sheets.
    output::XlsxSheet& page = workbook.AddSheet(kSheet);
    XlsxReport::ApplyDefaultStyles(page);
    const ReportSheet sheet(page);
    const int header = sheet.AddFirmHeaderBand(heading, kTitle, 2);
    static constexpr std::string_view kHeadings[] = {"Element", "Bază impozitare"};
    sheet.AddHeaderRow(header, kHeadings);

    // Rows count from zero. With the header at 3, six lines fill rows 4 to 9 and the loop leaves
    // row at 10, one past the last line. The money format therefore ends at row - 1, and the note
    // at row + 1 lands on 11, the sheet's twelfth row.
    int row = header + 1;
    for (const LedgerBridgeLine& line : bridge.Lines()) {
        sheet.SetText(row, 0, line.label);
        // The amount keeps its own sign as a number; Signed would turn it into text that cannot be
        // summed.
        sheet.SetValue(row, 1, line.amount);
        if (line.is_subtotal) sheet.StyleTotalRow(ReportSheet::Cells(row, 0, 1));
        ++row;
    }
    sheet.FormatMoney(ReportSheet::Block(header + 1, 1, row - 1, 1));
    // One empty row under the last line, then the note.
    sheet.SetText(row + 1, 0, kNote);
    sheet.Style(ReportSheet::Cell(row + 1, 0), {.font_size = kSheetNoteFontPt});
    sheet.SetColumnWidth(0, kLabelChars);
    sheet.SetColumnWidth(1, kAmountChars);
}

}  // namespace tallyvane::reports
