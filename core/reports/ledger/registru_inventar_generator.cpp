/*
 * Turns a firm's trial balance into the inventory register: balances are rolled up to synthetic
 * accounts, reduced to classes 1 to 5, sorted, numbered and written out. Generate reads the data
 * and builds the lines once, then hands the same lines to the JSON, workbook and PDF producers.
 * One column table supplies headings, widths and values to both printed layouts, so they stay in
 * step. The producers refer to locals of the job callback, so those must stay unchanged until
 * WriteAll returns.
 */
#include "core/reports/ledger/registru_inventar_generator.h"

#include <algorithm>
#include <utility>

#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_heading.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/ledger/account_names.h"
#include "core/reports/ledger/registru_jurnal_sintetic_generator.h"
#include "core/reports/ledger/trial_balance_sintetic_generator.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/synthetic_account.h"
#include "core/repositories/ledger/trial_balance_repository.h"

namespace tallyvane::reports {

namespace {

using Row = RegistruInventarRow;

// Heading of the group that spans the Difference and Cause columns.
constexpr std::string_view kDifferences = "Diferențe din evaluare (de înregistrat)";
constexpr double kNoteFontPt = 8;
constexpr double kSubtitleFontPt = 9;

//! A paragraph of secondary text: the subtitle and the notes.
output::PdfParagraph& AddSecondary(output::PdfSection& section, std::string text, double size_pt) {
    // The returned reference is to the paragraph held by the section, so callers can go on to set
    // italics, alignment or spacing on it.
    output::PdfParagraph& paragraph = section.AddParagraph(std::move(text));
    paragraph.Format().font.size_pt = size_pt;
    paragraph.Format().font.color = PdfReport::kSecondaryText;
    return paragraph;
}

}  // namespace

// The table is built on the first call and shared afterwards. The ids in the groups must match the
// column ids, and BuildPdf looks up "AccountCode" by name. InventoryValue reads the same field as
// Value, so Difference is a constant zero and Cause stays blank. The PDF widths add up to 18.6 cm
// on a portrait page, so a wider column has to take its space from another, as the fitting steps
// in BuildPdf do with the name column.
const ReportColumns<Row>& RegistruInventarRow::Columns() {
    static const ReportColumns<Row> columns(
        {
            {.id = "Number",
             .heading = "Nr. crt.",
             .width = {.pdf_cm = 1.1, .xlsx = 8},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kCount,
             .value = [](const Row& r) -> ReportValue { return r.number; },
             .use = ColumnUse::kPrint},
            {.id = "AccountCode",
             .heading = "Cont",
             .width = {.pdf_cm = 1.9, .xlsx = 12},
             .value = [](const Row& r) -> ReportValue { return r.account_code; }},
            {.id = "AccountName",
             .heading = "Recapitulația elementelor inventariate",
             .width = {.pdf_cm = 5.6, .xlsx = 35},
             .value = [](const Row& r) { return ReportValue(r.account_name); }},
            {.id = "Value",
             .heading = "Valoarea contabilă",
             .width = {.pdf_cm = 3.0, .xlsx = 14},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kMoney,
             .value = [](const Row& r) -> ReportValue { return r.value; }},
            {.id = "InventoryValue",
             .heading = "Valoarea de inventar",
             .width = {.pdf_cm = 3.0, .xlsx = 14},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kMoney,
             .value = [](const Row& r) -> ReportValue { return r.value; },
             .use = ColumnUse::kPrint},
            {.id = "Difference",
             .heading = "Valoare",
             .width = {.pdf_cm = 2.4, .xlsx = 14},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kMoney,
             .value = [](const Row&) -> ReportValue { return common::Decimal(); },
             .use = ColumnUse::kPrint},
            {.id = "Cause",
             .heading = "Cauze",
             .width = {.pdf_cm = 1.6, .xlsx = 25},
             .value = [](const Row&) { return ReportValue(); },
             .use = ColumnUse::kPrint},
        },
        {ColumnGroup{.ids = {"Number", "AccountCode", "AccountName", "Value", "InventoryValue"}},
         ColumnGroup{.heading = kDifferences, .ids = {"Difference", "Cause"}}});
    return columns;
}

// A null logger is replaced by the one registered under this type's name. The repositories and the
// writer come in by reference and are used again by each Generate call.
RegistruInventarGenerator::RegistruInventarGenerator(repositories::TrialBalanceRepository& balances,
                                                     repositories::ChartOfAccountsRepository& chart,
                                                     const ReportFileWriter& writer, common::Logger logger)
    : balances_(balances),
      chart_(chart),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.RegistruInventarGenerator")) {}

// Looks at the first character alone: "401" passes, "607" does not. The empty test has to come
// first because front() on an empty string is undefined. A leading space would fail the test,
// which is why Build trims the code beforehand.
bool RegistruInventarGenerator::IsInventoriedClass(std::string_view code) {
    return !code.empty() && code.front() >= '1' && code.front() <= '5';
}

// Expects rows already rolled up to synthetic accounts: it does not merge, so two rows with the
// same code would give two lines.
std::vector<Row> RegistruInventarGenerator::Build(std::span<const repositories::BalantaRow> rows) {
    std::vector<Row> lines;
    for (const repositories::BalantaRow& row : rows) {
        if (!repositories::SyntheticAccount::IsAcceptable(row.account_code)) continue;
        std::string code = common::Trim(row.account_code);
        if (!IsInventoriedClass(code)) continue;
        const common::Decimal closing = row.ClosingBalance();
        // An account drops out when both year totals and the closing balance are zero. One with
        // 500 debit, 500 credit and a zero balance stays, with value 0. ScopeNoteFor tells the
        // reader this same rule, so the two must change together.
        if (row.current_year_debit_total.IsZero() && row.current_year_credit_total.IsZero() && closing.IsZero())
            continue;
        // The value is printed without its sign: a closing balance of -1200 becomes 1200. The
        // number is left for later, since the final order is not known yet.
        lines.push_back(Row{.account_code = std::move(code), .account_name = row.account_name, .value = closing.Abs()});
    }
    // Codes compare as text, not as numbers, so 1012 comes before 121 and 4111 before 512. The
    // stable sort keeps equal codes in the order of the input.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Row& a, const Row& b) { return a.account_code < b.account_code; });
    // Numbering after the filter and the sort gives 1 to n without gaps, in printed order.
    std::int32_t number = 0;
    for (Row& line : lines) line.number = ++number;
    return lines;
}

// Both layouts pass the last day of the period, the day the balances are stated for, and so print
// the same sentence.
std::string RegistruInventarGenerator::SubtitleFor(std::chrono::year_month_day date) {
    return "Situația elementelor de natura activelor, datoriilor și capitalurilor proprii la data de " +
           common::RoCulture::Format(date, "dd.MM.yyyy");
}

// The callers pass the year of the period's first day. The text puts into words the filters in
// Build and the roll-up in Generate.
std::string RegistruInventarGenerator::ScopeNoteFor(int year) {
    return "Conturi sintetice din clasele 1–5, cu rulaj în anul " + std::to_string(year) +
           " sau cu sold la data de mai sus. Analiticele sunt cumulate la contul sintetic.";
}

// Built once and returned by reference. Generate has no check of the firm's kind itself; it passes
// this descriptor, with its applies_to, to ReportJob::Run.
const ReportDescriptor& RegistruInventarGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"registrul inventar", "registru inventar", "inventariere", "inventar", "14-1-2",
                    "elemente inventariate"},
    };
    return descriptor;
}

ReportResult RegistruInventarGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                 std::stop_token stop) {
    // The firm is dereferenced before the job starts, so the request must carry one.
    const models::FirmInfo& firm = *request.firm;
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "elements", .names_period = true};
    // The callback captures by reference and uses the request, the stop token and this generator,
    // so it has to run before Generate returns.
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // Every account, whatever the run's account filter: the register is the firm's whole statement.
        const std::vector<repositories::BalantaRow> balance =
            balances_.Get(firm, request.from, request.to, {}, stop, request.balance_cache.get(), request.scope.get());
        // The chart supplies the names of the synthetic accounts, which the roll-up puts on its
        // summed rows.
        const auto chart = chart_.GetAll(firm, stop, request.scope.get());
        // Rolling up comes before filtering, so the zero test in Build sees the sums: 4111.01 and
        // 4111.02 are judged together and give one line, 4111.
        const std::vector<Row> rows = Build(
            TrialBalanceSinteticGenerator::RollUp(balance, RegistruJurnalSinteticGenerator::SyntheticNames(chart)));

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // A view, not a copy: the payload and the PDF layout both read rows through it, so the
        // vector must not be resized from here on.
        const std::span<const Row> lines(rows);
        const ListJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                      .period = {request.from, request.to},
                                      .list_name = "rows",
                                      .rows = ReportFileWriter::ViewOf(lines)};
        // Only stores the layout; BuildPdf runs when the writer asks for the document. The
        // producers hold a pointer to this local, so it must stay in scope through WriteAll.
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, lines); });
        ReportProducers<Row> producers;
        producers.json = ReportJson::Writer(payload);
        // Lays out the rows the writer passes in, not the captured lines.
        producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const Row> written) {
            BuildXlsx(workbook, heading, written);
        };
        producers.pdf = &pdf;
        // The count is of register lines after the filter, not of trial balance rows.
        return ReportJobOutput{.files = writer_.WriteAll(base.string(), lines, producers, stop),
                               .row_count = static_cast<std::int32_t>(rows.size()),
                               .rows_detail = " at " + common::RoCulture::Format(request.to, "dd.MM.yyyy")};
    });
}

// Without lines the page ends after the subtitle and the empty-register text, with no table, notes
// or signatures.
void RegistruInventarGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                         std::span<const Row> rows) {
    const auto& columns = Row::Columns();
    const auto printed = columns.Printed();
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    output::PdfParagraph& subtitle = AddSecondary(section, SubtitleFor(heading.to), kSubtitleFontPt);
    subtitle.Format().font.italic = true;
    subtitle.Format().space_after_cm = 0.35;
    subtitle.SetAlignment(output::PdfAlignment::kCenter);
    if (rows.empty()) {
        section.AddParagraph(std::string(kEmptyRegister));
        return;
    }
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // AddTable has already put in the heading rows, so this count is the index of the first line,
    // where the zebra pattern starts.
    const int first = table.RowCount();
    std::vector<PdfReport::UnbrokenText> codes;
    for (const Row& row : rows) codes.push_back({row.account_code});
    // The position among printed columns: Number is 0 and the code is 1, so code + 1 is the
    // account name, the column that gives up width when codes or amounts need more.
    const auto code = static_cast<int>(columns.PrintedIndex("AccountCode"));
    PdfReport::FitColumnToTexts(table, code, code + 1, 3.0, codes);
    for (const Row& row : rows) PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(row));
    PdfReport::ApplyZebra(table, first, static_cast<int>(rows.size()));
    // No amount breaks: the amounts' columns widen from the name, as the codes' does.
    AmountColumnFit::FitTable(table, printed, code + 1, 3.0);
    // The notes never stand alone on a page after the table.
    table.keep_with_next = true;
    AddNotes(section, heading);
    // A missing administrator or preparer leaves the name blank, but the signatory's role still
    // gets its place.
    PdfReport::AddSignatureBlock(
        section, {PdfSignatory{std::string(kAdministrator), heading.firm->administrator_name.value_or("")},
                  PdfSignatory{std::string(kAccountant), heading.preparer.value_or("")}});
}

// Called by BuildPdf when there are lines. The larger gap sets the notes off from the table and
// the smaller one keeps the two together.
void RegistruInventarGenerator::AddNotes(output::PdfSection& section, const ReportHeading& heading) {
    AddSecondary(section, std::string(kValuationNote), kNoteFontPt).Format().space_before_cm = 0.35;
    AddSecondary(section, ScopeNoteFor(static_cast<int>(heading.from.year())), kNoteFontPt).Format().space_before_cm =
        0.1;
}

// Carries the same subtitle, lines and notes as the page, but no signature block. An empty
// register gets its text two rows below the subtitle, where the heading would stand.
void RegistruInventarGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                          std::span<const Row> rows) {
    const auto& columns = Row::Columns();
    const auto printed = columns.Printed();
    // An inclusive zero-based index: seven printed columns give 6, and the bands reach to it.
    const std::size_t last = printed.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName);
    const int band = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    sheet.AddBand(ReportSheet::Cells(band, 0, last), SubtitleFor(heading.to),
                  {.horizontal = output::XlsxHorizontalAlignment::Center});
    if (rows.empty()) {
        sheet.SetText(band + 2, 0, kEmptyRegister);
        return;
    }
    // One blank row separates the subtitle from the heading. If band is 3, the heading starts at
    // 5, its two rows put the first line at 7, three lines end at 9 and the notes go to 11 and 12.
    const int heading_row = band + 2;
    const int first = sheet.AddHeading(heading_row, printed);
    // AddHeading returns the first row below the heading, so first - 1 is its last row. Wrapping
    // lets long headings fit narrow columns.
    sheet.Style(ReportSheet::Block(heading_row, 0, first - 1, last), {.wrap_text = true});
    int row = first;
    for (const Row& line : rows) sheet.SetCells(row++, printed, columns.PrintedValues(line));
    // After the loop row is one past the last line, so row + 1 leaves a blank row before the
    // notes.
    sheet.AddBand(ReportSheet::Cells(row + 1, 0, last), kValuationNote, {.wrap_text = true});
    sheet.AddBand(ReportSheet::Cells(row + 2, 0, last), ScopeNoteFor(static_cast<int>(heading.from.year())),
                  {.wrap_text = true});
    // Done once the cells are filled, and given the range of the lines alone, which leaves the
    // long note bands out of it.
    sheet.SetColumnWidths(printed, first, row - 1);
    // The freeze takes in everything down to the last heading row, so the column headings stay in
    // view while the lines scroll.
    sheet.FreezeHeader(first - 1);
}

}  // namespace tallyvane::reports
