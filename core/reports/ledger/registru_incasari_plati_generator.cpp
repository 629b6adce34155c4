/*
 * Produces the receipts and payments register of a single-entry firm as data files, workbook and
 * PDF. Generate reads the rows of the requested period once and hands the writer a CSV view, a
 * JSON payload and two layout callbacks that all refer to that same vector. Both layouts print the
 * lines month by month with a subtotal after each block, then a grand total; the CSV and JSON
 * files carry the lines without totals. One column table drives all the outputs, with some columns
 * meant for the files alone.
 */
#include "core/reports/ledger/registru_incasari_plati_generator.h"

#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <utility>

#include "core/common/month_subtotals.h"
#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/repositories/ledger/registru_incasari_plati_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::RegistruIncasariPlatiRow;

namespace {

constexpr output::PdfColor kMonthTotalShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::PdfColor kMonthTotalTopBorder = output::PdfColor::FromHex("#C8C8C8");
constexpr std::string_view kGrandTotal = "Total general";
constexpr double kHeadingFontPt = 8;

using Row = RegistruIncasariPlatiRow;

std::string MonthTotalLabel(int month) { return "Total luna " + std::to_string(month); }

//! The totals as a line: the four amounts where a line has them.
Row FiguresOf(const RegistruIncasariPlatiGenerator::Totals& totals) {
    // The remaining members keep their defaults and are not printed: the total rows take values
    // only from kLabelColumns onward and put a caption in the cells before it.
    return Row{.receipts_cash = totals.receipts_cash,
               .receipts_bank = totals.receipts_bank,
               .payments_cash = totals.payments_cash,
               .payments_bank = totals.payments_bank};
}

//! A line's printed values, its zero amounts left empty.
std::vector<ReportValue> LineValues(const Row& line) {
    const auto& columns = RegistruIncasariPlatiGenerator::Columns();
    std::vector<ReportValue> values = columns.PrintedValues(line);
    // The loop starts after the label columns, so a zero there would stay. Total rows do not pass
    // through this function, which is why a total of zero is still printed while a zero on a line
    // is blank.
    for (std::size_t i = RegistruIncasariPlatiGenerator::kLabelColumns; i < values.size(); ++i) {
        // The pointer is null when the value holds another type, so such values are left as they
        // are.
        const auto* amount = std::get_if<Decimal>(&values[i].value);
        if (amount != nullptr && amount->IsZero()) values[i] = ReportValue();
    }
    return values;
}

//! "2024-03" for the log lines.
std::string MonthOf(const ReportRequest& request) {
    // Only the start of the period counts: a request from January to March is logged under
    // January.
    return common::RoCulture::YearMonth(request.from.year() / request.from.month());
}

}  // namespace

// Adds up each of the four amounts on its own; receipts and payments are not set off against each
// other. No rows give a default Totals.
RegistruIncasariPlatiGenerator::Totals RegistruIncasariPlatiGenerator::Totals::Of(
    std::span<const RegistruIncasariPlatiRow> rows) {
    Totals totals;
    for (const RegistruIncasariPlatiRow& row : rows) {
        totals.receipts_cash += row.receipts_cash;
        totals.receipts_bank += row.receipts_bank;
        totals.payments_cash += row.payments_cash;
        totals.payments_bank += row.payments_bank;
    }
    return totals;
}

const ReportColumns<Row>& RegistruIncasariPlatiGenerator::Columns() {
    // The four amount columns differ only in id, heading and value. The last parameter is a plain
    // function pointer, so the lambdas passed for it cannot capture anything.
    const auto money = [](std::string_view id, std::string_view heading, ReportValue (*value)(const Row&)) {
        return ReportColumn<Row>{.id = id,
                                 .heading = heading,
                                 .width = {.pdf_cm = 1.95, .xlsx = 14},
                                 .alignment = ColumnAlignment::kRight,
                                 .format = ColumnFormat::kMoney,
                                 .value = value};
    };
    // Built once, on the first call. The kFiles columns need no heading or width because they are
    // not printed, and the groups name only the printed ones. "numerar" and "bancă" each occur
    // twice and are told apart by the group heading above them. The PDF widths add up to 0.9 + 1.7
    // + 1.6 + 6.6 + 4 × 1.95 = 18.6 cm.
    static const ReportColumns<Row> columns(
        {
            {.id = "LineNumber",
             .heading = "Nr. crt.",
             .width = {.pdf_cm = 0.9, .xlsx = 6},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kCount,
             .value = [](const Row& r) -> ReportValue { return r.line_number; }},
            {.id = "Date",
             .heading = "Data",
             .width = {.pdf_cm = 1.7, .xlsx = 12},
             .format = ColumnFormat::kDate,
             .value = [](const Row& r) -> ReportValue { return r.date; }},
            {.id = "DocumentNumber",
             .heading = "Nr. doc",
             .width = {.pdf_cm = 1.6, .xlsx = 12},
             .value = [](const Row& r) -> ReportValue { return r.document_number; }},
            {.id = "Description",
             .heading = "Felul operațiunii (explicații)",
             .width = {.pdf_cm = 6.6, .xlsx = 30, .xlsx_fit_max = 80},
             .value = [](const Row& r) -> ReportValue { return r.description; }},
            {.id = "DescriptionDetail",
             .value = [](const Row& r) -> ReportValue { return r.description_detail; },
             .use = ColumnUse::kFiles},
            {.id = "OperationCode",
             .value = [](const Row& r) -> ReportValue { return r.operation_code; },
             .use = ColumnUse::kFiles},
            {.id = "OperationName",
             .value = [](const Row& r) -> ReportValue { return r.operation_name; },
             .use = ColumnUse::kFiles},
            money("ReceiptsCash", "numerar", [](const Row& r) -> ReportValue { return r.receipts_cash; }),
            money("ReceiptsBank", "bancă", [](const Row& r) -> ReportValue { return r.receipts_bank; }),
            money("PaymentsCash", "numerar", [](const Row& r) -> ReportValue { return r.payments_cash; }),
            money("PaymentsBank", "bancă", [](const Row& r) -> ReportValue { return r.payments_bank; }),
        },
        {ColumnGroup{.ids = {"LineNumber", "Date", "DocumentNumber", "Description"}},
         ColumnGroup{.heading = "Încasări", .ids = {"ReceiptsCash", "ReceiptsBank"}},
         ColumnGroup{.heading = "Plăți", .ids = {"PaymentsCash", "PaymentsBank"}}});
    return columns;
}

// Without a logger the generator takes the program's logger of the name given here. The argument
// is tested before it is moved from.
RegistruIncasariPlatiGenerator::RegistruIncasariPlatiGenerator(repositories::RegistruIncasariPlatiRepository& registers,
                                                               const ReportFileWriter& writer, common::Logger logger)
    : registers_(registers),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruIncasariPlatiGenerator")) {}

// Gives the notice only when both conditions hold: a single-entry firm that is also flagged as an
// association. The log warning, the JSON member and both layouts ask this one function, so they
// agree on when it applies.
std::optional<std::string> RegistruIncasariPlatiGenerator::FormNoticeFor(const models::FirmInfo& firm) {
    if (firm.product != models::SagaProduct::PartidaSimpla || !firm.is_association) return std::nullopt;
    return std::string(kNonProfitNotice);
}

std::vector<RegistruIncasariPlatiGenerator::MonthBlock> RegistruIncasariPlatiGenerator::MonthBlocks(
    std::span<const RegistruIncasariPlatiRow> rows) {
    std::vector<MonthBlock> blocks;
    for (auto& slice : common::MonthSubtotals::Split(rows, &RegistruIncasariPlatiRow::date)) {
        // The totals must be taken before the next line moves the rows out of the slice;
        // afterwards there might be nothing left to add up.
        Totals totals = Totals::Of(slice.Rows);
        blocks.push_back(MonthBlock{.month = slice.Month, .rows = std::move(slice.Rows), .totals = totals});
    }
    return blocks;
}

const ReportDescriptor& RegistruIncasariPlatiGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::PartidaSimpla,
        .not_applicable_note = std::string(kDeclineNote),
    };
    return descriptor;
}

ReportResult RegistruIncasariPlatiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                      std::stop_token stop) {
    // The firm is dereferenced without a test, so a request must carry one.
    const models::FirmInfo& firm = *request.firm;
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows", .names_period = true};
    // The callback captures the locals by reference and does the actual work; its folder and
    // heading come from ReportJob::Run, and the row count it returns goes into the job's output.
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // This vector owns the lines for the rest of the callback. The span, the CSV view, the
        // JSON payload and both layouts refer to it, so it must not change or go away before the
        // files are written.
        const std::vector<RegistruIncasariPlatiRow> rows =
            registers_.Get(firm, request.from, request.to, stop, request.scope.get());
        // The notice does not stop the report; the warning is logged and the register is still
        // written.
        if (FormNoticeFor(firm)) {
            logger_->warn(
                "{Report} for {Firm} {From}: the firm has Saga's asociații de locatari module enabled, so it is "
                "likely "
                "a non-profit legal person — OMFP 170/2015 art. 2 lit. b) excludes those from 14-1-1/b. The "
                "register "
                "is printed with a notice naming 14-1-1/A.",
                fmt::arg("Report", kKey), fmt::arg("Firm", firm.name), fmt::arg("From", MonthOf(request)));
        }
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const std::span<const RegistruIncasariPlatiRow> lines(rows);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, lines); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, lines); };
        const ReportFileWriter::RowsView csv = ReportFileWriter::ViewOf(Columns(), lines);
        const JsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                  .period = {request.from, request.to},
                                  .rows = lines,
                                  .form_notice = FormNoticeFor(firm)};
        // The stop token passed to the query is passed here too, so a stop request can also reach
        // the writing stage.
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(), csv, ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

// Each Name call must be followed by exactly one value, which the ReportJson helpers write for the
// firm, the period and the rows. The notice member is written even when there is no notice, as
// null, so the file has the same members for every firm.
void RegistruIncasariPlatiGenerator::JsonPayload::WriteJson(common::JsonWriter& writer) const {
    static const common::JsonName kFirm("firm");
    static const common::JsonName kPeriod("period");
    static const common::JsonName kRows("rows");
    static const common::JsonName kFormNotice("formNotice");
    writer.BeginObject();
    writer.Name(kFirm);
    ReportJson::WriteFirm(writer, firm);
    writer.Name(kPeriod);
    ReportJson::WritePeriod(writer, period);
    writer.Name(kRows);
    ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(Columns(), rows));
    writer.Name(kFormNotice);
    writer.StringOrNull(form_notice);
    writer.EndObject();
}

void RegistruIncasariPlatiGenerator::AddGroupedHeader(output::PdfTable& table) {
    PdfReport::AddGroupedHeading(table, Columns().Printed());
    // The heading takes up the last two rows at this point, group captions above column headings:
    // with two rows in the table the loop covers 0 and 1. It has to run before any line is added,
    // or it would resize the wrong rows.
    for (int row = table.RowCount() - 2; row < table.RowCount(); ++row)
        table.Row(row).Format().font.size_pt = kHeadingFontPt;
}

void RegistruIncasariPlatiGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                              std::span<const Row> rows) {
    const auto printed = Columns().Printed();
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading, FormNoticeFor(*heading.firm).value_or(""));
    std::vector<double> widths;
    // The widths follow the printed columns, so table column i belongs to printed[i]; the SetCells
    // calls below rely on that match.
    for (const PrintedColumn& column : printed) widths.push_back(column.width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    AddGroupedHeader(table);

    for (const MonthBlock& block : MonthBlocks(rows)) {
        for (const Row& line : block.rows) PdfReport::SetCells(table.AddRow(), printed, LineValues(line));
        output::PdfRow& total = table.AddRow();
        total.Format().font.bold = true;
        total.shading = kMonthTotalShading;
        total.top_border = output::PdfBorder{0.5, kMonthTotalTopBorder};
        // The caption's cell takes in the label cells to its right, kLabelColumns in all counting
        // itself.
        total.Cell(0).SetMergeRight(kLabelColumns - 1);
        PdfReport::SetCell(total, 0, MonthTotalLabel(block.month), output::PdfAlignment::kRight);
        // PrintedValues and SetCells get the same starting column. If the two differed, the
        // amounts would land under the wrong headings.
        PdfReport::SetCells(total, printed, Columns().PrintedValues(FiguresOf(block.totals), kLabelColumns),
                            kLabelColumns);
    }

    // Added outside the loop, so a register without lines still ends with a grand total.
    output::PdfRow& grand = PdfReport::AddTotalRow(table);
    grand.Cell(0).SetMergeRight(kLabelColumns - 1);
    PdfReport::SetCell(grand, 0, std::string(kGrandTotal), output::PdfAlignment::kRight);
    // Summed from the lines themselves and not from the month totals, so the figure does not
    // depend on how the blocks were split.
    PdfReport::SetCells(grand, printed, Columns().PrintedValues(FiguresOf(Totals::Of(rows)), kLabelColumns),
                        kLabelColumns);
}

void RegistruIncasariPlatiGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                               std::span<const Row> rows) {
    using output::XlsxHorizontalAlignment;
    const auto printed = Columns().Printed();
    const std::size_t last = printed.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(workbook, kFileStem);

    // Each step returns the row where the next one starts: the band gives the heading's row, and
    // the heading gives the first row for lines.
    const int header = sheet.AddFirmHeaderBand(heading, kTitle, printed.size(), FormNoticeFor(*heading.firm));
    const int first_line = sheet.AddHeading(header, printed);
    const auto label = [](int row) { return ReportSheet::Cells(row, 0, kLabelColumns - 1); };
    // Points to the next free row. A month of three lines that starts at row 6 fills 6 to 8, its
    // total goes on 9, and the next month starts at 10.
    int row = first_line;
    for (const MonthBlock& block : MonthBlocks(rows)) {
        for (const Row& line : block.rows) sheet.SetCells(row++, printed, LineValues(line));
        sheet.AddBand(label(row), MonthTotalLabel(block.month),
                      {.bold = true, .horizontal = XlsxHorizontalAlignment::Right});
        sheet.SetCells(row, printed, Columns().PrintedValues(FiguresOf(block.totals), kLabelColumns), kLabelColumns);
        // The counter moves on only here, after the caption, the amounts and the style have all
        // used the same total row.
        sheet.Style(ReportSheet::Cells(row++, kLabelColumns, last), {.bold = true});
    }

    sheet.AddBand(label(row), kGrandTotal, {.horizontal = XlsxHorizontalAlignment::Right});
    sheet.SetCells(row, printed, Columns().PrintedValues(FiguresOf(Totals::Of(rows)), kLabelColumns), kLabelColumns);
    sheet.StyleTotalRow(ReportSheet::Cells(row, 0, last));

    // The counter was not advanced after the grand total, so the range from first_line to row
    // includes that line. The widths are set last, when the contents they may be fitted to are in
    // place.
    sheet.SetColumnWidths(printed, first_line, row);
    // The row just above the first line is the last heading row, so the band and the headings stay
    // in view while the lines scroll.
    sheet.FreezeHeader(first_line - 1);
}

}  // namespace tallyvane::reports
