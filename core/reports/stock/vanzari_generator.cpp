#include "core/reports/stock/vanzari_generator.h"

#include <filesystem>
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

std::vector<ReportColumn<R>> ColumnList() {
    return {
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 1.7, .xlsx = 12},
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.date; }},
        {.id = "DocumentNumber",
         .heading = "Nr. doc.",
         .width = {.pdf_cm = 2.0, .xlsx = 16},
         .value = [](const R& r) { return ReportValue(r.document_number); }},
        {.id = "Warehouse", .value = [](const R& r) { return ReportValue(r.warehouse); }, .use = ColumnUse::kFiles},
        {.id = "ProductName",
         .heading = "Denumire",
         .width = {.pdf_cm = 3.9, .xlsx = 33},
         .value = [](const R& r) { return ReportValue(r.product_name); }},
        {.id = "ProductCode",
         .heading = "Cod",
         .width = {.pdf_cm = 1.5, .xlsx = 12},
         .value = [](const R& r) { return ReportValue(r.product_code); }},
        {.id = "Unit",
         .heading = "UM",
         .width = {.pdf_cm = 0.8, .xlsx = 6},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.unit); }},
        {.id = "VatRate",
         .heading = "TVA%",
         .width = {.xlsx = 7},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(r.vat_rate); }},
        {.id = "Quantity",
         .heading = "Cantitate",
         .width = {.pdf_cm = 1.8, .xlsx = 12},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(r.quantity); }},
        {.id = "UnitPrice",
         .heading = "Preț",
         .width = {.pdf_cm = 1.9, .xlsx = 13},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kRate,
         .value = [](const R& r) { return ReportValue(r.unit_price); }},
        {.id = "Value",
         .heading = "Valoare",
         .width = {.pdf_cm = 2.0, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.value); }},
        {.id = "Markup",
         .heading = "Adaos",
         .width = {.pdf_cm = 1.9, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.markup); }},
        {.id = "MarkupPercent",
         .heading = "%",
         .width = {.pdf_cm = 1.1, .xlsx = 9},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.MarkupPercent()); }},
        {.id = "Vat",
         .heading = "TVA",
         .width = {.xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.vat); }},
        {.id = "Total",
         .heading = "Total",
         .width = {.xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.total); }},
        {.id = "CustomerName",
         .heading = "Client",
         .width = {.xlsx = 30},
         .value = [](const R& r) { return ReportValue(r.customer_name); }},
        {.id = "CustomerCode",
         .value = [](const R& r) { return ReportValue(r.customer_code); },
         .use = ColumnUse::kFiles},
        {.id = "LineNote",
         .heading = "Text suplimentar",
         .width = {.xlsx = 25},
         .value = [](const R& r) { return ReportValue(r.line_note); }},
    };
}

//! The warehouse blocks, each under its caption when the firm keeps
//! warehouses or the lines fall in more than one; every block closes with
//! its subtotal.
std::shared_ptr<const std::vector<TradeListing::Item<R>>> ItemsOf(std::span<const R> rows, bool firm_has_gestiuni) {
    std::vector<const R*> lines;
    lines.reserve(rows.size());
    Decimal total;
    for (const R& row : rows) {
        lines.push_back(&row);
        total += row.value;
    }
    auto blocks = TradeListing::Blocks<R>(lines);
    const bool headings = firm_has_gestiuni || blocks.size() > 1;
    std::vector<TradeListing::Section<R>> sections;
    for (auto& block : blocks) {
        sections.push_back({.caption = std::move(block.caption),
                            .heading = headings,
                            .rows = std::move(block.rows),
                            .subtotal_label = std::string(TradeListing::kBlockSubtotal)});
    }
    return std::make_shared<const std::vector<TradeListing::Item<R>>>(TradeListing::Lay(sections, total));
}

}  // namespace

VanzariGenerator::VanzariGenerator(repositories::VanzariRepository& sales, const ReportFileWriter& writer,
                                   common::Logger logger)
    : sales_(sales),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.VanzariGenerator")) {}

const ReportDescriptor& VanzariGenerator::Descriptor() const {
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
    static const ReportColumns<R> columns(
        ColumnList(),
        {{"",
          {"Date", "DocumentNumber", "ProductName", "ProductCode", "Unit", "VatRate", "Quantity", "UnitPrice", "Value",
           "Markup", "MarkupPercent", "Vat", "Total", "CustomerName", "LineNote"}}});
    return columns;
}

const ReportColumns<R>& VanzariGenerator::PdfColumns() {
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
        const StockJsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                       .period = {request.from, request.to},
                                       .counts = StockJsonPayload::Counts{.documents = TradeListing::DocumentCount(all),
                                                                          .total = total,
                                                                          .markup = markup},
                                       .rows = ReportFileWriter::ViewOf(Columns(), all)};
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, all, gestiuni); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, all, gestiuni); };
        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        return ReportJobOutput{.files = writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(Columns(), all),
                                                             ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(all.size())};
    });
}

void VanzariGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading, std::span<const R> rows,
                                bool firm_has_gestiuni) {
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
