/*
 * Declares the columns of the sales journal for two row types: whole invoices, for the data files
 * and the workbook sheet, and split journal lines, for the PDF table. Small builders turn member
 * pointers and lambdas into column descriptions, and the public methods combine these with an
 * ordered list of ids that says what is printed and under which group heading. Both PDF layouts
 * come from the same column builder and differ in their widths and in the ids they list. The ids
 * tie the parts together, so a renamed column has to be renamed in the lists as well. Each set is
 * built on first use and then shared.
 */
#include "core/reports/tax/facturi_vanzare_columns.h"

#include <span>

#include "core/reports/framework/pdf_report.h"

namespace tallyvane::reports {

using common::Decimal;
using R = repositories::FacturaVanzareRow;
using L = FacturiVanzareLine;

namespace {

//! A date of the files as the moment at its midnight, the form they give dates of documents.
ReportValue Midnight(const std::chrono::year_month_day& date) { return std::chrono::local_days{date}; }

template <Decimal R::*Member>
ReportValue Amount(const R& row) {
    return row.*Member;
}

// Leaves the use at its default, unlike FileOnly and the PDF columns, because these amounts appear
// both in the data files and on the workbook's sheet.
ReportColumn<R> Money(std::string_view id, std::string_view heading, ReportValue (*value)(const R&)) {
    return {.id = id,
            .heading = heading,
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = value};
}

// Has no heading because the column is not printed: its id alone names it in the files. Such an id
// stays out of the sheet's list in Invoices().
ReportColumn<R> FileOnly(std::string_view id, ReportValue (*value)(const R&)) {
    return {.id = id, .value = value, .use = ColumnUse::kFiles};
}

// Gives one text per exemption code, in the invoice's own order, and an empty list when the
// invoice has none. Two slices give a list of two texts, which the CSV then joins into one field.
ReportValue ExemptByCode(const R& row) {
    ReportValueList slices;
    for (const auto& slice : row.exempt_by_code) slices.emplace_back(slice.ToString());
    return slices;
}

// Works as ExemptByCode does, with one text per rate split; an invoice without splits gives an
// empty list.
ReportValue CashVatRateSplits(const R& row) {
    ReportValueList splits;
    for (const auto& split : row.cash_vat_rate_splits) splits.emplace_back(split.ToString());
    return splits;
}

// The order here is the order of the data files, so moving an entry moves a field for whoever
// reads them. The sheet has its own order in Invoices() and is not affected. A missing due date
// becomes an empty ReportValue, since dereferencing the empty optional would be undefined.
std::vector<ReportColumn<R>> InvoiceColumns() {
    return {
        FileOnly("InvoiceId", [](const R& r) -> ReportValue { return r.invoice_id; }),
        {.id = "InvoiceNumber", .heading = "Nr.", .value = [](const R& r) -> ReportValue { return r.invoice_number; }},
        {.id = "InvoiceDate",
         .heading = "Data",
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return Midnight(r.invoice_date); }},
        FileOnly("DueDate",
                 [](const R& r) -> ReportValue { return r.due_date ? Midnight(*r.due_date) : ReportValue(); }),
        {.id = "InvoiceType",
         .heading = "Referință",
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return r.invoice_type; }},
        {.id = "CustomerName",
         .heading = "Client",
         .width = {.xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const R& r) -> ReportValue { return r.customer_name; }},
        {.id = "CustomerCif", .heading = "CIF", .value = [](const R& r) -> ReportValue { return r.customer_cif; }},
        FileOnly("CustomerCounty", [](const R& r) -> ReportValue { return r.customer_county; }),
        Money("Total", "Total document", &Amount<&R::total>),
        Money("NetBase", "Bază impozitare", &Amount<&R::net_base>),
        Money("VatAmount", "Valoare TVA", &Amount<&R::vat_amount>),
        Money("NetBase21", "Bază 21%", &Amount<&R::net_base21>),
        Money("Vat21", "TVA 21%", &Amount<&R::vat21>),
        Money("NetBase19", "Bază 19%", &Amount<&R::net_base19>),
        Money("Vat19", "TVA 19%", &Amount<&R::vat19>),
        Money("NetBase11", "Bază 11%", &Amount<&R::net_base11>),
        Money("Vat11", "TVA 11%", &Amount<&R::vat11>),
        Money("NetBase9", "Bază 9%", &Amount<&R::net_base9>),
        Money("Vat9", "TVA 9%", &Amount<&R::vat9>),
        Money("NetBase5", "Bază 5%", &Amount<&R::net_base5>),
        Money("Vat5", "TVA 5%", &Amount<&R::vat5>),
        Money("ExemptBase", "Scutit", &Amount<&R::exempt_base>),
        FileOnly("ExemptByCode", &ExemptByCode),
        FileOnly("IsTvaIncasare", [](const R& r) -> ReportValue { return r.is_tva_incasare; }),
        Money("BazaExigibil", "Exigibile Bază", &Amount<&R::baza_exigibil>),
        Money("TvaExigibil", "Exigibile TVA", &Amount<&R::tva_exigibil>),
        Money("BazaNeexigibil", "Neexigibile Bază", &Amount<&R::baza_neexigibil>),
        Money("TvaNeexigibil", "Neexigibile TVA", &Amount<&R::tva_neexigibil>),
        Money("TotalPlatit", "Total încasat", &Amount<&R::total_platit>),
        FileOnly("CashVatRateSplits", &CashVatRateSplits),
        FileOnly("IsReverseCharge", [](const R& r) -> ReportValue { return r.is_reverse_charge; }),
        Money("BazaTaxareInversa", "Bază taxare inversă", &Amount<&R::baza_taxare_inversa>),
        Money("TvaTaxareInversa", "TVA taxare inversă", &Amount<&R::tva_taxare_inversa>),
    };
}

// Reads the amount from the split, not from the invoice behind it. An invoice printed on three
// lines thus shows three shares; reading line.row here would repeat the full amount on each line
// and inflate the total.
template <Decimal JournalSplitLine::*Member>
ReportValue LineAmount(const L& line) {
    return line.split.*Member;
}

//! The journal lines' columns with the widths of one layout, in the wide layout's order.
std::vector<ReportColumn<L>> LineColumns(std::span<const double, 14> widths_cm) {
    // The first argument is the column's position among the fourteen and picks its width, so it
    // has to match the place of the call in the list below. The widths are captured by reference,
    // which holds because the lambda is only called before this function returns.
    const auto money = [&widths_cm](std::size_t at, std::string_view id, std::string_view heading,
                                    ReportValue (*value)(const L&)) {
        return ReportColumn<L>{.id = id,
                               .heading = heading,
                               .width = {.pdf_cm = widths_cm[at]},
                               .alignment = ColumnAlignment::kRight,
                               .format = ColumnFormat::kMoney,
                               .value = value,
                               .use = ColumnUse::kPrint};
    };
    // Positions 0 to 13 run in step with the two width arrays. A column added in the middle shifts
    // the index of each column after it, here and in both arrays.
    return {
        {.id = "Number",
         .heading = "Nr. crt.",
         .width = {.pdf_cm = widths_cm[0]},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const L& l) -> ReportValue { return l.number; },
         .use = ColumnUse::kPrint},
        {.id = "InvoiceDate",
         .heading = "Data",
         .width = {.pdf_cm = widths_cm[1]},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const L& l) -> ReportValue { return l.row->invoice_date; },
         .use = ColumnUse::kPrint},
        {.id = "InvoiceNumber",
         .heading = "Număr",
         .width = {.pdf_cm = widths_cm[2]},
         .value = [](const L& l) -> ReportValue {
             // The number is optional, so a missing one is wrapped as empty text. A number of 14
             // characters may break after the 8th and again after the 12th, which keeps it inside
             // a column as narrow as 2 cm.
             return PdfReport::WrapDocNumber(l.row->invoice_number.value_or(""),
                                             FacturiVanzareColumns::kNumberFirstBreak,
                                             FacturiVanzareColumns::kBreakEvery);
         },
         .use = ColumnUse::kPrint},
        {.id = "CustomerName",
         .heading = "Denumire",
         .width = {.pdf_cm = widths_cm[3]},
         .value = [](const L& l) -> ReportValue { return l.row->customer_name; },
         .use = ColumnUse::kPrint},
        {.id = "CustomerCif",
         .heading = "Cod fiscal",
         .width = {.pdf_cm = widths_cm[4]},
         .value = [](const L& l) -> ReportValue {
             // A tax id gets its first break later than a document number: one of 12 characters
             // may break only after the 10th.
             return PdfReport::WrapDocNumber(l.row->customer_cif.value_or(""), FacturiVanzareColumns::kCifFirstBreak,
                                             FacturiVanzareColumns::kBreakEvery);
         },
         .use = ColumnUse::kPrint},
        money(5, "Total", "Total document (inclusiv TVA)", &LineAmount<&JournalSplitLine::total>),
        money(6, "Baza", "Bază impozitare", &LineAmount<&JournalSplitLine::baza>),
        money(7, "Tva", "Valoare T.V.A.", &LineAmount<&JournalSplitLine::tva>),
        money(8, "TotalPlatit", "Total încasat (inclusiv TVA)", &LineAmount<&JournalSplitLine::total_platit>),
        money(9, "ExigBaza", "Bază imp.", &LineAmount<&JournalSplitLine::exig_baza>),
        money(10, "ExigTva", "T.V.A.", &LineAmount<&JournalSplitLine::exig_tva>),
        money(11, "NeexigBaza", "Bază imp.", &LineAmount<&JournalSplitLine::neexig_baza>),
        money(12, "NeexigTva", "T.V.A.", &LineAmount<&JournalSplitLine::neexig_tva>),
        {.id = "Code",
         .heading = "Referință cod *)",
         .width = {.pdf_cm = widths_cm[13]},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const L& l) -> ReportValue { return l.split.code; },
         .use = ColumnUse::kPrint},
    };
}

// Both add up to 27.3 cm, a landscape A4 page inside its 1.2 cm margins. The
// narrow layout has no cash-accounting columns: their widths are never used.
constexpr std::array<double, 14> kNarrowWidthsCm = {0.9, 1.9, 2.8, 7.5, 2.6, 3.6, 3.6, 3.1, 0, 0, 0, 0, 0, 1.3};
// The five cash-accounting columns take 2.3 + 1.7 + 1.5 + 1.7 + 1.5 = 8.7 cm here. The narrow
// layout gives that room to other columns, 3.3 cm of it to the customer's name (7.5 against 4.2).
// A change to one width needs an opposite change in the same array to keep the sum at 27.3.
constexpr std::array<double, 14> kWideWidthsCm = {0.9, 1.7, 2.0, 4.2, 1.9, 2.3, 2.3, 2.0, 2.3, 1.7, 1.5, 1.7, 1.5, 1.3};

// Both PDF layouts share these two groups. The texts in the inner list are column ids from
// LineColumns, not headings.
const ColumnGroup kDocument{"Document", {"InvoiceDate", "InvoiceNumber"}};
const ColumnGroup kCustomer{"Client/beneficiar", {"CustomerName", "CustomerCif"}};

}  // namespace

// The list gives the sheet's order, which differs from the files': the collected and due amounts
// come before the breakdown by rate, and the document type follows them. The first four ids have
// to stay the number, date, client and tax id, because the total row puts its label over
// kSheetLabelSpan = 4 columns. The static is initialized once, even with concurrent first calls,
// and the reference stays valid afterwards.
const ReportColumns<R>& FacturiVanzareColumns::Invoices() {
    static const ReportColumns<R> columns(InvoiceColumns(), {{"", {"InvoiceNumber",
                                                                   "InvoiceDate",
                                                                   "CustomerName",
                                                                   "CustomerCif",
                                                                   "Total",
                                                                   "NetBase",
                                                                   "VatAmount",
                                                                   "TotalPlatit",
                                                                   "BazaExigibil",
                                                                   "TvaExigibil",
                                                                   "BazaNeexigibil",
                                                                   "TvaNeexigibil",
                                                                   "InvoiceType",
                                                                   "NetBase21",
                                                                   "Vat21",
                                                                   "NetBase19",
                                                                   "Vat19",
                                                                   "NetBase11",
                                                                   "Vat11",
                                                                   "NetBase9",
                                                                   "Vat9",
                                                                   "NetBase5",
                                                                   "Vat5",
                                                                   "ExemptBase",
                                                                   "BazaTaxareInversa",
                                                                   "TvaTaxareInversa"}}});
    return columns;
}

// Starts from all fourteen columns but lists nine, leaving out the amount collected and the four
// due and not-yet-due amounts. The code column therefore keeps position 13 for its width although
// it prints ninth.
const ReportColumns<L>& FacturiVanzareColumns::Narrow() {
    static const ReportColumns<L> columns(
        LineColumns(kNarrowWidthsCm), {{"", {"Number"}}, kDocument, kCustomer, {"", {"Total", "Baza", "Tva", "Code"}}});
    return columns;
}

// Lists all fourteen columns. Here as in Narrow(), the five before the first amount are the ones
// the total's label covers, so kPdfLabelSpan = 5 serves both layouts.
const ReportColumns<L>& FacturiVanzareColumns::Wide() {
    static const ReportColumns<L> columns(LineColumns(kWideWidthsCm),
                                          {{"", {"Number"}},
                                           kDocument,
                                           kCustomer,
                                           {"", {"Total", "Baza", "Tva", "TotalPlatit"}},
                                           {"Operațiuni exigibile", {"ExigBaza", "ExigTva"}},
                                           {"Operațiuni neexigibile", {"NeexigBaza", "NeexigTva"}},
                                           {"", {"Code"}}});
    return columns;
}

}  // namespace tallyvane::reports
