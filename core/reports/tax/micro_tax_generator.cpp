/*
 * Turns one firm's estimate into the CSV, JSON, workbook and PDF files of the report. Generate
 * reads the data once, lets DeclineFor refuse the firm, and only then creates the folder and hands
 * the rows, the JSON payload and the two layout callbacks to the file writer. BuildPdf and
 * BuildXlsx draw from the same helpers for the base heading, the totals and the estimate lines, so
 * both print the same figures and differ only in presentation. Columns are found by id, because
 * the PDF and the workbook use different column sets.
 */
#include "core/reports/tax/micro_tax_generator.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <span>
#include <vector>

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/tax/micro_tax_columns.h"
#include "core/reports/tax/micro_tax_json_payload.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::MicroRevenueRow;
using repositories::MicroTaxEstimate;
using MicroTaxResult = repositories::MicroTaxRepository::MicroTaxResult;

namespace {

//! The estimate block's label spans the sheet's first three columns, its amount is in the fourth.
constexpr int kEstimateLabelColumns = 3;
//! The revenue table's total row: "TOTAL" over the account and its name.
constexpr int kTotalLabelSpan = 2;
//! Characters of the note per point of merged width, and the points per wrapped line, at 8 pt.
constexpr double kNoteCharsPerWidth = 1.25;
constexpr double kNoteLinePoints = 11;

//! The three sums of the revenue table.
struct RevenueTotals {
    Decimal revenue;
    Decimal closing;
    Decimal base;

    // An excluded row still counts in revenue and closing and is left out of the base alone: rows
    // worth 10900 with 800 excluded total 10900 and 10100. An add-back belongs to the estimate, so
    // this base can differ from the taxable base.
    void Add(const MicroRevenueRow& row) {
        revenue += row.revenue;
        closing += row.closing;
        if (!row.excluded_from_base) base += row.revenue;
    }
};

//! The printed columns with the base column's heading of this estimate.
struct PrintedRevenueColumns {
    // Kept as a member so that the text lives as long as the columns that take it.
    std::string base_heading;
    std::vector<PrintedColumn> columns;

    PrintedRevenueColumns(const ReportColumns<MicroRevenueRow>& revenue_columns, const MicroTaxEstimate& estimate)
        : base_heading(MicroTaxGenerator::BaseColumnHeader(estimate)) {
        // The column set is shared by all calls, so the heading is replaced in a copy. The copy
        // keeps the order of Printed(), which is what makes PrintedIndex valid for it.
        const auto printed = revenue_columns.Printed();
        columns.assign(printed.begin(), printed.end());
        columns[revenue_columns.PrintedIndex("Base")].heading = base_heading;
    }
};

//! The total row's values: the three sums in their columns.
std::vector<ReportValue> TotalValues(const ReportColumns<MicroRevenueRow>& revenue_columns,
                                     const RevenueTotals& totals) {
    // One value per printed column; those not set below stay empty, such as the workbook's
    // Excluded column. The first two lie under the "TOTAL" label.
    std::vector<ReportValue> sums(revenue_columns.Printed().size());
    sums[revenue_columns.PrintedIndex("Revenue")] = totals.revenue;
    sums[revenue_columns.PrintedIndex("Closing")] = totals.closing;
    sums[revenue_columns.PrintedIndex("Base")] = totals.base;
    return sums;
}

//! Every line of the estimate block, as both layouts print it.
std::vector<MicroTaxGenerator::EstimateLine> EstimateBlock(const MicroTaxResult& result) {
    std::vector<MicroTaxGenerator::EstimateLine> lines = MicroTaxGenerator::BaseLines(result.estimate);
    for (auto& line : MicroTaxGenerator::TaxLines(result.estimate)) lines.push_back(std::move(line));
    // The booked tax comes from the result and not from the estimate, and it closes the block
    // after the tax lines.
    lines.push_back({MicroTaxGenerator::BookedLabel(result.estimate), result.booked_tax, true});
    return lines;
}

//! A row of the PDF's estimate table: the label, and the amount or "—".
void EstimateRow(output::PdfTable& table, const MicroTaxGenerator::EstimateLine& line) {
    output::PdfRow& row = table.AddRow();
    PdfReport::SetCell(row, 0, line.label, output::PdfAlignment::kLeft);
    PdfReport::SetCell(row, 1, line.amount ? PdfReport::Money(*line.amount) : "—", output::PdfAlignment::kRight);
    if (line.bold) {
        row.Cell(0).Format().font.bold = true;
        row.Cell(1).Format().font.bold = true;
    }
}

}  // namespace

MicroTaxGenerator::MicroTaxGenerator(repositories::MicroTaxRepository& micro_tax, const ReportFileWriter& writer,
                                     common::Logger logger)
    : micro_tax_(micro_tax),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.MicroTaxGenerator")) {}

const ReportDescriptor& MicroTaxGenerator::Descriptor() const {
    // Built once, on the first call, even when several threads ask for it together.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kSingleEntryNote),
        .aliases = {"impozit micro", "microîntreprindere", "3%", "1%"},
    };
    return descriptor;
}

ReportResult MicroTaxGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                         std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    // The callback has no test for single-entry firms: the descriptor's applies_to and its note
    // carry that case.
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        const MicroTaxResult result = micro_tax_.Get(firm, request.from, request.to, stop, request.scope.get());
        // The regime is known only after the read, so this refusal comes here, ahead of the
        // folder's creation; a declined firm therefore leaves nothing on disk.
        if (auto declined = DeclineFor(result.regime, result.quarter_regimes)) {
            return ReportJobOutput{.declined = std::move(declined)};
        }

        output::OutputFolder::Create(folder);
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // Both layout callbacks hold references to the heading and the result, and the row view
        // and the payload point into the result as well. The result must stay alive and unchanged
        // until WriteAllRows returns.
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, result); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, result); };
        const std::span<const MicroRevenueRow> rows(result.rows);
        const ReportFileWriter::RowsView files = ReportFileWriter::ViewOf(MicroTaxColumns::Revenue(), rows);
        const MicroTaxJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                          .period = {request.from, request.to},
                                          .revenue = files,
                                          .estimate = &result.estimate,
                                          .booked_tax = result.booked_tax};
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), files, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size()),
            .figures = fmt::format("base {}, impozit={}, contabilizat={}", result.estimate.taxable_base.ToString(),
                                   result.estimate.estimated_tax.ToString(), result.booked_tax.ToString())};
    });
}

void MicroTaxGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                 const MicroTaxResult& result) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    if (result.rows.empty()) {
        section.AddParagraph(std::string(kNoRevenue));
        return;
    }

    const ReportColumns<MicroRevenueRow>& revenue_columns = MicroTaxColumns::PdfRevenue();
    const PrintedRevenueColumns printed(revenue_columns, result.estimate);
    output::PdfTable& table = PdfReport::AddTable(section, printed.columns);
    // The positions must come from the same column set as the table. An index taken from
    // MicroTaxColumns::Revenue() would break as soon as the two sets order their columns
    // differently.
    const std::array<std::size_t, 3> amounts = {revenue_columns.PrintedIndex("Revenue"),
                                                revenue_columns.PrintedIndex("Closing"),
                                                revenue_columns.PrintedIndex("Base")};
    // Taken after the heading has been added and before the first data row, so the striping starts
    // at the data.
    const int first_data = table.RowCount();
    RevenueTotals totals;
    for (const MicroRevenueRow& line : result.rows) {
        // The page leaves a zero amount blank and marks an excluded account in its base column.
        std::vector<ReportValue> values = revenue_columns.PrintedValues(line);
        for (const std::size_t amount : amounts) {
            // The pointer is null for a value that is not a Decimal, so only real amounts are
            // tested for zero.
            const auto* figure = std::get_if<Decimal>(&values[amount].value);
            if (figure != nullptr && figure->IsZero()) values[amount] = ReportValue();
        }
        // An excluded row has a base of zero, which the loop has just blanked, and the mark takes
        // that cell. An excluded account with revenue 800 and no closing prints its 800, an empty
        // cell and "exclus".
        if (line.excluded_from_base) values[revenue_columns.PrintedIndex("Base")] = std::string(kExcludedMark);
        PdfReport::SetCells(table.AddRow(), printed.columns, values);
        // The totals add up the row itself and not the printed values, which may by now be blank
        // or text.
        totals.Add(line);
    }
    // Covers exactly the data rows; the total row is added afterwards and stays outside the range.
    PdfReport::ApplyZebra(table, first_data, static_cast<int>(result.rows.size()));
    PdfReport::AddTotalRow(table, printed.columns, TotalValues(revenue_columns, totals), kTotalLabelSpan);

    output::PdfTable& estimate = PdfReport::AddTable(section, {8.0, 4.0});
    estimate.format.space_before_cm = 0.5;
    for (const EstimateLine& line : EstimateBlock(result)) EstimateRow(estimate, line);

    output::PdfParagraph& note = section.AddParagraph(DisclaimerFor(heading));
    note.Format().space_before_cm = 0.4;
    note.Format().font.size_pt = 8;
    note.Format().font.color = PdfReport::kSecondaryText;
}

void MicroTaxGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                  const MicroTaxResult& result) {
    const ReportColumns<MicroRevenueRow>& columns = MicroTaxColumns::Revenue();
    const PrintedRevenueColumns printed(columns, result.estimate);
    const std::size_t last = printed.columns.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    // The heading's row is not constant, since the band above it grows by a line when there is a
    // staleness warning. Later positions are counted from the returned row.
    const int heading_row = sheet.AddFirmHeaderBand(heading, kSheetTitle, printed.columns.size());

    int row = sheet.AddHeading(heading_row, printed.columns);
    const int first_data = row;
    RevenueTotals totals;
    for (const MicroRevenueRow& line : result.rows) {
        // Zero amounts stay in the cells here, unlike in the PDF, and the exclusion has its own
        // column.
        sheet.SetCells(row++, printed.columns, columns.PrintedValues(line));
        totals.Add(line);
    }
    // Without revenue the loop adds nothing and the total lands directly under the heading.
    const int total_row = row;
    sheet.AddTotalRow(total_row, printed.columns, TotalValues(columns, totals), kTotalLabelSpan);

    // The estimate under the table: each label over the first columns, its amount in the next one.
    row = total_row + 2;
    for (const EstimateLine& line : EstimateBlock(result)) {
        // A line that is not bold leaves the weight unset instead of forcing it off.
        const output::XlsxStyle weight{.bold = line.bold ? std::optional<bool>(true) : std::nullopt};
        sheet.AddBand(ReportSheet::Cells(row, 0, kEstimateLabelColumns - 1), line.label, weight);
        // The amount is written as text in the PDF's money format, such as "10.900,00", so it
        // needs the explicit right alignment that follows.
        sheet.SetText(row, kEstimateLabelColumns, line.amount ? PdfReport::Money(*line.amount) : "—");
        sheet.Style(ReportSheet::Cell(row, kEstimateLabelColumns),
                    {.horizontal = output::XlsxHorizontalAlignment::Right});
        sheet.Style(ReportSheet::Cell(row, kEstimateLabelColumns), weight);
        ++row;
    }

    // The loop has already moved past the last line, so one more row leaves a single blank row
    // above the note.
    const int note_row = row + 1;
    const std::string note = DisclaimerFor(heading);
    sheet.AddBand(
        ReportSheet::Cells(note_row, 0, last), note,
        {.font_size = 8, .font_color = 0x595959, .vertical = output::XlsxVerticalAlignment::Top, .wrap_text = true});

    // Must run before the sum below, which reads the column widths back to size the note.
    sheet.SetColumnWidths(printed.columns, first_data, total_row);
    double width = 0;
    // A column without a width of its own counts as 8.43, Excel's usual default.
    for (std::size_t column = 0; column <= last; ++column) width += sheet.ColumnWidth(column).value_or(8.43);
    // Estimates the wrapped height, rounding up generously: 500 bytes over a width of 80 give 500
    // / 100 + 1 = 6, then 7 lines of 11 points, or 77. Letters with diacritics take two bytes in
    // UTF-8 and so count twice. The cap of 409 keeps the height within Excel's row limit.
    const double lines = static_cast<double>(note.size()) / (width * kNoteCharsPerWidth) + 1;
    sheet.SetRowHeight(note_row, std::min(409.0, static_cast<double>(static_cast<int>(lines) + 1) * kNoteLinePoints));
    sheet.FreezeHeader(heading_row);
}

}  // namespace tallyvane::reports
