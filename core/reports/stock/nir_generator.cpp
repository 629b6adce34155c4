/*
 * Produces the goods-received notes of a period as data files, a workbook and a PDF. Generate
 * reads the warehouses and the receipt lines, lets NirFormAssignment label the lines, splits them
 * by label and writes a set for each label, a combined set, or both. Within a set InPrintOrder
 * fixes the order once, so the rows of the data and workbook and the notes of the PDF follow each
 * other. The PDF is built from closures that point into the set's rows, so those rows must stay in
 * place until the writer is done.
 */
#include "core/reports/stock/nir_generator.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/common/operation_canceled.h"
#include "core/common/printed_order.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/files/output_folder.h"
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
#include "core/reports/stock/nir_form_assignment.h"
#include "core/reports/stock/stock_form.h"
#include "core/reports/stock/stock_json_payload.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/operations/nir_gestiune.h"
#include "core/repositories/operations/nir_repository.h"
#include "core/repositories/operations/nir_row.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::NirGestiune;
using repositories::NirRow;

namespace {

using R = NirRow;

constexpr std::string_view kQuantityFormat = "#,##0.000";
constexpr std::string_view kUnitPriceFormat = "#,##0.0000";
// The quoted percent sign is plain text. Unquoted, it would make the spreadsheet multiply the
// value by 100, turning a rate held as 19 into 1900.
constexpr std::string_view kRateFormat = "0.##\"%\"";
constexpr output::PdfColor kGrandTotalShading = output::PdfColor::FromHex("#D0D0D0");

std::chrono::year_month_day DayOf(data::DbDateTime moment) {
    // floor goes down to the start of the day also for moments before 1970, where a plain cast
    // would round towards the later day.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(moment)};
}

// Null, empty and blank text all come out as "", so callers need a single test.
std::string Trimmed(const std::optional<std::string>& text) { return common::Trim(text.value_or("")); }

//! The note's table of lines, as the form prints it.
const ReportColumns<R>& FormLines() {
    // Built on the first call and kept, so the row closures can fetch it again when they run.
    // Quantity and unit price arrive as text already formatted by StockForm, while the two money
    // columns stay values. NirRows finds "LineBase" and "DeductibleVat" by id to place the totals,
    // so those ids must stay.
    static const ReportColumns<R> columns({
        {.id = "ProductName",
         .heading = "Denumire articol",
         .width = {.pdf_cm = 6.75},
         .value = [](const R& r) { return ReportValue(r.product_name); }},
        {.id = "Unit",
         .heading = "UM",
         .width = {.pdf_cm = 1.2},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.unit); }},
        {.id = "StockAccount",
         .heading = "Cont deb.",
         .width = {.pdf_cm = 1.9},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) { return ReportValue(r.stock_account); }},
        {.id = "Quantity",
         .heading = "Cantitate",
         .width = {.pdf_cm = 2.15},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(StockForm::Quantity(r.quantity)); }},
        {.id = "UnitPrice",
         .heading = "Preț unitar",
         .width = {.pdf_cm = 2.3},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) { return ReportValue(StockForm::UnitPrice(r.unit_price)); }},
        {.id = "LineBase",
         .heading = "Valoare",
         .width = {.pdf_cm = 2.15},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.line_base); }},
        {.id = "DeductibleVat",
         .heading = "TVA",
         .width = {.pdf_cm = 2.15},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) { return ReportValue(r.deductible_vat); }},
    });
    return columns;
}

// The column ids shown in the workbook, in order: 11 for a single warehouse, 12 for the combined
// set, where the warehouse name goes in third place. The ids are views of string literals, so they
// stay valid after the return.
std::vector<std::string_view> WorkbookOrder(bool combined) {
    std::vector<std::string_view> ids = {"Date", "ReceiptNumber"};
    if (combined) ids.push_back("WarehouseName");
    for (const std::string_view id : {"SupplierName", "DocumentNumber", "ProductName", "Unit", "Quantity", "UnitPrice",
                                      "VatRate", "LineBase", "LineTotal"}) {
        ids.push_back(id);
    }
    return ids;
}

// The full list of columns, from which both the data files and the workbook tables are made. The
// columns given no workbook width are exactly those that WorkbookOrder leaves out, so one added
// there needs a width here as well.
std::vector<ReportColumn<R>> Declaration() {
    // The value is a plain function pointer, so the lambdas passed in cannot capture anything.
    const auto text = [](std::string_view id, std::string_view heading, double chars, ReportValue (*value)(const R&),
                         double fit = 0) {
        return ReportColumn<R>{
            .id = id, .heading = heading, .width = {.xlsx = chars, .xlsx_fit_max = fit}, .value = value};
    };
    // Quantity, unit price and VAT rate keep the default text format here; BuildXlsx sets their
    // number formats cell by cell.
    const auto number = [](std::string_view id, std::string_view heading, double chars, ReportValue (*value)(const R&),
                           ColumnFormat format = ColumnFormat::kText) {
        return ReportColumn<R>{.id = id,
                               .heading = heading,
                               .width = {.xlsx = chars},
                               .alignment = ColumnAlignment::kRight,
                               .format = format,
                               .value = value};
    };
    return {
        {.id = "Date",
         .heading = "Data",
         .width = {.xlsx = 12},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.date; }},
        {.id = "DocumentId", .heading = "Id", .value = [](const R& r) { return ReportValue(r.document_id); }},
        text("WarehouseName", "Gestiune", 16, [](const R& r) { return ReportValue(r.warehouse_name); }),
        text(
            "SupplierName", "Furnizor", 22, [](const R& r) { return ReportValue(r.supplier_name); }, 50),
        text("SupplierCode", "Cod", 0, [](const R& r) { return ReportValue(r.supplier_code); }),
        text("SupplierCif", "CIF", 0, [](const R& r) { return ReportValue(r.supplier_cif); }),
        text("DocumentNumber", "Document", 12, [](const R& r) { return ReportValue(r.document_number); }),
        text("DocumentNote", "Informații", 0, [](const R& r) { return ReportValue(r.document_note); }),
        text("ReceiptNumber", "NIR", 8, [](const R& r) { return ReportValue(r.receipt_number); }),
        text("WarehouseCode", "Cod gestiune", 0, [](const R& r) { return ReportValue(r.warehouse_code); }),
        text("ProductCode", "Cod articol", 0, [](const R& r) { return ReportValue(r.product_code); }),
        text(
            "ProductName", "Produs", 22, [](const R& r) { return ReportValue(r.product_name); }, 50),
        text("Unit", "UM", 6, [](const R& r) { return ReportValue(r.unit); }),
        text("LineNote", "Observații", 0, [](const R& r) { return ReportValue(r.line_note); }),
        number("Quantity", "Cant.", 10, [](const R& r) { return ReportValue(r.quantity); }),
        number("UnitPrice", "Preț unit.", 12, [](const R& r) { return ReportValue(r.unit_price); }),
        number(
            "LineBase", "Bază", 14, [](const R& r) { return ReportValue(r.line_base); }, ColumnFormat::kMoney),
        number(
            "LineTotal", "Total", 14, [](const R& r) { return ReportValue(r.line_total); }, ColumnFormat::kMoney),
        number("Markup", "Adaos", 0, [](const R& r) { return ReportValue(r.markup); }),
        number("SellingPrice", "Preț vânzare", 0, [](const R& r) { return ReportValue(r.selling_price); }),
        number("VatRate", "% TVA", 8, [](const R& r) { return ReportValue(r.vat_rate); }),
        number("DeductibleVat", "TVA deductibil", 0, [](const R& r) { return ReportValue(r.deductible_vat); }),
        text("StockAccount", "Cont", 0, [](const R& r) { return ReportValue(r.stock_account); }),
        text("Barcode", "Cod de bare", 0, [](const R& r) { return ReportValue(r.barcode); }),
        text("NomenclatureCode", "Cod NC", 0, [](const R& r) { return ReportValue(r.nomenclature_code); }),
        text("CpvCode", "Cod CPV", 0, [](const R& r) { return ReportValue(r.cpv_code); }),
    };
}

//! The workbook's table of a warehouse's set, or of the combined one.
const ReportColumns<R>& WorkbookColumns(bool combined) {
    // Both tables hold every declared column and differ only in the ids picked for print. Being
    // static, they can be held by reference while the sheet is streamed.
    static const ReportColumns<R> per_warehouse(Declaration(), {ColumnGroup{.ids = WorkbookOrder(false)}});
    static const ReportColumns<R> all(Declaration(), {ColumnGroup{.ids = WorkbookOrder(true)}});
    return combined ? all : per_warehouse;
}

//! The grids a note's parts are laid on: the receipt's heading, its lines, the signatures.
enum NirGrid : std::size_t { kHeadingGrid, kLinesGrid, kSignaturesGrid };

// The inner lists must follow the order of NirGrid, whose values index them. Each of the three
// grids adds up to 18.6 cm, the lines as 6.75 + 1.2 + 1.9 + 2.15 + 2.3 + 2.15 + 2.15, so the parts
// of a note end at the same right edge. A width changed in one place has to be made up within the
// same grid.
std::shared_ptr<const StockFormTable> NirTable() {
    std::vector<double> lines;
    for (const PrintedColumn& column : FormLines().Printed()) lines.push_back(column.width.pdf_cm);
    return std::make_shared<const StockFormTable>(std::vector<std::vector<double>>{
        {1.7, 1.9, 3.8, 6.7, 1.7, 2.8}, std::move(lines), {2.6, 4.4, 2.7, 2.3, 3.4, 3.2}});
}

//! One note as rows of the notes' table: its heading, the receipt, its
//! lines with their totals and the signatures.
StockFormTable::Rows NirRows(const std::string& warehouse, const NirGenerator::Form& lines,
                             const std::optional<std::string>& member, const std::optional<std::string>& keeper) {
    using output::PdfAlignment;
    // The form must hold at least one line. Receipt-wide values such as the number, supplier and
    // date are read from this first line alone.
    const R& first = *lines.front();
    const std::string day = common::RoCulture::Format(DayOf(first.date), "dd.MM.yyyy");
    StockFormTable::Rows rows;
    rows.push_back(StockForm::TextLine(
        std::string(NirGenerator::kFormHeading),
        {.size_pt = 11, .bold = true, .space_before_cm = 0.4, .space_after_cm = 0.1, .keep_with_next = true}));
    StockForm::AddFormHead(
        rows, kHeadingGrid, {"Nr. NIR", "Data", "Gestiune", "Furnizor", "Cod", "Nr. doc."},
        {first.receipt_number.value_or(""), day, warehouse, first.supplier_name.value_or(""),
         first.supplier_code.value_or(""), PdfReport::WrapDocNumber(first.document_number.value_or(""), 8, 4)});

    const auto& columns = FormLines();
    rows.push_back(StockForm::HeadingRow(kLinesGrid, columns.Printed()));
    Decimal base;
    Decimal vat;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const R* line = lines[i];
        const bool last = i + 1 == lines.size();
        // The closure is stored and runs after this loop has moved on, so it takes the line
        // pointer and the flag by value. The row behind the pointer must still exist when the
        // table is drawn.
        rows.push_back([line, last](const StockFormTable& table, output::PdfRow& row) {
            table.SetCells(row, kLinesGrid, FormLines().Printed(), FormLines().PrintedValues(*line));
            // A line's remark goes under the product name as a second, smaller paragraph in the
            // same cell, so it takes no table row of its own.
            if (line->line_note && !common::IsBlank(*line->line_note)) {
                output::PdfParagraph& note =
                    table.Cell(row, kLinesGrid, 0).AddParagraph(common::Trim(*line->line_note));
                note.Format().font.size_pt = 7.5;
                note.Format().font.color = PdfReport::kSecondaryText;
            }
            // The last line takes the totals with it.
            if (last) row.keep_with = 1;
        });
        // The sums grow while the rows are only being queued, so they are complete before the two
        // total rows below take them.
        base += line->line_base;
        vat += line->deductible_vat;
    }
    // Looked up by id and not written as numbers, so the totals stay under their columns if
    // FormLines is rearranged.
    const int base_column = static_cast<int>(columns.PrintedIndex("LineBase"));
    const int vat_column = static_cast<int>(columns.PrintedIndex("DeductibleVat"));
    rows.push_back(StockForm::TotalRow(kLinesGrid, {{base_column, base}, {vat_column, vat}}));
    // Captures by copy because base, vat and vat_column are locals that are gone by the time the
    // row is drawn. With a base of 100 and a VAT of 19 the row above shows the two sums and this
    // one shows 119.
    rows.push_back([=](const StockFormTable& table, output::PdfRow& row) {
        table.Lay(row, kLinesGrid);
        row.Format().font.bold = true;
        row.shading = kGrandTotalShading;
        // The label spans all columns before the VAT one. With the seven columns of FormLines the
        // VAT is at index 6, so the label covers 0 to 5 and the amount stands in the last cell.
        table.Join(row, kLinesGrid, 0, vat_column - 1)
            .AddParagraph("Total valoare + TVA:")
            .SetAlignment(PdfAlignment::kRight);
        table.Cell(row, kLinesGrid, vat_column)
            .AddParagraph(PdfReport::Money(base + vat))
            .SetAlignment(PdfAlignment::kRight);
        // Ties this row to the one after it, as the last line is tied to the totals, so a page
        // break does not part them.
        row.keep_with = 1;
    });
    // The receipt's remark takes a row only when it has text, and it stays with the signatures
    // that follow.
    if (first.document_note && !common::IsBlank(*first.document_note)) {
        rows.push_back(
            StockForm::TextLine(common::Trim(*first.document_note),
                                {.size_pt = 8, .grey = true, .space_before_cm = 0.15, .keep_with_next = true}));
    }
    // The six values stand under the six headings in the same order, so the two lists must change
    // together. The member signs for the committee and the keeper for the warehouse; a missing
    // name leaves an empty cell to be filled in by hand.
    StockForm::AddSignatureTable(
        rows, kSignaturesGrid,
        {"Comisia de recepție", "Nume + prenume", "Semnătura", "Data", "Primit în gestiune", "Semnătura"},
        {"", member.value_or(""), "", day, keeper.value_or(""), ""}, 0.9);
    rows.push_back(StockForm::Gap(0.5, false));
    return rows;
}

}  // namespace

// An empty logger is replaced by a named one. Generate still tests logger_ before it writes to it.
NirGenerator::NirGenerator(repositories::NirRepository& notes, repositories::SignaturesRepository& signatures,
                           const ReportFileWriter& writer, common::Logger logger)
    : notes_(notes),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.NirGenerator")) {}

const ReportDescriptor& NirGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"notă intrare recepție", "recepție", "intrare marfă"},
    };
    return descriptor;
}

// All declared columns without a choice of ids, unlike WorkbookColumns. The data rows and the JSON
// payload are both viewed through this table.
const ReportColumns<R>& NirGenerator::Columns() {
    static const ReportColumns<R> columns(Declaration());
    return columns;
}

// Groups the rows into notes, one for each pair of trimmed warehouse name and receipt, then sorts
// the notes. A receipt with lines in two warehouses therefore gives two notes. Inside a note the
// lines keep the order read. The forms returned hold pointers into the given rows, which must
// outlive them and must not be moved.
std::vector<NirGenerator::Form> NirGenerator::InPrintOrder(std::span<const R> rows) {
    struct Group {
        std::string name;
        std::int32_t document = 0;
        std::string smallest_code;
        Form lines;
    };
    std::vector<Group> groups;
    std::map<std::pair<std::string, std::int32_t>, std::size_t> index;
    for (const R& row : rows) {
        std::string name = Trimmed(row.warehouse_name);
        // The name is copied into the key, so it can still be moved into the new group below. The
        // size taken here is the index that group will have.
        const auto [at, added] = index.emplace(std::pair{name, row.document_id}, groups.size());
        if (added)
            groups.push_back({.name = std::move(name),
                              .document = row.document_id,
                              .smallest_code = row.warehouse_code.value_or("")});
        // Valid for this turn of the loop only, since a later push_back may move the groups.
        Group& group = groups[at->second];
        // A line without a code counts as "", which sorts before any code, so one such line
        // decides the value for its note.
        group.smallest_code = std::min(group.smallest_code, row.warehouse_code.value_or(""));
        group.lines.push_back(&row);
    }
    // Compares by day and not by moment: on one day, receipt 7 entered at 10:00 comes before
    // receipt 12 entered at 08:00. The warehouse code and then the name matter only between notes
    // of the same receipt.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        const auto day_a = DayOf(a.lines.front()->date);
        const auto day_b = DayOf(b.lines.front()->date);
        if (day_a != day_b) return day_a < day_b;
        if (a.document != b.document) return a.document < b.document;
        if (a.smallest_code != b.smallest_code) return a.smallest_code < b.smallest_code;
        return common::PrintedOrder::Names(a.name, b.name);
    });
    std::vector<Form> forms;
    forms.reserve(groups.size());
    for (Group& group : groups) forms.push_back(std::move(group.lines));
    return forms;
}

std::string NirGenerator::FileDetail(std::string_view label) {
    // The fallback label stands alone in the file name, since it is not the name of a warehouse.
    // The joined global label is treated like a name: "Gestiunea Depozit, Magazin".
    return label == NirFormAssignment::kGlobala ? std::string(label) : "Gestiunea " + common::Trim(label);
}

std::string NirGenerator::TitleOf(const std::optional<std::string>& warehouse) {
    // The combined set passes no warehouse and gets the bare title.
    if (!warehouse || common::IsBlank(*warehouse)) return std::string(kTitle);
    return std::string(kTitle) + " — gestiunea " + common::Trim(*warehouse);
}

// Maps a trimmed warehouse name to its keeper. Global-value warehouses are left out, because notes
// placed through their accounts print under a joined label and not under one warehouse.
std::map<std::string, std::string, std::less<>> NirGenerator::GestionariByLabel(std::span<const NirGestiune> gestiuni) {
    std::map<std::string, std::string, std::less<>> keepers;
    for (const NirGestiune& gestiune : gestiuni) {
        if (gestiune.is_global_valoric) continue;
        std::string name = common::Trim(gestiune.denumire);
        std::string keeper = Trimmed(gestiune.gestionar);
        // Only complete pairs are stored, so a warehouse without a keeper is not found and
        // BuildPdf falls back to the general signature. When a name occurs twice, the first entry
        // that has a keeper stays.
        if (!name.empty() && !keeper.empty()) keepers.emplace(std::move(name), std::move(keeper));
    }
    return keepers;
}

ReportResult NirGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                    std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "lines"};
    // The callback captures by reference, so it relies on the request and the stop token of this
    // call.
    return ReportJob::RunAccumulating(
        request, output_folder, logger_, identity,
        [&](const std::filesystem::path& folder, const ReportHeading& heading, ReportJobOutput& output) {
            const models::FirmInfo& firm = *request.firm;
            // The warehouses are needed before any line can be labelled. They are read in full,
            // whether or not the period uses them.
            const std::vector<NirGestiune> gestiuni = notes_.GetGestiuni(firm, stop, request.scope.get());
            common::ThrowIfStopRequested(stop);
            const std::vector<R> lines = notes_.Get(firm, request.from, request.to, stop, request.scope.get());
            const NirFormAssignment::Result assigned = NirFormAssignment::Assign(lines, gestiuni);
            // Receipts without a stock line leave no trace in the output files, so the log gives
            // their count.
            if (assigned.skipped_documents > 0 && logger_) {
                logger_->info(
                    "{} for {} {:04}-{:02}: {} reception(s) carrying {} line(s) have no stock account and "
                    "produce no NIR",
                    kKey, firm.name, static_cast<int>(request.from.year()), static_cast<unsigned>(request.from.month()),
                    assigned.skipped_documents, assigned.skipped_lines);
            }
            // The warehouses' sets in printed order of their labels, each in print order.
            std::map<std::string, std::vector<R>> by_label;
            for (const R& row : assigned.rows) {
                // Assign has given every row a name, so the fallback here only covers a missing
                // one and agrees with the label used there.
                by_label[row.warehouse_name.value_or(std::string(NirFormAssignment::kGlobala))].push_back(row);
            }
            std::vector<std::string> labels;
            for (const auto& [label, rows] : by_label) labels.push_back(label);
            // The map holds its keys in byte order, which would put names starting with letters
            // such as "Ă" after "Z". The labels are sorted again for reading.
            std::stable_sort(labels.begin(), labels.end(), common::PrintedOrder::Names);
            // Reached when nothing was read and also when every receipt was skipped. The summary
            // counts the lines read, so the two can be told apart. Returning here comes before the
            // signatures are read or a folder is created.
            if (labels.empty()) {
                output.summary =
                    fmt::format("no goods receptions in the period ({} gestiune(s), {} reception line(s) read)",
                                gestiuni.size(), lines.size());
                return;
            }
            // Read once and shared by all the sets written below.
            const models::ReportSignatures signatures =
                signatures_.Get(firm, std::string(kSignatureCode), stop, request.scope.get());
            const std::filesystem::path nir_folder = folder / kFolder;
            // Writes one set of files. No warehouse means the combined set, and that choice runs
            // through the title, the workbook columns and the JSON payload.
            const auto write_set = [&](const std::optional<std::string>& warehouse, std::vector<R> rows,
                                       const std::optional<std::string>& detail) {
                // Checked at the start of each set, so a stop request takes effect between sets
                // too. Files of the sets already finished have been written by then.
                common::ThrowIfStopRequested(stop);
                // Rows in print order, and the forms over them.
                std::vector<R> ordered;
                ordered.reserve(rows.size());
                // The first pass only finds the order, and its pointers lead into rows. Rows of
                // receipts 2, 1, 2 on one day are copied out as 1, 2, 2.
                for (const Form& form : InPrintOrder(rows)) {
                    for (const R* line : form) ordered.push_back(*line);
                }
                // The second pass makes the forms over the ordered copy, here one of a single line
                // and one of two. The vector must not grow or be reordered after this, or the
                // forms and the span would point to freed or wrong rows.
                const std::vector<Form> forms = InPrintOrder(ordered);
                const std::span<const R> set(ordered);
                output::OutputFolder::Create(nir_folder);
                // Takes the paths collected so far, so that two labels leading to the same file
                // name do not end up in one file.
                const std::filesystem::path base =
                    ReportFileName::DistinctPathInside(nir_folder, request, kFileStem, detail, output.files.paths);
                const StockJsonPayload payload{.firm = models::FirmDescriptor::From(firm),
                                               .warehouse_member = true,
                                               .warehouse = warehouse,
                                               .period = {request.from, request.to},
                                               .rows = ReportFileWriter::ViewOf(Columns(), set)};
                // This layout and the workbook one below capture locals by reference, so they must
                // be used before write_set returns. The call to WriteAllRows is where they are
                // handed over.
                const ReportPdfContent pdf = ReportPdfContent::FromLayout([&](output::PdfDocument& document) {
                    BuildPdf(document, warehouse, heading, forms, signatures, gestiuni);
                });
                const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) {
                    BuildXlsx(book, warehouse, heading, set);
                };
                output.files.Add(writer_.WriteAllRows(base.string(), ReportFileWriter::ViewOf(Columns(), set),
                                                      ReportJson::Writer(payload), workbook, &pdf, stop));
            };
            const models::NirFileLayout layout = StockOptions::From(request.options).nir_files;
            std::int32_t count = 0;
            // Each line counts once, even when the layout writes it both to its warehouse's set
            // and to the combined one. Lines of skipped receipts are not in the count.
            for (const std::string& label : labels) count += static_cast<std::int32_t>(by_label[label].size());
            output.row_count = count;
            // The first number is the labels in use, the second the warehouses read. They can
            // differ either way, as several global-value warehouses share one label and some
            // warehouses have no receipts.
            output.rows_detail = fmt::format(" across {} location(s) ({} declared)", labels.size(), gestiuni.size());
            // The two tests exclude rather than select: Combined skips the first step, PerGestiune
            // skips the second, and any other layout runs both.
            if (layout != models::NirFileLayout::Combined) {
                for (const std::string& label : labels) write_set(label, by_label[label], FileDetail(label));
            }
            // Takes the rows as Assign left them, by receipt. write_set puts them in print order
            // itself.
            if (layout != models::NirFileLayout::PerGestiune) write_set(std::nullopt, assigned.rows, std::nullopt);
        });
}

void NirGenerator::BuildPdf(output::PdfDocument& document, const std::optional<std::string>& warehouse,
                            const ReportHeading& heading, std::span<const Form> forms,
                            const models::ReportSignatures& signatures, std::span<const NirGestiune> gestiuni) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kPortrait, false, heading);
    PdfReport::AddTitleBand(section, TitleOf(warehouse), heading);
    // The notes are made as the pages are drawn: a year of them takes the memory of a few pages.
    auto keepers = std::make_shared<const std::map<std::string, std::string, std::less<>>>(GestionariByLabel(gestiuni));
    // The closure is kept by the section and called for a note when it is needed. It copies the
    // span but not the forms, so the caller's forms and their rows must live until the document is
    // drawn. The keepers are shared and the signatures copied, because both would otherwise end
    // with this function.
    StockFormTable::AddTo(section, NirTable(), forms.size(), [forms, keepers, signatures](std::size_t i) {
        // InPrintOrder groups by the trimmed name, so the first line speaks for the whole form.
        // The same trimming is used for the keys of the keepers.
        const std::string name = Trimmed(forms[i].front()->warehouse_name);
        const auto keeper = keepers->find(name);
        // The warehouse's own keeper goes before the general one from the signatures. The
        // committee member is the same on each note.
        return NirRows(name, forms[i], signatures.line1,
                       keeper != keepers->end() ? std::optional<std::string>(keeper->second) : signatures.line2);
    });
}

void NirGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const std::optional<std::string>& warehouse,
                             const ReportHeading& heading, std::span<const R> rows) {
    // Tests for a missing warehouse, not an empty name, and so decides whether the name column is
    // shown.
    const bool combined = !warehouse.has_value();
    const auto& columns = WorkbookColumns(combined);
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheetName, ReportSheet::Orientation::kLandscape);
    const int band = sheet.AddFirmHeaderBand(heading, TitleOf(warehouse), printed.size());
    const int first = sheet.AddHeading(band, printed);
    const auto count = static_cast<int>(rows.size());
    // The range goes one row past the data to take in the total. With 3 rows starting at row 6,
    // the data fill 6 to 8 and the total is on 9, which is first + count.
    sheet.SetColumnWidths(printed, first, first + count);
    sheet.FreezeHeader(first - 1);
    const std::size_t quantity = columns.PrintedIndex("Quantity");
    const std::size_t price = columns.PrintedIndex("UnitPrice");
    const std::size_t rate = columns.PrintedIndex("VatRate");
    const std::size_t base = columns.PrintedIndex("LineBase");
    const std::size_t total = columns.PrintedIndex("LineTotal");
    Decimal base_sum;
    Decimal total_sum;
    // Summed ahead of the streaming, because the callback holds copies of the sums made when it is
    // created.
    for (const R& row : rows) {
        base_sum += row.line_base;
        total_sum += row.line_total;
    }
    // Asks for one index more than there are rows, and the extra one becomes the total row.
    // Everything is captured by copy except the column table, which is static and need not be
    // duplicated.
    sheet.StreamRows(first, count + 1, [=, &columns](int index, int row) {
        if (index == count) {
            // The row needs a value for each printed column. Those not filled in below stay empty,
            // as a sum of quantities or unit prices over different products would mean nothing.
            std::vector<ReportValue> values(printed.size());
            values[base] = base_sum;
            values[total] = total_sum;
            sheet.AddTotalRow(row, printed, values, base);
            return;
        }
        sheet.SetCells(row, printed, columns.PrintedValues(rows[static_cast<std::size_t>(index)]));
        // These three columns are declared without a number format, so each cell gets its own
        // after the values are set. The indexes were looked up by id above, since the combined
        // layout shifts them by one.
        sheet.Style(ReportSheet::Cell(row, quantity), {.number_format = std::string(kQuantityFormat)});
        sheet.Style(ReportSheet::Cell(row, price), {.number_format = std::string(kUnitPriceFormat)});
        sheet.Style(ReportSheet::Cell(row, rate), {.number_format = std::string(kRateFormat)});
    });
}

}  // namespace tallyvane::reports
