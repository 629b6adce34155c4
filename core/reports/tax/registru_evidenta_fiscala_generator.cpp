/*
 * Produces the annual fiscal register of a single-entry firm from the tax statement's figures.
 * `Generate` reads the data inside a report job, derives the form's head and its numbered lines,
 * and hands the writer those lines together with callbacks that lay out the PDF and the workbook.
 * Both layouts work from the same head, lines and unclassified buckets, and each asks `FormNotice`
 * again whether the period is a full year. A missing CAEN description or an unclassified bucket
 * does not stop the report: it is logged, and may also be told in the result or in the documents.
 */
#include "core/reports/tax/registru_evidenta_fiscala_generator.h"

#include <filesystem>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/free_tab_messages.h"
#include "core/common/text.h"
#include "core/data/free_tab_locator.h"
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
#include "core/reports/tax/registru_evidenta_fiscala_columns.h"
#include "core/reports/tax/registru_evidenta_fiscala_json_payload.h"
#include "core/reports/tax/situatie_impozit_generator.h"
#include "core/repositories/tax/situatie_impozit_data.h"
#include "core/repositories/tax/situatie_impozit_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::RegistruEvidentaFiscalaHeader;
using repositories::SituatieImpozitData;
using repositories::UnmappedTaxBucket;

namespace {

// The trailing space separates the caption from the period, which follows it in the same PDF
// paragraph. The workbook puts the two in separate cells and writes its caption without the space.
constexpr std::string_view kYearCaption = "An: ";
constexpr std::string_view kCorrection = "Rectificare";
constexpr std::string_view kSourceCaption = "Sursa de venit/categorie de venit:";

//! The FreeTab root of a firm: the one a Saga Web firm carries, else its installation's.
const std::string& FreeTabRoot(const models::FirmInfo& firm) {
    // A blank root counts as none and falls back to the installation. The result refers to a
    // string inside `firm`, so it must not outlive it.
    return firm.free_tab_root && !common::IsBlank(*firm.free_tab_root) ? *firm.free_tab_root : firm.install_root;
}

bool IsIncomeLine(const RegistruEvidentaFiscalaRow& row) {
    // The line is recognised by its label because its position varies: it is third when
    // amortisation is listed and second when it is not. Both layouts rely on this to place the gap
    // that follows it.
    return row.label == RegistruEvidentaFiscalaGenerator::kIncomeLabel;
}

// The paragraph is returned by reference so that the caller can add its text runs and override
// further formatting, such as the colour.
output::PdfParagraph& Styled(output::PdfSection& section, double size_pt, double space_after_cm) {
    output::PdfParagraph& paragraph = section.AddParagraph();
    paragraph.Format().font.size_pt = size_pt;
    paragraph.Format().space_after_cm = space_after_cm;
    return paragraph;
}

}  // namespace

// An empty logger is replaced by the one named after this class, and a null locator by the shared
// default, so callers can leave both out.
RegistruEvidentaFiscalaGenerator::RegistruEvidentaFiscalaGenerator(repositories::SituatieImpozitRepository& statements,
                                                                   const ReportFileWriter& writer,
                                                                   common::Logger logger, data::FreeTabLocator* locator)
    : statements_(statements),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruEvidentaFiscalaGenerator")),
      locator_(locator != nullptr ? *locator : data::FreeTabLocator::Default()) {}

const ReportDescriptor& RegistruEvidentaFiscalaGenerator::Descriptor() const {
    // Built once and returned by reference. `applies_to` restricts the report to single-entry
    // firms, and the note explains this to the others.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::PartidaSimpla,
        .not_applicable_note = std::string(kDoubleEntryNote),
    };
    return descriptor;
}

ReportResult RegistruEvidentaFiscalaGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                        std::stop_token stop) {
    // The job calls the lambda below with the output folder and the heading; everything specific
    // to this register happens inside it.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        const SituatieImpozitData data = statements_.Get(firm, request.from, request.to, stop, request.scope.get());
        const RegistruEvidentaFiscalaHeader header = Header(request, data, locator_);
        const std::vector<RegistruEvidentaFiscalaRow> rows = Lines(data);
        // Amounts that could not be classified do not stop the report. They are logged with their
        // count, total and types, and the same buckets go to both layouts, which print a warning
        // under the lines.
        if (!data.unmapped.empty()) {
            logger_->warn("{} for {} {}: {} unclassified TIP_O bucket(s) totalling {} — {}", kKey, firm.name,
                          header.period_label, data.unmapped.size(),
                          SituatieImpozitGenerator::UnmappedTotal(data.unmapped).ToString(),
                          SituatieImpozitGenerator::UnmappedTips(data.unmapped));
        }
        std::optional<std::string> omission;
        // The cause is looked into only when the firm has a code and the catalogue gave no
        // description for it. A firm without a code has nothing to look up, and the check itself
        // may still return no note.
        if (!header.caen_description && data.caen_code) omission = CheckCaen(firm, *data.caen_code);
        // Computed here for the log and the JSON payload; the PDF and the workbook derive the same
        // notice from the dates in their heading.
        const std::optional<std::string> notice = FormNotice(request.from, request.to);
        if (notice) {
            logger_->warn(
                "{} for {} {}: the range is not a full calendar year — OMFP 3254/2017 art. 3 alin. (1) makes "
                "this register annual, so the document is printed as an interim extract with a notice "
                "saying so.",
                kKey, firm.name, header.period_label);
        }

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // The spans and the lambdas below refer to `data`, `rows` and `header` without copying
        // them, so these locals must stay alive until `WriteAllRows` has finished.
        const std::span<const UnmappedTaxBucket> unmapped(data.unmapped);
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, header, rows, unmapped); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
            BuildXlsx(book, heading, header, rows, unmapped);
        };
        const std::span<const RegistruEvidentaFiscalaRow> lines(rows);
        const RegistruEvidentaFiscalaJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                                         .period = {request.from, request.to},
                                                         .period_label = header.period_label,
                                                         .caen_code = header.caen_code,
                                                         .caen_description = header.caen_description,
                                                         .rows = lines,
                                                         .form_notice = notice};
        // The row count is that of the register's lines, five or six depending on amortisation;
        // the empty rows that the layouts insert after the income line are not included.
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(),
                                          ReportFileWriter::ViewOf(RegistruEvidentaFiscalaColumns::Lines(), lines),
                                          ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size()),
            .figures =
                fmt::format("deductibile {}, venit {}", data.deductible.ToString(), data.taxable_income.ToString()),
            .omission_note = std::move(omission)};
    });
}

// Finds out why a code has no description, logs it for support, and returns a note for the user
// only when the reason is one that `CaenTableNote` has words for.
std::optional<std::string> RegistruEvidentaFiscalaGenerator::CheckCaen(const models::FirmInfo& firm,
                                                                       const std::string& code) const {
    const std::string& root = FreeTabRoot(firm);
    const data::CaenLoadOutcome outcome = data::CaenCatalog::LoadOutcome(root, locator_);
    // Used only in the log messages: the full path when the folder is known, otherwise the table's
    // relative path.
    const std::string path = outcome.location && outcome.location->folder
                                 ? data::FreeTabLocation::TablePath(*outcome.location->folder, kCaenTablePath).string()
                                 : std::string(kCaenTablePath);
    // Separates a table that could not be consulted from one that merely lacks the code. The first
    // is a warning with the error text; the second is logged as information. A client-server
    // location counts as unreachable whatever the status.
    const bool unreachable = outcome.status == data::CatalogStatus::Unreadable ||
                             outcome.status == data::CatalogStatus::NotOnThisComputer ||
                             (outcome.location && outcome.location->IsClientServer());
    if (unreachable) {
        logger_->warn("{} for {}: CAEN {} has no description — {} (install root {}) is {}: {}", kKey, firm.name, code,
                      path, firm.install_root, data::ToString(outcome.status), outcome.error.value_or(""));
    } else {
        logger_->info("{} for {}: CAEN {} has no description in {} (install root {}) (catalog {})", kKey, firm.name,
                      code, path, firm.install_root, data::ToString(outcome.status));
    }
    // The note depends on the status and the location, not on the log level chosen above, so a
    // missing table logged as information can still produce one.
    return CaenTableNote(outcome.status, outcome.location);
}

RegistruEvidentaFiscalaHeader RegistruEvidentaFiscalaGenerator::Header(const ReportRequest& request,
                                                                       const SituatieImpozitData& data,
                                                                       data::FreeTabLocator& locator) {
    RegistruEvidentaFiscalaHeader header{
        .period_label = SituatieImpozitGenerator::PeriodLabel(request.from, request.to), .caen_code = data.caen_code};
    // The description stays empty when there is no code or the catalogue has no match, and
    // `Generate` takes that emptiness as its signal to run `CheckCaen`.
    if (data.caen_code)
        header.caen_description = data::CaenCatalog::Describe(FreeTabRoot(*request.firm), *data.caen_code, locator);
    return header;
}

// Turns the statement's figures into the form's lines. The order of the calls below is the printed
// order, and it also decides the numbers.
std::vector<RegistruEvidentaFiscalaRow> RegistruEvidentaFiscalaGenerator::Lines(const SituatieImpozitData& data) {
    std::vector<RegistruEvidentaFiscalaRow> rows;
    const auto add = [&rows](std::string_view label, const Decimal& amount) {
        rows.push_back({static_cast<std::int32_t>(rows.size() + 1), std::string(label), amount});
    };
    if (!data.amortisation_deductible.IsZero()) add("Amortizare", data.amortisation_deductible);
    // Amortisation is part of this figure and has its own line above, so it is taken out here to
    // avoid showing it twice. With 10,000 of deductible expenses other than protocol, 1,500 of
    // them amortisation, the two lines read 1,500 and 8,500.
    add("Chelt. deductibile", data.DeductibleOtherThanProtocol() - data.amortisation_deductible);
    add(kIncomeLabel, data.taxable_income);
    add("Cheltuieli protocol", data.ProtocolDeductible());
    add("Cheltuieli cu sponsorizari", Decimal());
    add("Cheltuieli deductibile plafonat", Decimal());
    return rows;
}

std::optional<std::string> RegistruEvidentaFiscalaGenerator::CaenTableNote(
    data::CatalogStatus status, const std::optional<data::FreeTabLocation>& location) {
    // The message names both the host and the folder, so each must be known; a missing table
    // without them gives no note.
    if (status == data::CatalogStatus::Missing && location && location->host && location->folder) {
        return common::FreeTabMessages::TableMissingFromLocalFolder(*location->host, kCaenTableName, *location->folder,
                                                                    kCaenConsequence);
    }
    if (status == data::CatalogStatus::NotOnThisComputer) {
        // An unknown host is passed on as an empty string, so this status leads to a note even
        // when no location was found.
        const std::string host = location && location->host ? *location->host : std::string();
        return common::FreeTabMessages::NoLocalSagaFolder(host, kCaenTableName, kCaenConsequence);
    }
    // In the remaining cases, such as a table that was read but doesn't hold the code, the user
    // gets no note and the log entry is the only trace.
    return std::nullopt;
}

// The register is annual, so 1 January to 31 December of one year needs no notice, while January
// to June is marked as an interim extract.
std::optional<std::string> RegistruEvidentaFiscalaGenerator::FormNotice(std::chrono::year_month_day from,
                                                                        std::chrono::year_month_day to) {
    if (SituatieImpozitGenerator::IsFullCalendarYear(from, to)) return std::nullopt;
    return std::string(kInterimNotice);
}

void RegistruEvidentaFiscalaGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                                const RegistruEvidentaFiscalaHeader& header,
                                                std::span<const RegistruEvidentaFiscalaRow> rows,
                                                std::span<const UnmappedTaxBucket> unmapped) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    // The title band takes a plain string, so an absent notice becomes an empty one; the
    // workbook's band accepts the optional itself.
    PdfReport::AddTitleBand(section, kTitle, heading, FormNotice(heading.from, heading.to).value_or(""));

    output::PdfParagraph& year = Styled(section, 10, 0.05);
    year.AddFormattedText(std::string(kYearCaption), output::PdfFont{.bold = true});
    year.AddFormattedText(header.period_label, output::PdfFont{.bold = true});
    output::PdfParagraph& correction = Styled(section, 9, 0.35);
    correction.AddText(std::string(kCorrection));
    correction.Format().font.color = PdfReport::kSecondaryText;
    output::PdfParagraph& source = Styled(section, 9, 0.35);
    source.AddFormattedText(std::string(kSourceCaption) + "   ", output::PdfFont{.bold = true});
    source.AddText(header.SourceOfIncome());

    const auto& columns = RegistruEvidentaFiscalaColumns::Lines();
    const auto printed = columns.Printed();
    std::vector<double> widths;
    // The widths are collected from the same printed columns that later supply the cells, which
    // keeps the two in step.
    for (const PrintedColumn& column : printed) widths.push_back(column.width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    AddHeaderRow(table);
    for (const RegistruEvidentaFiscalaRow& line : rows) {
        PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(line));
        // Adds an empty row that sets the income apart from the informative lines after it; it has
        // no number and no cell values.
        if (IsIncomeLine(line)) table.AddRow();
    }
    if (!unmapped.empty()) {
        // Set only when a warning follows, so that the table and the warning about its figures are
        // kept together across a page break.
        table.keep_with_next = true;
        SituatieImpozitGenerator::AddUnmappedWarning(section, kUnmappedWarning, unmapped);
    }
}

void RegistruEvidentaFiscalaGenerator::AddHeaderRow(output::PdfTable& table) {
    output::PdfRow& row = table.AddRow();
    row.heading_format = true;
    row.shading = PdfReport::kHeaderShading;
    row.Format().font.bold = true;
    row.Format().font.color = PdfReport::kHeaderText;
    const auto printed = RegistruEvidentaFiscalaColumns::Lines().Printed();
    // Indexed by column number, so it needs one entry for each printed column, in the order in
    // which `Lines()` declares them: number, label, amount.
    const output::PdfAlignment alignments[] = {output::PdfAlignment::kCenter, output::PdfAlignment::kLeft,
                                               output::PdfAlignment::kRight};
    for (int i = 0; i < static_cast<int>(printed.size()); ++i) {
        PdfReport::SetCell(row, i, std::string(printed[static_cast<std::size_t>(i)].heading),
                           alignments[static_cast<std::size_t>(i)]);
    }
}

void RegistruEvidentaFiscalaGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                                 const RegistruEvidentaFiscalaHeader& header,
                                                 std::span<const RegistruEvidentaFiscalaRow> rows,
                                                 std::span<const UnmappedTaxBucket> unmapped) {
    const auto& columns = RegistruEvidentaFiscalaColumns::Lines();
    const auto printed = columns.Printed();
    // Looked up by id, so the money format follows the column if the order changes.
    const std::size_t amount = columns.PrintedIndex("Amount");
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    const int first = sheet.AddFirmHeaderBand(heading, kTitle, printed.size(), FormNotice(heading.from, heading.to));
    // The form's head: each caption in the first column, its value beside it.
    sheet.SetText(first, 0, "An:");
    sheet.SetText(first, 1, header.period_label);
    sheet.SetText(first + 1, 0, kCorrection);
    sheet.SetText(first + 2, 0, kSourceCaption);
    sheet.SetText(first + 2, 1, header.SourceOfIncome());
    // The form's head takes three rows, `first` to `first + 2`. If it starts at row 6, the column
    // headings go to row 9.
    const int heading_row = first + 3;
    int row = sheet.AddHeading(heading_row, printed);
    const int first_line = row;
    for (const RegistruEvidentaFiscalaRow& line : rows) {
        sheet.SetCells(row++, printed, columns.PrintedValues(line));
        // Skips one row after the income line, as the PDF does with its empty row.
        if (IsIncomeLine(line)) ++row;
    }
    // `row` is already one past the last line, hence `row - 1`. With six lines from row 10 and the
    // gap after the third, `row` ends at 17 and the format covers rows 10 to 16, the empty one
    // included. The condition keeps the block from being inverted when there are no lines.
    if (row > first_line) sheet.FormatMoney(ReportSheet::Block(first_line, amount, row - 1, amount));
    if (!unmapped.empty()) {
        // Starting at `row + 1` leaves an empty row between the lines and the unclassified
        // buckets. The returned row replaces `row`, so the column widths below take these
        // additions into account.
        row = SituatieImpozitGenerator::AddUnmappedRows(sheet, row + 1, columns.PrintedIndex("Label"), kUnmappedHeading,
                                                        unmapped);
    }
    // Comes after all the rows are written because it needs the final value of `row`.
    sheet.SetColumnWidths(printed, heading_row, row);
    sheet.FreezeHeader(heading_row);
}

}  // namespace tallyvane::reports
