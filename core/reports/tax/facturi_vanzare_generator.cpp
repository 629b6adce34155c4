/*
 * Produces the sales journal for a firm and a period, from the database reads to the finished
 * files. Generate reads four sets of invoices, merges them with ReportOrder, reconciles them with
 * the ledger where the books allow it, and hands the same rows to the data files, the workbook and
 * the PDF. The workbook lists one row per invoice, while the PDF prints one line per operation
 * code, split by SplitLines. Lines and recapitulation both go through ToLegendInvoice and the same
 * sales scheme, which is what lets their totals agree. IsWide decides, for PDF and workbook alike,
 * whether the cash-accounting form is used.
 */
#include "core/reports/tax/facturi_vanzare_generator.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <utility>

#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_section.h"
#include "core/output/pdf/pdf_table.h"
#include "core/output/xlsx/xlsx_workbook.h"
#include "core/reports/framework/amount_column_fit.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/framework/report_sheet.h"
#include "core/reports/tax/facturi_vanzare_json_payload.h"
#include "core/reports/tax/ledger_bridge_renderer.h"
#include "core/reports/tax/vat_legend_builder.h"
#include "core/reports/tax/vat_legend_renderer.h"
#include "core/reports/tax/vat_legend_schemes.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::FacturaVanzareRow;
using repositories::JurnalLedgerBridge;

namespace {

//! Font of the journal's lines: the wide layout's amount columns are 1.5 cm.
constexpr double kNarrowBodyPt = 8;
constexpr double kWideBodyPt = 7;
//! The longest word of the code column's heading; the customer's name makes room for it.
constexpr std::string_view kCodeHeadingWord = "Referință";
// The floor for the customer's name when other columns take room from it. From its starting width
// the name can give up 4.2 - 3 = 1.2 cm in the wide layout and 7.5 - 3 = 4.5 cm in the narrow one.
constexpr double kCustomerNameMinCm = 3;

//! Adds every amount of `row` to `sum`, texts and flags aside.
void AddAmounts(FacturaVanzareRow& sum, const FacturaVanzareRow& row) {
    // These 21 members are the ones the Money columns of FacturiVanzareColumns::Invoices() show.
    // An amount column added there needs its member here too, or the workbook's total row will not
    // sum it.
    for (Decimal FacturaVanzareRow::*member : {&FacturaVanzareRow::total,
                                               &FacturaVanzareRow::net_base,
                                               &FacturaVanzareRow::vat_amount,
                                               &FacturaVanzareRow::net_base21,
                                               &FacturaVanzareRow::vat21,
                                               &FacturaVanzareRow::net_base19,
                                               &FacturaVanzareRow::vat19,
                                               &FacturaVanzareRow::net_base11,
                                               &FacturaVanzareRow::vat11,
                                               &FacturaVanzareRow::net_base9,
                                               &FacturaVanzareRow::vat9,
                                               &FacturaVanzareRow::net_base5,
                                               &FacturaVanzareRow::vat5,
                                               &FacturaVanzareRow::exempt_base,
                                               &FacturaVanzareRow::baza_exigibil,
                                               &FacturaVanzareRow::tva_exigibil,
                                               &FacturaVanzareRow::baza_neexigibil,
                                               &FacturaVanzareRow::tva_neexigibil,
                                               &FacturaVanzareRow::total_platit,
                                               &FacturaVanzareRow::baza_taxare_inversa,
                                               &FacturaVanzareRow::tva_taxare_inversa}) {
        sum.*member += row.*member;
    }
}

// Adds the amounts only. The code is left alone, as a total over several codes has none of its
// own.
void AddLine(JournalSplitLine& sum, const JournalSplitLine& line) {
    sum.total += line.total;
    sum.baza += line.baza;
    sum.tva += line.tva;
    sum.total_platit += line.total_platit;
    sum.exig_baza += line.exig_baza;
    sum.exig_tva += line.exig_tva;
    sum.neexig_baza += line.neexig_baza;
    sum.neexig_tva += line.neexig_tva;
}

}  // namespace

// An empty logger is replaced by one under the generator's own name, so a caller may leave it out.
FacturiVanzareGenerator::FacturiVanzareGenerator(repositories::FacturiVanzareRepository& sales,
                                                 repositories::SignaturesRepository& signatures,
                                                 const ReportFileWriter& writer, common::Logger logger)
    : sales_(sales),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.FacturiVanzareGenerator")) {}

const ReportDescriptor& FacturiVanzareGenerator::Descriptor() const {
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // later callers.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .description = std::string(kDescription),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"jurnal vânzări", "vânzări", "iesiri", "facturi emise", "sales"},
        .ticked_by_default = true,
    };
    return descriptor;
}

// ReportJob::Run drives the job and calls back with the output folder and the heading; the
// callback reads, computes and writes. The stop token goes to each read and to the writer, so a
// cancelled request can end between steps as well as inside them.
ReportResult FacturiVanzareGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                               std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "invoices"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        // Plain pointers for the repository calls; the request keeps ownership and outlives the
        // callback's use of them.
        connection::FirmConnectionScope* scope = request.scope.get();
        repositories::BalanceAggregateCache* cache = request.balance_cache.get();
        // One read after the other, on the request's connection.
        auto domestic = sales_.Get(firm, request.from, request.to, stop, scope, cache);
        auto reverse = sales_.GetReverseChargeSelfInvoices(firm, request.from, request.to, stop, scope, cache);
        auto foreign = sales_.GetExportInvoices(firm, request.from, request.to, stop, scope, cache);
        auto art307 = sales_.GetArt307ReverseChargeSelfInvoices(firm, request.from, request.to, stop, scope, cache);
        // The four vectors are moved from here and must not be read again. From this point on,
        // rows is the one list that the totals, the files and the bridge are based on.
        const std::vector<FacturaVanzareRow> rows =
            ReportOrder(std::move(domestic), std::move(reverse), std::move(foreign), std::move(art307));

        // Single-entry books have no class 7 to reconcile with: no ledger read for them.
        std::optional<JurnalLedgerBridge> bridge;
        if (firm.product != models::SagaProduct::PartidaSimpla) {
            // The bridge compares the journal with the ledger, so it needs the merged rows as well
            // as these ledger figures and can only be made after ReportOrder. For single-entry
            // books it stays empty, and both layouts then leave out its section.
            const auto parts = sales_.GetLedgerBridgeParts(firm, request.from, request.to, stop, scope, cache);
            bridge =
                JurnalLedgerBridge::From(rows, request.from, parts.non_revenue, parts.held_out, parts.ledger_credit);
        }
        const models::ReportSignatures signatures = signatures_.Get(firm, std::string(kSignatureCode), stop, scope);

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        // A view into rows, not a copy: rows must not grow or be reordered while the files are
        // being written.
        const std::span<const FacturaVanzareRow> invoices(rows);
        const FacturiVanzareJsonPayload payload{
            .firm = models::FirmDescriptor::From(firm), .period = {request.from, request.to}, .invoices = invoices};
        // The layout lambdas capture local variables by reference. That holds because WriteAllRows
        // is called below, while those variables still exist; keeping a lambda beyond this
        // callback would leave it with dangling references.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, invoices, signatures, bridge); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, invoices, bridge); };
        // The column view feeds the plain row files, the payload the JSON, and the two layouts the
        // workbook and the PDF. The row count is that of invoices, not of printed lines: an
        // invoice split over three codes counts once.
        return ReportJobOutput{.files = writer_.WriteAllRows(
                                   base.string(), ReportFileWriter::ViewOf(FacturiVanzareColumns::Invoices(), invoices),
                                   ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

// Merges the four reads into one list ordered by date, then by source document id. The parameters
// are taken by value so that the caller can move its vectors in and the rows need not be copied.
std::vector<FacturaVanzareRow> FacturiVanzareGenerator::ReportOrder(std::vector<FacturaVanzareRow> domestic,
                                                                    std::vector<FacturaVanzareRow> reverse,
                                                                    std::vector<FacturaVanzareRow> export_invoices,
                                                                    std::vector<FacturaVanzareRow> art307) {
    // With only domestic invoices the list goes back in the order the repository gave it, without
    // a sort.
    if (reverse.empty() && export_invoices.empty() && art307.empty()) return domestic;
    std::vector<FacturaVanzareRow> rows = std::move(domestic);
    // Reserves the full size once, so that appending the other three lists does not reallocate.
    rows.reserve(rows.size() + reverse.size() + export_invoices.size() + art307.size());
    for (auto* more : {&reverse, &export_invoices, &art307}) {
        std::move(more->begin(), more->end(), std::back_inserter(rows));
    }
    // The sort is stable, so rows with the same date and document id keep the order in which they
    // were appended: domestic, reverse charge, export, then art. 307. Two such rows, one domestic
    // and one reverse charge, print with the domestic one first on each run.
    std::stable_sort(rows.begin(), rows.end(), [](const FacturaVanzareRow& a, const FacturaVanzareRow& b) {
        if (a.invoice_date != b.invoice_date) return a.invoice_date < b.invoice_date;
        return a.source_document_id < b.source_document_id;
    });
    return rows;
}

// Turns an invoice into the neutral form that the line splitter and the legend builder work on. It
// is the single place where an invoice's flags become an operation, so a change here moves the
// journal's lines and the legend together.
VatLegendInvoice FacturiVanzareGenerator::ToLegendInvoice(const FacturaVanzareRow& row) {
    VatLegendInvoice invoice;
    for (const auto& rate : FacturaVanzareRow::kRates) {
        const Decimal& base = row.*rate.net_base;
        const Decimal& vat = row.*rate.vat;
        // A rate is kept if either amount is nonzero, so a base with zero VAT still gets its
        // bucket. An invoice with 100 and 21 at 21% and nothing at the other rates ends up with
        // one bucket.
        if (!base.IsZero() || !vat.IsZero()) invoice.buckets.push_back({rate.rate, base, vat});
    }
    // Reverse charge is tested first and wins when both flags are set. An invoice with VAT on
    // receipt but no rate splits is not marked CashVat, because there would be no splits to divide
    // it by; it keeps the default operation.
    if (row.is_reverse_charge) {
        invoice.op = VatLegendOp::ReverseCharge;
    } else if (row.is_tva_incasare && !row.cash_vat_rate_splits.empty()) {
        invoice.op = VatLegendOp::CashVat;
    }
    // A reverse-charge invoice enters with its reverse-charge base and zero VAT, whatever its
    // ordinary amounts say. With baza_taxare_inversa at 500 the splitter gets 500 and 0.
    invoice.net_base = row.is_reverse_charge ? row.baza_taxare_inversa : row.net_base;
    invoice.vat_amount = row.is_reverse_charge ? Decimal(0) : row.vat_amount;
    invoice.exempt_base = row.exempt_base;
    invoice.cash_vat_rate_splits = row.cash_vat_rate_splits;
    invoice.exempt_by_code = row.exempt_by_code;
    return invoice;
}

// Returns at least one line, so no invoice drops out of the printed journal. When the splitter
// finds no code, the whole invoice becomes a single line with its document type in the code's
// place, or an empty text if it has no type, and with the invoice's own amounts.
std::vector<JournalSplitLine> FacturiVanzareGenerator::SplitLines(const FacturaVanzareRow& row) {
    std::vector<JournalSplitLine> lines = JournalLineSplitter::Split(ToLegendInvoice(row), VatLegendSchemes::Sales());
    if (!lines.empty()) return lines;
    lines.push_back(JournalSplitLine{.code = row.invoice_type.value_or(""),
                                     .baza = row.net_base,
                                     .tva = row.vat_amount,
                                     .total = row.total,
                                     .exig_baza = row.baza_exigibil,
                                     .exig_tva = row.tva_exigibil,
                                     .neexig_baza = row.baza_neexigibil,
                                     .neexig_tva = row.tva_neexigibil,
                                     .total_platit = row.total_platit});
    return lines;
}

// Converts all invoices first and builds the recapitulation over them together, so one code used
// by many invoices can be summed. The builder variant chosen also accounts for invoices without a
// code, which SplitLines prints under their document type.
std::vector<VatLegendLine> FacturiVanzareGenerator::Legend(std::span<const FacturaVanzareRow> rows) {
    std::vector<VatLegendInvoice> invoices;
    invoices.reserve(rows.size());
    for (const FacturaVanzareRow& row : rows) invoices.push_back(ToLegendInvoice(row));
    return VatLegendBuilder::BuildWithUncoded(invoices, VatLegendSchemes::Sales());
}

// One invoice with VAT on receipt is enough to switch the whole report, since all lines share one
// table. An empty list gives false, and so the narrow layout.
bool FacturiVanzareGenerator::IsWide(std::span<const FacturaVanzareRow> rows) {
    return std::any_of(rows.begin(), rows.end(), [](const FacturaVanzareRow& row) { return row.is_tva_incasare; });
}

// Lays out the title, the journal table, the recapitulation, the ledger bridge if there is one,
// and the signatures. Sections are appended in the order of the calls. Within the table the order
// matters too: the heading, the lines and the total have to be in place before the amount columns
// are fitted.
void FacturiVanzareGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                       std::span<const FacturaVanzareRow> rows,
                                       const models::ReportSignatures& signatures,
                                       const std::optional<JurnalLedgerBridge>& bridge) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);

    const bool wide = IsWide(rows);
    const auto& columns = wide ? FacturiVanzareColumns::Wide() : FacturiVanzareColumns::Narrow();
    // The widths, headings and cell values all follow this printed order, so they have to come
    // from the same column set.
    const auto printed = columns.Printed();
    std::vector<double> widths;
    for (const PrintedColumn& column : printed) widths.push_back(column.width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    // The code column's heading word and its codes never break: the column
    // takes what they lack from the customer's name, measured at the body size.
    const int customer_name = static_cast<int>(columns.PrintedIndex("CustomerName"));
    const PdfReport::UnbrokenText heading_word{kCodeHeadingWord, true};
    PdfReport::FitColumnToTexts(table, static_cast<int>(columns.PrintedIndex("Code")), customer_name,
                                kCustomerNameMinCm, std::span(&heading_word, 1));
    table.format.font.size_pt = wide ? kWideBodyPt : kNarrowBodyPt;
    PdfReport::AddGroupedHeading(table, printed, PdfReport::GroupedHeadingSize::kCompact);

    // The heading rows are already in the table, so this is the index of the first journal line,
    // from which the zebra shading starts.
    const int first = table.RowCount();
    std::int32_t number = 0;
    // Only the split of this line is filled. Its row stays null, which the label span passed to
    // PrintedValues below has to allow for.
    FacturiVanzareLine total;
    for (const FacturaVanzareRow& row : rows) {
        // SplitLines returns a temporary vector, which the range-for keeps alive for the whole
        // loop, so its elements can be moved from. The number runs on across invoices: one with
        // two lines followed by one with a single line gives 1, 2 and 3.
        for (JournalSplitLine& split : SplitLines(row)) {
            const FacturiVanzareLine line{.number = ++number, .row = &row, .split = std::move(split)};
            PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(line));
            AddLine(total.split, line.split);
        }
    }
    // The last number given equals the count of journal lines, so it also serves as the length of
    // the shaded range.
    PdfReport::ApplyZebra(table, first, number);
    // The total never opens a page alone.
    if (number > 0) table.Row(table.RowCount() - 1).keep_with = 1;
    // The span covers the five columns before the amounts. Four of them dereference the line's
    // row, which is null in the total, so the span must not become shorter than the columns that
    // read it. The total row is added only after the last journal line was tied to its successor;
    // the other way round, RowCount() - 1 would be the total itself.
    const std::vector<ReportValue> sums = columns.PrintedValues(total, FacturiVanzareColumns::kPdfLabelSpan);
    PdfReport::AddTotalRow(table, printed, sums, FacturiVanzareColumns::kPdfLabelSpan);
    // Amounts stay on one line: a column too narrow for its longest amount or
    // its total takes the room from the customer's name, then from the other texts.
    AmountColumnFit::FitTable(table, printed, customer_name, kCustomerNameMinCm);

    // Built from the invoices again, not from the printed lines, and given in the form that
    // matches the table: the full one only when the table has the cash-accounting columns.
    const std::vector<VatLegendLine> legend = Legend(rows);
    if (wide) {
        VatLegendRenderer::AppendToPdf(section, kLegendTitle, legend);
    } else {
        VatLegendRenderer::AppendSimpleToPdf(section, kLegendTitle, legend);
    }
    if (bridge) LedgerBridgeRenderer::AppendToPdf(section, *bridge);
    PdfReport::AddJournalSignatureBlock(section, signatures, heading);
}

// Writes one row per invoice with its full amounts, not the split lines of the PDF. The
// recapitulation gets its own sheet, and so does the ledger bridge when there is one.
void FacturiVanzareGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                        std::span<const FacturaVanzareRow> rows,
                                        const std::optional<JurnalLedgerBridge>& bridge) {
    const auto& columns = FacturiVanzareColumns::Invoices();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet, ReportSheet::Orientation::kLandscape);
    const int header = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    const int first = sheet.AddHeading(header, printed);
    // Moves down one row per invoice and ends on the total's row. With first at 6 and three
    // invoices, the rows are 6, 7 and 8 and the total is 9; with no invoices the total comes
    // directly under the heading.
    int at = first;
    FacturaVanzareRow total;
    for (const FacturaVanzareRow& row : rows) {
        sheet.SetCells(at++, printed, columns.PrintedValues(row));
        AddAmounts(total, row);
    }
    // The label takes the first four columns, which hold texts and a date that have no sum.
    sheet.AddTotalRow(at, printed, columns.PrintedValues(total, FacturiVanzareColumns::kSheetLabelSpan),
                      FacturiVanzareColumns::kSheetLabelSpan);
    // Set after the total is written, with a range that reaches its row, because the sums are
    // often the longest amounts in their columns.
    sheet.SetColumnWidths(printed, first, at);
    sheet.FreezeHeader(first - 1);

    // The same legend and the same wide test as in the PDF, so both files show the recapitulation
    // in the same form.
    const std::vector<VatLegendLine> legend = Legend(rows);
    if (IsWide(rows)) {
        VatLegendRenderer::WriteXlsxSheet(workbook, heading, kLegendSheet, kLegendSheetTitle, legend);
    } else {
        VatLegendRenderer::WriteSimpleXlsxSheet(workbook, heading, kLegendSheet, kLegendSheetTitle, legend);
    }
    if (bridge) LedgerBridgeRenderer::WriteXlsxSheet(workbook, heading, *bridge);
}

}  // namespace tallyvane::reports
