/*
 * Turns a firm's sold lines of a period into CSV, JSON, a workbook and a PDF. Generate reads the
 * listing inside ReportJob::Run, adds up value and markup, and gives the same rows to each format.
 * One column table serves them all: Columns() feeds the files and the workbook, PdfColumns() a
 * narrower choice for paper. BuildPdf and BuildXlsx both take their warehouse blocks from ItemsOf,
 * so the two tables agree on captions, subtotals and total; being static, they can also draw rows
 * that come from elsewhere.
 */
#include "core/reports/stock/vanzari_generator.h"

#include <filesystem>
#include <iterator>
#include <memory>
#include <utility>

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
#include "core/repositories/operations/vanzare_row.h"
#include "core/repositories/operations/vanzari_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::VanzareRow;

namespace {

using R = VanzareRow;

// The member is a template argument, so each use, such as Value<&R::unit>, is an ordinary function
// whose address fits the column's function pointer and can stand in a constexpr table.
template <auto Member>
ReportValue Value(const R& row) {
    return ReportValue(row.*Member);
}

// The percentage is worked out by the row on request and is not a stored field, so Value<> with
// its member access cannot serve here.
ReportValue MarkupPercent(const R& row) { return ReportValue(row.MarkupPercent()); }

constexpr ColumnAlignment kLeft = ColumnAlignment::kLeft;
constexpr ColumnAlignment kCenter = ColumnAlignment::kCenter;
constexpr ColumnAlignment kRight = ColumnAlignment::kRight;

constexpr ReportColumn<R> Column(std::string_view id, std::string_view heading, ColumnWidth width,
                                 ReportValue (*value)(const R&), ColumnAlignment alignment = kLeft,
                                 ColumnFormat format = ColumnFormat::kText) {
    return {.id = id, .heading = heading, .width = width, .alignment = alignment, .format = format, .value = value};
}

// Also used for the markup percentage: a markup of 20 prints as "20,00" in the PDF and stays 20 in
// the workbook.
constexpr ReportColumn<R> Money(std::string_view id, std::string_view heading, ColumnWidth width,
                                ReportValue (*value)(const R&)) {
    return Column(id, heading, width, value, kRight, ColumnFormat::kMoney);
}

// For columns that the CSV and JSON carry but no table shows, which is why there is neither
// heading nor width. The tables show the warehouse as a block caption instead.
constexpr ReportColumn<R> FileOnly(std::string_view id, ReportValue (*value)(const R&)) {
    return {.id = id, .value = value, .use = ColumnUse::kFiles};
}

//! Every column in the files' order; the tables pick theirs by id.
constexpr ReportColumn<R> kColumns[] = {
    Column("Date", "Data", {.pdf_cm = 1.7, .xlsx = 12}, Value<&R::date>, kLeft, ColumnFormat::kDate),
    Column("DocumentNumber", "Nr. doc.", {.pdf_cm = 2.0, .xlsx = 16}, Value<&R::document_number>),
    FileOnly("Warehouse", Value<&R::warehouse>),
    Column("ProductName", "Denumire", {.pdf_cm = 3.9, .xlsx = 33}, Value<&R::product_name>),
    Column("ProductCode", "Cod", {.pdf_cm = 1.5, .xlsx = 12}, Value<&R::product_code>),
    Column("Unit", "UM", {.pdf_cm = 0.8, .xlsx = 6}, Value<&R::unit>, kCenter),
    Column("VatRate", "TVA%", {.xlsx = 7}, Value<&R::vat_rate>, kRight),
    Column("Quantity", "Cantitate", {.pdf_cm = 1.8, .xlsx = 12}, Value<&R::quantity>, kRight),
    Column("UnitPrice", "Preț", {.pdf_cm = 1.9, .xlsx = 13}, Value<&R::unit_price>, kRight, ColumnFormat::kRate),
    Money("Value", "Valoare", {.pdf_cm = 2.0, .xlsx = 14}, Value<&R::value>),
    Money("Markup", "Adaos", {.pdf_cm = 1.9, .xlsx = 14}, Value<&R::markup>),
    Money("MarkupPercent", "%", {.pdf_cm = 1.1, .xlsx = 9}, MarkupPercent),
    Money("Vat", "TVA", {.xlsx = 14}, Value<&R::vat>),
    Money("Total", "Total", {.xlsx = 14}, Value<&R::total>),
    Column("CustomerName", "Client", {.xlsx = 30}, Value<&R::customer_name>),
    FileOnly("CustomerCode", Value<&R::customer_code>),
    Column("LineNote", "Text suplimentar", {.xlsx = 25}, Value<&R::line_note>),
};

// A fresh copy for each caller: both column sets start from the same definitions and differ only
// in the ids they pick.
std::vector<ReportColumn<R>> ColumnList() { return {std::begin(kColumns), std::end(kColumns)}; }

//! The warehouse blocks, each under its caption when the firm keeps
//! warehouses or the lines fall in more than one; every block closes with
//! its subtotal.
std::shared_ptr<const std::vector<TradeListing::Item<R>>> ItemsOf(std::span<const R> rows, bool firm_has_gestiuni) {
    // Pointers, not copies: they refer to the caller's rows, whose storage must stay alive and
    // unmoved while the blocks are in use.
    std::vector<const R*> lines;
    lines.reserve(rows.size());
    Decimal total;
    for (const R& row : rows) {
        lines.push_back(&row);
        total += row.value;
    }
    auto blocks = TradeListing::Blocks<R>(lines);
    // Decided once for all blocks, so captions appear together or not at all. Without warehouses,
    // lines under "" and "1" make two blocks and get captions; lines all under "1" get none.
    const bool headings = firm_has_gestiuni || blocks.size() > 1;
    std::vector<TradeListing::Section<R>> sections;
    for (auto& block : blocks) {
        // Caption and rows are moved out of the block, which must not be read again after this.
        sections.push_back({.caption = std::move(block.caption),
                            .heading = headings,
                            .rows = std::move(block.rows),
                            .subtotal_label = std::string(TradeListing::kBlockSubtotal)});
    }
    // The total travels apart from the sections, so a period without sales still gets its total
    // line, at zero.
    return std::make_shared<const std::vector<TradeListing::Item<R>>>(TradeListing::Lay(sections, total));
}

}  // namespace

VanzariGenerator::VanzariGenerator(repositories::VanzariRepository& sales, const ReportFileWriter& writer,
                                   common::Logger logger)
    : sales_(sales),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.VanzariGenerator")) {}

const ReportDescriptor& VanzariGenerator::Descriptor() const {
    // A function-local static is built once, on first use, and the language guards that against
    // several threads arriving together. The returned reference stays good for the rest of the
    // run.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .description = std::string(kDescription),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"situația vânzărilor", "vânzări pe articole", "ieșiri pe articole", "adaos", "adaos comercial",
                    "articole vândute"},
    };
    return descriptor;
}

const ReportColumns<R>& VanzariGenerator::Columns() {
    // Columns are picked by id, so renaming one in kColumns means renaming it here and in
    // PdfColumns. The order here is the workbook's: Value is column I, MarkupPercent K, LineNote
    // O. Of the seventeen, Warehouse and CustomerCode stay out.
    static const ReportColumns<R> columns(
        ColumnList(),
        {{"",
          {"Date", "DocumentNumber", "ProductName", "ProductCode", "Unit", "VatRate", "Quantity", "UnitPrice", "Value",
           "Markup", "MarkupPercent", "Vat", "Total", "CustomerName", "LineNote"}}});
    return columns;
}

const ReportColumns<R>& VanzariGenerator::PdfColumns() {
    // The widths of these ten add up to 18.6 cm of a 21 cm portrait page, so a further column
    // needs room taken from another. The five that the workbook shows and this list omits have no
    // PDF width in kColumns.
    static const ReportColumns<R> columns(
        ColumnList(), {{"",
                        {"Date", "DocumentNumber", "ProductName", "ProductCode", "Unit", "Quantity", "UnitPrice",
                         "Value", "Markup", "MarkupPercent"}}});
    return columns;
}

ReportResult VanzariGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                        std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "rows"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        // Held for the whole lambda: the span, the payload's row view and both layouts below refer
        // to these rows and would dangle if the listing went away before the files are written.
        const repositories::VanzariRepository::SalesListing listing =
            sales_.Get(*request.firm, request.from, request.to, stop, request.scope.get());
        const std::span<const R> all(listing.rows);
        const bool gestiuni = listing.firm_has_gestiuni;
        Decimal total;
        Decimal markup;
        for (const R& row : all) {
            total += row.value;
            markup += row.markup;
        }
        // Documents are counted apart from rows, since a sale spread over two warehouses has
        // several lines but is one document.
        const StockJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                       .period = {request.from, request.to},
                                       .counts = StockJsonPayload::Counts{.documents = TradeListing::DocumentCount(all),
                                                                          .total = total,
                                                                          .markup = markup},
                                       .rows = ReportFileWriter::ViewOf(Columns(), all)};
        // The layouts capture locals by reference, so they may be used only until this lambda
        // returns; the writer below is given them within that time.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, gestiuni); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all, gestiuni); };
        // The path has no extension yet; each format adds its own, as in ".json".
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        return ReportJobOutput{.files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(Columns(), all),
                                                             ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(all.size())};
    });
}

void VanzariGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading, std::span<const R> rows,
                                bool firm_has_gestiuni) {
    // The section has to exist, with styles and orientation set, before the title band and then
    // the table are added to it, in the order they appear on the page.
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);
    TradeListing::BuildPdfTable(section, PdfColumns(), ItemsOf(rows, firm_has_gestiuni));
}

void VanzariGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading, std::span<const R> rows,
                                 bool firm_has_gestiuni) {
    TradeListing::BuildSheet(workbook, kSheetName, heading, kTitle, Columns(), ItemsOf(rows, firm_has_gestiuni));
}

}  // namespace tallyvane::reports
