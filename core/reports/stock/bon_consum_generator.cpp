/*
 * Turns consumption rows into printed vouchers, a section of ledger notes, data files and a
 * workbook. Group gathers the voucher lines by voucher id and skips the ledger notes, which
 * BuildPdf and BuildXlsx collect separately and place after the vouchers. Generate reads the rows
 * once and fetches the signatures when there is at least one voucher. PDF rows and sheet rows are
 * made late, through callables that hold pointers into those rows, so the rows must outlive the
 * rendering and the saving, while the lists of pointers are shared with or copied into the
 * callables.
 */
#include "core/reports/stock/bon_consum_generator.h"

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <memory>
#include <utility>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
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
#include "core/reports/framework/report_sheet.h"
#include "core/reports/stock/stock_form.h"
#include "core/reports/stock/stock_json_payload.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/operations/bon_consum_repository.h"
#include "core/repositories/operations/bon_consum_row.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::BonConsumRow;

namespace {

using R = BonConsumRow;

constexpr std::string_view kQuantityFormat = "#,##0.000";
constexpr std::string_view kUnitPriceFormat = "#,##0.0000";

// Drops the time of day: 5 March 14:30 becomes 5 March. Flooring, unlike a plain cast that cuts
// toward zero, also keeps moments before 1970 on their own day.
std::chrono::year_month_day DayOf(data::DbDateTime moment) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(moment)};
}

//! The voucher form's table of lines, as printed on the page.
const ReportColumns<R>& VoucherLines() {
    // The widths add up to 18.6 cm, the same as the voucher's heading and signature grids in
    // BonTable, so the parts line up at both edges. Quantity and price go through the form's own
    // formatters and need no column format here, while "Value" relies on the money format.
    static const ReportColumns<R> columns({
        {.id = "ProductName",
         .heading = "Denumire",
         .width = {.pdf_cm = 6.2},
         .value = [](const R& r) { return ReportValue(r.product_name); }},
        {.id = "ProductCode",
         .heading = "Cod",
         .width = {.pdf_cm = 2.0},
         .value = [](const R& r) { return ReportValue(r.product_code); }},
        {.id = "Unit",
         .heading = "UM",
         .width = {.pdf_cm = 1.1},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.unit); }},
        {.id = "Type",
         .heading = "Tip",
         .width = {.pdf_cm = 2.3},
         .value = [](const R& r) { return ReportValue(r.type); }},
        {.id = "Quantity",
         .heading = "Cantitate",
         .width = {.pdf_cm = 2.5},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(StockForm::Quantity(r.quantity)); }},
        {.id = "UnitPrice",
         .heading = "Preț",
         .width = {.pdf_cm = 2.2},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(StockForm::UnitPrice(r.unit_price)); }},
        {.id = "Value",
         .heading = "Valoare",
         .width = {.pdf_cm = 2.3},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.value); }},
    });
    return columns;
}

//! The ledger section's table.
const ReportColumns<R>& LedgerLines() {
    // These six widths also add up to 18.6 cm, so the ledger table is as wide as the vouchers
    // before it. A change to one width should be balanced in another.
    static const ReportColumns<R> columns({
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 2.2},
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return DayOf(r.date); }},
        {.id = "DocumentNumber",
         .heading = "Document",
         .width = {.pdf_cm = 2.0},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.document_number); }},
        {.id = "Explanation",
         .heading = "Explicație",
         .width = {.pdf_cm = 8.0},
         .value = [](const R& r) { return ReportValue(r.explanation); }},
        {.id = "DebitAccount",
         .heading = "Cont debitor",
         .width = {.pdf_cm = 2.1},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.debit_account); }},
        {.id = "CreditAccount",
         .heading = "Cont creditor",
         .width = {.pdf_cm = 2.1},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.credit_account); }},
        {.id = "Value",
         .heading = "Valoare",
         .width = {.pdf_cm = 2.2},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.value); }},
    });
    return columns;
}

// Takes pointers, so it serves both a voucher's lines and the ledger notes. Each pointer must be
// non-null.
Decimal SumOf(std::span<const R* const> lines) {
    Decimal sum;
    for (const R* line : lines) sum += line->value;
    return sum;
}

//! The grids a voucher's parts are laid on: its heading, its lines, the signatures.
enum BonGrid : std::size_t { kHeadingGrid, kLinesGrid, kSignaturesGrid };

std::shared_ptr<const StockFormTable> BonTable() {
    // The grids are listed in the order of BonGrid: heading at 0, lines at 1, signatures at 2. The
    // enum values are used as positions in this list, so the two must be changed together. The
    // middle grid takes its widths from VoucherLines(), and the other two are set by hand to the
    // same total: 2.0 + 2.6 + 4.4 + 9.6 and 9.3 + 9.3 both make 18.6.
    std::vector<double> lines;
    for (const PrintedColumn& column : VoucherLines().Printed()) lines.push_back(column.width.pdf_cm);
    return std::make_shared<const StockFormTable>(
        std::vector<std::vector<double>>{{2.0, 2.6, 4.4, 9.6}, std::move(lines), {9.3, 9.3}});
}

//! One voucher as rows of the vouchers' table: the firm, the voucher, its
//! lines with their total and the signatures.
StockFormTable::Rows BonRows(const ReportHeading& heading, const BonConsumGenerator::Voucher& lines,
                             const models::ReportSignatures& signatures) {
    using output::PdfAlignment;
    // Needs a voucher with at least one line, which Group guarantees. The number, date, warehouse,
    // explanation and both signatories are read from this first line; if later lines of the
    // voucher differ in these, the form does not show it.
    const R& first = *lines.front();
    StockFormTable::Rows rows;
    StockForm::AddFirmIdentity(rows, *heading.firm);
    rows.push_back(StockForm::TextLine("Bon de consum", {.size_pt = 12,
                                                         .bold = true,
                                                         .alignment = PdfAlignment::kCenter,
                                                         .space_after_cm = 0.25,
                                                         .keep_with_next = true}));
    StockForm::AddFormHead(
        rows, kHeadingGrid, {"Nr. int.", "Data", "Gestiune", "Explicație"},
        {first.document_number.value_or(""), common::RoCulture::Format(DayOf(first.date), "dd.MM.yyyy"),
         first.warehouse.value_or(""), first.explanation.value_or("")});

    const auto& columns = VoucherLines();
    // The heading row and the line rows must use the same grid and the same printed columns, or
    // the values would not stand under their headings.
    rows.push_back(StockForm::HeadingRow(kLinesGrid, columns.Printed()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The callable runs later, when the row is drawn, so it captures the line pointer, the
        // index and the last flag by value; the loop variables are gone by then. With three lines,
        // the flag is true for index 2. The columns are fetched again inside, which costs little
        // as they are static.
        rows.push_back(
            [line = lines[i], i, last = i + 1 == lines.size()](const StockFormTable& table, output::PdfRow& row) {
                table.SetCells(row, kLinesGrid, VoucherLines().Printed(), VoucherLines().PrintedValues(*line));
                PdfReport::ApplyZebra(row, static_cast<int>(i));
                // The last line takes the total with it.
                if (last) row.keep_with = 1;
            });
    }
    // Looked up by id, so the total stays under "Value" if columns are added or moved.
    const int value_column = static_cast<int>(columns.PrintedIndex("Value"));
    rows.push_back(StockForm::TotalRow(kLinesGrid, {{value_column, SumOf(lines)}}));
    // The names are in the order of their labels: the keeper under "Gestionar", the recipient
    // under "Primitor".
    StockForm::AddSignatureTable(
        rows, kSignaturesGrid, {"Gestionar", "Primitor"},
        {BonConsumGenerator::KeeperOf(first, signatures), BonConsumGenerator::RecipientOf(first, signatures)}, 1.1);
    rows.push_back(StockForm::Gap(0.4, false));
    return rows;
}

// Writes the section's heading, its explanation, the table of notes and their total. The caller
// passes page_break as true when vouchers come before it, so the section starts on a fresh page;
// otherwise it follows the title band.
void RenderLedgerSection(output::PdfSection& section, std::span<const R* const> postings, bool page_break) {
    output::PdfParagraph& heading = section.AddParagraph(std::string(BonConsumGenerator::kLedgerHeading));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 12;
    heading.Format().alignment = output::PdfAlignment::kCenter;
    heading.Format().space_after_cm = 0.2;
    heading.Format().keep_with_next = true;
    if (page_break) heading.Format().page_break_before = true;
    output::PdfParagraph& explanation = section.AddParagraph(std::string(BonConsumGenerator::kLedgerExplanation));
    explanation.Format().font.size_pt = 8.5;
    explanation.Format().font.color = PdfReport::kSecondaryText;
    explanation.Format().space_after_cm = 0.3;
    // With the same setting on the heading above, this ties heading, explanation and table
    // together, so neither paragraph is left alone at the foot of a page.
    explanation.Format().keep_with_next = true;

    const auto& columns = LedgerLines();
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    // The rows are made while the document renders, after this call: the table keeps its own list.
    auto kept = std::make_shared<const std::vector<const R*>>(postings.begin(), postings.end());
    // The list and the printed columns are captured by value because this function's locals no
    // longer exist when the rows are made. The list holds pointers, so the underlying rows still
    // have to be alive at that time.
    table.MakeRows(static_cast<int>(kept->size()), [kept, printed](int index, output::PdfRow& row) {
        PdfReport::SetCells(row, printed, LedgerLines().PrintedValues(*(*kept)[static_cast<std::size_t>(index)]));
        PdfReport::ApplyZebra(row, index);
    });
    output::PdfRow& total = PdfReport::AddTotalRow(table);
    const int value_column = static_cast<int>(columns.PrintedIndex("Value"));
    // "Value" is at index 5, so the first cell takes in the 4 cells to its right and covers
    // columns 0 to 4. The label then sits right-aligned directly before the sum.
    total.Cell(0).SetMergeRight(value_column - 1);
    PdfReport::SetCell(total, 0, "Total:", output::PdfAlignment::kRight);
    PdfReport::SetCell(total, value_column, PdfReport::Money(SumOf(postings)), output::PdfAlignment::kRight);
}

}  // namespace

// All three collaborators are held by reference and must outlive the generator. An empty logger is
// replaced by the named default.
BonConsumGenerator::BonConsumGenerator(repositories::BonConsumRepository& consumption,
                                       repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                                       common::Logger logger)
    : consumption_(consumption),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.BonConsumGenerator")) {}

const ReportDescriptor& BonConsumGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"bon de consum", "bonuri de consum", "consum", "dare in folosinta", "dare în folosință", "gestiune",
                    "stocuri", "obiecte de inventar"},
    };
    return descriptor;
}

const ReportColumns<R>& BonConsumGenerator::Columns() {
    // The fourteen columns serve the data files, the JSON rows and the sheet, and have no PDF
    // widths, since the PDF uses VoucherLines() and LedgerLines(). "Date" passes on the stored
    // moment as it is, whereas the PDF tables cut it to the day first.
    static const ReportColumns<R> columns({
        {.id = "DocumentNumber",
         .heading = "Nr. int.",
         .width = {.xlsx = 10},
         .value = [](const R& r) { return ReportValue(r.document_number); }},
        {.id = "Date",
         .heading = "Data",
         .width = {.xlsx = 12},
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.date; }},
        {.id = "Warehouse",
         .heading = "Gestiune",
         .width = {.xlsx = 25},
         .value = [](const R& r) { return ReportValue(r.warehouse); }},
        {.id = "Explanation",
         .heading = "Explicație",
         .width = {.xlsx = 25},
         .value = [](const R& r) { return ReportValue(r.explanation); }},
        {.id = "ProductName",
         .heading = "Denumire",
         .width = {.xlsx = 25},
         .value = [](const R& r) { return ReportValue(r.product_name); }},
        {.id = "ProductCode",
         .heading = "Cod",
         .width = {.xlsx = 12},
         .value = [](const R& r) { return ReportValue(r.product_code); }},
        {.id = "Unit", .heading = "UM", .width = {.xlsx = 6}, .value = [](const R& r) { return ReportValue(r.unit); }},
        {.id = "Type",
         .heading = "Tip",
         .width = {.xlsx = 18},
         .value = [](const R& r) { return ReportValue(r.type); }},
        {.id = "Quantity",
         .heading = "Cantitate",
         .width = {.xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(r.quantity); }},
        {.id = "UnitPrice",
         .heading = "Preț",
         .width = {.xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(r.unit_price); }},
        {.id = "Value",
         .heading = "Valoare",
         .width = {.xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.value); }},
        {.id = "Source",
         .heading = "Sursă",
         .width = {.xlsx = 16},
         .value = [](const R& r) { return ReportValue(r.source); }},
        {.id = "DebitAccount",
         .heading = "Cont debitor",
         .width = {.xlsx = 14},
         .value = [](const R& r) { return ReportValue(r.debit_account); }},
        {.id = "CreditAccount",
         .heading = "Cont creditor",
         .width = {.xlsx = 14},
         .value = [](const R& r) { return ReportValue(r.credit_account); }},
    });
    return columns;
}

std::vector<BonConsumGenerator::Voucher> BonConsumGenerator::Group(std::span<const R> rows) {
    std::vector<Voucher> vouchers;
    // Maps a voucher id to its position in vouchers. The result keeps the order in which ids first
    // appear, not the order of the ids, and lines of one voucher need not be adjacent. Ids 9, 7, 9
    // give two vouchers: the first with rows 0 and 2, the second with row 1.
    std::map<std::int32_t, std::size_t> index;
    for (const R& row : rows) {
        if (row.IsLedgerNote()) continue;
        // The size before the insertion is the position the new voucher will take, so emplace_back
        // has to follow at once when the id is new. For a known id emplace changes nothing and
        // returns the stored position. A voucher is created just when a line is about to be added,
        // so none is ever empty, and callers rely on this when they call front().
        const auto [at, added] = index.emplace(row.voucher_id, vouchers.size());
        if (added) vouchers.emplace_back();
        vouchers[at->second].push_back(&row);
    }
    return vouchers;
}

std::string BonConsumGenerator::KeeperOf(const R& line, const models::ReportSignatures& signatures) {
    // The keeper named on the line wins; a null or blank one gives way to the first signature
    // line. The null test comes before the dereference, and the choice is left to Signatory
    // together with the dots.
    return StockForm::Signatory(line.keeper && !common::IsBlank(*line.keeper) ? line.keeper : signatures.line1, kDots);
}

std::string BonConsumGenerator::RecipientOf(const R& line, const models::ReportSignatures& signatures) {
    // Same rule as KeeperOf, but the fallback is the second signature line, so the order of the
    // two lines in the signatures matters.
    return StockForm::Signatory(line.recipient && !common::IsBlank(*line.recipient) ? line.recipient : signatures.line2,
                                kDots);
}

ReportResult BonConsumGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                          std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // Owns the rows for the whole job. The vouchers, the payload's view and both layouts point
        // into this vector, so it must not be changed after Group.
        const std::vector<R> rows =
            consumption_.Get(*request.firm, request.from, request.to, stop, request.scope.get());
        const std::vector<Voucher> vouchers = Group(rows);
        // One pass counts the ledger notes and sums the values of all rows, notes included.
        // Voucher lines of 100 and 50 with a note of 30 give one note and a total of 180.
        std::int32_t notes = 0;
        Decimal total;
        for (const R& row : rows) {
            notes += row.IsLedgerNote() ? 1 : 0;
            total += row.value;
        }
        // Signatures are printed on vouchers alone, so a period without any skips the query and
        // passes an empty set.
        const models::ReportSignatures signatures =
            vouchers.empty() ? models::ReportSignatures{}
                             : signatures_.Get(*request.firm, std::string(kSignatureCode), stop, request.scope.get());
        const std::span<const R> all(rows);
        const StockJsonPayload payload{
            .firm = models::FirmDescriptor::From(*request.firm),
            .period = {request.from, request.to},
            .counts =
                StockJsonPayload::Counts{
                    .documents = static_cast<std::int32_t>(vouchers.size()), .ledger_notes = notes, .total = total},
            .rows = ReportFileWriter::ViewOf(Columns(), all)};
        // The callable refers to this lambda's locals, but BuildPdf copies the heading and
        // signatures it needs for rows drawn later.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, signatures); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all); };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // Notes are taken off to report voucher lines: 3 rows with 1 note give 2 lines. The row
        // count below still includes the notes, as they are rows of the data files too.
        const auto lines = static_cast<std::int32_t>(rows.size()) - notes;
        return ReportJobOutput{.files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(Columns(), all),
                                                             ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(rows.size()),
                               .figures = fmt::format("{} bon(uri) with {} line(s) plus {} notă/note contabile, {} lei",
                                                      vouchers.size(), lines, notes, PdfReport::Money(total))};
    });
}

void BonConsumGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading, std::span<const R> rows,
                                  const models::ReportSignatures& signatures) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    // Kept as a callable because just two cases want the band: an empty period, and a period with
    // ledger notes but no vouchers. Printed vouchers carry the firm and their own title, so no
    // band goes before them.
    const auto title_band = [&] { PdfReport::AddTitleBand(section, kTitle, heading); };
    if (rows.empty()) {
        title_band();
        section.AddParagraph(std::string(kEmptyPeriod));
        return;
    }
    // The vouchers are made as the pages are drawn, after this function: a year of them takes the memory of a
    // few pages, and the maker keeps its own copy of the heading.
    auto vouchers = std::make_shared<const std::vector<Voucher>>(Group(rows));
    if (!vouchers->empty()) {
        // Each index makes one whole voucher when it is needed. The heading and signatures are
        // copied and the list of vouchers is shared, so they survive this function, but the lines
        // are pointers into the caller's rows.
        StockFormTable::AddTo(section, BonTable(), vouchers->size(), [heading, vouchers, signatures](std::size_t i) {
            return BonRows(heading, (*vouchers)[i], signatures);
        });
    }
    // A local list is enough here, because RenderLedgerSection makes its own copy for the rows
    // drawn later.
    std::vector<const R*> postings;
    for (const R& row : rows) {
        if (row.IsLedgerNote()) postings.push_back(&row);
    }
    if (postings.empty()) return;
    // Reached with at least one note. The band and the page break exclude each other: without
    // vouchers the page opens with the band, with vouchers the section moves to a new page.
    if (vouchers->empty()) title_band();
    RenderLedgerSection(section, postings, !vouchers->empty());
}

void BonConsumGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                   std::span<const R> rows) {
    // A reference to the static columns, which is why the row callable below may capture it by
    // reference and still use it after this function returns.
    const auto& columns = Columns();
    const auto printed = columns.Printed();
    const std::size_t last = printed.size() - 1;
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName);
    // The band spans the columns before the value.
    const int band = sheet.AddFirmHeaderBand(heading, kTitle, columns.PrintedIndex("Value"));
    // An empty period gets the band and one line of text. Leaving here also means the item list
    // below has at least one entry, since every row is either a voucher line or a note.
    if (rows.empty()) {
        sheet.SetText(band, 0, kEmptyPeriod);
        return;
    }
    // Returns the row where the data starts, from which the widths and the streamed rows are
    // counted.
    const int first = sheet.AddHeading(band, printed);
    const std::size_t value_column = columns.PrintedIndex("Value");
    const std::size_t quantity_column = columns.PrintedIndex("Quantity");
    const std::size_t price_column = columns.PrintedIndex("UnitPrice");
    // The sheet's rows as they follow one another, made while the workbook is
    // saved: a year of vouchers takes the memory of one row.
    struct Item {
        // The kind decides which field counts: line is set for kLine, voucher for kVoucherTotal,
        // and the two remaining kinds use neither.
        enum class Kind { kLine, kVoucherTotal, kNote, kPostingsTotal } kind = Kind::kLine;
        const R* line = nullptr;
        std::size_t voucher = 0;
    };
    auto vouchers = std::make_shared<const std::vector<Voucher>>(Group(rows));
    auto postings = std::make_shared<std::vector<const R*>>();
    for (const R& line : rows) {
        if (line.IsLedgerNote()) postings->push_back(&line);
    }
    auto items = std::make_shared<std::vector<Item>>();
    // Each voucher gives its lines and then its total, which finds its voucher by position. Two
    // vouchers of 2 and 1 lines followed by one note make 8 items: 3 lines and 2 totals, then the
    // explanation, the note and the total of the notes.
    for (std::size_t v = 0; v < vouchers->size(); ++v) {
        for (const R* line : (*vouchers)[v]) items->push_back({Item::Kind::kLine, line});
        items->push_back({Item::Kind::kVoucherTotal, nullptr, v});
    }
    // Without notes the explanation and their total are left out as well, so the sheet ends with
    // the last voucher's total.
    if (!postings->empty()) {
        items->push_back({Item::Kind::kNote});
        for (const R* line : *postings) items->push_back({Item::Kind::kLine, line});
        items->push_back({Item::Kind::kPostingsTotal});
    }
    const auto count = static_cast<int>(items->size());
    // The last row is inclusive: 8 items starting at row 6 end at row 13.
    sheet.SetColumnWidths(printed, first, first + count - 1);
    // The callable may run after this function has returned, so it copies the sheet handle, the
    // column positions and the shared lists. The index counts items from 0, and row is the place
    // on the sheet.
    sheet.StreamRows(first, count, [=, &columns](int index, int row) {
        const Item& item = (*items)[static_cast<std::size_t>(index)];
        const auto total_row = [&](const std::string& label, const Decimal& sum) {
            // One value for each printed column, left at its default except for the sum, so the
            // cells match the columns in number and order.
            std::vector<ReportValue> values(printed.size());
            values[value_column] = sum;
            sheet.AddTotalRow(row, printed, values, value_column, label);
        };
        switch (item.kind) {
            case Item::Kind::kLine:
                sheet.SetCells(row, printed, columns.PrintedValues(*item.line));
                // Quantity and price are styled after the cells are set, on these two cells alone,
                // so totals and the explanation keep their own look.
                sheet.Style(ReportSheet::Cell(row, quantity_column), {.number_format = std::string(kQuantityFormat)});
                sheet.Style(ReportSheet::Cell(row, price_column), {.number_format = std::string(kUnitPriceFormat)});
                return;
            case Item::Kind::kVoucherTotal: {
                const Voucher& voucher = (*vouchers)[item.voucher];
                // A voucher has at least one line, so front() is valid. Number and date come from
                // that line, as on the printed form; a null number leaves its place in the label
                // empty.
                const R& head = *voucher.front();
                total_row("Total bon " + head.document_number.value_or("") + " din " +
                              common::RoCulture::Format(DayOf(head.date), "dd.MM.yyyy"),
                          SumOf(voucher));
                return;
            }
            case Item::Kind::kNote: {
                // The band spans the columns from 0 to the last one. Its long text wraps, so the
                // row is given a fixed height below to make room for it.
                sheet.AddBand(ReportSheet::Cells(row, 0, last),
                              std::string(kLedgerHeading) + " — " + std::string(kLedgerExplanation),
                              {.italic = true, .wrap_text = true});
                sheet.SetRowHeight(row, 46);
                return;
            }
            // Sums the ledger notes alone; the vouchers before them have their own totals, and the
            // sheet has no total over both.
            case Item::Kind::kPostingsTotal: total_row("Total note contabile de consum", SumOf(*postings)); return;
        }
    });
}

}  // namespace tallyvane::reports
