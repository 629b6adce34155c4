#include "core/reports/ledger/registru_incasari_plati_generator.h"

#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <set>
#include <utility>

#include "core/common/month_subtotals.h"
#include "core/common/ro_culture.h"
#include "core/models/firm_info.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/xlsx_report.h"
#include "core/reports/ledger/ledger_report_job.h"
#include "core/repositories/ledger/registru_incasari_plati_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::RegistruIncasariPlatiRow;

namespace {

constexpr int kColumns = 8;
//! Columns 1 to 4 hold the texts; the total rows' labels span them.
constexpr int kLabelColumns = 4;
constexpr output::PdfColor kMonthTotalShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::PdfColor kMonthTotalTopBorder = output::PdfColor::FromHex("#C8C8C8");
constexpr std::string_view kGrandTotal = "Total general";
constexpr std::string_view kTextHeadings[] = {"Nr. crt.", "Data", "Nr. doc", "Felul operațiunii (explicații)"};
constexpr std::string_view kMeansHeadings[] = {"numerar", "bancă", "numerar", "bancă"};

std::string MonthTotalLabel(int month) { return "Total luna " + std::to_string(month); }

std::chrono::year_month_day DayOf(const RegistruIncasariPlatiRow& row) {
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(row.date));
}

//! The four amounts of a line or of a total, in column order.
std::array<Decimal, 4> AmountsOf(const RegistruIncasariPlatiRow& row) {
    return {row.receipts_cash, row.receipts_bank, row.payments_cash, row.payments_bank};
}
std::array<Decimal, 4> AmountsOf(const RegistruIncasariPlatiGenerator::Totals& totals) {
    return {totals.receipts_cash, totals.receipts_bank, totals.payments_cash, totals.payments_bank};
}

std::vector<ReportValue> CsvValues(const RegistruIncasariPlatiRow& row) {
    return {row.line_number,    row.date,           row.document_number, row.description,
            row.description_detail, row.operation_code, row.operation_name, row.receipts_cash,
            row.receipts_bank,  row.payments_cash,  row.payments_bank};
}

//! "2024-03" for the log lines.
std::string MonthOf(const ReportRequest& request) {
    return common::RoCulture::YearMonth(request.from.year() / request.from.month());
}

}  // namespace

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

RegistruIncasariPlatiGenerator::RegistruIncasariPlatiGenerator(repositories::RegistruIncasariPlatiRepository& registers,
                                                               const ReportFileWriter& writer, common::Logger logger)
    : registers_(registers),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruIncasariPlatiGenerator")) {}

std::optional<RegistruIncasariPlatiGenerator::RegisterDecline> RegistruIncasariPlatiGenerator::DeclineFor(
    const models::FirmInfo& firm) {
    if (firm.product == models::SagaProduct::PartidaSimpla) return std::nullopt;
    return RegisterDecline{.reason = SkipReason::NotApplicable,
                           .log_phrase = std::string(kDeclineLogPhrase),
                           .note = std::string(kDeclineNote)};
}

std::optional<std::string> RegistruIncasariPlatiGenerator::FormNoticeFor(const models::FirmInfo& firm) {
    if (firm.product != models::SagaProduct::PartidaSimpla || !firm.is_association) return std::nullopt;
    return std::string(kNonProfitNotice);
}

std::vector<RegistruIncasariPlatiGenerator::MonthBlock> RegistruIncasariPlatiGenerator::MonthBlocks(
    std::span<const RegistruIncasariPlatiRow> rows) {
    std::vector<MonthBlock> blocks;
    for (auto& slice : common::MonthSubtotals::Split(rows, &RegistruIncasariPlatiRow::date)) {
        Totals totals = Totals::Of(slice.Rows);
        blocks.push_back(MonthBlock{.month = slice.Month, .rows = std::move(slice.Rows), .totals = totals});
    }
    return blocks;
}

ReportResult RegistruIncasariPlatiGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                      std::stop_token stop) {
    const models::FirmInfo& firm = *request.firm;
    // A refused firm gets neither a folder nor a query.
    if (const auto decline = DeclineFor(firm)) {
        logger_->info("{Report} for {Firm} {From}: skipped, {Why}", fmt::arg("Report", kKey), fmt::arg("Firm", firm.name),
                      fmt::arg("From", MonthOf(request)), fmt::arg("Why", decline->log_phrase));
        return ReportResult::Skipped(request, decline->reason, decline->note);
    }
    const LedgerReportJob::Identity identity{.key = kKey, .rows_noun = "rows", .names_period = true};
    return LedgerReportJob::Run(request, output_folder, logger_, identity, [&](const std::filesystem::path& folder) {
        const std::vector<RegistruIncasariPlatiRow> rows =
            registers_.Get(firm, request.from, request.to, stop, request.scope.get());
        if (FormNoticeFor(firm)) {
            logger_->warn(
                "{Report} for {Firm} {From}: the firm has Saga's asociații de locatari module enabled, so it is likely "
                "a non-profit legal person — OMFP 170/2015 art. 2 lit. b) excludes those from 14-1-1/b. The register "
                "is printed with a notice naming 14-1-1/A.",
                fmt::arg("Report", kKey), fmt::arg("Firm", firm.name), fmt::arg("From", MonthOf(request)));
        }
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const std::span<const RegistruIncasariPlatiRow> lines(rows);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, request, lines); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, request, lines); };
        const ReportFileWriter::RowsView csv{RegistruIncasariPlatiRow::ColumnNames(), lines.size(),
                                             [lines](std::size_t i) { return CsvValues(lines[i]); }};
        return LedgerReportOutput{.files = writer_.WriteAllRows(base.string(), csv, {}, workbook, &pdf, stop),
                                  .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

void RegistruIncasariPlatiGenerator::AddGroupedHeader(output::PdfTable& table) {
    output::PdfRow& top = PdfReport::AddGroupedHeadingRow(table);
    output::PdfRow& bottom = PdfReport::AddGroupedHeadingRow(table);
    for (int column = 0; column < kLabelColumns; ++column) {
        PdfReport::SetHeading(top, column, kTextHeadings[column], 0, 1);
    }
    PdfReport::SetHeading(top, 4, "Încasări", 1);
    PdfReport::SetHeading(top, 6, "Plăți", 1);
    for (int column = 0; column < 4; ++column) PdfReport::SetHeading(bottom, 4 + column, kMeansHeadings[column]);
}

void RegistruIncasariPlatiGenerator::BuildPdf(output::PdfDocument& document, const ReportRequest& request,
                                              std::span<const RegistruIncasariPlatiRow> rows) {
    using output::PdfAlignment;
    output::PdfSection& section = PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false);
    PdfReport::AddTitleBand(section, kTitle, *request.firm, request.from, request.to,
                            request.staleness_warning.value_or(""), FormNoticeFor(*request.firm).value_or(""));
    output::PdfTable& table = PdfReport::AddTable(section, {0.9, 1.7, 1.6, 6.6, 1.95, 1.95, 1.95, 1.95});
    AddGroupedHeader(table);

    for (const MonthBlock& block : MonthBlocks(rows)) {
        for (const RegistruIncasariPlatiRow& line : block.rows) {
            output::PdfRow& row = table.AddRow();
            PdfReport::SetCell(row, 0, std::to_string(line.line_number), PdfAlignment::kRight);
            PdfReport::SetCell(row, 1, common::RoCulture::Format(DayOf(line), "dd.MM.yyyy"), PdfAlignment::kLeft);
            PdfReport::SetCell(row, 2, line.document_number.value_or(""), PdfAlignment::kLeft);
            PdfReport::SetCell(row, 3, line.description.value_or(""), PdfAlignment::kLeft);
            const auto amounts = AmountsOf(line);
            for (int i = 0; i < 4; ++i) {
                if (amounts[i].IsZero()) continue;
                PdfReport::SetCell(row, 4 + i, PdfReport::Money(amounts[i]), PdfAlignment::kRight);
            }
        }
        output::PdfRow& total = table.AddRow();
        total.Format().font.bold = true;
        total.shading = kMonthTotalShading;
        total.top_border = output::PdfBorder{0.5, kMonthTotalTopBorder};
        total.Cell(0).SetMergeRight(kLabelColumns - 1);
        PdfReport::SetCell(total, 0, MonthTotalLabel(block.month), PdfAlignment::kRight);
        const auto sums = AmountsOf(block.totals);
        for (int i = 0; i < 4; ++i) PdfReport::SetCell(total, 4 + i, PdfReport::Money(sums[i]), PdfAlignment::kRight);
    }

    output::PdfRow& grand = PdfReport::AddTotalRow(table);
    grand.Cell(0).SetMergeRight(kLabelColumns - 1);
    PdfReport::SetCell(grand, 0, std::string(kGrandTotal), PdfAlignment::kRight);
    const auto sums = AmountsOf(Totals::Of(rows));
    for (int i = 0; i < 4; ++i) PdfReport::SetCell(grand, 4 + i, PdfReport::Money(sums[i]), PdfAlignment::kRight);
}

void RegistruIncasariPlatiGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportRequest& request,
                                               std::span<const RegistruIncasariPlatiRow> rows) {
    using output::XlsxHorizontalAlignment;
    using output::XlsxRange;
    output::XlsxSheet& sheet = workbook.AddSheet(kFileStem);
    XlsxReport::ApplyDefaultStyles(sheet);
    sheet.SetPaperA4();

    const int header = XlsxReport::AddFirmHeaderBand(sheet, request, kTitle, kColumns, FormNoticeFor(*request.firm));
    for (int column = 1; column <= kLabelColumns; ++column) {
        sheet.SetText(header, column, kTextHeadings[column - 1]);
        sheet.Merge(XlsxRange{header, column, header + 1, column});
    }
    sheet.SetText(header, 5, "Încasări");
    sheet.Merge(XlsxRange::Row(header, 5, 6));
    sheet.SetText(header, 7, "Plăți");
    sheet.Merge(XlsxRange::Row(header, 7, 8));
    for (int column = 5; column <= kColumns; ++column) sheet.SetText(header + 1, column, kMeansHeadings[column - 5]);
    XlsxReport::StyleHeaderRow(sheet, XlsxRange{header, 1, header + 1, kColumns});

    const auto amounts_at = [&](int row, const std::array<Decimal, 4>& amounts, bool zeros) {
        for (int i = 0; i < 4; ++i) {
            if (zeros || !amounts[i].IsZero()) sheet.SetNumber(row, 5 + i, amounts[i].ToDouble());
        }
    };
    const int first_line = header + 2;
    int row = first_line;
    std::set<int> month_totals;
    for (const MonthBlock& block : MonthBlocks(rows)) {
        for (const RegistruIncasariPlatiRow& line : block.rows) {
            sheet.SetNumber(row, 1, line.line_number);
            sheet.SetDate(row, 2, DayOf(line));
            sheet.SetText(row, 3, line.document_number.value_or(""));
            sheet.SetText(row, 4, line.description.value_or(""));
            amounts_at(row, AmountsOf(line), false);
            ++row;
        }
        const XlsxRange label = XlsxRange::Row(row, 1, kLabelColumns);
        sheet.SetText(row, 1, MonthTotalLabel(block.month));
        sheet.Merge(label);
        sheet.Style(label, {.bold = true, .horizontal = XlsxHorizontalAlignment::Right});
        amounts_at(row, AmountsOf(block.totals), true);
        sheet.Style(XlsxRange::Row(row, 5, kColumns), {.bold = true});
        month_totals.insert(row++);
    }

    const int grand = row;
    const XlsxRange label = XlsxRange::Row(grand, 1, kLabelColumns);
    sheet.SetText(grand, 1, kGrandTotal);
    sheet.Merge(label);
    sheet.Style(label, {.horizontal = XlsxHorizontalAlignment::Right});
    amounts_at(grand, AmountsOf(Totals::Of(rows)), true);
    XlsxReport::StyleTotalRow(sheet, XlsxRange::Row(grand, 1, kColumns));

    XlsxReport::FormatMoneyRange(sheet, XlsxRange{first_line, 5, grand, kColumns});
    for (int at = first_line; at < grand; ++at) {
        if (!month_totals.contains(at)) {
            sheet.Style(XlsxRange::Cell(at, 2), {.number_format = std::string(XlsxReport::kDateFormat)});
        }
    }
    static constexpr double kWidths[] = {6, 12, 12, 40, 14, 14, 14, 14};
    XlsxReport::SetColumnWidths(sheet, kWidths);
    XlsxReport::AutoFitColumn(sheet, 4, first_line, grand, 30, 80);
    XlsxReport::FreezeHeader(sheet, header + 1);
}

}  // namespace tallyvane::reports
