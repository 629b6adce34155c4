/*
 * Turns one month's payroll rows into the summary's files. Generate reads the rows, reduces them
 * to summary lines, may decline an empty month, then gathers signatures, figures and totals and
 * hands the writer a row view, a JSON payload and two layout callbacks. The PDF and workbook
 * layouts both take their columns from the shared declaration and total the lines themselves, with
 * the same sum the JSON uses. The data sits in locals of the job's callback, which the view and
 * the layouts refer to, so it has to stay in place until the writer returns.
 */
#include "core/reports/payroll/centralizator_salarii_generator.h"

#include <filesystem>
#include <utility>
#include <vector>

#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/files/output_folder.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_sheet.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/payroll/centralizator_columns.h"
#include "core/reports/payroll/centralizator_json_payload.h"
#include "core/reports/payroll/empty_payroll_decline.h"
#include "core/reports/payroll/payroll_layout.h"
#include "core/reports/payroll/payroll_sheet_figures.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/payroll/centralizator_row.h"
#include "core/repositories/payroll/centralizator_totals.h"
#include "core/repositories/payroll/stat_salarii_repository.h"
#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::reports {

using repositories::CentralizatorRow;
using repositories::CentralizatorTotals;

namespace {

//! The totals as a line of their own, so that they print in the lines' columns.
CentralizatorRow TotalLine(const CentralizatorTotals& totals) {
    // Only the amounts are set; the name, code, CNP and job members keep their defaults, as the
    // total row puts a label in their place.
    return CentralizatorRow{.realized_gross = totals.realized_gross,
                            .cas = totals.cas,
                            .cass = totals.cass,
                            .income_tax = totals.income_tax,
                            .net_salary = totals.net_salary,
                            .advance = totals.advance,
                            .remaining_to_pay = totals.remaining_to_pay};
}

}  // namespace

CentralizatorSalariiGenerator::CentralizatorSalariiGenerator(repositories::StatSalariiRepository& payroll,
                                                             repositories::SignaturesRepository& signatures,
                                                             const ReportFileWriter& writer, common::Logger logger)
    : payroll_(payroll),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.CentralizatorSalariiGenerator")) {}

const ReportDescriptor& CentralizatorSalariiGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"centralizator salarii", "centralizator", "state de plată", "salarii", "d112", "fond salarii"},
        .covers_period = false,
    };
    return descriptor;
}

// The work runs inside the job's callback, which supplies the folder and the heading; a decline
// and a finished set of files both leave through the same output type.
ReportResult CentralizatorSalariiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                     std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "employees"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // The month comes from the start of the requested period alone; the end is not looked at
        // here.
        const models::PeriodYearMonth month = PayrollLayout::MonthOf(request.from);
        const std::vector<repositories::StatSalariiRow> rows =
            payroll_.Get(*request.firm, month.year, month.month, repositories::PayrollPerimeter::AllStaff, stop,
                         request.scope.get());
        std::vector<CentralizatorRow> lines;
        lines.reserve(rows.size());
        for (const repositories::StatSalariiRow& row : rows) lines.push_back(CentralizatorRow::From(row));
        // Decided before the folder is created and the signatures are read, so a declined month
        // costs one query and creates no folder here. If nothing is declined, an empty month
        // carries on and gets files with no lines.
        if (auto declined = EmptyPayrollDecline::For(request, lines.size(), kEmptyNote)) {
            return ReportJobOutput{.declined = std::move(declined)};
        }
        output::OutputFolder::Create(folder);
        const models::ReportSignatures signatures =
            signatures_.Get(*request.firm, std::string(PayrollLayout::kSignatureCode), stop, request.scope.get());
        // From here on the lines must not be added to or removed: this span, the row view made
        // from it and both layouts point into the vector, and a reallocation would leave them
        // dangling.
        const std::span<const CentralizatorRow> all(lines);
        // Taken from the full payroll rows, not from the reduced lines, because the company
        // contributions belong to the sheets and not to an employee's line.
        const PayrollSheetFigures figures = PayrollSheetFigures::OfMonth(rows);
        const ReportFileWriter::RowsView view = ReportFileWriter::ViewOf(CentralizatorColumns::Employees(), all);
        const CentralizatorJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                               .period = month,
                                               .figures = figures,
                                               .totals = CentralizatorTotals::Sum(all),
                                               .employees = view};
        // Captures by reference, which holds because the writer is called below while these locals
        // are still alive.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, figures, signatures); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all, figures); };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), view, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(lines.size())};
    });
}

void CentralizatorSalariiGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                             std::span<const CentralizatorRow> lines,
                                             const PayrollSheetFigures& figures,
                                             const models::ReportSignatures& signatures) {
    // An empty month ends after the title and one sentence, without table, contributions or
    // signatures.
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, PayrollLayout::MonthTitle(kTitle, heading.from), heading);
    if (lines.empty()) {
        section.AddParagraph(std::string(kNothingPrinted));
        return;
    }
    const auto& columns = CentralizatorColumns::Employees();
    const auto printed = columns.Printed();
    // Positions among the printed columns, which skip those meant for files only: Number is 0,
    // Name is 1 and RealizedGross is 4. Looking them up by id keeps the code right when a column
    // is moved.
    const std::size_t number = columns.PrintedIndex("Number");
    const auto name = static_cast<int>(columns.PrintedIndex("Name"));
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // The rows are made as the pages are drawn: a firm of any size takes the memory of a few pages.
    table.MakeRows(static_cast<int>(lines.size()), [=, &columns](int index, output::PdfRow& row) {
        // The row maker can run after this function has returned, so it holds copies of the span
        // and the positions; the columns are static and may be held by reference. The lines behind
        // the span must last until the document is drawn.
        const CentralizatorRow& line = lines[static_cast<std::size_t>(index)];
        row.Format().font.size_pt = 8;
        std::vector<ReportValue> values = columns.PrintedValues(line);
        // The Number column yields no value of its own, so it is filled in here: index 0 prints as
        // 1.
        values[number] = index + 1;
        PdfReport::SetCells(row, printed, values);
        // Comes after SetCells, which fills the cell: its first paragraph is then the name, made
        // bold, and the CNP goes below as a second, smaller one. A missing or blank CNP adds no
        // paragraph, so no bare "CNP" label appears.
        output::PdfCell& cell = row.Cell(name);
        cell.Paragraphs().front()->Format().font.bold = true;
        if (line.cnp && !common::IsBlank(*line.cnp)) {
            output::PdfParagraph& cnp = cell.AddParagraph("CNP " + *line.cnp);
            cnp.Format().font.size_pt = 6.5;
            cnp.Format().font.color = PdfReport::kSecondaryText;
        }
        PdfReport::ApplyZebra(row, index);
    });
    // The label covers the four columns before the first amount: number, name, code and job. The
    // same position goes to PrintedValues and AddTotalRow, so that both agree on where the amounts
    // begin.
    const auto label_span = static_cast<int>(columns.PrintedIndex("RealizedGross"));
    const std::vector<ReportValue> totals =
        columns.PrintedValues(TotalLine(CentralizatorTotals::Sum(lines)), static_cast<std::size_t>(label_span));
    PdfReport::AddTotalRow(table, printed, totals, label_span,
                           "TOTAL — " + std::to_string(lines.size()) + " salariați");
    table.keep_with_next = true;
    // Contributions and then signatures are appended to the section, so the order of these calls
    // is their order on the page.
    PayrollLayout::AddContributions(section, figures);
    PayrollLayout::AddSignatures(section, heading, signatures);
}

// Unlike the PDF, an empty month still gets its sheet here, with a row count of zero and totals
// summed over no lines.
void CentralizatorSalariiGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                              std::span<const CentralizatorRow> lines,
                                              const PayrollSheetFigures& figures) {
    const auto& columns = CentralizatorColumns::Employees();
    const std::size_t number = columns.PrintedIndex("Number");
    const std::size_t label_span = columns.PrintedIndex("RealizedGross");
    std::vector<ReportValue> totals = columns.PrintedValues(TotalLine(CentralizatorTotals::Sum(lines)), label_span);
    // An empty month passes no contribution lines, rather than lines made from figures without any
    // payroll behind them.
    std::vector<std::string> contributions =
        lines.empty() ? std::vector<std::string>{} : PayrollLayout::WorkbookContributionLines(figures);
    PayrollLayout::AddEmployeeSheet(
        workbook, heading, kSheetName, kTitle, columns.Printed(), static_cast<int>(lines.size()),
        [lines, &columns, number](int index) {
            // Called with a zero-based index for each line wanted; the values are built afresh per
            // call, so the whole table is not held here a second time. The running number is index
            // + 1, as in the PDF.
            std::vector<ReportValue> values = columns.PrintedValues(lines[static_cast<std::size_t>(index)]);
            values[number] = index + 1;
            return values;
        },
        std::move(totals), label_span, std::move(contributions));
}

}  // namespace tallyvane::reports
