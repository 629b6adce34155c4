/*
 * Declares four column tables for the purchase VAT journal, each built once on first use and
 * shared by later callers. A column pairs an id with a plain function that reads one value from a
 * record: Lines reads a journal line, which holds its own amounts and points to its invoice, and
 * the other three read the invoice row itself. The generator passes Invoices to the file writer,
 * Lines to the PDF journal, Workbook to the sheet and NonDeductible to the section after the
 * journal. It relies on the order of the printed columns, because its label spans and subtotal
 * positions are counted by index.
 */
#include "core/reports/tax/jurnal_cumparari_columns.h"

#include <chrono>

#include "core/reports/framework/pdf_report.h"
#include "core/reports/tax/jurnal_cumparari_generator.h"
#include "core/repositories/tax/jurnal_cumparari_row.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::JurnalCumparariRow;
using R = JurnalCumparariRow;
using L = JurnalCumparariLine;

namespace {

//! The payload's date-time form: the day at midnight.
ReportValue Moment(std::chrono::year_month_day day) { return std::chrono::local_days(day); }

// Makes a column for the data files, with an id and a value but no heading, width or format. The
// value is a plain function pointer, so a lambda passed here must not capture anything.
ReportColumn<R> File(std::string_view id, ReportValue (*value)(const R&)) {
    return {.id = id, .value = value, .use = ColumnUse::kFiles};
}

// Makes a right-aligned money column of the printed journal. The width is a starting point:
// FitAmounts in the generator widens a column that is too narrow for its widest figure.
ReportColumn<L> LineAmount(std::string_view id, std::string_view heading, double pdf_cm,
                           ReportValue (*value)(const L&)) {
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = value,
            .use = ColumnUse::kPrint};
}

// Makes a right-aligned money column for the workbook, whose calls leave pdf_cm at 0, and for the
// non-deductible table, which passes 3.3. The money format also matters to the total row:
// BuildXlsx fills in a total only for columns that have it.
ReportColumn<R> SheetAmount(std::string_view id, std::string_view heading, ReportValue (*value)(const R&),
                            double pdf_cm = 0) {
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = value,
            .use = ColumnUse::kPrint};
}

//! A per-rate amount of the workbook: 0 for a reverse-charge invoice, whose amounts have columns of their own.
template <Decimal R::*member>
ReportValue UnlessReverseCharge(const R& r) {
    // The member is a template argument, not a capture, so the instance is still a plain function
    // that a column can hold. The zero is a Decimal like the amount it replaces: a reverse-charge
    // invoice with 100.00 in net_base21 shows 0 under "Bază 21%" and adds 0 to that column's
    // total.
    return r.IsReverseCharge() ? Decimal() : r.*member;
}

//! The journal's printed lines; 27.3 cm, a landscape A4 inside its margins.
std::vector<ReportColumn<L>> LineColumns() {
    // The five label columns stand first because kLabelSpan in the generator counts them for the
    // total row; adding or moving one means changing that constant too. The ids PartnerName, Cif
    // and Code are looked up there when the widths are shared out, so a renamed id must be renamed
    // in both places. The table starts with 10.7 cm of labels, 15.3 cm of amounts and 1.3 cm for
    // the code.
    return {
        {.id = "Number",
         .heading = "Nr. crt.",
         .width = {.pdf_cm = 0.9},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const L& l) -> ReportValue { return std::to_string(l.number); },
         .use = ColumnUse::kPrint},
        {.id = "InvoiceDate",
         .heading = "Data",
         .width = {.pdf_cm = 1.7},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const L& l) -> ReportValue { return l.invoice->invoice_date; },
         .use = ColumnUse::kPrint},
        {.id = "InvoiceNumber",
         .heading = "Număr",
         .width = {.pdf_cm = 2.0},
         .value = [](const L& l) -> ReportValue {
             // Reads through the line's pointer to its invoice, so the row must still be in place
             // when the cell is made, which for the PDF is during rendering.
             return PdfReport::WrapDocNumber(l.invoice->invoice_number.value_or(""), 8, 4);
         },
         .use = ColumnUse::kPrint},
        {.id = "PartnerName",
         .heading = "Denumire",
         .width = {.pdf_cm = 4.2},
         .value = [](const L& l) -> ReportValue { return l.invoice->partner_name.value_or(""); },
         .use = ColumnUse::kPrint},
        {.id = "Cif",
         .heading = "Cod fiscal",
         .width = {.pdf_cm = 1.9},
         .value = [](const L& l) -> ReportValue {
             // The 10 and 4 go with kTaxIdHead and kWholeTaxId in FitTaxIdAndCode, 10 and 10 + 4 =
             // 14. Changing one side alone would make the text measured for the width differ from
             // the text printed.
             return PdfReport::WrapDocNumber(l.invoice->cif.value_or(""), 10, 4);
         },
         .use = ColumnUse::kPrint},
        LineAmount("Total", "Total document (inclusiv TVA)", 2.3,
                   [](const L& l) -> ReportValue { return l.line.total; }),
        LineAmount("Baza", "Bază impozitare", 2.3, [](const L& l) -> ReportValue { return l.line.baza; }),
        LineAmount("Tva", "Valoare T.V.A.", 2.0, [](const L& l) -> ReportValue { return l.line.tva; }),
        LineAmount("TotalPlatit", JurnalCumparariGenerator::kPaidTitle, 2.3,
                   [](const L& l) -> ReportValue { return l.line.total_platit; }),
        LineAmount("ExigBaza", "Bază imp.", 1.7, [](const L& l) -> ReportValue { return l.line.exig_baza; }),
        LineAmount("ExigTva", "T.V.A.", 1.5, [](const L& l) -> ReportValue { return l.line.exig_tva; }),
        LineAmount("NeexigBaza", "Bază imp.", 1.7, [](const L& l) -> ReportValue { return l.line.neexig_baza; }),
        LineAmount("NeexigTva", "T.V.A.", 1.5, [](const L& l) -> ReportValue { return l.line.neexig_tva; }),
        {.id = "Code",
         .heading = "Referință cod *)",
         .width = {.pdf_cm = 1.3},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const L& l) -> ReportValue { return l.line.code; },
         .use = ColumnUse::kPrint},
    };
}

}  // namespace

// The optional texts go in as the optional itself, where the printed tables put a fallback in
// place of a missing one. A reverse-charge invoice keeps its per-rate amounts here, while Workbook
// shows 0 for them.
const ReportColumns<R>& JurnalCumparariColumns::Invoices() {
    // The initialisation runs once, at the first call, and a second thread that calls meanwhile
    // waits for it. The reference stays valid until the program ends.
    static const ReportColumns<R> columns({
        File("InvoiceType", [](const R& r) -> ReportValue { return r.invoice_type; }),
        File("InvoiceId", [](const R& r) -> ReportValue { return r.invoice_id; }),
        File("InvoiceNumber", [](const R& r) -> ReportValue { return r.invoice_number; }),
        File("InvoiceDate", [](const R& r) -> ReportValue { return Moment(r.invoice_date); }),
        File("PartnerDocumentDate",
             [](const R& r) -> ReportValue {
                 // An invoice without this date gets a default ReportValue; the test has to come
                 // before the optional is dereferenced.
                 return r.partner_document_date ? Moment(*r.partner_document_date) : ReportValue();
             }),
        File("PartnerName", [](const R& r) -> ReportValue { return r.partner_name; }),
        File("Cif", [](const R& r) -> ReportValue { return r.cif; }),
        File("NetBase", [](const R& r) -> ReportValue { return r.net_base; }),
        File("VatAmount", [](const R& r) -> ReportValue { return r.vat_amount; }),
        File("Total", [](const R& r) -> ReportValue { return r.total; }),
        File("NetBase21", [](const R& r) -> ReportValue { return r.net_base21; }),
        File("Vat21Deductible", [](const R& r) -> ReportValue { return r.vat21_deductible; }),
        File("Vat21NonDeductible", [](const R& r) -> ReportValue { return r.vat21_non_deductible; }),
        File("NetBase19", [](const R& r) -> ReportValue { return r.net_base19; }),
        File("Vat19Deductible", [](const R& r) -> ReportValue { return r.vat19_deductible; }),
        File("Vat19NonDeductible", [](const R& r) -> ReportValue { return r.vat19_non_deductible; }),
        File("NetBase11", [](const R& r) -> ReportValue { return r.net_base11; }),
        File("Vat11Deductible", [](const R& r) -> ReportValue { return r.vat11_deductible; }),
        File("Vat11NonDeductible", [](const R& r) -> ReportValue { return r.vat11_non_deductible; }),
        File("NetBase9", [](const R& r) -> ReportValue { return r.net_base9; }),
        File("Vat9Deductible", [](const R& r) -> ReportValue { return r.vat9_deductible; }),
        File("Vat9NonDeductible", [](const R& r) -> ReportValue { return r.vat9_non_deductible; }),
        File("NetBase5", [](const R& r) -> ReportValue { return r.net_base5; }),
        File("Vat5Deductible", [](const R& r) -> ReportValue { return r.vat5_deductible; }),
        File("Vat5NonDeductible", [](const R& r) -> ReportValue { return r.vat5_non_deductible; }),
        File("ExemptBase", [](const R& r) -> ReportValue { return r.exempt_base; }),
        File("IsTvaIncasare", [](const R& r) -> ReportValue { return r.is_tva_incasare; }),
        File("NonDeductibleBase", [](const R& r) -> ReportValue { return r.non_deductible_base; }),
        File("TipDed", [](const R& r) -> ReportValue { return r.tip_ded; }),
        File("BazaExigibil", [](const R& r) -> ReportValue { return r.baza_exigibil; }),
        File("TvaExigibil", [](const R& r) -> ReportValue { return r.tva_exigibil; }),
        File("BazaNeexigibil", [](const R& r) -> ReportValue { return r.baza_neexigibil; }),
        File("TvaNeexigibil", [](const R& r) -> ReportValue { return r.tva_neexigibil; }),
        File("TotalPlatit", [](const R& r) -> ReportValue { return r.total_platit; }),
        File("CashVatRateSplits",
             [](const R& r) -> ReportValue {
                 ReportValueList list;
                 for (const auto& split : r.cash_vat_rate_splits) list.emplace_back(split.ToString());
                 return list;
             }),
        File("IsReverseCharge", [](const R& r) -> ReportValue { return r.IsReverseCharge(); }),
        File("IsIntraCommunity", [](const R& r) -> ReportValue { return r.is_intra_community; }),
        File("OperationCode", [](const R& r) -> ReportValue { return r.operation_code; }),
        File("OperationByCode",
             [](const R& r) -> ReportValue {
                 // Slices with an empty code stay in this list, while ReferenceCell in the
                 // generator leaves them out of the printed cell.
                 ReportValueList list;
                 for (const auto& slice : r.operation_by_code) list.emplace_back(slice.ToString());
                 return list;
             }),
        File("BazaTaxareInversa", [](const R& r) -> ReportValue { return r.BazaTaxareInversa(); }),
        File("TvaTaxareInversa", [](const R& r) -> ReportValue { return r.TvaTaxareInversa(); }),
    });
    return columns;
}

const ReportColumns<L>& JurnalCumparariColumns::Lines() {
    // The groups name the 14 ids in the order of LineColumns, 1 + 2 + 2 + 4 + 2 + 2 + 1, so the
    // two must be changed together. The exigible and the outstanding pair have the same headings,
    // "Bază imp." and "T.V.A.", and only the group title tells them apart.
    static const ReportColumns<L> columns(LineColumns(),
                                          {{"", {"Number"}},
                                           {"Document", {"InvoiceDate", "InvoiceNumber"}},
                                           {JurnalCumparariGenerator::kPartnerTitle, {"PartnerName", "Cif"}},
                                           {"", {"Total", "Baza", "Tva", "TotalPlatit"}},
                                           {"Operațiuni exigibile", {"ExigBaza", "ExigTva"}},
                                           {"Operațiuni neexigibile", {"NeexigBaza", "NeexigTva"}},
                                           {"", {"Code"}}});
    return columns;
}

const ReportColumns<R>& JurnalCumparariColumns::Workbook() {
    using G = JurnalCumparariGenerator;
    // The sheet has one row per invoice, not one per journal line, and its first four columns are
    // the labels that kSheetLabelSpan counts. The "TVA" columns per rate hold the deductible part
    // alone; the rest is added over the rates into NonDeductibleVat. A 21% invoice of 100.00 with
    // 10.50 deductible and 10.50 not, outside cash VAT and reverse charge, shows 10.50 in both
    // places.
    static const ReportColumns<R> columns({
        {.id = "InvoiceNumber",
         .heading = "Nr.",
         .value = [](const R& r) -> ReportValue { return r.invoice_number.value_or(""); },
         .use = ColumnUse::kPrint},
        {.id = "InvoiceDate",
         .heading = "Data",
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.invoice_date; },
         .use = ColumnUse::kPrint},
        {.id = "PartnerName",
         .heading = "Furnizor",
         .width = {.xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const R& r) -> ReportValue { return r.partner_name.value_or(""); },
         .use = ColumnUse::kPrint},
        {.id = "Cif",
         .heading = "CIF",
         .value = [](const R& r) -> ReportValue { return r.cif.value_or(""); },
         .use = ColumnUse::kPrint},
        SheetAmount("Total", "Total document", [](const R& r) -> ReportValue { return r.total; }),
        SheetAmount("NetBase", "Bază impozitare", [](const R& r) -> ReportValue { return r.net_base; }),
        SheetAmount("VatAmount", "Valoare TVA", [](const R& r) -> ReportValue { return r.vat_amount; }),
        SheetAmount("TotalPlatit", "Total plătit", [](const R& r) -> ReportValue { return r.total_platit; }),
        SheetAmount("BazaExigibil", "Exigibile Bază", [](const R& r) -> ReportValue { return r.baza_exigibil; }),
        SheetAmount("TvaExigibil", "Exigibile TVA", [](const R& r) -> ReportValue { return r.tva_exigibil; }),
        SheetAmount("BazaNeexigibil", "Neexigibile Bază", [](const R& r) -> ReportValue { return r.baza_neexigibil; }),
        SheetAmount("TvaNeexigibil", "Neexigibile TVA", [](const R& r) -> ReportValue { return r.tva_neexigibil; }),
        {.id = "Reference",
         .heading = "Referință",
         .value = [](const R& r) -> ReportValue {
             // The first source that has something wins: the invoice's own code, then the codes of
             // its slices, then the document type. With no operation_code and slices coded A and B
             // the cell reads "A B". The column sits between amounts but has no money format, so
             // it gets no total.
             if (r.operation_code) return *r.operation_code;
             if (auto cell = G::ReferenceCell(r)) return *cell;
             return r.invoice_type.value_or("");
         },
         .use = ColumnUse::kPrint},
        SheetAmount("NetBase21", "Bază 21%", &UnlessReverseCharge<&R::net_base21>),
        SheetAmount("Vat21Deductible", "TVA 21%", &UnlessReverseCharge<&R::vat21_deductible>),
        SheetAmount("NetBase19", "Bază 19%", &UnlessReverseCharge<&R::net_base19>),
        SheetAmount("Vat19Deductible", "TVA 19%", &UnlessReverseCharge<&R::vat19_deductible>),
        SheetAmount("NetBase11", "Bază 11%", &UnlessReverseCharge<&R::net_base11>),
        SheetAmount("Vat11Deductible", "TVA 11%", &UnlessReverseCharge<&R::vat11_deductible>),
        SheetAmount("NetBase9", "Bază 9%", &UnlessReverseCharge<&R::net_base9>),
        SheetAmount("Vat9Deductible", "TVA 9%", &UnlessReverseCharge<&R::vat9_deductible>),
        SheetAmount("NetBase5", "Bază 5%", &UnlessReverseCharge<&R::net_base5>),
        SheetAmount("Vat5Deductible", "TVA 5%", &UnlessReverseCharge<&R::vat5_deductible>),
        SheetAmount("ExemptBase", "Scutit", [](const R& r) -> ReportValue { return r.exempt_base; }),
        SheetAmount("BazaTaxareInversa", "Bază taxare inversă",
                    [](const R& r) -> ReportValue { return r.BazaTaxareInversa(); }),
        SheetAmount("TvaTaxareInversa", "TVA taxare inversă",
                    [](const R& r) -> ReportValue { return r.TvaTaxareInversa(); }),
        SheetAmount("NonDeductibleVat", "TVA nedeductibilă",
                    [](const R& r) -> ReportValue { return r.IsReverseCharge() ? Decimal() : G::NonDeductibleVat(r); }),
        SheetAmount(
            "NonDeductibleBase", "Bază nedeductibilă",
            [](const R& r) -> ReportValue { return r.IsReverseCharge() ? Decimal() : G::NonDeductibleBase(r); }),
        {.id = "TipDed",
         .heading = "Tip deducere",
         .value = [](const R& r) -> ReportValue {
             // Goes with the zeros in the two non-deductible amounts before it;
             // BuildNonDeductibleSummary leaves a reverse-charge invoice out of the PDF section as
             // well.
             return r.IsReverseCharge() ? std::string() : G::DeductibilityMarker(r.tip_ded);
         },
         .use = ColumnUse::kPrint},
    });
    return columns;
}

// The four labels stand first, then the base, then the VAT, the reverse of the workbook's order
// for these two amounts. AppendNonDeductiblePdf writes its subtotals at indexes 4 and 5, so a
// column added or swapped here would put them under the wrong heading. The values have no test for
// reverse charge, because the summary that supplies the rows has already dropped such invoices.
const ReportColumns<R>& JurnalCumparariColumns::NonDeductible() {
    using G = JurnalCumparariGenerator;
    // 24.6 cm, inside the journal's landscape page.
    static const ReportColumns<R> columns({
        {.id = "InvoiceDate",
         .heading = "Data",
         .width = {.pdf_cm = 2.2},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.invoice_date; },
         .use = ColumnUse::kPrint},
        {.id = "PartnerName",
         .heading = "Furnizor",
         .width = {.pdf_cm = 9.0},
         .value = [](const R& r) -> ReportValue { return r.partner_name.value_or(""); },
         .use = ColumnUse::kPrint},
        {.id = "Cif",
         .heading = "CIF",
         .width = {.pdf_cm = 3.0},
         .value = [](const R& r) -> ReportValue { return PdfReport::WrapDocNumber(r.cif.value_or(""), 10, 4); },
         .use = ColumnUse::kPrint},
        {.id = "TipDed",
         .heading = "Tip deducere",
         .width = {.pdf_cm = 3.8},
         .value = [](const R& r) -> ReportValue { return G::DeductibilityMarker(r.tip_ded); },
         .use = ColumnUse::kPrint},
        SheetAmount(
            "NonDeductibleBase", "Bază nedeductibilă",
            [](const R& r) -> ReportValue { return G::NonDeductibleBase(r); }, 3.3),
        SheetAmount(
            "NonDeductibleVat", "TVA nedeductibilă", [](const R& r) -> ReportValue { return G::NonDeductibleVat(r); },
            3.3),
    });
    return columns;
}

}  // namespace tallyvane::reports
