/*
 * Reads the period's ledger lines once, drops the off-balance-sheet ones when the setting asks for
 * it, and spools the rest for every output format to read back. The spool must be full before any
 * format starts, since the day subtotals, the totals and the longest account codes come from it.
 * One column table serves the data files and the printed layouts, each with its own order. The PDF
 * and the workbook ask the spool what stands at each printed position, a ledger line or a day's
 * subtotal, and make their rows on demand.
 */
#include "core/reports/ledger/registru_jurnal_generator.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "core/common/ro_culture.h"
#include "core/common/romanian_numerals.h"
#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_cell_text.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/ledger/registru_jurnal_lines.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/ledger/synthetic_account.h"

namespace tallyvane::reports {

namespace {

using repositories::RegistruJurnalRow;
using Row = RegistruJurnalRow;

constexpr output::PdfColor kSubtotalShading = output::PdfColor::FromHex("#F7F7F7");
constexpr output::PdfColor kSubtotalTopBorder = output::PdfColor::FromHex("#C8C8C8");
constexpr double kCellFontPt = 9;
//! The explanation keeps room for a few words when the account columns widen.
constexpr double kDescriptionMinCm = 3.5;

// A missing account is not off the balance sheet, so a line with one account is judged by that one
// alone.
bool OffBalanceSheet(const std::optional<std::string>& account) {
    return account && repositories::SyntheticAccount::IsOffBalanceSheet(*account);
}

//! The amounts of a subtotal or total under the printed columns, from the debit on.
std::vector<ReportValue> AmountValues(const common::Decimal& debit, const common::Decimal& credit) {
    // Starts with five empty values, so the debit lands at index 5 and the credit at 6, their
    // places in the printed order. Callers write from kLabelColumns on and never touch the label's
    // cells.
    std::vector<ReportValue> values(RegistruJurnalGenerator::kLabelColumns);
    values.emplace_back(debit);
    values.emplace_back(credit);
    return values;
}

}  // namespace

// A null logger is replaced here, so Generate can pass logger_ on without a check.
RegistruJurnalGenerator::RegistruJurnalGenerator(repositories::RegistruJurnalRepository& journal,
                                                 repositories::SignaturesRepository& signatures,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : journal_(journal),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruJurnalGenerator")) {}

// The list's order is that of the files; the group at the end gives the printed order, where the
// date comes before the document and the entry type is absent. Debit and Credit must stay last in
// the group, right after kLabelColumns other columns, or the subtotals and the total fall under
// the wrong headings. The printed widths add up to 18.6 cm of the 21 cm of a portrait A4 page, so
// a wider column has to take its room from another.
const ReportColumns<Row>& RegistruJurnalGenerator::Columns() {
    static const ReportColumns<Row> columns(
        {
            {.id = "DocumentNumber",
             .heading = "Document",
             .width = {.pdf_cm = 2.2, .xlsx = 12},
             .value = [](const Row& r) { return ReportValue(r.document_number); }},
            {.id = "Date",
             .heading = "Data",
             .width = {.pdf_cm = 2.2, .xlsx = 12},
             .format = ColumnFormat::kDate,
             .value = [](const Row& r) -> ReportValue { return r.date; }},
            {.id = "Description",
             .heading = "Explicație",
             .width = {.pdf_cm = 5.1, .xlsx = 30, .xlsx_fit_max = 80},
             .value = [](const Row& r) { return ReportValue(r.description); }},
            {.id = "DebitAccount",
             .heading = "Cont D",
             .width = {.pdf_cm = 1.8, .xlsx = 12},
             .value = [](const Row& r) { return ReportValue(r.debit_account); }},
            {.id = "CreditAccount",
             .heading = "Cont C",
             .width = {.pdf_cm = 1.8, .xlsx = 12},
             .value = [](const Row& r) { return ReportValue(r.credit_account); }},
            {.id = "Debit",
             .heading = "Debit",
             .width = {.pdf_cm = 2.7, .xlsx = 14},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kMoney,
             .value = [](const Row& r) -> ReportValue { return r.debit; }},
            {.id = "Credit",
             .heading = "Credit",
             .width = {.pdf_cm = 2.8, .xlsx = 14},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kMoney,
             .value = [](const Row& r) -> ReportValue { return r.credit; }},
            {.id = "EntryType",
             .heading = "Tip",
             .value = [](const Row& r) { return ReportValue(r.entry_type); },
             .use = ColumnUse::kFiles},
        },
        {ColumnGroup{
            .ids = {"Date", "DocumentNumber", "DebitAccount", "CreditAccount", "Description", "Debit", "Credit"}}});
    return columns;
}

// One account of class 8 or 9 on either side is enough to take the whole line out.
bool RegistruJurnalGenerator::IsOnBalanceSheet(const Row& line) {
    return !OffBalanceSheet(line.debit_account) && !OffBalanceSheet(line.credit_account);
}

// Applies to a list the same test that Generate applies to each line as it arrives.
std::vector<Row> RegistruJurnalGenerator::WithoutOffBalanceSheet(std::span<const Row> lines) {
    std::vector<Row> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept), &IsOnBalanceSheet);
    return kept;
}

// A single line has its own full sentence because the Romanian verb changes with the number. The
// tail for several lines begins with a space, so it can follow the counted noun directly.
std::optional<std::string> RegistruJurnalGenerator::ComposeOmissionNote(std::int64_t count) {
    if (count < 1) return std::nullopt;
    if (count == 1) return std::string(kOmittedOne);
    return common::RomanianNumerals::WithNoun(count, "rânduri") + std::string(kOmittedManyTail);
}

std::string RegistruJurnalGenerator::DaySubtotalLabel(std::chrono::year_month_day day) {
    return "Subtotal " + common::RoCulture::Format(day, "dd.MM.yyyy");
}

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const ReportDescriptor& RegistruJurnalGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kDeclineNote),
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"registru jurnal", "note contabile", "jurnal"},
        .ticked_by_default = true,
    };
    return descriptor;
}

ReportResult RegistruJurnalGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                               std::stop_token stop) {
    // The request must carry a firm: it is dereferenced before the job starts.
    const models::FirmInfo& firm = *request.firm;
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows", .names_period = true};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // Declared first in the job, so it outlives the payload and the layouts below, whose
        // readers are built on it.
        RegistruJurnalLines lines;
        std::int64_t omitted = 0;
        journal_.Read(
            firm, request.from, request.to,
            [&](Row&& line) {
                // Lines are counted as omitted only when the setting is off. They never reach the
                // spool, so the subtotals, the totals and the row count leave them out too.
                if (!LedgerOptions::From(request.options).include_off_balance_sheet && !IsOnBalanceSheet(line)) {
                    ++omitted;
                    return;
                }
                lines.Append(line);
            },
            stop, request.scope.get(), request.balance_cache.get());
        // Only the PDF prints the signatures; the workbook layout does not receive them.
        const models::ReportSignatures signatures =
            signatures_.Get(firm, std::string(kSignatureCode), stop, request.scope.get());

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // Each format reads the spool with its own reader, one after the other.
        const auto rows = [&lines] {
            // Each call of rows() makes a new reader. The returned function shares ownership of
            // it, so the reader stays alive after this lambda has returned.
            auto reader = std::make_shared<RegistruJurnalLines::Reader>(lines);
            return ReportFileWriter::RowsView{Columns().FileNames(), lines.Count(),
                                              [reader](std::size_t i) { return Columns().FileValues(reader->At(i)); }};
        };
        const ListJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                      .period = {request.from, request.to},
                                      .list_name = "rows",
                                      .rows = rows()};
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, lines, signatures); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, lines); };
        // The row count is that of ledger lines; day subtotals are not in it, unlike in
        // PrintedCount().
        ReportJobOutput output{
            .files = writer_.WriteAllRows(base.string(), rows(), ReportJson::Writer(payload), workbook, &pdf, stop),
            .row_count = static_cast<std::int32_t>(lines.Count())};
        // The detail, the note and the setting's name are filled in together, and stay unset when
        // nothing was left out. With three lines omitted the detail starts with "; 3 rand(uri)".
        if (omitted > 0) {
            output.rows_detail = "; " + std::to_string(omitted) + " rand(uri) cu conturi in afara bilantului omis(e)";
            output.omission_note = ComposeOmissionNote(omitted);
            output.omission_setting = std::string(kOmissionSetting);
        }
        return output;
    });
}

void RegistruJurnalGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                       const RegistruJurnalLines& lines, const models::ReportSignatures& signatures) {
    const auto& columns = Columns();
    const auto printed = columns.Printed();
    // Positions are looked up by id in the printed order, where these three are now 2, 3 and 4, so
    // a change of order in Columns() needs no change here.
    const int debit_column = static_cast<int>(columns.PrintedIndex("DebitAccount"));
    const int credit_column = static_cast<int>(columns.PrintedIndex("CreditAccount"));
    const int description_column = static_cast<int>(columns.PrintedIndex("Description"));
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    output::PdfTable& table = PdfReport::AddTable(section, printed);

    // No account code breaks: the two account columns widen from the explanation.
    for (const auto& [column, codes] : {std::pair{debit_column, &lines.LongestDebitAccounts()},
                                        std::pair{credit_column, &lines.LongestCreditAccounts()}}) {
        // Both account columns draw on the same reserve, the debit column first: the explanation
        // starts at 5.1 cm and keeps at least 3.5, which leaves 1.6 cm for the two together.
        std::vector<PdfReport::UnbrokenText> texts;
        for (const std::string& code : *codes) texts.push_back({code});
        PdfReport::FitColumnToTexts(table, column, description_column, kDescriptionMinCm, texts);
    }

    const auto cell_text = std::make_shared<output::PdfCellText>(kCellFontPt);
    // The row function holds its own share of the reader and the text helper because it is still
    // called while pages are drawn, after this method has returned. The spool is held only by
    // reference and must live until the document is finished.
    const auto reader = std::make_shared<RegistruJurnalLines::Reader>(lines);
    const auto fill = [&lines, cell_text, reader, printed](std::size_t number, output::PdfRow& row) {
        const RegistruJurnalLines::Printed item = lines.PrintedAt(number);
        if (item.subtotal) {
            // For a subtotal the index counts days; for a line it counts spooled lines.
            const RegistruJurnalLines::Day& day = lines.Days()[item.index];
            row.Format().font.bold = true;
            row.shading = kSubtotalShading;
            row.top_border = output::PdfBorder{0.5, kSubtotalTopBorder};
            // Merging four cells to the right makes the label span all five label columns. The
            // amounts are then written from column 5 on, so they leave the merged cell alone.
            row.Cell(0).SetMergeRight(static_cast<int>(kLabelColumns) - 1);
            PdfReport::SetCell(row, 0, DaySubtotalLabel(day.date), output::PdfAlignment::kRight);
            PdfReport::SetCells(row, printed, AmountValues(day.debit, day.credit), kLabelColumns);
            return;
        }
        const std::vector<ReportValue> values = Columns().PrintedValues(reader->At(item.index));
        for (std::size_t i = 0; i < printed.size(); ++i) {
            const auto column = static_cast<int>(i);
            // Null when the value holds no string, as for a line without a credit account; the
            // cell is then printed blank.
            const auto* text = std::get_if<std::string>(&values[i].value);
            if (printed[i].format == ColumnFormat::kText) {
                // Saga pads its texts; a word wider than its column is cut, never left to overflow.
                cell_text->SetCell(row, column, text ? common::TrimEnd(*text) : std::string(),
                                   output::PdfAlignment::kLeft);
            } else {
                // Dates and amounts are formatted by their column instead, and only the columns
                // marked for it are aligned to the right.
                PdfReport::SetCell(row, column, PdfReport::CellText(printed[i], values[i]),
                                   printed[i].alignment == ColumnAlignment::kRight ? output::PdfAlignment::kRight
                                                                                   : output::PdfAlignment::kLeft);
            }
        }
        // A day's last line goes with its subtotal at a page break.
        if (lines.PrintedAt(number + 1).subtotal) row.keep_with = 1;
    };
    // The body is made as the pages are laid out and drawn, never held whole.
    table.MakeRows(static_cast<int>(lines.PrintedCount()),
                   [fill](int number, output::PdfRow& row) { fill(static_cast<std::size_t>(number), row); });

    // Added after the body's rows so that it closes the table. The sums come from the spool, which
    // spares a second pass over the lines.
    output::PdfRow& total = PdfReport::AddTotalRow(table);
    total.Cell(0).SetMergeRight(static_cast<int>(kLabelColumns) - 1);
    PdfReport::SetCell(total, 0, "TOTAL", output::PdfAlignment::kRight);
    PdfReport::SetCells(total, printed, AmountValues(lines.Debit(), lines.Credit()), kLabelColumns);
    PdfReport::AddJournalSignatureBlock(section, signatures, heading);
}

void RegistruJurnalGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                        const RegistruJurnalLines& lines) {
    const auto& columns = Columns();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName);
    const int heading_row = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    const int first = sheet.AddHeading(heading_row, printed);
    const auto count = static_cast<int>(lines.PrintedCount());
    // The body fills count rows from first on, and the total takes the next one. With first at 6
    // and five printed rows, the body is rows 6 to 10 and the total is row 11.
    const int total_row = first + count;
    sheet.SetColumnWidths(printed, first, total_row);
    // The row just above the body is the last heading row, so the headings stay in view while the
    // lines scroll.
    sheet.FreezeHeader(first - 1);

    const auto reader = std::make_shared<RegistruJurnalLines::Reader>(lines);
    // One row more than the body is streamed, for the total. The row function copies the sheet,
    // the columns and the shared reader, but refers to the spool, which must live until the rows
    // are written.
    sheet.StreamRows(first, count + 1, [sheet, &lines, reader, printed, count](int index, int row) {
        // Handled before PrintedAt is asked, since this index lies past the last printed position.
        if (index == count) {
            sheet.AddTotalRow(row, printed, AmountValues(lines.Debit(), lines.Credit()), kLabelColumns);
            return;
        }
        const RegistruJurnalLines::Printed item = lines.PrintedAt(static_cast<std::size_t>(index));
        if (!item.subtotal) {
            std::vector<ReportValue> values = Columns().PrintedValues(reader->At(item.index));
            // Removes the padding at the end of the texts, as the PDF does; the values are this
            // row's own copies, so the spool is not changed.
            for (ReportValue& value : values) {
                if (auto* text = std::get_if<std::string>(&value.value)) *text = common::TrimEnd(*text);
            }
            sheet.SetCells(row, printed, values);
            return;
        }
        const RegistruJurnalLines::Day& day = lines.Days()[item.index];
        // The band covers columns 0 to 4 and the amounts go into 5 and 6. Bold is set last, over
        // the whole row, so that it takes in both the label and the amounts.
        sheet.AddBand(ReportSheet::Cells(row, 0, kLabelColumns - 1), DaySubtotalLabel(day.date),
                      {.horizontal = output::XlsxHorizontalAlignment::Right});
        sheet.SetCells(row, printed, AmountValues(day.debit, day.credit), kLabelColumns);
        sheet.Style(ReportSheet::Cells(row, 0, printed.size() - 1), {.bold = true});
    });
}

}  // namespace tallyvane::reports
