/*
 * Builds the accounting-note count of one firm and writes it as report files plus a monthly
 * summary for the run. Generate works inside ReportJob::Run: it fetches the months from the
 * journal, turns them into rows, and hands the file writer a producer for JSON, workbook and PDF.
 * The column list from Columns() feeds the JSON rows, the file writer and both printed layouts, so
 * a column id or position changed there reaches all of them. The total line is computed separately
 * in the PDF and in the workbook, from the same rows and through the same rounding as the months.
 */
#include "core/reports/closing/note_count_generator.h"

#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/common/json_writer.h"
#include "core/common/number_format.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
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
#include "core/reports/synthesis/sinteza_identity.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/operations/note_count_month.h"
#include "core/repositories/operations/note_count_summary.h"

namespace tallyvane::reports {

using repositories::NoteCountMonth;
using repositories::NoteCountRow;

namespace {

constexpr output::PdfColor kDefinitionColor = output::PdfColor::FromHex("#595959");

//! The JSON file: "Firm", "Period", "Definitie" and "Rows", named as the
//! record's members are.
struct NoteCountJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodFromTo period;
    // A view, not a copy: the vector behind it has to stay alive until the JSON has been written.
    // Generate keeps both in the same callback for that reason.
    std::span<const NoteCountRow> rows;

    void WriteJson(common::JsonWriter& writer) const {
        writer.BeginObject();
        writer.Name("Firm");
        ReportJson::WriteFirm(writer, firm);
        writer.Name("Period");
        ReportJson::WritePeriod(writer, period);
        writer.Name("Definitie");
        writer.String(NoteCountGenerator::kDefinition);
        writer.Name("Rows");
        // Rows go through the shared column list, so the property names in the JSON are the column
        // ids and match the CSV header. The total is not part of the JSON.
        ReportJson::WriteRows(writer, ReportFileWriter::ViewOf(NoteCountGenerator::Columns(), rows));
        writer.EndObject();
    }
};

struct Totals {
    std::int32_t notes = 0;
    std::int32_t lines = 0;
};

// Sums notes and lines, but deliberately carries no ratio: the total's lines per note must come
// from the sums, not from averaging the months. With 10 notes/20 lines and 30 notes/90 lines the
// total is 110/40 = 2.75, while the mean of 2 and 3 would be 2.5. No rows give zeros, which
// PerNote accepts.
Totals TotalsOf(std::span<const NoteCountRow> rows) {
    Totals totals;
    for (const NoteCountRow& row : rows) {
        totals.notes += row.note;
        totals.lines += row.randuri;
    }
    return totals;
}

//! The printed texts of a line: "N0" counts and "N1" lines per note.
std::vector<std::string> PrintedTexts(std::string_view month, std::int32_t notes, std::int32_t lines,
                                      const common::Decimal& per_note) {
    // The order of the four texts has to match the order of the columns, since BuildPdf places
    // them by position.
    return {std::string(month), common::FormatNumber(std::int64_t{notes}, 0),
            common::FormatNumber(std::int64_t{lines}, 0), common::FormatNumber(per_note, 1)};
}

}  // namespace

// The journal and the writer are held by reference and not owned. An empty logger is replaced
// here, so the rest of the class can use logger_ without testing it.
NoteCountGenerator::NoteCountGenerator(repositories::RegistruJurnalRepository& journal, const ReportFileWriter& writer,
                                       common::Logger logger)
    : journal_(journal),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.NoteCountGenerator")) {}

const ReportDescriptor& NoteCountGenerator::Descriptor() const {
    // A function-local static is built once, even when several threads arrive together, and the
    // returned reference stays valid for the whole program.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"note contabile", "număr note"},
    };
    return descriptor;
}

// The ids are a contract: they name the JSON properties and the CSV header, and BuildXlsx looks up
// its cells by them. Renaming one means changing those lookups and whoever reads the files. The
// order matters too, because PrintedTexts fills the PDF cells by position.
const ReportColumns<NoteCountRow>& NoteCountGenerator::Columns() {
    static const ReportColumns<NoteCountRow> columns({
        {.id = "Luna",
         .heading = "Luna",
         .width = {.pdf_cm = 6.6, .xlsx = 22},
         .value = [](const NoteCountRow& r) -> ReportValue { return r.luna; }},
        {.id = "Note",
         .heading = "Note",
         .width = {.pdf_cm = 4, .xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kCount,
         .value = [](const NoteCountRow& r) -> ReportValue { return r.note; }},
        {.id = "Randuri",
         .heading = "Rânduri",
         .width = {.pdf_cm = 4, .xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kCount,
         .value = [](const NoteCountRow& r) -> ReportValue { return r.randuri; }},
        {.id = "RanduriPeNota",
         .heading = "Rânduri / notă",
         .width = {.pdf_cm = 4, .xlsx = 16},
         .alignment = ColumnAlignment::kRight,
         .value = [](const NoteCountRow& r) -> ReportValue { return r.randuri_pe_nota; }},
    });
    return columns;
}

// Goes through NoteCountRow::From with year and month left unset, so a total is rounded by the
// same code as a month. For 48 notes and 125 lines, 2.604... becomes 2.6.
common::Decimal NoteCountGenerator::PerNote(std::int32_t notes, std::int32_t lines) {
    return NoteCountRow::From(NoteCountMonth{.notes = notes, .lines = lines}).randuri_pe_nota;
}

// Borrows the month text from NoteCountRow::From, with the counts left unset, so there is a single
// place that decides how a month is written.
std::string NoteCountGenerator::MonthName(std::int32_t year, std::int32_t month) {
    return NoteCountRow::From(NoteCountMonth{.year = year, .month = month}).luna;
}

// The work happens in the callback given to ReportJob::Run, which supplies the folder and the
// heading and turns the output into a ReportResult. The stop token is passed both to the journal
// query and to the file writer.
ReportResult NoteCountGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                          std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "months"};
    // Declared outside the callback because the months are needed again after Run returns, when
    // they are handed to the result.
    repositories::NoteCountSummary summary;
    ReportResult result =
        ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
            summary.months = journal_.GetNoteCounts(*request.firm, request.from, request.to, stop, request.scope.get());
            // The payload, the PDF layout and the workbook producer all refer to this vector
            // without copying it. It must not grow or go out of scope before WriteAll has
            // returned.
            std::vector<NoteCountRow> rows;
            rows.reserve(summary.months.size());
            for (const NoteCountMonth& month : summary.months) rows.push_back(NoteCountRow::From(month));

            // The firm passes through PrintableFirm first, which leaves a personal numeric code
            // out of the tax id. Putting *request.firm here directly would write that code to the
            // JSON file.
            const NoteCountJsonPayload payload{.firm = SintezaIdentity::PrintableFirm(*request.firm),
                                               .period = {request.from, request.to},
                                               .rows = rows};
            // The layout captures heading and rows by reference, so this content may not be used
            // beyond the callback.
            const ReportPdfContent pdf =
                ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, rows); });
            ReportProducers<NoteCountRow> producers;
            producers.json = ReportJson::Writer(payload);
            // The workbook is built from the span the writer passes in, whereas the PDF layout
            // reads the local rows.
            producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const NoteCountRow> written) {
                BuildXlsx(workbook, heading, written);
            };
            // Only the address is stored: pdf has to outlive the producers, which it does by being
            // declared before them.
            producers.pdf = &pdf;
            const auto base = folder / ReportFileName::Compose(request, kFileStem);
            ReportJobOutput output{.files = writer_.WriteAll(base.string(), Columns(),
                                                             std::span<const NoteCountRow>(rows), producers, stop),
                                   .row_count = static_cast<std::int32_t>(rows.size())};
            // The figures come from the summary's own totals, not from TotalsOf, which serves the
            // printed total lines.
            output.figures =
                fmt::format("{} months, {} notes, {} lines", rows.size(), summary.TotalNotes(), summary.TotalLines());
            return output;
        });
    // A failed run leaves note_counts unset. A successful run without bookings sets it with an
    // empty list of months, so a caller can tell the two apart. The summary is moved from and must
    // not be read after this.
    if (result.Succeeded()) result.note_counts = std::move(summary);
    return result;
}

void NoteCountGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                  std::span<const NoteCountRow> rows) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kLabel, heading);
    const auto columns = Columns().Printed();
    // Styles and title band come before the table, and the definition is added last, so the call
    // order is the order on the page.
    output::PdfTable& table = PdfReport::AddTable(section, columns);
    // The month on the left, the figures on the right.
    const auto add_line = [&](output::PdfRow& row, const std::vector<std::string>& texts) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            PdfReport::SetCell(row, static_cast<int>(i), texts[i],
                               i == 0 ? output::PdfAlignment::kLeft : output::PdfAlignment::kRight);
        }
    };
    for (const NoteCountRow& row : rows) {
        add_line(table.AddRow(), PrintedTexts(row.luna, row.note, row.randuri, row.randuri_pe_nota));
    }
    // The total line is written even without months, so an empty period shows zeros rather than a
    // table with headings alone.
    const Totals totals = TotalsOf(rows);
    add_line(PdfReport::AddTotalRow(table),
             PrintedTexts(kTotalLabel, totals.notes, totals.lines, PerNote(totals.notes, totals.lines)));

    output::PdfParagraph& definition = section.AddParagraph();
    definition.AddFormattedText(std::string(kDefinition), output::PdfFont{.size_pt = 8, .color = kDefinitionColor});
    definition.Format().space_before_cm = 0.5;
}

// Lays out the sheet from top to bottom with one running row number. If the heading sits on row 5
// and there are three months, they take rows 6 to 8, the total row 9 and the definition row 11.
void NoteCountGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                   std::span<const NoteCountRow> rows) {
    const auto& columns = Columns();
    const auto printed = columns.Printed();
    // Zero-based index of the last printed column, used as the right edge of the total row and of
    // the definition band.
    const std::size_t last = printed.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet);
    const int header = sheet.AddFirmHeaderBand(heading, kLabel, printed.size());
    sheet.AddHeading(header, printed);
    // Starts on the heading row, and row is raised before a line is written. The lambda below
    // captures it by reference and so writes to the current row; raising it afterwards would
    // overwrite the heading.
    int row = header;
    // The values as they are, without the printed columns' number formats.
    const auto write_line = [&](std::string_view month, std::int32_t notes, std::int32_t lines,
                                const common::Decimal& per_note) {
        // Cells are found by column id, so reordering the columns does not put a figure under the
        // wrong heading, unlike the positional texts of the PDF.
        sheet.SetText(row, columns.PrintedIndex("Luna"), month);
        sheet.SetValue(row, columns.PrintedIndex("Note"), notes);
        sheet.SetValue(row, columns.PrintedIndex("Randuri"), lines);
        sheet.SetValue(row, columns.PrintedIndex("RanduriPeNota"), per_note);
    };
    for (const NoteCountRow& line : rows) {
        ++row;
        write_line(line.luna, line.note, line.randuri, line.randuri_pe_nota);
    }
    const Totals totals = TotalsOf(rows);
    ++row;
    write_line(kTotalLabel, totals.notes, totals.lines, PerNote(totals.notes, totals.lines));
    sheet.StyleTotalRow(ReportSheet::Cells(row, 0, last));

    // Two rows below the total, which leaves one empty row between the table and the definition.
    sheet.AddBand(ReportSheet::Cells(row + 2, 0, last), kDefinition, {.font_size = 9, .wrap_text = true});
    // These repeat the .xlsx widths given in Columns(), in the same order; a column added or
    // resized there needs the same change here.
    const double widths[] = {22, 12, 12, 16};
    sheet.SetColumnWidths(widths);
    sheet.FreezeHeader(header);
}

}  // namespace tallyvane::reports
