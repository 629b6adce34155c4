/*
 * Produces the income-tax statement as nine fixed lines, written as row data, JSON, workbook and
 * PDF. Generate hands ReportJob a callback that reads the summary, turns it into rows through
 * Lines and passes the same rows to each output, so the formats cannot disagree on the lines.
 * Categories that fit no line are kept out of the rows and are reported apart: in the log, under
 * the PDF table, below the workbook lines and in the JSON. The PDF layout picks its special rows
 * by line number, and both layouts find the tax line by its label.
 */
#include "core/reports/tax/situatie_impozit_generator.h"

#include <filesystem>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/tax/situatie_impozit_columns.h"
#include "core/reports/tax/situatie_impozit_json_payload.h"
#include "core/repositories/tax/situatie_impozit_data.h"
#include "core/repositories/tax/situatie_impozit_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::SituatieImpozitData;
using repositories::UnmappedTaxBucket;

namespace {

//! The lines that carry the percentage and the deductible split.
bool HasDeductibility(const SituatieImpozitRow& row) { return row.line >= 2 && row.line <= 4; }
//! The lines a rule closes: the expenses (5) and the incomes (7).
bool ClosesAGroup(const SituatieImpozitRow& row) { return row.line == 5 || row.line == 7; }

constexpr output::PdfColor kCaptionText = output::PdfColor::FromHex("#1F1F1F");
// Drawn as the top border of the row that follows a closing line, not as the bottom border of the
// closing line itself.
constexpr output::PdfBorder kGroupRule{.width_pt = 0.75, .color = PdfReport::kTotalTopBorder};

// Takes the widths from the printed columns themselves, so the table has one width for each column
// that SetCells can fill.
std::vector<double> PdfWidths() {
    std::vector<double> widths;
    for (const PrintedColumn& column : SituatieImpozitColumns::Lines().Printed()) widths.push_back(column.width.pdf_cm);
    return widths;
}

//! The printed indexes of the columns the page treats apart.
struct PrintedIndexes {
    std::size_t amount;
    std::size_t rate;
    std::size_t deductible;
    std::size_t non_deductible;

    // Looks the positions up by column name, so the page code holds no fixed numbers and follows a
    // reordering of the columns.
    static PrintedIndexes Of(const ReportColumns<SituatieImpozitRow>& columns) {
        return {.amount = columns.PrintedIndex("Amount"),
                .rate = columns.PrintedIndex("RatePercent"),
                .deductible = columns.PrintedIndex("DeductibleAmount"),
                .non_deductible = columns.PrintedIndex("NonDeductibleAmount")};
    }
};

void Text(output::PdfRow& row, std::size_t column, std::string text, output::PdfAlignment alignment) {
    PdfReport::SetCell(row, static_cast<int>(column), std::move(text), alignment);
}

// For lines with a caption and an amount only; the rate and the two split fields keep their
// defaults.
SituatieImpozitRow Line(int number, std::string_view label, const Decimal& amount) {
    return SituatieImpozitRow{.line = number, .label = std::string(label), .amount = amount};
}

}  // namespace

// A null logger is replaced by the named default, so the other methods can use logger_ without a
// check.
SituatieImpozitGenerator::SituatieImpozitGenerator(repositories::SituatieImpozitRepository& statements,
                                                   const ReportFileWriter& writer, common::Logger logger)
    : statements_(statements),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.SituatieImpozitGenerator")) {}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid after the call.
const ReportDescriptor& SituatieImpozitGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::PartidaSimpla,
        .not_applicable_note = std::string(kDoubleEntryNote),
    };
    return descriptor;
}

ReportResult SituatieImpozitGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    // The callback captures by reference, including the stop token, which reaches both the query
    // and the file writing.
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        const SituatieImpozitData data = statements_.Get(firm, request.from, request.to, stop, request.scope.get());
        const std::vector<SituatieImpozitRow> rows = Lines(data);
        if (!data.unmapped.empty()) {
            // Logged before the files are written, so the warning is there even if the writing
            // fails. These amounts appear in none of the nine lines.
            logger_->warn("{Report} for {Firm} {From}: {Count} unclassified TIP_O bucket(s) totalling {Sum} — {Tips}",
                          fmt::arg("Report", kKey), fmt::arg("Firm", firm.name),
                          fmt::arg("From", common::RoCulture::YearMonth(request.from.year() / request.from.month())),
                          fmt::arg("Count", data.unmapped.size()),
                          fmt::arg("Sum", UnmappedTotal(data.unmapped).ToString()),
                          fmt::arg("Tips", UnmappedTips(data.unmapped)));
        }

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // This layout and the workbook one hold references to data, rows and heading. They are
        // used inside WriteAllRows, while those locals still exist, and must not be kept beyond
        // this callback.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, data, rows); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, data, rows); };
        const SituatieImpozitJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                                 .period = {request.from, request.to},
                                                 .tax_rate_percent = data.tax_rate_percent,
                                                 .excluded = data.excluded,
                                                 .unmapped = data.unmapped,
                                                 .rows = rows};
        const std::span<const SituatieImpozitRow> lines(rows);
        // The initialisers run in the order written, so the files are written first. The row count
        // is nine for any period, because Lines adds its rows without conditions.
        return ReportJobOutput{
            .files =
                writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(SituatieImpozitColumns::Lines(), lines),
                                     ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size()),
            .figures = fmt::format("impozit {} on net {}", data.Tax().ToString(), data.NetTaxableIncome().ToString())};
    });
}

std::vector<SituatieImpozitRow> SituatieImpozitGenerator::Lines(const SituatieImpozitData& data) {
    const Decimal zero;
    std::vector<SituatieImpozitRow> rows;
    rows.reserve(9);
    rows.push_back(Line(1, "Cheltuieli deductibile", data.DeductibleOtherThanProtocol()));
    // The amount is the whole protocol expense and the split divides it at the cap: 500 with
    // 117.40 allowed leaves 382.60 non-deductible.
    rows.push_back({.line = 2,
                    .label = "Cheltuieli protocol",
                    .amount = data.protocol,
                    .rate_percent = data.protocol_rate_percent,
                    .deductible_amount = data.ProtocolDeductible(),
                    .non_deductible_amount = data.ProtocolNonDeductible()});
    // Only the rate comes from the data; the amounts are fixed at zero, so the line prints
    // whatever the period holds.
    rows.push_back({.line = 3,
                    .label = "Cheltuieli cu sponsorizari",
                    .amount = zero,
                    .rate_percent = data.sponsorship_rate_percent,
                    .deductible_amount = zero,
                    .non_deductible_amount = zero});
    // No rate is set, which BuildPdf prints as an empty cell rather than as 0.
    rows.push_back({.line = 4,
                    .label = "Cheltuieli deductibile plafonat",
                    .amount = zero,
                    .deductible_amount = zero,
                    .non_deductible_amount = zero});
    rows.push_back(Line(5, "Cheltuieli nedeductibile", data.non_deductible));
    rows.push_back(Line(6, "Venituri impozabile", data.taxable_income));
    rows.push_back(Line(7, "Venituri neimpozabile", zero));
    rows.push_back(Line(8, "Venituri nete impozabile", data.NetTaxableIncome()));
    // The label must be kTaxLabel itself, since both layouts compare against it to make this line
    // bold.
    rows.push_back(Line(9, kTaxLabel, data.Tax()));
    return rows;
}

// Both ends must fall in the same year: 2024-01-01 to 2024-12-31 qualifies, while 2023-01-01 to
// 2024-12-31 does not, although it also runs from January 1 to December 31.
bool SituatieImpozitGenerator::IsFullCalendarYear(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    using namespace std::chrono;
    return from.year() == to.year() && from.month() == January && from.day() == day{1} && to.month() == December &&
           to.day() == day{31};
}

// A full calendar year shortens to its number, such as "2024"; any other span prints both dates.
std::string SituatieImpozitGenerator::PeriodLabel(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    if (IsFullCalendarYear(from, to)) return std::to_string(static_cast<int>(from.year()));
    return common::RoCulture::ShortDate(from) + " – " + common::RoCulture::ShortDate(to);
}

// Drops needless decimals and uses a comma: 2.5 gives "2,5" and 2 gives "2". Money would print two
// places.
std::string SituatieImpozitGenerator::Percent(const Decimal& percent) {
    return common::FormatUpToTwoPlaces(percent, ',');
}

// Keeps the given order and does not merge equal names, so two buckets give "Altele 4,00; Altele
// 5,00". An empty list gives an empty text.
std::string SituatieImpozitGenerator::UnmappedText(std::span<const UnmappedTaxBucket> unmapped) {
    std::string text;
    for (const UnmappedTaxBucket& bucket : unmapped) {
        if (!text.empty()) text += "; ";
        text += bucket.tip + " " + PdfReport::Money(bucket.amount);
    }
    return text;
}

// Starts from a default Decimal, so an empty list totals zero; 4, 5 and 6 give 15.
Decimal SituatieImpozitGenerator::UnmappedTotal(std::span<const UnmappedTaxBucket> unmapped) {
    Decimal total;
    for (const UnmappedTaxBucket& bucket : unmapped) total += bucket.amount;
    return total;
}

std::string SituatieImpozitGenerator::UnmappedTips(std::span<const UnmappedTaxBucket> unmapped) {
    std::string tips;
    // The parentheses make the separator a plain C string that is then joined to the std::string
    // tip; the first name gets no separator.
    for (const UnmappedTaxBucket& bucket : unmapped) tips += (tips.empty() ? "" : ", ") + bucket.tip;
    return tips;
}

void SituatieImpozitGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                        const SituatieImpozitData& data, std::span<const SituatieImpozitRow> rows) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    AddLetterhead(section, heading, data);

    const ReportColumns<SituatieImpozitRow>& columns = SituatieImpozitColumns::Lines();
    const auto printed = columns.Printed();
    const PrintedIndexes at = PrintedIndexes::Of(columns);
    const std::vector<double> widths = PdfWidths();
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    bool rule_above = false;
    for (const SituatieImpozitRow& line : rows) {
        output::PdfRow& row = table.AddRow();
        if (rule_above) row.top_border = kGroupRule;
        rule_above = ClosesAGroup(line);
        row.Format().font.bold = line.label == kTaxLabel;
        // The caption and the amount as the columns print them; the split's
        // columns only on the lines that have one, the percentage as "0.##".
        const std::vector<ReportValue> values = columns.PrintedValues(line);
        PdfReport::SetCells(row, printed.first(at.amount + 1), values);
        if (line.line == 1) {
            Text(row, at.rate, std::string(kAmortisationCaption), output::PdfAlignment::kLeft);
            Text(row, at.deductible, PdfReport::Money(data.amortisation_deductible), output::PdfAlignment::kRight);
            AddCappedHeader(table);
        } else if (HasDeductibility(line)) {
            // Written by hand because the page shows the rate with up to two places. The call
            // below therefore starts at the deductible column, leaving this cell as it is.
            Text(row, at.rate, line.rate_percent ? Percent(*line.rate_percent) : std::string(),
                 output::PdfAlignment::kRight);
            PdfReport::SetCells(row, printed, values, at.deductible);
        }
    }
    // Asks to stay with the next paragraph only when a warning follows, since otherwise there is
    // nothing to hold the table to.
    table.keep_with_next = !data.unmapped.empty();
    AddUnmappedWarning(section, kUnmappedWarning, data.unmapped);
}

// The order of the calls is the order on the page: firm, title, period, tax rate, provenance and,
// if there is one, the staleness warning.
void SituatieImpozitGenerator::AddLetterhead(output::PdfSection& section, const ReportHeading& heading,
                                             const SituatieImpozitData& data) {
    const models::FirmInfo& firm = *heading.firm;
    output::PdfParagraph& name = section.AddParagraph(std::string(common::Trim(firm.name)));
    name.Format().font.bold = true;
    name.Format().font.size_pt = 11;
    name.Format().space_after_cm = 0.05;

    output::PdfParagraph& title = section.AddParagraph(std::string(kTitle));
    title.SetStyle("Heading1");
    title.Format().space_before_cm = 0.4;
    title.Format().space_after_cm = 0.1;

    output::PdfParagraph& span = section.AddParagraph(PeriodLabel(heading.from, heading.to));
    span.Format().font.bold = true;
    span.Format().font.size_pt = 10;
    span.Format().space_after_cm = 0.05;

    // The tax rate goes through Money and so has two places, "10,00 %", unlike the protocol rate
    // in the table, which goes through Percent.
    output::PdfParagraph& rate =
        section.AddParagraph(std::string(kTaxRateCaption) + "   " + PdfReport::Money(data.tax_rate_percent) + " %");
    rate.Format().alignment = output::PdfAlignment::kRight;
    rate.Format().space_after_cm = 0.35;
    rate.Format().font.size_pt = 9;
    rate.Format().font.color = PdfReport::kSecondaryText;

    PdfReport::AddSnapshotProvenance(section, firm, heading.to);
    // The optional is tested before it is read, and a blank text counts as no warning, so a lone
    // "‼" is not printed.
    if (heading.staleness_warning && !common::IsBlank(*heading.staleness_warning)) {
        output::PdfParagraph& warning = section.AddParagraph("‼ " + *heading.staleness_warning);
        warning.Format().space_after_cm = 0.35;
        warning.Format().font.bold = true;
        warning.Format().font.size_pt = 9;
        warning.Format().font.color = PdfReport::kWarningText;
    }
}

// A second heading inside the table for the split columns, with its texts taken from the column
// definitions so that they match the other outputs.
void SituatieImpozitGenerator::AddCappedHeader(output::PdfTable& table) {
    output::PdfRow& row = table.AddRow();
    row.Format().font.size_pt = 8;
    row.Format().font.color = kCaptionText;
    const ReportColumns<SituatieImpozitRow>& columns = SituatieImpozitColumns::Lines();
    const PrintedIndexes at = PrintedIndexes::Of(columns);
    for (const std::size_t column : {at.rate, at.deductible, at.non_deductible}) {
        Text(row, column, std::string(columns.Printed()[column].heading), output::PdfAlignment::kRight);
    }
}

void SituatieImpozitGenerator::AddUnmappedWarning(output::PdfSection& section, std::string_view lead,
                                                  std::span<const UnmappedTaxBucket> unmapped) {
    // Callers need not test for an empty list; without this the lead would print with nothing
    // after it.
    if (unmapped.empty()) return;
    output::PdfParagraph& warning = section.AddParagraph("‼ " + std::string(lead) + UnmappedText(unmapped));
    warning.Format().space_before_cm = 0.5;
    warning.Format().font.bold = true;
    warning.Format().font.size_pt = 9;
    warning.Format().font.color = PdfReport::kWarningText;
}

// Returns the first free row after the block. With three buckets and a start at row 20, the
// heading takes 20, the buckets 21 to 23, and the result is 24.
int SituatieImpozitGenerator::AddUnmappedRows(const ReportSheet& sheet, int row, std::size_t column,
                                              std::string_view heading, std::span<const UnmappedTaxBucket> unmapped) {
    sheet.SetText(row, column, heading);
    sheet.Style(ReportSheet::Cell(row++, column), {.bold = true});
    for (const UnmappedTaxBucket& bucket : unmapped) {
        sheet.SetText(row, column, bucket.tip);
        sheet.SetValue(row, column + 1, bucket.amount);
        // The row advances only in this last call, since the name, the amount and its format all
        // belong to the same row.
        sheet.FormatMoney(ReportSheet::Cell(row++, column + 1));
    }
    return row;
}

// Fills the sheet from top to bottom with one running row number; each step starts where the
// previous one ended.
void SituatieImpozitGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                         const SituatieImpozitData& data, std::span<const SituatieImpozitRow> rows) {
    const auto& columns = SituatieImpozitColumns::Lines();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    const int header = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    int row = sheet.AddHeading(header, printed);
    // The rate and the deductible amortisation stand above the lines: a caption and its value.
    sheet.SetText(row, 0, kTaxRateCaption);
    // The increment sits in the second call so that caption and value share a row; the same holds
    // for the amortisation below.
    sheet.SetValue(row++, 1, data.tax_rate_percent);
    sheet.SetText(row, 0, kAmortisationCaption);
    sheet.SetValue(row++, 1, data.amortisation_deductible);
    for (const SituatieImpozitRow& line : rows) {
        sheet.SetCells(row, printed, columns.PrintedValues(line));
        // Cells takes the last column inclusively, hence the size minus one.
        if (line.label == kTaxLabel) sheet.Style(ReportSheet::Cells(row, 0, printed.size() - 1), {.bold = true});
        ++row;
    }
    // Starting at row + 1 leaves one empty row between the tax line and the unclassified
    // categories. The returned row replaces the old one so that the column widths below are set
    // with the whole sheet in view.
    if (!data.unmapped.empty()) row = AddUnmappedRows(sheet, row + 1, 0, kUnmappedHeading, data.unmapped);
    sheet.SetColumnWidths(printed, header, row);
    sheet.FreezeHeader(header);
}

}  // namespace tallyvane::reports
