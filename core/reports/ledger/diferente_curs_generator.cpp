/*
 * Reports exchange differences from one revaluation register, which holds saved monthly
 * revaluations and differences posted at settlement. Generate reads the register, declines when
 * the database lacks the revaluation table, and otherwise hands the file writer a row view, a JSON
 * payload and two layout callbacks. BuildPdf and BuildXlsx both branch on the register's
 * availability: nothing to report, settlement postings alone, or monthly tables followed by any
 * postings. They share MonthTables, TotalValues and the column declarations, so the grouping and
 * the sums agree between the PDF and the workbook.
 */
#include "core/reports/ledger/diferente_curs_generator.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/diferente_curs_columns.h"
#include "core/reports/ledger/diferente_curs_json_payload.h"
#include "core/repositories/ledger/diferente_curs_repository.h"
#include "core/repositories/ledger/revaluation_register.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::DiferenteCursRow;
using repositories::RevaluationAvailability;
using repositories::RevaluationRegister;

namespace {

// This count and the next must equal the number of printed columns in DiferenteCursColumns. The
// total rows are sized by them, so a column added there without a change here would put the sum
// under the wrong heading.
constexpr int kRevaluationColumns = 9;
constexpr int kSettlementColumns = 7;
//! The revaluation total's label covers every column but the difference.
constexpr int kRevaluationLabelSpan = kRevaluationColumns - 1;
// With seven columns the label covers the first six, indexes 0 to 5, and leaves index 6 for the
// sum.
constexpr int kSettlementLabelSpan = kSettlementColumns - 1;
//! Height of the workbook rows that hold a wrapped note.
constexpr double kNoteRowHeight = 46;

// Adds each row given, with no test for validation. Unvalidated rows are announced to the reader
// as carrying 0.00, so they leave the sum as it is.
Decimal SumOfDifferences(std::span<const DiferenteCursRow> rows) {
    Decimal total;
    for (const DiferenteCursRow& row : rows) total += row.difference;
    return total;
}

//! A total row's values: nothing but the sum in the last column.
std::vector<ReportValue> TotalValues(int columns, const Decimal& total) {
    // The other cells keep their default value. The count must be at least 1, because back() on an
    // empty vector is undefined.
    std::vector<ReportValue> values(static_cast<std::size_t>(columns));
    values.back() = total;
    return values;
}

// Converts a calendar month to the plain numbers MonthLabel takes. A chrono month converts to
// unsigned and not directly to int, hence the double cast.
std::string MonthLabelOf(std::chrono::year_month month) {
    return DiferenteCursGenerator::MonthLabel(static_cast<int>(month.year()),
                                              static_cast<int>(static_cast<unsigned>(month.month())));
}

//! One month's table of saved revaluations, as both layouts print it.
struct MonthTable {
    std::optional<std::string> heading;  //!< the month's name, when the register holds several months
    std::vector<DiferenteCursRow> rows;  //!< in register order
    std::string total_label;             //!< "Total <month>" with several months, else "TOTAL"
    Decimal total;
};

//! The register's revaluations month by month, in calendar order.
std::vector<MonthTable> MonthTables(const RevaluationRegister& reg) {
    const std::vector<DiferenteCursRow> revaluations = reg.RevaluationRows();
    const std::vector<std::chrono::year_month> months = reg.Months();
    // Decides between the two styles for all tables at once: a lone month needs no heading, and
    // its total can simply be called "TOTAL".
    const bool several = months.size() > 1;
    std::vector<MonthTable> tables;
    for (const std::chrono::year_month month : months) {
        // The reference holds until the next emplace_back, which may move the tables in memory, so
        // it is taken afresh for each month.
        MonthTable& table = tables.emplace_back();
        for (const DiferenteCursRow& row : revaluations) {
            // Year and month are compared together, so January of two different years gives two
            // tables. Each month scans all revaluations again, which keeps the rows in register
            // order without sorting.
            if (std::chrono::year{row.year} / std::chrono::month{static_cast<unsigned>(row.month)} == month) {
                table.rows.push_back(row);
            }
        }
        if (several) table.heading = MonthLabelOf(month);
        table.total_label = several ? "Total " + MonthLabelOf(month) : "TOTAL";
        table.total = SumOfDifferences(table.rows);
    }
    return tables;
}

//! Neither saved revaluations nor settlement notes: only the text saying so.
bool NothingToReport(const RevaluationRegister& reg) {
    // Both layouts ask this before drawing any table. Generate already declines a register without
    // the revaluation table, so the case that reaches the layouts from there is the one with no
    // revaluation.
    return reg.Availability() == RevaluationAvailability::NoRevaluation ||
           reg.Availability() == RevaluationAvailability::NoRevaluationTable;
}

// Returns the new paragraph so that the caller can go on to set spacing, slant or alignment on it.
output::PdfParagraph& Note(output::PdfSection& section, std::string_view text, double size_pt, output::PdfColor color) {
    output::PdfParagraph& paragraph = section.AddParagraph(std::string(text));
    paragraph.Format().font.size_pt = size_pt;
    paragraph.Format().font.color = color;
    return paragraph;
}

// ----- PDF -----------------------------------------------------------------------------------------------------

//! The differences posted at settlement, under their own heading; on a new
//! page when they follow the revaluation.
void RenderLedgerSection(output::PdfSection& section, std::span<const DiferenteCursRow> rows, bool page_break) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(DiferenteCursGenerator::kSettlementTitle));
    heading.Format().page_break_before = page_break;
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 12;
    heading.Format().alignment = output::PdfAlignment::kCenter;
    // At the top of a new page the heading needs no gap above it; further down the page it gets
    // 0.3 cm.
    heading.Format().space_before_cm = page_break ? 0.0 : 0.3;
    heading.Format().space_after_cm = 0.2;
    // Keeps the heading on the same page as the note below it, so it can't be left alone at the
    // foot of a page.
    heading.Format().keep_with_next = true;
    Note(section, DiferenteCursGenerator::kSettlementNote, 8.5, PdfReport::kSecondaryText).Format().space_after_cm =
        0.3;

    const ReportColumns<DiferenteCursRow>& columns = DiferenteCursColumns::Settlement();
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // Read after the heading is in place and before any data, so it is the index of the first data
    // row. The striping below then starts on data and not on the heading.
    const int first_data = table.RowCount();
    for (const DiferenteCursRow& row : rows) PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(row));
    PdfReport::ApplyZebra(table, first_data, static_cast<int>(rows.size()));
    // Added after the striping, whose row count covers the data alone, so the total row keeps its
    // own look.
    PdfReport::AddTotalRow(table, printed, TotalValues(kSettlementColumns, SumOfDifferences(rows)),
                           kSettlementLabelSpan, std::string(DiferenteCursGenerator::kSettlementTotal) + ":");
}

//! The legend and the warning stand with the table's end.
void AddLegend(output::PdfSection& section, const RevaluationRegister& reg) {
    output::PdfParagraph& legend =
        PdfReport::KeepWithTableEnd(Note(section, DiferenteCursGenerator::kLegendPdf, 8.5, PdfReport::kSecondaryText));
    legend.Format().font.italic = true;
    legend.Format().space_before_cm = 0.3;
    // Without this test a clean register would print a warning that names no account.
    if (reg.UnvalidatedCount() >= 1) {
        PdfReport::KeepWithTableEnd(
            Note(section, DiferenteCursGenerator::UnvalidatedNote(reg.Rows()), 8.5, PdfReport::kWarningText))
            .Format()
            .space_before_cm = 0.15;
    }
}

// Prints the administrator and the accountant side by side in one block; a name that isn't known
// becomes an empty string, so its signatory's title still appears. The heading must have its firm
// set, because it is dereferenced here.
void AddSignatures(output::PdfSection& section, const ReportHeading& heading) {
    PdfReport::AddSignatureBlock(section, {PdfSignatory{std::string(DiferenteCursGenerator::kAdministratorSignatory),
                                                        heading.firm->administrator_name.value_or("")},
                                           PdfSignatory{std::string(DiferenteCursGenerator::kAccountantSignatory),
                                                        heading.ResolveAccountant(std::nullopt).value_or("")}});
}

// ----- workbook ------------------------------------------------------------------------------------------------

//! A wrapped note merged over the sheet's first `columns` columns.
void NoteRow(const ReportSheet& sheet, int row, int columns, std::string_view text, bool italic) {
    // Column indexes start at zero and the last one is included, so seven columns run from 0 to 6.
    sheet.AddBand(ReportSheet::Cells(row, 0, columns - 1), text,
                  {.italic = italic ? std::optional<bool>(true) : std::nullopt,
                   .vertical = output::XlsxVerticalAlignment::Top,
                   .wrap_text = true});
    // Excel does not fit a row's height to wrapped text in merged cells, so the height is set by
    // hand; otherwise the note would be cut off after its first line.
    sheet.SetRowHeight(row, kNoteRowHeight);
}

// Adds the sheet of differences posted at settlement: firm band, note, table and total. A single
// row counter runs from top to bottom, and each step leaves it on the next row to fill, so the
// order of the steps matters.
void BuildLedgerSheet(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                      std::span<const DiferenteCursRow> rows) {
    const ReportSheet sheet =
        ReportSheet::Add(workbook, DiferenteCursGenerator::kSettlementSheet, ReportSheet::Orientation::kLandscape);
    int row = sheet.AddFirmHeaderBand(heading, DiferenteCursGenerator::kSettlementTitle, kSettlementColumns);
    NoteRow(sheet, row, kSettlementColumns, DiferenteCursGenerator::kSettlementNote, true);
    // Steps over the note's row and one blank row before the table.
    row += 2;

    const ReportColumns<DiferenteCursRow>& columns = DiferenteCursColumns::Settlement();
    const auto printed = columns.Printed();
    row = sheet.AddHeading(row, printed);
    const int first_data = row;
    // Each line is written at the current row before the counter moves on, so after the loop it
    // points at the row for the total.
    for (const DiferenteCursRow& line : rows) sheet.SetCells(row++, printed, columns.PrintedValues(line));
    sheet.AddTotalRow(row, printed, TotalValues(kSettlementColumns, SumOfDifferences(rows)), kSettlementLabelSpan,
                      DiferenteCursGenerator::kSettlementTotal);
    // The counter hasn't moved since the total was written, so the range runs from the first data
    // row to the total row.
    sheet.SetColumnWidths(printed, first_data, row);
}

}  // namespace

DiferenteCursGenerator::DiferenteCursGenerator(repositories::DiferenteCursRepository& differences,
                                               const ReportFileWriter& writer, common::Logger logger)
    : differences_(differences),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.DiferenteCursGenerator")) {}

const ReportDescriptor& DiferenteCursGenerator::Descriptor() const {
    // Limits the report to double-entry firms and carries the text shown to the others. The static
    // object is built once and shared by all calls.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kSingleEntry),
        .aliases = {"reevaluare", "diferente de curs", "diferențe de curs", "curs valutar", "valută", "valuta", "665",
                    "765", "fx"},
    };
    return descriptor;
}

ReportResult DiferenteCursGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                              std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        // The layouts, the row view and the payload below all draw on this one register, so the
        // formats can't disagree. It must live until the writer returns, since the callbacks
        // capture it by reference.
        const RevaluationRegister reg = differences_.Get(firm, request.from, request.to, stop, request.scope.get());
        if (reg.Availability() == RevaluationAvailability::NoRevaluationTable) {
            // Saga's single-entry product never has the table, and its firms are
            // declined before this read; a double-entry firm without it is told
            // what is missing.
            return ReportJobOutput{.declined = ProductDecline{SkipReason::NotApplicable, "the database has no DC table",
                                                              std::string(kNoRevaluationTable)}};
        }

        // Comes after the decline above, so a firm without the table gets no folder from this
        // step.
        output::OutputFolder::Create(folder);
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, reg); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, reg); };
        const std::span<const DiferenteCursRow> rows(reg.Rows());
        // The CSV file and the JSON payload are both fed from this view, so they carry the same
        // rows and columns.
        const ReportFileWriter::RowsView files = ReportFileWriter::ViewOf(DiferenteCursColumns::Revaluation(), rows);
        const DiferenteCursJsonPayload payload = DiferenteCursJsonPayload::From(request, reg, files);
        // A register with no revaluations still reaches this point and gets its files, with a
        // short notice in the PDF and the workbook. The row count is that of the rows in the data
        // files, not of the printed table lines.
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), files, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size()),
            .figures = Summary(reg)};
    });
}

// Names each unvalidated account once, in order of first appearance, although it may recur in
// several months. Unvalidated rows for 5124, 4012 and 5124 again give "5124, 4012". Callers check
// first that there is at least one, as the sentence makes no sense with an empty list.
std::string DiferenteCursGenerator::UnvalidatedNote(std::span<const DiferenteCursRow> rows) {
    std::vector<std::string> accounts;
    for (const DiferenteCursRow& row : rows) {
        if (row.is_validated == false &&
            std::find(accounts.begin(), accounts.end(), row.account_code) == accounts.end()) {
            accounts.push_back(row.account_code);
        }
    }
    return fmt::format(
        "‼ Saga nu a putut valida soldul în valută pentru {} — diferența este trecută la 0,00 și nu intră în total. "
        "Verificați documentele neînchise de pe aceste conturi.",
        fmt::join(accounts, ", "));
}

// Joins the Romanian month name and the year, as used in table headings and month totals. The
// month must be from 1 to 12.
std::string DiferenteCursGenerator::MonthLabel(int year, int month) {
    return std::string(common::RoCulture::MonthName(std::chrono::month{static_cast<unsigned>(month)})) + " " +
           std::to_string(year);
}

std::string DiferenteCursGenerator::Rate(const std::optional<Decimal>& rate) {
    // A missing rate becomes an empty string, so it can't be mistaken for a rate of zero. Present
    // rates are printed with four decimals.
    return rate ? common::FormatNumber(*rate, 4) : std::string();
}

// Gives the key figures of a run in one line. Revaluations and settlement postings each have their
// own count and net sum, and the two sums are not added together.
std::string DiferenteCursGenerator::Summary(const RevaluationRegister& reg) {
    return fmt::format(
        "{} revalued accounts across {} month(s), net {} lei, {} unvalidated, plus {} posting(s) at settlement "
        "netting {} lei",
        reg.RevaluationRows().size(), reg.Months().size(), PdfReport::Money(reg.TotalDifference()),
        reg.UnvalidatedCount(), reg.LedgerRows().size(), PdfReport::Money(reg.TotalLedgerDifference()));
}

// Draws one of three documents, depending on what the register holds: a notice, the settlement
// section alone, or the monthly tables with a legend and any settlement postings after them. Each
// path ends with the signature block, so a new early return must add it too.
void DiferenteCursGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                      const RevaluationRegister& reg) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    const std::vector<DiferenteCursRow> notes = reg.LedgerRows();

    if (NothingToReport(reg)) {
        section.AddParagraph(std::string(kNothingToReport));
        AddSignatures(section, heading);
        return;
    }
    if (reg.Availability() == RevaluationAvailability::LedgerOnly) {
        section.AddParagraph(std::string(kLedgerOnly)).Format().space_after_cm = 0.35;
        // Passes false for the page break because this section follows straight after the notice
        // on the first page.
        RenderLedgerSection(section, notes, false);
        AddSignatures(section, heading);
        return;
    }

    // The source line speaks of saved revaluations, so it comes after the two early returns for
    // registers that have none to print.
    output::PdfParagraph& source = Note(section, kSourcePdf, 9, PdfReport::kSecondaryText);
    source.Format().font.italic = true;
    source.Format().alignment = output::PdfAlignment::kCenter;
    source.Format().space_after_cm = 0.35;

    const ReportColumns<DiferenteCursRow>& columns = DiferenteCursColumns::Revaluation();
    const auto printed = columns.Printed();
    const std::vector<MonthTable> months = MonthTables(reg);
    for (const MonthTable& month : months) {
        if (month.heading) {
            output::PdfParagraph& month_heading = section.AddParagraph(*month.heading);
            month_heading.Format().font.bold = true;
            month_heading.Format().font.size_pt = 10;
            month_heading.Format().space_before_cm = 0.3;
            month_heading.Format().space_after_cm = 0.1;
            // Ties the month's name to the table under it, so a page can't end with the name
            // alone.
            month_heading.Format().keep_with_next = true;
        }
        output::PdfTable& table = PdfReport::AddTable(section, printed);
        // Taken anew for each month, since each month has a table of its own with its own heading.
        const int first_data = table.RowCount();
        for (const DiferenteCursRow& row : month.rows)
            PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(row));
        PdfReport::ApplyZebra(table, first_data, static_cast<int>(month.rows.size()));
        PdfReport::AddTotalRow(table, printed, TotalValues(kRevaluationColumns, month.total), kRevaluationLabelSpan,
                               month.total_label);
    }
    // With a single month, that month's total is already the overall one. The settlement
    // differences are left out of this figure and get their own total in their section.
    if (months.size() > 1) {
        output::PdfParagraph& total = PdfReport::KeepWithTableEnd(
            section.AddParagraph("Total general: " + PdfReport::Money(reg.TotalDifference()) + " lei"));
        total.Format().alignment = output::PdfAlignment::kRight;
        total.Format().font.bold = true;
        total.Format().space_before_cm = 0.25;
    }
    // Has to come straight after the last table or grand total, because its paragraphs are kept
    // with the table's end.
    AddLegend(section, reg);
    // Settlement postings that follow the revaluation start on a new page.
    if (!notes.empty()) RenderLedgerSection(section, notes, true);
    AddSignatures(section, heading);
}

// Fills the revaluation sheet from top to bottom with one running row index, then adds a second
// sheet if there are settlement postings. Unlike the PDF, the workbook has no signature block.
void DiferenteCursGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                       const RevaluationRegister& reg) {
    const ReportSheet sheet = ReportSheet::Add(workbook, kRevaluationSheet, ReportSheet::Orientation::kLandscape);
    int row = sheet.AddFirmHeaderBand(heading, kTitle, kRevaluationColumns);
    if (NothingToReport(reg)) {
        sheet.SetText(row, 0, kNothingToReport);
        // Leaves before any table or second sheet, so the workbook holds the firm band and the
        // notice alone.
        return;
    }
    if (reg.Availability() == RevaluationAvailability::LedgerOnly) {
        // This sheet is kept even without revaluations, and its note sends the reader to the
        // settlement sheet. The note is long, so it is merged and wrapped across the table's
        // width, while the source line below fits in a plain cell.
        NoteRow(sheet, row, kRevaluationColumns, std::string(kLedgerOnly) + std::string(kSeeSettlementSheet), false);
    } else {
        sheet.SetText(row, 0, kSourceXlsx);
    }
    row += 2;

    const ReportColumns<DiferenteCursRow>& columns = DiferenteCursColumns::Revaluation();
    const auto printed = columns.Printed();
    // When the list is empty, the loop, the grand total and the legend are all skipped, and the
    // sheet ends after the note.
    const std::vector<MonthTable> months = MonthTables(reg);
    for (const MonthTable& month : months) {
        if (month.heading) {
            sheet.SetText(row, 0, *month.heading);
            sheet.Style(ReportSheet::Cell(row, 0), {.bold = true});
            ++row;
        }
        row = sheet.AddHeading(row, printed);
        for (const DiferenteCursRow& line : month.rows) sheet.SetCells(row++, printed, columns.PrintedValues(line));
        sheet.AddTotalRow(row, printed, TotalValues(kRevaluationColumns, month.total), kRevaluationLabelSpan,
                          month.total_label);
        // Moves past the total and leaves one blank row: with a total in row 10, the next month
        // starts in row 12.
        row += 2;
    }
    if (months.size() > 1) {
        // The grand total stands under the months' totals: its label in the column before the difference.
        const std::size_t difference = printed.size() - 1;
        sheet.SetText(row, difference - 1, "Total general");
        // Written as a value and not as formatted text, so the cell stays a number that can be
        // used in formulas. This line doesn't go through AddTotalRow, so its bold, alignment and
        // money format are set separately below.
        sheet.SetValue(row, difference, reg.TotalDifference());
        sheet.Style(ReportSheet::Cell(row, difference - 1), {.bold = true});
        sheet.Style(ReportSheet::Cell(row, difference), {.bold = true,
                                                         .horizontal = output::XlsxHorizontalAlignment::Right,
                                                         .number_format = std::string(XlsxReport::kMoneyFormat)});
        row += 2;
    }
    // The legend explains the tables, so it is left out when there are none.
    if (!months.empty()) {
        sheet.SetText(row, 0, kLegendXlsx);
        if (reg.UnvalidatedCount() > 0) {
            // Goes in the row under the legend, in the warning colour. The row index itself stays
            // on the legend.
            sheet.SetText(row + 1, 0, UnvalidatedNote(reg.Rows()));
            sheet.Style(ReportSheet::Cell(row + 1, 0), {.font_color = XlsxReport::kWarningText});
        }
    }
    // Done once the tables are filled, as it takes the range of rows they occupy.
    sheet.SetColumnWidths(printed, 1, row);

    const std::vector<DiferenteCursRow> notes = reg.LedgerRows();
    // The second sheet exists only when something was posted, so there is no empty settlement
    // sheet beside the revaluation.
    if (!notes.empty()) BuildLedgerSheet(workbook, heading, notes);
}

}  // namespace tallyvane::reports
