/*
 * Turns finished legend lines into a PDF table or a worksheet, in a grouped or a simple layout.
 * Each layout is one static column set holding headings, widths and value getters, and both media
 * read their cells through it, so a column changes in one place. The public methods pick the
 * column set and hand over to a shared helper, Rows for PDF and SheetTable for sheets. Both
 * helpers take the closing totals from Sum. The PDF path skips an empty legend, whereas the sheet
 * path still writes headings and a zero total.
 */
#include "core/reports/tax/vat_legend_renderer.h"

#include <string>

#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_sheet.h"

namespace tallyvane::reports {

using L = VatLegendLine;

namespace {

constexpr std::string_view kCodeHeading = "Referința cod *)";
constexpr std::string_view kTextHeading = "Referința";
constexpr std::string_view kExigible = "Operațiuni exigibile";
constexpr std::string_view kNonExigible = "Operațiuni neexigibile";
//! The columns a total row's label covers: the code and its text.
constexpr int kLabelSpan = 2;
constexpr double kTextMinChars = 40;
constexpr double kTextMaxChars = 80;

// The PDF width is a parameter because the two layouts share out the page differently; the sheet
// width is the same in both.
ReportColumn<L> Code(double pdf_cm) {
    return {.id = "Code",
            .heading = kCodeHeading,
            .width = {.pdf_cm = pdf_cm, .xlsx = 12},
            .alignment = ColumnAlignment::kCenter,
            .value = [](const L& l) -> ReportValue { return l.code; }};
}

// Rows finds this column by its id "Description" to take width from it, so the id must stay the
// same in both layouts.
ReportColumn<L> Text(double pdf_cm) {
    // 55 characters wide, fitted to the texts between 40 and 80.
    return {.id = "Description",
            .heading = kTextHeading,
            .width = {.pdf_cm = pdf_cm, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
            .value = [](const L& l) -> ReportValue { return l.description; }};
}

// `value` is a plain function pointer, so a getter can be a lambda without captures but cannot
// carry state. In the grouped layout the id must match the one named in the group lists.
ReportColumn<L> Amount(std::string_view id, std::string_view heading, double pdf_cm, ReportValue (*value)(const L&)) {
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm, .xlsx = 14},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = value};
}

// Setting keep_with_next holds the title on the page where its table starts.
void Title(output::PdfSection& section, std::string_view title) {
    output::PdfParagraph& paragraph = section.AddParagraph(std::string(title));
    paragraph.Format().font.bold = true;
    paragraph.Format().font.size_pt = 10;
    paragraph.Format().space_before_cm = 0.5;
    paragraph.Format().space_after_cm = 0.1;
    paragraph.Format().keep_with_next = true;
}

// Works in a fixed order: measure the lines and the total, fit the widths, then add the rows.
// Needs at least one line, which both callers ensure by returning early on an empty legend.
void Rows(output::PdfTable& table, const ReportColumns<L>& columns, std::span<const VatLegendLine> lines) {
    const auto printed = columns.Printed();
    // Every amount stays on one line: a column too narrow for its widest
    // figure (the bold total among them) takes the room from the legend text.
    const int text_column = static_cast<int>(columns.PrintedIndex("Description"));
    // Lower limit handed to the fit for the text column, which starts at 9.5 cm in the grouped
    // layout and 14.5 cm in the simple one.
    constexpr double kTextMinCm = 5.0;
    const VatLegendLine sum = VatLegendRenderer::Sum(lines);
    const std::vector<ReportValue> totals = columns.PrintedValues(sum, kLabelSpan);
    AmountColumnFit fit(printed.size());
    for (const VatLegendLine& line : lines) fit.Add(printed, columns.PrintedValues(line));
    // The total is measured as well, because it is bold and usually the widest figure in its
    // column.
    fit.Add(printed, totals, true, kLabelSpan);
    fit.Fit(table, text_column, kTextMinCm);
    for (const VatLegendLine& line : lines) PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(line));
    // The total never opens a page alone.
    table.Row(table.RowCount() - 1).keep_with = 1;
    // Added after the row count was read above, so that count pointed at the last legend line and
    // not at the total itself.
    PdfReport::AddTotalRow(table, printed, totals, kLabelSpan);
}

//! The sheet, its band and its heading; returns the first row of the lines.
int SheetTable(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::string_view sheet_name,
               std::string_view title, const ReportColumns<L>& columns, std::span<const VatLegendLine> lines) {
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, sheet_name, ReportSheet::Orientation::kLandscape);
    const int band_end = sheet.AddFirmHeaderBand(heading, title, printed.size());
    const int first = sheet.AddHeading(band_end, printed);
    int row = first;
    // `row` ends one past the last line, which is where the total goes: with first = 6 and three
    // lines, the lines fill rows 6 to 8 and the total lands on 9. Without lines it stays at
    // `first`.
    for (const VatLegendLine& line : lines) sheet.SetCells(row++, printed, columns.PrintedValues(line));
    sheet.AddTotalRow(row, printed, columns.PrintedValues(VatLegendRenderer::Sum(lines), kLabelSpan), kLabelSpan);
    // The range runs to `row`, so the total row counts towards the widths too.
    sheet.SetColumnWidths(printed, first, row);
    // `first - 1` is the last heading row, whether the layout has one heading row or two.
    sheet.FreezeHeader(first - 1);
    return first;
}

}  // namespace

// Built on the first call and shared from then on; initialising a function-local static is
// thread-safe. The group lists refer to columns by id, which is what separates the two "Bază imp."
// and the two "T.V.A." columns. A new column needs a place in a group and its width taken from
// another, or the sum leaves 27.3 cm.
const ReportColumns<L>& VatLegendRenderer::GroupedColumns() {
    // 27.3 cm: a landscape A4 inside its margins.
    static const ReportColumns<L> columns(
        {
            Code(1.4),
            Text(9.5),
            Amount("Total", "Total (inclusiv TVA)", 2.2, [](const L& l) -> ReportValue { return l.Total(); }),
            Amount("Baza", "Bază impozitare", 2.2, [](const L& l) -> ReportValue { return l.baza; }),
            Amount("Tva", "Valoare TVA", 2.1, [](const L& l) -> ReportValue { return l.tva; }),
            Amount("TotalPlatit", "Total plătit (inclusiv TVA)", 2.3,
                   [](const L& l) -> ReportValue { return l.total_platit; }),
            Amount("ExigBaza", "Bază imp.", 1.9, [](const L& l) -> ReportValue { return l.exig_baza; }),
            Amount("ExigTva", "T.V.A.", 1.9, [](const L& l) -> ReportValue { return l.exig_tva; }),
            Amount("NeexigBaza", "Bază imp.", 1.9, [](const L& l) -> ReportValue { return l.neexig_baza; }),
            Amount("NeexigTva", "T.V.A.", 1.9, [](const L& l) -> ReportValue { return l.neexig_tva; }),
        },
        {{{}, {"Code", "Description", "Total", "Baza", "Tva", "TotalPlatit"}},
         {kExigible, {"ExigBaza", "ExigTva"}},
         {kNonExigible, {"NeexigBaza", "NeexigTva"}}});
    return columns;
}

// Adds up to the same 27.3 cm: 1.8 + 14.5 + 3.7 + 3.7 + 3.6. The ids match those of the grouped
// layout, so the shared helpers serve both.
const ReportColumns<L>& VatLegendRenderer::SimpleColumns() {
    static const ReportColumns<L> columns({
        Code(1.8),
        Text(14.5),
        Amount("Total", "Total document (inclusiv TVA)", 3.7, [](const L& l) -> ReportValue { return l.Total(); }),
        Amount("Baza", "Bază impozitare", 3.7, [](const L& l) -> ReportValue { return l.baza; }),
        Amount("Tva", "Valoare TVA", 3.6, [](const L& l) -> ReportValue { return l.tva; }),
    });
    return columns;
}

// Code and description stay empty, as the total row prints its own label over those columns.
// Total() needs no sum of its own: it is baza + tva, so on the result it equals the sum of the
// lines' totals. No lines give zeros.
VatLegendLine VatLegendRenderer::Sum(std::span<const VatLegendLine> lines) {
    VatLegendLine sum;
    for (const VatLegendLine& line : lines) {
        sum.baza += line.baza;
        sum.tva += line.tva;
        sum.total_platit += line.total_platit;
        sum.exig_baza += line.exig_baza;
        sum.exig_tva += line.exig_tva;
        sum.neexig_baza += line.neexig_baza;
        sum.neexig_tva += line.neexig_tva;
    }
    return sum;
}

void VatLegendRenderer::AppendToPdf(output::PdfSection& section, std::string_view title,
                                    std::span<const VatLegendLine> lines) {
    // Returns before the title is added; otherwise a heading would stand with no table under it.
    if (lines.empty()) return;
    Title(section, title);
    // The grouped table starts from bare widths because its two-level heading is added by a
    // separate call, which must come before the rows. The simple variant passes its columns to
    // AddTable instead.
    std::vector<double> widths;
    for (const PrintedColumn& column : GroupedColumns().Printed()) widths.push_back(column.width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    PdfReport::AddGroupedHeading(table, GroupedColumns().Printed(), PdfReport::GroupedHeadingSize::kCompact);
    Rows(table, GroupedColumns(), lines);
}

void VatLegendRenderer::AppendSimpleToPdf(output::PdfSection& section, std::string_view title,
                                          std::span<const VatLegendLine> lines) {
    if (lines.empty()) return;
    Title(section, title);
    output::PdfTable& table = PdfReport::AddTable(section, SimpleColumns().Printed());
    Rows(table, SimpleColumns(), lines);
}

// Has no check for an empty legend, unlike the PDF methods, so the workbook gets its sheet in
// either case.
void VatLegendRenderer::WriteXlsxSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                       std::string_view sheet_name, std::string_view title,
                                       std::span<const VatLegendLine> lines) {
    SheetTable(workbook, heading, sheet_name, title, GroupedColumns(), lines);
}

void VatLegendRenderer::WriteSimpleXlsxSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                             std::string_view sheet_name, std::string_view title,
                                             std::span<const VatLegendLine> lines) {
    SheetTable(workbook, heading, sheet_name, title, SimpleColumns(), lines);
}

}  // namespace tallyvane::reports
