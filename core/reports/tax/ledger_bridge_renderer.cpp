#include "core/reports/tax/ledger_bridge_renderer.h"

#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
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
        row.keep_with = 1;
        PdfReport::SetCell(row, 0, line.label, output::PdfAlignment::kLeft);
        PdfReport::SetCell(row, 1, line.is_subtotal ? PdfReport::Money(line.amount) : Signed(line.amount),
                           output::PdfAlignment::kRight);
        if (line.is_subtotal) {
            row.Format().font.bold = true;
            row.shading = PdfReport::kHeaderShading;
        }
    }
    table.Row(table.RowCount() - 1).keep_with = 0;

    output::PdfParagraph& note = section.AddParagraph(std::string(kNote));
    note.Format().font.size_pt = kNoteFontPt;
    note.Format().space_before_cm = 0.15;
}

void LedgerBridgeRenderer::WriteXlsxSheet(output::XlsxWorkbook& workbook, const ReportRequest& request,
                                          const JurnalLedgerBridge& bridge) {
    if (bridge.IsEmpty()) return;
    output::XlsxSheet& sheet = workbook.AddSheet(kSheet);
    XlsxReport::ApplyDefaultStyles(sheet);
    const int header = XlsxReport::AddFirmHeaderBand(sheet, request, kTitle, 2);
    sheet.SetText(header, 1, "Element");
    sheet.SetText(header, 2, "Bază impozitare");
    XlsxReport::StyleHeaderRow(sheet, output::XlsxRange::Row(header, 1, 2));

    int row = header + 1;
    for (const LedgerBridgeLine& line : bridge.Lines()) {
        sheet.SetText(row, 1, line.label);
        sheet.SetNumber(row, 2, line.amount.ToDouble());
        if (line.is_subtotal) XlsxReport::StyleTotalRow(sheet, output::XlsxRange::Row(row, 1, 2));
        ++row;
    }
    XlsxReport::FormatMoneyRange(sheet, output::XlsxRange{header + 1, 2, row - 1, 2});
    // One empty row under the last line, then the note.
    sheet.SetText(row + 1, 1, kNote);
    sheet.Style(output::XlsxRange::Cell(row + 1, 1), output::XlsxStyle{.font_size = kSheetNoteFontPt});
    sheet.SetColumnWidth(1, kLabelChars);
    sheet.SetColumnWidth(2, kAmountChars);
}

}  // namespace tallyvane::reports
