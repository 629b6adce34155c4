/*
 * Turns one firm's register entries for a span into row files, JSON, a workbook and a PDF.
 * Generate loads the data once, flattens the sections for the row files, and leaves the sectioned
 * form to BuildPdf and BuildXlsx through callbacks. Both layouts take their closing figures from
 * ClosingBlock and MovedLine, so page and sheet show the same ones. The callbacks refer to
 * Generate's locals, which must stay alive while the files are written. Unclassified categories
 * don't stop the report; they are logged and named below the closing block.
 */
#include "core/reports/tax/situatie_impozit_detaliata_generator.h"

#include <filesystem>
#include <utility>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/ro_culture.h"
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
#include "core/reports/tax/situatie_impozit_detaliata_columns.h"
#include "core/reports/tax/situatie_impozit_detaliata_json_payload.h"
#include "core/reports/tax/situatie_impozit_generator.h"
#include "core/repositories/tax/situatie_impozit_detaliata_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::SituatieImpozitData;
using repositories::SituatieImpozitDetaliataData;
using repositories::SituatieImpozitDetaliataRow;
using repositories::SituatieImpozitDetaliataSection;

namespace {

//! The closing block's three label and value pairs: 18.6 cm, as the entries above it.
constexpr std::array<double, 6> kClosingWidthsCm = {3.6, 2.6, 3.6, 2.6, 3.6, 2.6};
// Must equal the number of columns that Entries() prints. BuildPdf merges by it: a title spans all
// 5 cells, a total's caption the first 4, and the total itself goes into cell 4, under the
// amounts. BuildXlsx takes its count from the column list instead, so a new printed column needs a
// change here only for the PDF.
constexpr int kEntryColumns = 5;
constexpr std::string_view kTotal = "Total";
constexpr output::PdfBorder kSectionTotalRule{.width_pt = 0.5, .color = PdfReport::kTableBorder};

//! A printed row of the entry table: a section's title, one of its entries, or its total.
struct EntryLine {
    int section = 0;
    // The two markers are negative so that they can't clash with an entry's index, which starts at
    // 0.
    int entry = 0;  //!< the entry's index; kTitle or kTotalRow for the section's own rows
    static constexpr int kTitle = -1;
    static constexpr int kTotalRow = -2;
};

// Lays the sections out as one flat list, so that a table row can be made from its index alone.
// Each section takes its entries plus two rows. Sections with 2 and 0 entries give six lines:
// title, entry 0, entry 1, total, then title, total.
std::vector<EntryLine> EntryLines(const std::vector<SituatieImpozitDetaliataSection>& sections) {
    std::vector<EntryLine> lines;
    for (int s = 0; s < static_cast<int>(sections.size()); ++s) {
        lines.push_back({s, EntryLine::kTitle});
        for (int e = 0; e < static_cast<int>(sections[static_cast<std::size_t>(s)].rows->size()); ++e)
            lines.push_back({s, e});
        lines.push_back({s, EntryLine::kTotalRow});
    }
    return lines;
}

// The tax row is recognised by its label, not its position. ClosingBlock must go on using the same
// kTaxLabel constant, or the row loses its bold type in both layouts.
bool HoldsTax(const SituatieImpozitDetaliataGenerator::ClosingRow& row) {
    for (const auto& cell : row) {
        if (cell.present && cell.label == SituatieImpozitGenerator::kTaxLabel) return true;
    }
    return false;
}

}  // namespace

SituatieImpozitDetaliataGenerator::SituatieImpozitDetaliataGenerator(
    repositories::SituatieImpozitDetaliataRepository& details, const ReportFileWriter& writer, common::Logger logger)
    : details_(details),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.SituatieImpozitDetaliataGenerator")) {}

const ReportDescriptor& SituatieImpozitDetaliataGenerator::Descriptor() const {
    // The note for firms it doesn't apply to is the one of SituatieImpozitGenerator, so a change
    // of wording there shows here too.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::PartidaSimpla,
        .not_applicable_note = std::string(SituatieImpozitGenerator::kDoubleEntryNote),
    };
    return descriptor;
}

ReportResult SituatieImpozitDetaliataGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                         std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        const SituatieImpozitDetaliataData data =
            details_.Get(firm, request.from, request.to, stop, request.scope.get());
        // This vector backs the entries span used by the payload and the column view below, so it
        // must not change or go away before WriteAllRows returns.
        const std::vector<SituatieImpozitDetaliataRow> rows = Flatten(data);
        const auto& unmapped = data.summary.unmapped;
        // Only a warning: the report is still made. The totals in the closing block leave these
        // amounts out, so the log names them with their sum for whoever compares the sections with
        // the totals.
        if (!unmapped.empty()) {
            logger_->warn(
                "{} for {} {}: {} unclassified TIP_O bucket(s) totalling {} — printed as sections but outside "
                "the closing block: {}",
                kKey, firm.name, common::RoCulture::YearMonth(request.from.year() / request.from.month()),
                unmapped.size(), SituatieImpozitGenerator::UnmappedTotal(unmapped).ToString(),
                SituatieImpozitGenerator::UnmappedTips(unmapped));
        }

        // The base path has no extension here; the one stem is shared by the files of this report.
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, data); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, data); };
        const std::span<const SituatieImpozitDetaliataRow> entries(rows);
        const SituatieImpozitDetaliataJsonPayload payload =
            SituatieImpozitDetaliataJsonPayload::From(request, data.summary, entries);
        // The row view and the payload use the flat entries, while the workbook and PDF callbacks
        // use the sectioned data. The row count is therefore that of the entries, without the
        // title and total rows.
        return ReportJobOutput{
            .files = writer_.WriteAllRows(base.string(),
                                          ReportFileWriter::ViewOf(SituatieImpozitDetaliataColumns::Entries(), entries),
                                          ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(rows.size()),
            .figures = fmt::format("{} rows in {} section(s), impozit {}", rows.size(), data.sections.size(),
                                   data.summary.Tax().ToString())};
    });
}

// Keeps the order of the sections and of the entries in them. Titles and totals are not carried
// over, so in the flat form an entry's category is known only from its own bucket field.
std::vector<SituatieImpozitDetaliataRow> SituatieImpozitDetaliataGenerator::Flatten(
    const SituatieImpozitDetaliataData& data) {
    std::vector<SituatieImpozitDetaliataRow> rows;
    for (const SituatieImpozitDetaliataSection& section : data.sections) {
        if (section.rows) rows.insert(rows.end(), section.rows->begin(), section.rows->end());
    }
    return rows;
}

// Three rows of three label and value pairs, read by both layouts. Absent cells hold their place:
// the tax is the third cell of the last row, so it stands under the net taxable income instead of
// sliding to the left. Non-taxable income is a fixed zero and is not read from the summary.
std::array<SituatieImpozitDetaliataGenerator::ClosingRow, 3> SituatieImpozitDetaliataGenerator::ClosingBlock(
    const SituatieImpozitData& summary) {
    const auto cell = [](std::string_view label, const Decimal& value) {
        return ClosingCell{true, std::string(label), value};
    };
    return {{
        {cell("Cheltuieli deductibile", summary.TotalDeductible()),
         cell("Cheltuieli nedeductibile", summary.TotalNonDeductible()), ClosingCell{}},
        {cell("Venituri impozabile", summary.taxable_income), cell("Venituri neimpozabile", Decimal()),
         cell("Venituri nete impozabile", summary.NetTaxableIncome())},
        {ClosingCell{}, ClosingCell{}, cell(SituatieImpozitGenerator::kTaxLabel, summary.Tax())},
    }};
}

// Spells out both totals as sums. With 1000 deductible, 50 of protocol within the cap, 30 partly
// deductible, 200 non-deductible and 20 of protocol over the cap, it writes 1000 + 50 - 30 and 200
// + 30 + 20. The results after the equals signs come from the summary's own methods, so the terms
// here must follow how those methods add.
std::optional<std::string> SituatieImpozitDetaliataGenerator::MovedLine(const SituatieImpozitData& summary) {
    const Decimal& partial = summary.partial_non_deductible;
    const Decimal protocol_deductible = summary.ProtocolDeductible();
    const Decimal protocol_over = summary.ProtocolNonDeductible();
    // Protocol expenses that stay within the cap don't call for the sentence by themselves; they
    // only add a term once one of these two amounts is not zero.
    if (partial.IsZero() && protocol_over.IsZero()) return std::nullopt;
    const std::string rate = SituatieImpozitGenerator::Percent(summary.protocol_rate_percent);
    const auto money = [](const Decimal& amount) { return PdfReport::Money(amount); };

    std::string first = "Cheltuieli deductibile = " + money(summary.deductible) + " (total «Chelt. deductibile»)";
    if (!protocol_deductible.IsZero()) {
        first += " + " + money(protocol_deductible) + " (protocol în limita de " + rate + "%)";
    }
    if (!partial.IsZero()) {
        first += " - " + money(partial) +
                 " (jumătatea nedeductibilă a cheltuielilor N50 și cheltuielile integral nedeductibile)";
    }
    first += " = " + money(summary.TotalDeductible()) + " lei.";

    std::string second =
        "Cheltuieli nedeductibile = " + money(summary.non_deductible) + " (total «Chelt. nedeductibile»)";
    // The same amount that was subtracted from the deductible side is added here, so it moves
    // between the totals without changing their sum.
    if (!partial.IsZero()) second += " + " + money(partial);
    if (!protocol_over.IsZero()) {
        second += " + " + money(protocol_over) + " (protocol peste limita de " + rate +
                  "%, Codul fiscal art. 68 alin. (5) lit. b))";
    }
    second += " = " + money(summary.TotalNonDeductible()) + " lei.";
    return first + " " + second;
}

void SituatieImpozitDetaliataGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                                 const SituatieImpozitDetaliataData& data) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    AddRateLine(section, data.summary.tax_rate_percent);

    const auto& columns = SituatieImpozitDetaliataColumns::Entries();
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // The rows are made as the pages need them, so a long year takes the memory of a few pages.
    auto lines = std::make_shared<const std::vector<EntryLine>>(EntryLines(data.sections));
    // Held as a plain pointer, so data must outlive the making of the rows, which may come after
    // this function has returned.
    const std::vector<SituatieImpozitDetaliataSection>* sections = &data.sections;
    // The callback owns what would otherwise end with this function: the line list through its
    // shared pointer, and its own copy of printed. It works from the index alone, so it doesn't
    // depend on rows made before.
    table.MakeRows(static_cast<int>(lines->size()), [lines, sections, printed](int index, output::PdfRow& row) {
        const EntryLine& line = (*lines)[static_cast<std::size_t>(index)];
        const SituatieImpozitDetaliataSection& part = (*sections)[static_cast<std::size_t>(line.section)];
        if (line.entry == EntryLine::kTitle) {
            row.Format().font.bold = true;
            row.shading = PdfReport::kZebraShading;
            row.Cell(0).SetMergeRight(kEntryColumns - 1);
            PdfReport::SetCell(row, 0, part.tip, output::PdfAlignment::kLeft);
            // Keeps the title with the row after it, so a title is never the last thing on a page.
            // In a section with one entry, that entry is also tied to its total, and the three
            // rows stay together.
            row.keep_with = 1;
        } else if (line.entry == EntryLine::kTotalRow) {
            row.Format().font.bold = true;
            row.top_border = kSectionTotalRule;
            // Merges cells 0 to 3 for the caption and leaves cell 4 free for the total.
            row.Cell(0).SetMergeRight(kEntryColumns - 2);
            PdfReport::SetCell(row, 0, std::string(kTotal), output::PdfAlignment::kRight);
            PdfReport::SetCell(row, kEntryColumns - 1, PdfReport::Money(part.total), output::PdfAlignment::kRight);
        } else {
            const SituatieImpozitDetaliataRow& entry = (*part.rows)[static_cast<std::size_t>(line.entry)];
            PdfReport::SetCells(row, printed, SituatieImpozitDetaliataColumns::Entries().PrintedValues(entry));
            // The last entry never leaves its total alone on the next page.
            if (line.entry + 1 == static_cast<int>(part.rows->size())) row.keep_with = 1;
        }
    });
    // Added after the entry table because the sentence and the warning speak of what is listed
    // above them.
    AddClosingBlock(section, data.summary);
    SituatieImpozitGenerator::AddUnmappedWarning(section, kUnmappedWarning, data.summary.unmapped);
}

void SituatieImpozitDetaliataGenerator::AddRateLine(output::PdfSection& section, const Decimal& tax_rate_percent) {
    output::PdfParagraph& rate = section.AddParagraph(std::string(SituatieImpozitGenerator::kTaxRateCaption) + "   " +
                                                      PdfReport::Money(tax_rate_percent) + " %");
    rate.Format().alignment = output::PdfAlignment::kRight;
    rate.Format().space_after_cm = 0.35;
    rate.Format().font.size_pt = 9;
    rate.Format().font.color = PdfReport::kSecondaryText;
}

void SituatieImpozitDetaliataGenerator::AddClosingBlock(output::PdfSection& section,
                                                        const SituatieImpozitData& summary) {
    // An empty paragraph that serves only as the gap between the two tables.
    section.AddParagraph().Format().space_after_cm = 0.3;
    output::PdfTable& table = PdfReport::AddTable(section, kClosingWidthsCm);
    table.borders.reset();
    for (const ClosingRow& line : ClosingBlock(summary)) {
        output::PdfRow& row = table.AddRow();
        row.Format().font.bold = HoldsTax(line);
        // Pair i takes columns 2i and 2i + 1, so the third pair fills columns 4 and 5. The six
        // widths in kClosingWidthsCm follow this layout, and a fourth pair would need two more.
        for (int i = 0; i < 3; ++i) {
            const ClosingCell& cell = line[static_cast<std::size_t>(i)];
            // Skipping leaves the two columns blank but doesn't shift the pairs after them.
            if (!cell.present) continue;
            PdfReport::SetCell(row, 2 * i, cell.label, output::PdfAlignment::kLeft);
            PdfReport::SetCell(row, 2 * i + 1, PdfReport::Money(cell.value), output::PdfAlignment::kRight);
        }
    }
    if (const auto moved = MovedLine(summary)) {
        output::PdfParagraph& sentence = section.AddParagraph(*moved);
        sentence.Format().space_before_cm = 0.3;
        sentence.Format().font.size_pt = 8.5;
        sentence.Format().font.color = PdfReport::kSecondaryText;
    }
}

// Writes from top to bottom with row as the next free row; each block must leave it just past its
// last line, or the next one overwrites it.
void SituatieImpozitDetaliataGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                                  const SituatieImpozitDetaliataData& data) {
    const auto& columns = SituatieImpozitDetaliataColumns::Entries();
    const auto printed = columns.Printed();
    // The total's position is looked up by id, and the caption is merged over the columns before
    // it. Amount must therefore not be the first printed column, or amount - 1 would wrap around.
    const std::size_t amount = columns.PrintedIndex("Amount");
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    const int header = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    int row = sheet.AddHeading(header, printed);
    for (const SituatieImpozitDetaliataSection& part : data.sections) {
        const ReportSheet::Range band = ReportSheet::Cells(row, 0, printed.size() - 1);
        sheet.SetText(band, part.tip);
        sheet.Merge(band);
        sheet.Style(band, {.bold = true});
        ++row;
        for (const SituatieImpozitDetaliataRow& entry : *part.rows) {
            sheet.SetCells(row++, printed, columns.PrintedValues(entry));
        }
        const ReportSheet::Range label = ReportSheet::Cells(row, 0, amount - 1);
        sheet.SetText(label, kTotal);
        sheet.Merge(label);
        sheet.Style(label, {.bold = true, .horizontal = output::XlsxHorizontalAlignment::Right});
        sheet.SetValue(row, amount, part.total);
        sheet.Style(ReportSheet::Cell(row, amount), {.bold = true});
        ++row;
    }
    // Taken before row moves on, as it marks the end of the entries for the money format and the
    // column widths. If the header is row 5 and the first free row 6, a section with two entries
    // fills rows 6 to 9 and this is 9. With no sections it is 5, and the check below skips a block
    // that would end before it starts.
    const int last_section_row = row - 1;
    if (last_section_row > header) sheet.FormatMoney(ReportSheet::Block(header + 1, amount, last_section_row, amount));

    // The closing block below: three pairs of a caption and its amount a row.
    ++row;
    for (const ClosingRow& line : ClosingBlock(data.summary)) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            const ClosingCell& cell = line[i];
            if (!cell.present) continue;
            sheet.SetText(row, 2 * i, cell.label);
            sheet.SetValue(row, 2 * i + 1, cell.value);
            // Formatted cell by cell, since these amounts stand in columns 1, 3 and 5, outside the
            // block formatted above.
            sheet.FormatMoney(ReportSheet::Cell(row, 2 * i + 1));
        }
        if (HoldsTax(line)) sheet.Style(ReportSheet::Cells(row, 0, 2 * line.size() - 1), {.bold = true});
        ++row;
    }
    if (const auto moved = MovedLine(data.summary)) {
        sheet.SetText(row, 0, *moved);
        sheet.Style(ReportSheet::Cell(row++, 0), {.italic = true});
    }
    if (!data.summary.unmapped.empty()) {
        // Starting at row + 1 leaves a blank row above the heading.
        row = SituatieImpozitGenerator::AddUnmappedRows(sheet, row + 1, 0, kUnmappedHeading, data.summary.unmapped);
    }
    // The range ends at the last section row, which keeps the closing captions and the long
    // sentence out of the rows given for fitting the widths.
    sheet.SetColumnWidths(printed, header + 1, last_section_row);
    sheet.FreezeHeader(header);
}

}  // namespace tallyvane::reports
