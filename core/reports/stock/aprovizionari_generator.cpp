/*
 * Turns the purchase rows of a firm and period into one listing, written as data files, a PDF and
 * a workbook. Generate reads the rows once, and the payload, the PDF and the sheet all work on
 * that same vector through spans and pointers, so it has to stay alive and unchanged until the
 * writer returns. Partition splits the rows into stock and other purchases, SectionsOf turns the
 * two parts into captioned sections, and ItemsOf lays these out for both the PDF table and the
 * sheet. Columns are picked by id from a single list, which keeps the outputs in step.
 */
#include "core/reports/stock/aprovizionari_generator.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/stock/stock_json_payload.h"
#include "core/reports/stock/trade_listing.h"
#include "core/repositories/operations/aprovizionare_row.h"
#include "core/repositories/operations/aprovizionari_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::AprovizionareRow;

namespace {

using R = AprovizionareRow;
using Lines = std::vector<const R*>;

// The single definition behind Columns() and PdfColumns(), which then pick printed columns by id,
// so an id changed here must change in both of their lists. "Warehouse" has no heading or width
// because it is for the data files; on the page and the sheet the warehouse shows as a section's
// caption. "LineNote" has no PDF width, as PdfColumns() does not list it.
std::vector<ReportColumn<R>> ColumnList() {
    return {
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 1.9, .xlsx = 12},
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.date; }},
        {.id = "DocumentNumber",
         .heading = "Nr. doc.",
         .width = {.pdf_cm = 2.4, .xlsx = 16},
         .value = [](const R& r) { return ReportValue(r.document_number); }},
        {.id = "Warehouse", .value = [](const R& r) { return ReportValue(r.warehouse); }, .use = ColumnUse::kFiles},
        {.id = "ProductName",
         .heading = "Denumire articole / servicii",
         .width = {.pdf_cm = 4.6, .xlsx = 33},
         .value = [](const R& r) { return ReportValue(r.product_name); }},
        {.id = "ProductCode",
         .heading = "Cod",
         .width = {.pdf_cm = 1.8, .xlsx = 12},
         .value = [](const R& r) { return ReportValue(r.product_code); }},
        {.id = "Unit",
         .heading = "UM",
         .width = {.pdf_cm = 1.0, .xlsx = 6},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.unit); }},
        {.id = "VatRate",
         .heading = "TVA%",
         .width = {.pdf_cm = 1.1, .xlsx = 7},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(r.vat_rate); }},
        {.id = "Quantity",
         .heading = "Cantitate",
         .width = {.pdf_cm = 1.9, .xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(r.quantity); }},
        {.id = "UnitPrice",
         .heading = "Preț",
         .width = {.pdf_cm = 2.0, .xlsx = 13},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kRate,
         .value = [](const R& r) { return ReportValue(r.unit_price); }},
        {.id = "Value",
         .heading = "Valoare",
         .width = {.pdf_cm = 2.1, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.value); }},
        {.id = "Vat",
         .heading = "TVA",
         .width = {.pdf_cm = 1.8, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.vat); }},
        {.id = "Total",
         .heading = "Total",
         .width = {.pdf_cm = 2.1, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.total); }},
        {.id = "SupplierName",
         .heading = "Furnizor",
         .width = {.pdf_cm = 3.4, .xlsx = 30},
         .value = [](const R& r) { return ReportValue(r.supplier_name); }},
        {.id = "SupplierCode",
         .heading = "Cod",
         .width = {.pdf_cm = 1.2, .xlsx = 8},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.supplier_code); }},
        {.id = "LineNote",
         .heading = "Text suplimentar",
         .width = {.xlsx = 25},
         .value = [](const R& r) { return ReportValue(r.line_note); }},
    };
}

//! The table's sections: the stock purchases warehouse by warehouse, then
//! the other purchases after the stock purchases' own subtotal.
std::vector<TradeListing::Section<R>> SectionsOf(std::span<const R> rows) {
    // Both parts hold pointers into rows, so the sections made from them are valid only as long as
    // the caller's rows are.
    auto [stock, others] = AprovizionariGenerator::Partition(rows);
    std::vector<TradeListing::Section<R>> sections;
    // The blocks are temporaries and can be moved from, but stock itself must stay intact: its
    // value is summed again below for the subtotal that leads the other purchases.
    for (auto& block : TradeListing::Blocks<R>(stock)) {
        sections.push_back({.caption = std::move(block.caption),
                            .rows = std::move(block.rows),
                            .subtotal_label = std::string(TradeListing::kBlockSubtotal)});
    }
    // Without other purchases neither their section nor the stock subtotal is added, since that
    // subtotal is the lead of this section. With stock lines of 100 and 50 and one service of 30,
    // the stock subtotal of 150 comes first, then the section with its own subtotal of 30.
    if (!others.empty()) {
        const std::string other(AprovizionariGenerator::kOtherPurchases);
        sections.push_back(
            {.caption = other,
             .rows = std::move(others),
             .subtotal_label = std::string(AprovizionariGenerator::kOtherSubtotal),
             .lead = std::pair{std::string(AprovizionariGenerator::kStockSubtotal), TradeListing::ValueOf<R>(stock)}});
    }
    return sections;
}

// Adds the value without VAT of stock and other purchases alike. Both the grand total of the table
// and the total in the JSON counts come from here, so they agree.
Decimal ValueOfAll(std::span<const R> rows) {
    Decimal sum;
    for (const R& row : rows) sum += row.value;
    return sum;
}

// The layout is shared and const, so whoever holds the pointer can read it after this call, but no
// one can alter it through that pointer.
std::shared_ptr<const std::vector<TradeListing::Item<R>>> ItemsOf(std::span<const R> rows) {
    return std::make_shared<const std::vector<TradeListing::Item<R>>>(
        TradeListing::Lay(SectionsOf(rows), ValueOfAll(rows)));
}

}  // namespace

// The repository and the writer are kept as references and not owned. The logger is tested before
// it is moved from, and an empty one is replaced by the named default.
AprovizionariGenerator::AprovizionariGenerator(repositories::AprovizionariRepository& purchases,
                                               const ReportFileWriter& writer, common::Logger logger)
    : purchases_(purchases),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.AprovizionariGenerator")) {}

const ReportDescriptor& AprovizionariGenerator::Descriptor() const {
    // Built at the first call and kept for the whole run; the language makes this initialization
    // safe when several threads arrive together, and the returned reference stays valid.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .description = std::string(kDescription),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"situația aprovizionărilor", "aprovizionări", "poziții interne", "articole cumpărate",
                    "intrări pe articole", "cumpărări detaliate"},
    };
    return descriptor;
}

const ReportColumns<R>& AprovizionariGenerator::Columns() {
    // One group with an empty caption lists the fourteen printed columns in their order.
    // "Warehouse" is left out of the group and so reaches just the data files, which makes the
    // fifteenth column.
    static const ReportColumns<R> columns(
        ColumnList(), {{"",
                        {"Date", "DocumentNumber", "ProductName", "ProductCode", "Unit", "VatRate", "Quantity",
                         "UnitPrice", "Value", "Vat", "Total", "SupplierName", "SupplierCode", "LineNote"}}});
    return columns;
}

const ReportColumns<R>& AprovizionariGenerator::PdfColumns() {
    // Same list and order as Columns() without "LineNote", for which the landscape page has no
    // width set.
    static const ReportColumns<R> columns(
        ColumnList(), {{"",
                        {"Date", "DocumentNumber", "ProductName", "ProductCode", "Unit", "VatRate", "Quantity",
                         "UnitPrice", "Value", "Vat", "Total", "SupplierName", "SupplierCode"}}});
    return columns;
}

bool AprovizionariGenerator::EsteAprovizionare(const R& row) {
    // A null account becomes an empty string, and trimming makes a blank one empty too, so both
    // count as stock. " 371 " becomes "371" and is stock, while "628" is not. The emptiness test
    // has to come first, because front() may not be called on an empty string.
    const std::string account = common::Trim(row.account.value_or(""));
    return account.empty() || account.front() == '3';
}

std::pair<Lines, Lines> AprovizionariGenerator::Partition(std::span<const R> rows) {
    std::pair<Lines, Lines> parts;
    // Each row goes to exactly one part, in input order. The pointers refer to the span's
    // elements, so the rows must not be moved or resized while the parts are in use. Accounts
    // "301", "628" and null give the first and third row as stock and the second as other.
    for (const R& row : rows) (EsteAprovizionare(row) ? parts.first : parts.second).push_back(&row);
    return parts;
}

ReportResult AprovizionariGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                              std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // This vector owns the rows for the whole job. The span, the payload's view and the layout
        // callables below refer to it without copying.
        const std::vector<R> rows = purchases_.Get(*request.firm, request.from, request.to, stop, request.scope.get());
        const std::span<const R> all(rows);
        const StockJsonPayload payload{
            .firm = models::FirmDescriptor::From(*request.firm),
            .period = {request.from, request.to},
            .counts = StockJsonPayload::Counts{.documents = TradeListing::DocumentCount(all), .total = ValueOfAll(all)},
            .rows = ReportFileWriter::ViewOf(Columns(), all)};
        // The PDF and workbook callables capture heading and the rows by reference, so they may be
        // run while this lambda is active but must not be kept beyond it.
        const ReportPdfContent pdf =
            ReportPdfContent::FromLayout([&](output::PdfDocument& document) { BuildPdf(document, heading, all); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all); };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // The data files and the JSON payload use the same Columns() over the same rows, so their
        // columns match. The row count is that of the rows read, without the captions and
        // subtotals the layout adds.
        return ReportJobOutput{.files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(Columns(), all),
                                                             ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

void AprovizionariGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                      std::span<const R> rows) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    // The items are laid out anew here and in BuildXlsx, so each of the two can be called without
    // the other.
    TradeListing::BuildPdfTable(section, PdfColumns(), ItemsOf(rows));
}

void AprovizionariGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                       std::span<const R> rows) {
    TradeListing::BuildSheet(workbook, kSheetName, heading, kTitle, Columns(), ItemsOf(rows));
}

}  // namespace tallyvane::reports
