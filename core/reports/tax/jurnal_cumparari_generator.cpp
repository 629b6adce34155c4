/*
 * Produces the purchase VAT journal: Generate reads three lists of invoices, merges them into one
 * order and hands the rows, the JSON payload and the two layouts to the file writer. The PDF
 * prints an invoice as one or more lines, made by LinesOf, while the workbook keeps one row per
 * invoice; both feed their legend through ToLegendInvoice. The non-deductible amounts of both come
 * from NonDeductibleVat and NonDeductibleBase, so the two show the same rounded figures. Journal
 * lines and the non-deductible summary point into the row vector held by Generate, which must stay
 * unchanged until the files are written.
 */
#include "core/reports/tax/jurnal_cumparari_generator.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/models/firm_info.h"
#include "core/models/report_signatures.h"
#include "core/output/pdf/pdf_characters.h"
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
#include "core/reports/tax/jurnal_cumparari_columns.h"
#include "core/reports/tax/jurnal_cumparari_json_payload.h"
#include "core/reports/tax/vat_legend_builder.h"
#include "core/reports/tax/vat_legend_renderer.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/tax/jurnal_cumparari_repository.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::JurnalCumparariRow;

namespace {

//! The columns the total row's label covers: number, date, document number, supplier and tax id.
constexpr int kLabelSpan = 5;
//! The workbook's label columns: number, date, supplier and tax id.
constexpr int kSheetLabelSpan = 4;
//! The non-deductible table's label columns: date, supplier, tax id and deduction.
constexpr int kNonDeductibleLabelSpan = 4;

// Used to pass over slices at other rates, both when looking for a mix within a rate and when the
// slices become legend buckets.
bool IsStandardRate(std::int32_t rate) {
    const auto& rates = JurnalCumparariGenerator::kStandardRates;
    return std::find(rates.begin(), rates.end(), rate) != rates.end();
}

//! The categories of the non-deductible section, in their order.
struct Category {
    // Compared with a deduction code that has been trimmed and put in upper case, so the marker
    // itself must be in upper case.
    std::string_view marker;
    std::string_view label;
};
// The order here is the printing order. AppendNonDeductiblePdf compares the number of categories
// found with 2 before it adds the overall total, so a third entry would need that test changed.
constexpr std::array<Category, 2> kCategories = {
    {{"N50", "Nedeductibil 50% (parțial)"}, {"I", "Nedeductibil 100% (integral)"}}};

//! The sum of every amount of the lines, as a line of its own.
JurnalCumparariLine TotalOf(std::span<const JurnalCumparariLine> lines) {
    // The total belongs to no invoice, while the date, number, supplier and tax id columns read
    // through the line's invoice pointer. Callers therefore pass kLabelSpan along with it when
    // they ask for its printed values. Without lines the amounts stay 0.
    JurnalCumparariLine total;
    for (const JurnalCumparariLine& line : lines) {
        total.line.total += line.line.total;
        total.line.baza += line.line.baza;
        total.line.tva += line.line.tva;
        total.line.total_platit += line.line.total_platit;
        total.line.exig_baza += line.line.exig_baza;
        total.line.exig_tva += line.line.exig_tva;
        total.line.neexig_baza += line.line.neexig_baza;
        total.line.neexig_tva += line.line.neexig_tva;
    }
    return total;
}

//! Keeps every amount of the journal on one line: an amount column too
//! narrow for its widest figure (the bold total among them) takes the room
//! from the supplier's name, then from the other texts, which wrap.
void FitAmounts(output::PdfTable& table, std::span<const PrintedColumn> printed,
                const ReportColumns<JurnalCumparariLine>& columns, std::span<const JurnalCumparariLine> lines,
                const JurnalCumparariLine& total) {
    // The supplier's column starts at 4.2 cm, so it can give up at most 1.6 cm before it reaches
    // this floor. FitTaxIdAndCode uses the same floor and draws on the same column first.
    constexpr double kNameMinCm = 2.6;
    AmountColumnFit fit(printed.size());
    for (const JurnalCumparariLine& line : lines) fit.Add(printed, columns.PrintedValues(line));
    // The total is measured too, because it can be wider than any line: ten lines of 999.99 add up
    // to 9999.90, one digit more.
    fit.Add(printed, columns.PrintedValues(total, kLabelSpan), true, kLabelSpan);
    fit.Fit(table, static_cast<int>(columns.PrintedIndex("PartnerName")), kNameMinCm);
}

//! A tax id of up to 14 characters (a Romanian one with its "RO", a
//! European one) prints whole, a longer one breaks only after its tenth
//! character, and a code never breaks: their columns widen to hold them (and
//! the code's heading word), at the cost of the supplier's name.
void FitTaxIdAndCode(output::PdfTable& table, const ReportColumns<JurnalCumparariLine>& columns,
                     std::span<const JurnalCumparariRow> rows, std::span<const JurnalCumparariLine> lines) {
    // Found by id, so the columns can be reordered without a change here.
    const int name_column = static_cast<int>(columns.PrintedIndex("PartnerName"));
    const int tax_id_column = static_cast<int>(columns.PrintedIndex("Cif"));
    const int code_column = static_cast<int>(columns.PrintedIndex("Code"));
    constexpr double kNameMinCm = 2.6;
    constexpr int kTaxIdHead = 10;
    constexpr int kWholeTaxId = 14;
    std::vector<std::string> tax_ids;
    for (const JurnalCumparariRow& row : rows) {
        if (!row.cif) continue;
        const output::PdfCharacters characters(*row.cif);
        // Picks the longest piece that must stay on one line. An id of 14 characters is measured
        // whole; one of 15 is measured by its first 10, since it will be broken after them.
        const int kept = characters.Count() <= kWholeTaxId ? characters.Count() : kTaxIdHead;
        tax_ids.emplace_back(characters.Slice(0, kept));
    }
    std::vector<PdfReport::UnbrokenText> texts;
    for (const std::string& tax_id : tax_ids) texts.push_back({tax_id});
    PdfReport::FitColumnToTexts(table, tax_id_column, name_column, kNameMinCm, texts);
    texts.clear();
    // The heading word is measured along with the codes, so the column is wide enough for it even
    // when the codes are shorter or there are no lines.
    texts.push_back({"Referință", true});
    for (const JurnalCumparariLine& line : lines) texts.push_back({line.line.code});
    PdfReport::FitColumnToTexts(table, code_column, name_column, kNameMinCm, texts);
}

//! A bold row on the header shade: a category's caption or its subtotal.
output::PdfRow& CategoryRow(output::PdfTable& table) {
    // Leaves the merging, the texts and the borders to the caller, since a caption spans the whole
    // table and a subtotal stops before the amounts.
    output::PdfRow& row = table.AddRow();
    row.Format().font.bold = true;
    row.shading = PdfReport::kHeaderShading;
    row.vertical_alignment = output::PdfVerticalAlignment::kCenter;
    return row;
}

}  // namespace

// An empty logger is replaced by the one registered under the generator's own name, so callers may
// leave it out.
JurnalCumparariGenerator::JurnalCumparariGenerator(repositories::JurnalCumparariRepository& invoices,
                                                   repositories::SignaturesRepository& signatures,
                                                   const ReportFileWriter& writer, common::Logger logger)
    : invoices_(invoices),
      signatures_(signatures),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.JurnalCumparariGenerator")) {}

const ReportDescriptor& JurnalCumparariGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .description = std::string(kDescription),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"jurnal cumpărări", "cumpărări", "achiziții", "intrări", "purchases"},
        .ticked_by_default = true,
    };
    return descriptor;
}

// The work runs inside ReportJob::Run, which supplies the output folder and the heading. The firm
// pointer of the request is dereferenced without a test and must be set.
ReportResult JurnalCumparariGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "invoices"};
    return ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
        const models::FirmInfo& firm = *request.firm;
        // A plain pointer, null when the request carries no cache. The three reads below share it,
        // along with the same period, stop token and scope.
        repositories::BalanceAggregateCache* cache = request.balance_cache.get();
        auto domestic = invoices_.Get(firm, request.from, request.to, stop, request.scope.get(), cache);
        auto intra = invoices_.GetIntraCommunity(firm, request.from, request.to, stop, request.scope.get(), cache);
        auto associated = invoices_.GetAsociere(firm, request.from, request.to, stop, request.scope.get(), cache);
        const std::vector<JurnalCumparariRow> rows =
            ReportOrder(std::move(domestic), std::move(intra), std::move(associated));
        const models::ReportSignatures signatures =
            signatures_.Get(firm, std::string(kSignaturesCode), stop, request.scope.get());

        const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
        const std::span<const JurnalCumparariRow> view(rows);
        // The PDF and workbook layouts are callbacks that refer to the rows, the heading and the
        // signatures by reference, so the writer has to finish with them before this lambda
        // returns.
        const ReportPdfContent pdf = ReportPdfContent::FromLayout(
            [&](output::PdfDocument& document) { BuildPdf(document, heading, view, signatures); });
        const WorkbookLayout workbook = [&](output::XlsxWorkbook& book) { BuildXlsx(book, heading, view); };
        const JurnalCumparariJsonPayload payload = JurnalCumparariJsonPayload::From(request, view);
        // The data files get the invoice rows themselves, not the split lines. The row count
        // follows them: an invoice printed on three journal lines counts once.
        return ReportJobOutput{.files = writer_.WriteAllRows(
                                   base.string(), ReportFileWriter::ViewOf(JurnalCumparariColumns::Invoices(), view),
                                   ReportJson::Writer(payload), workbook, &pdf, stop),
                               .row_count = static_cast<std::int32_t>(rows.size())};
    });
}

std::vector<JurnalCumparariRow> JurnalCumparariGenerator::ReportOrder(std::vector<JurnalCumparariRow> domestic,
                                                                      std::vector<JurnalCumparariRow> intra,
                                                                      std::vector<JurnalCumparariRow> associated) {
    // With nothing to merge, the domestic list keeps the order in which the repository gave it and
    // is not sorted here.
    if (intra.empty() && associated.empty()) return domestic;
    std::vector<JurnalCumparariRow> rows = std::move(domestic);
    rows.reserve(rows.size() + intra.size() + associated.size());
    for (auto* more : {&intra, &associated}) std::move(more->begin(), more->end(), std::back_inserter(rows));
    // Orders by date, then by invoice id, then by the larger VAT first: two rows of invoice 7 on
    // one day with VAT 0 and 21.00 come out as 21.00, 0. The sort is stable, so rows equal in all
    // three keep domestic before intra-community before associated.
    std::stable_sort(rows.begin(), rows.end(), [](const JurnalCumparariRow& a, const JurnalCumparariRow& b) {
        if (a.invoice_date != b.invoice_date) return a.invoice_date < b.invoice_date;
        if (a.invoice_id != b.invoice_id) return a.invoice_id < b.invoice_id;
        return a.vat_amount > b.vat_amount;
    });
    return rows;
}

// ---- the journal's lines and the legend ----------------------------------------------------------------------

VatLegendInvoice JurnalCumparariGenerator::ToLegendInvoice(const JurnalCumparariRow& row) {
    VatLegendInvoice invoice;
    // The order of the tests is the rule for an invoice that meets several: intra-community wins
    // over reverse charge, and both win over cash VAT. When none applies, the operation keeps its
    // default.
    if (row.is_intra_community) {
        invoice.op = VatLegendOp::IntraCommunity;
    } else if (row.IsReverseCharge()) {
        invoice.op = VatLegendOp::ReverseCharge;
    } else if (row.is_tva_incasare) {
        invoice.op = VatLegendOp::CashVat;
    }
    // A zero bucket stays when the invoice has lines at its rate: the journal prints that rate's line.
    const auto add = [&](std::int32_t rate, const Decimal& baza, const Decimal& tva) {
        if (baza.IsZero() && tva.IsZero() && row.LineCountForRate(rate) == 0) return;
        invoice.buckets.push_back({rate, baza, tva});
    };
    // Slices keep the deduction treatments of one rate apart. Two 21% slices of 100.00 and 50.00
    // become two buckets, with VAT 21.00 and 10.50, where the other branch gives a single one of
    // 150.00 and 31.50. A cash-VAT invoice takes the other branch even when it mixes treatments.
    if (invoice.op != VatLegendOp::CashVat && MixesDeductibilityWithinARate(row)) {
        std::vector<repositories::PurchaseDeductibilitySlice> slices;
        for (const auto& slice : row.deductibility_slices) {
            if (IsStandardRate(slice.rate)) slices.push_back(slice);
        }
        // Puts the highest rate first and, within a rate, the larger VAT first. It works on a
        // copy, since the row is const and its own slice order is kept.
        std::stable_sort(slices.begin(), slices.end(), [](const auto& a, const auto& b) {
            if (a.rate != b.rate) return a.rate > b.rate;
            return a.tva > b.tva;
        });
        for (const auto& slice : slices) add(slice.rate, slice.baza, slice.tva);
    } else {
        for (const JurnalCumparariRow::RateMembers& members : JurnalCumparariRow::kRates) {
            // The bucket carries the full VAT of the rate, deductible and non-deductible together,
            // because the journal prints what the invoice charged.
            add(members.rate, row.*members.net_base, row.*members.vat_deductible + row.*members.vat_non_deductible);
        }
    }
    invoice.operation_code = row.operation_code;
    invoice.cash_vat_rate_splits = row.cash_vat_rate_splits;
    invoice.operation_by_code = row.operation_by_code;
    // Decided by the number of lines at rate 0, not by the exempt amount, so exempt lines that add
    // up to 0 still count.
    invoice.has_exempt_lines = row.LineCountForRate(0) > 0;
    invoice.net_base = row.net_base;
    invoice.vat_amount = row.vat_amount;
    invoice.exempt_base = row.exempt_base;
    invoice.exempt_vat = row.exempt_vat;
    return invoice;
}

// True when two slices share a standard rate. Slices at 21, 9 and 21 give true; 21 and 9 give
// false, as the totals per rate already keep those apart.
bool JurnalCumparariGenerator::MixesDeductibilityWithinARate(const JurnalCumparariRow& row) {
    const auto& slices = row.deductibility_slices;
    if (slices.size() <= 1) return false;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        if (!IsStandardRate(slices[i].rate)) continue;
        for (std::size_t j = i + 1; j < slices.size(); ++j) {
            if (slices[j].rate == slices[i].rate) return true;
        }
    }
    return false;
}

// Joins the codes with single spaces in slice order, without removing repeats: A, an empty code
// and B give "A B". It returns nullopt rather than an empty text, so that the workbook can fall
// back to the document type.
std::optional<std::string> JurnalCumparariGenerator::ReferenceCell(const JurnalCumparariRow& row) {
    std::string cell;
    for (const repositories::PurchaseCodeSlice& slice : row.operation_by_code) {
        if (slice.code.empty()) continue;
        if (!cell.empty()) cell += ' ';
        cell += slice.code;
    }
    if (cell.empty()) return std::nullopt;
    return cell;
}

std::vector<JurnalCumparariLine> JurnalCumparariGenerator::LinesOf(const JurnalCumparariRow& row, std::int32_t first) {
    std::vector<JurnalCumparariLine> lines;
    std::vector<JournalSplitLine> split =
        JournalLineSplitter::Split(ToLegendInvoice(row), VatLegendSchemes::Purchase());
    // This fallback means that an invoice gives at least one line, so its amounts cannot drop out
    // of the journal's total.
    if (split.empty()) {
        // No code applies: the invoice prints whole, under its document type.
        split.push_back(JournalSplitLine{.code = row.invoice_type.value_or(""),
                                         .baza = row.net_base,
                                         .tva = row.vat_amount,
                                         .total = row.total,
                                         .exig_baza = row.baza_exigibil,
                                         .exig_tva = row.tva_exigibil,
                                         .neexig_baza = row.baza_neexigibil,
                                         .neexig_tva = row.tva_neexigibil,
                                         .total_platit = row.total_platit});
    }
    // Numbers the lines from first on: with first = 5 and three lines they are 5, 6 and 7. A line
    // keeps the address of the caller's row, so that row must neither move nor be destroyed while
    // the lines are in use.
    for (JournalSplitLine& line : split) lines.push_back({&row, first++, std::move(line)});
    return lines;
}

void JurnalCumparariGenerator::BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                                        std::span<const JurnalCumparariRow> rows,
                                        const models::ReportSignatures& signatures) {
    output::PdfSection& section =
        PdfReport::ApplyDefaultStyles(document, output::PdfOrientation::kLandscape, false, heading);
    PdfReport::AddTitleBand(section, kTitle, heading);

    // The lines are kept for the renderer, which asks for the table's rows while it lays out and draws.
    auto lines = std::make_shared<std::vector<JurnalCumparariLine>>();
    VatLegendBuilder legend(VatLegendSchemes::Purchase());
    for (const JurnalCumparariRow& row : rows) {
        // The range is evaluated once, before its lines are appended, so the start number is fixed
        // per invoice: after 2 lines the next invoice starts at 3.
        for (JurnalCumparariLine& line : LinesOf(row, static_cast<std::int32_t>(lines->size()) + 1))
            lines->push_back(std::move(line));
        // The invoice goes into the legend once, whatever number of lines it printed on.
        legend.Add(ToLegendInvoice(row));
    }

    const auto& columns = JurnalCumparariColumns::Lines();
    const auto printed = columns.Printed();
    std::vector<double> widths;
    for (const PrintedColumn& column : printed) widths.push_back(column.width.pdf_cm);
    output::PdfTable& table = PdfReport::AddTable(section, widths);
    PdfReport::AddGroupedHeading(table, printed, PdfReport::GroupedHeadingSize::kCompact);
    const JurnalCumparariLine total = TotalOf(*lines);
    // The tax ids and codes first, so that the amounts take from them only what they do not need.
    FitTaxIdAndCode(table, columns, rows, *lines);
    // Has to run before the rows are made, and on the complete set of lines, since the widths are
    // settled here for the whole table.
    FitAmounts(table, printed, columns, *lines, total);
    // The callback can run after this method has returned. It shares ownership of the lines and
    // asks the static column table again for its printed columns, as the local copy would be gone
    // by then.
    table.MakeRows(static_cast<int>(lines->size()), [lines, &columns](int index, output::PdfRow& row) {
        PdfReport::SetCells(row, columns.Printed(), columns.PrintedValues((*lines)[static_cast<std::size_t>(index)]));
        PdfReport::ApplyZebra(row, index);
    });
    PdfReport::AddTotalRow(table, printed, columns.PrintedValues(total, kLabelSpan), kLabelSpan);

    VatLegendRenderer::AppendToPdf(section, kLegendTitle, legend.WithUncoded());
    // Built from the invoice rows, not from the split lines, so an invoice appears once in its
    // category.
    AppendNonDeductiblePdf(section, BuildNonDeductibleSummary(rows));
    PdfReport::AddJournalSignatureBlock(section, signatures, heading);
}

void JurnalCumparariGenerator::BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                                         std::span<const JurnalCumparariRow> rows) {
    const auto& columns = JurnalCumparariColumns::Workbook();
    const auto printed = columns.Printed();
    const ReportSheet sheet = ReportSheet::Add(workbook, kSheet, ReportSheet::Orientation::kLandscape);
    const int header = sheet.AddFirmHeaderBand(heading, kTitle, printed.size());
    // The returned row number is where the first invoice goes. It moves down by one per invoice
    // and ends on the total row.
    int at = sheet.AddHeading(header, printed);
    // Each total is the sum of what its column shows.
    std::vector<ReportValue> totals(printed.size());
    std::vector<Decimal> sums(printed.size());
    for (const JurnalCumparariRow& row : rows) {
        const std::vector<ReportValue> values = columns.PrintedValues(row);
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Adds up whatever the cell shows as a Decimal, so the zeros of a reverse-charge
            // invoice in the per-rate columns carry over into the totals. Texts and dates are
            // passed over.
            if (const auto* amount = std::get_if<Decimal>(&values[i].value)) sums[i] += *amount;
        }
        sheet.SetCells(at++, printed, values);
    }
    // Starts after the label columns. The reference and the deduction type have no money format,
    // so their totals stay at the default value.
    for (std::size_t i = kSheetLabelSpan; i < printed.size(); ++i) {
        if (printed[i].format == ColumnFormat::kMoney) totals[i] = sums[i];
    }
    sheet.AddTotalRow(at, printed, totals, kSheetLabelSpan);
    sheet.SetColumnWidths(printed, header + 1, at);
    sheet.FreezeHeader(header);

    VatLegendBuilder legend(VatLegendSchemes::Purchase());
    for (const JurnalCumparariRow& row : rows) legend.Add(ToLegendInvoice(row));
    VatLegendRenderer::WriteXlsxSheet(workbook, heading, kLegendSheet, kLegendSheetTitle, legend.WithUncoded());
}

// ---- the non-deductible VAT ------------------------------------------------------------------------------------

bool JurnalCumparariGenerator::NonDeductibleSummary::HasCashVat() const {
    // Looks at the invoices listed in the section, not at the whole journal, so the note about
    // cash VAT appears only when it concerns a printed row.
    for (const NonDeductibleCategory& category : categories) {
        for (const JurnalCumparariRow* row : category.invoices) {
            if (row->is_tva_incasare) return true;
        }
    }
    return false;
}

// Gives the share of a cash-VAT invoice that has become exigible, as its exigible VAT over the VAT
// of its rate splits: 10.50 of 21.00 gives 0.5. Other invoices count in full.
Decimal JurnalCumparariGenerator::RealisedFraction(const JurnalCumparariRow& row) {
    if (!row.is_tva_incasare) return 1;
    Decimal split_vat;
    for (const repositories::CashVatRateSplit& split : row.cash_vat_rate_splits) split_vat += split.tva;
    // Covers an invoice without splits as well, and keeps the division below from having a zero
    // divisor.
    if (split_vat.IsZero()) return 0;
    // A difference of up to 0.01 is taken as rounding: 21.01 against 21.00 gives 1, while 21.02
    // against 21.00 is divided.
    if ((split_vat - row.tva_exigibil).Abs() > Decimal::Parse("0.01")) return row.tva_exigibil / split_vat;
    return 1;
}

Decimal JurnalCumparariGenerator::Realise(const Decimal& amount, const JurnalCumparariRow& row) {
    if (!row.is_tva_incasare || amount.IsZero()) return amount;
    const Decimal fraction = RealisedFraction(row);
    // A full share returns the amount as it came, possibly with a third decimal, which is why both
    // callers round the result again.
    if (fraction == 1) return amount;
    return (amount * fraction).Round(2, common::RoundingMode::AwayFromZero);
}

// Half of a "N50" line can carry a third decimal. Each invoice's amount is
// rounded as it is printed, so that the printed rows add up to the printed
// subtotals in the PDF and in the workbook alike.
Decimal JurnalCumparariGenerator::NonDeductibleVat(const JurnalCumparariRow& row) {
    // The five rates are added before the share is applied and the sum rounded, so the rounding
    // happens on the invoice and not per rate. A sum of 2.375 outside cash VAT becomes 2.38.
    return Realise(row.vat21_non_deductible + row.vat19_non_deductible + row.vat11_non_deductible +
                       row.vat9_non_deductible + row.vat5_non_deductible,
                   row)
        .Round(2, common::RoundingMode::AwayFromZero);
}

Decimal JurnalCumparariGenerator::NonDeductibleBase(const JurnalCumparariRow& row) {
    return Realise(row.non_deductible_base, row).Round(2, common::RoundingMode::AwayFromZero);
}

std::string JurnalCumparariGenerator::DeductibilityMarker(const std::optional<std::string>& code) {
    if (!code) return {};
    // The same normalisation as in BuildNonDeductibleSummary, so " n50 " is recognised in both.
    // The two must change together, or an invoice could be listed in a category without its
    // marker.
    const std::string trimmed = common::ToUpperInvariant(common::Trim(*code));
    if (trimmed == "I") return "Nedeductibil";
    if (trimmed == "N50") return "Parțial 50%";
    return {};
}

JurnalCumparariGenerator::NonDeductibleSummary JurnalCumparariGenerator::BuildNonDeductibleSummary(
    std::span<const JurnalCumparariRow> rows) {
    NonDeductibleSummary summary;
    for (const Category& category : kCategories) {
        NonDeductibleCategory found{.label = std::string(category.label), .marker = std::string(category.marker)};
        for (const JurnalCumparariRow& row : rows) {
            // A reverse-charge invoice stays out of the section, in line with the workbook, which
            // shows 0 for its non-deductible amounts.
            if (row.IsReverseCharge() || !row.tip_ded) continue;
            if (common::ToUpperInvariant(common::Trim(*row.tip_ded)) != category.marker) continue;
            const Decimal vat = NonDeductibleVat(row);
            const Decimal base = NonDeductibleBase(row);
            // Dropped only when both amounts are 0, as for a cash-VAT invoice with no share
            // exigible yet; one amount other than 0 keeps the row.
            if (vat.IsZero() && base.IsZero()) continue;
            found.invoices.push_back(&row);
            // Adds the rounded amounts, the same ones the row prints, so that the subtotal matches
            // the figures above it.
            found.baza += base;
            found.vat += vat;
        }
        if (found.invoices.empty()) continue;
        // The totals are taken before the category is moved into the list, after which its
        // contents must not be relied on.
        summary.total_baza += found.baza;
        summary.total_vat += found.vat;
        summary.categories.push_back(std::move(found));
    }
    return summary;
}

void JurnalCumparariGenerator::AppendNonDeductiblePdf(output::PdfSection& section,
                                                      const NonDeductibleSummary& summary) {
    if (!summary.HasAny()) return;
    output::PdfParagraph& heading = section.AddParagraph(std::string(kNonDeductibleTitle));
    heading.Format().font.bold = true;
    heading.Format().font.size_pt = 10;
    heading.Format().space_before_cm = 0.5;
    heading.Format().space_after_cm = 0.15;
    // Keeps the title with what follows it; the note below does the same, so neither is left at
    // the foot of a page without the table.
    heading.Format().keep_with_next = true;
    if (summary.HasCashVat()) {
        output::PdfParagraph& note = section.AddParagraph(std::string(kCashVatNote));
        note.Format().font.size_pt = 7.5;
        note.Format().font.italic = true;
        note.Format().font.color = PdfReport::kSecondaryText;
        note.Format().space_after_cm = 0.15;
        note.Format().keep_with_next = true;
    }
    const auto& columns = JurnalCumparariColumns::NonDeductible();
    const auto printed = columns.Printed();
    output::PdfTable& table = PdfReport::AddTable(section, printed);
    const int last = static_cast<int>(printed.size()) - 1;
    for (const NonDeductibleCategory& category : summary.categories) {
        output::PdfRow& caption = CategoryRow(table);
        // Ties the caption to the next row, the category's first invoice, which exists because
        // empty categories were left out of the summary.
        caption.keep_with = 1;
        caption.Cell(0).SetMergeRight(last);
        PdfReport::SetCell(caption, 0, category.label, output::PdfAlignment::kLeft);
        // Taken after the caption is added, so that the striping starts at the first invoice and
        // restarts in the next category.
        const int first = table.RowCount();
        for (const JurnalCumparariRow* row : category.invoices)
            PdfReport::SetCells(table.AddRow(), printed, columns.PrintedValues(*row));
        PdfReport::ApplyZebra(table, first, static_cast<int>(category.invoices.size()));
        // The subtotal never opens a page alone.
        table.Row(table.RowCount() - 1).keep_with = 1;
        output::PdfRow& subtotal = CategoryRow(table);
        subtotal.top_border = output::PdfBorder{1.25, PdfReport::kTotalTopBorder};
        // The label takes columns 0 to 3, and the two amounts below go to 4 and 5, the base before
        // the VAT as in the column table.
        subtotal.Cell(0).SetMergeRight(kNonDeductibleLabelSpan - 1);
        PdfReport::SetCell(subtotal, 0, "Total " + category.label, output::PdfAlignment::kRight);
        PdfReport::SetCell(subtotal, last - 1, PdfReport::Money(category.baza), output::PdfAlignment::kRight);
        PdfReport::SetCell(subtotal, last, PdfReport::Money(category.vat), output::PdfAlignment::kRight);
    }
    // With a single category the overall total would only repeat the subtotal just above it.
    if (summary.categories.size() == 2) {
        PdfReport::AddTotalRow(table, kNonDeductibleLabelSpan - 1,
                               {PdfTotalAmount{last - 1, summary.total_baza}, PdfTotalAmount{last, summary.total_vat}});
    }
}

}  // namespace tallyvane::reports
