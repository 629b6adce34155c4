/*
 * Declares the columns of the stock reports as static tables, where each column pairs an id and
 * heading with widths, a format and a function that reads its value from a row. Two builder
 * functions return a full column list by value, and the accessors that share a builder differ in
 * the column group they pass with it, so a file layout and a PDF layout come from one declaration.
 * Each accessor builds its table on the first call and hands out the same constant object
 * afterwards. Groups refer to columns by id string, so an id renamed in a builder must be renamed
 * in the groups too.
 */
#include "core/reports/stock/raport_gestiune_columns.h"

#include <chrono>
#include <vector>

#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/gestiune_row.h"
#include "core/repositories/operations/gestiune_ledger_row.h"

namespace tallyvane::reports {

using repositories::DeferredMovementRow;
using repositories::GestiuneLedgerRow;
using repositories::GestiuneRow;

namespace {

// Workbook width shared by the columns that Money builds; text and date columns set their own.
constexpr double kAmountChars = 14;

// Row has to be named at the call, as in Money<L>: it cannot be deduced from a lambda, which
// converts to the function pointer only once Row is known. For the same reason the lambda must not
// capture anything.
template <class Row>
ReportColumn<Row> Money(std::string_view id, std::string_view heading, double pdf_cm,
                        ReportValue (*value)(const Row&)) {
    // Designated initializers must follow the order in which the struct declares its members, here
    // and in the lists below.
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm, .xlsx = kAmountChars},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = value};
}

//! The day a movement was posted (its date is a moment at midnight).
std::chrono::year_month_day DayOf(std::chrono::local_time<std::chrono::microseconds> moment) {
    // Rounds down, not towards zero, so a time within a day stays on that day even before 1970:
    // 18:00 on 31 December 1969 gives 31 December, where truncation would give 1 January 1970.
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(moment)};
}

// Columns of a document line, used by both Documents and PdfDocuments. Cod and AccountCode carry
// no PDF width and are the two that the PDF group leaves out. The other seven add up to 16.6 cm
// (2.0 + 1.9 + 5.2 + 1.8 + 3 × 1.9), the same total as the table in Lines, so widening one column
// breaks that match unless another shrinks.
std::vector<ReportColumn<GestiuneDocumentLine>> DocumentDeclaration() {
    using L = GestiuneDocumentLine;
    return {
        {.id = "Cod",
         .heading = "Gestiune",
         .width = {.xlsx = 10},
         .value = [](const L& l) { return ReportValue(l.cod); }},
        {.id = "AccountCode",
         .heading = "Cont",
         .width = {.xlsx = 10},
         .value = [](const L& l) { return ReportValue(l.movement.account_code); }},
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 2.0, .xlsx = 12},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const L& l) -> ReportValue { return DayOf(l.movement.date); }},
        {.id = "DocumentNumber",
         .heading = "Document",
         .width = {.pdf_cm = 1.9, .xlsx = 14},
         .value = [](const L& l) { return ReportValue(l.movement.document_number); }},
        {.id = "Description",
         .heading = "Explicație",
         .width = {.pdf_cm = 5.2, .xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const L& l) { return ReportValue(l.movement.description); }},
        {.id = "CounterpartAccount",
         .heading = "Cont coresp.",
         .width = {.pdf_cm = 1.8, .xlsx = 12},
         .value = [](const L& l) { return ReportValue(l.movement.counterpart_account); }},
        Money<L>("Debit", "Intrări", 1.9, [](const L& l) { return ReportValue(l.movement.debit); }),
        Money<L>("Credit", "Ieșiri", 1.9, [](const L& l) { return ReportValue(l.movement.credit); }),
        Money<L>("RunningBalance", "Sold", 1.9, [](const L& l) { return ReportValue(l.movement.running_balance); }),
    };
}

// Columns of a ledger row, used by both LedgerRows and PdfLedgerRows. Gestiune and Date have no
// PDF width; the remaining four take 18.6 cm (3.6 + 8.6 + 3.2 + 3.2). The date goes into the value
// as it is, without the DayOf step that document lines need.
std::vector<ReportColumn<GestiuneLedgerRow>> LedgerDeclaration() {
    using R = GestiuneLedgerRow;
    return {
        {.id = "Gestiune",
         .heading = "Gestiune",
         .width = {.xlsx = 22},
         .value = [](const R& r) { return ReportValue(r.gestiune); }},
        {.id = "Date",
         .heading = "Data",
         .width = {.xlsx = 12},
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.date; }},
        {.id = "DocumentNumber",
         .heading = "Nr. intern",
         .width = {.pdf_cm = 3.6, .xlsx = 14},
         .value = [](const R& r) { return ReportValue(r.document_number); }},
        {.id = "Description",
         .heading = "Explicație",
         .width = {.pdf_cm = 8.6, .xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const R& r) { return ReportValue(r.description); }},
        Money<R>("Intrari", "Valoare intrări", 3.2, [](const R& r) { return ReportValue(r.intrari); }),
        Money<R>("Iesiri", "Valoare ieșiri", 3.2, [](const R& r) { return ReportValue(r.iesiri); }),
    };
}

}  // namespace

const ReportColumns<GestiuneRow>& RaportGestiuneColumns::Lines() {
    using R = GestiuneRow;
    // A function-local static is initialized once even when several threads make the first call,
    // and the returned reference stays valid until the program's statics are destroyed.
    static const ReportColumns<R> columns({
        {.id = "Cod",
         .heading = "Gestiune",
         .width = {.pdf_cm = 1.8, .xlsx = 10},
         .value = [](const R& r) { return ReportValue(r.cod); }},
        {.id = "Denumire",
         .heading = "Denumire",
         .width = {.pdf_cm = 3.8, .xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const R& r) { return ReportValue(r.denumire); }},
        {.id = "Cont",
         .heading = "Cont",
         .width = {.pdf_cm = 1.8, .xlsx = 10},
         .value = [](const R& r) { return ReportValue(r.cont); }},
        Money<R>("SoldInitial", "Sold inițial", 2.3, [](const R& r) { return ReportValue(r.sold_initial); }),
        Money<R>("Intrari", "Intrări", 2.3, [](const R& r) { return ReportValue(r.intrari); }),
        Money<R>("Iesiri", "Ieșiri", 2.3, [](const R& r) { return ReportValue(r.iesiri); }),
        Money<R>("SoldFinal", "Sold final", 2.3, [](const R& r) { return ReportValue(r.sold_final); }),
    });
    return columns;
}

const ReportColumns<GestiuneDocumentLine>& RaportGestiuneColumns::Documents() {
    static const ReportColumns<GestiuneDocumentLine> columns(DocumentDeclaration());
    return columns;
}

const ReportColumns<GestiuneDocumentLine>& RaportGestiuneColumns::PdfDocuments() {
    // The group names the seven columns that have a PDF width, in their declared order.
    static const ReportColumns<GestiuneDocumentLine> columns(
        DocumentDeclaration(), {ColumnGroup{.ids = {"Date", "DocumentNumber", "Description", "CounterpartAccount",
                                                    "Debit", "Credit", "RunningBalance"}}});
    return columns;
}

const ReportColumns<GestiuneLedgerRow>& RaportGestiuneColumns::LedgerRows() {
    // The group names all six declared columns but puts Description before DocumentNumber, the
    // reverse of the declaration.
    static const ReportColumns<GestiuneLedgerRow> columns(
        LedgerDeclaration(),
        {ColumnGroup{.ids = {"Gestiune", "Date", "Description", "DocumentNumber", "Intrari", "Iesiri"}}});
    return columns;
}

const ReportColumns<GestiuneLedgerRow>& RaportGestiuneColumns::PdfLedgerRows() {
    // Same order as in LedgerRows, without Gestiune and Date, the two columns that have no PDF
    // width.
    static const ReportColumns<GestiuneLedgerRow> columns(
        LedgerDeclaration(), {ColumnGroup{.ids = {"Description", "DocumentNumber", "Intrari", "Iesiri"}}});
    return columns;
}

const ReportColumns<GestiuneLedgerSummary>& RaportGestiuneColumns::Summaries() {
    using S = GestiuneLedgerSummary;
    // The ids are lower case here, unlike those in Lines ("sold_initial" against "SoldInitial"),
    // so an id from one table does not match the other. No column has a PDF width: the text
    // columns omit it and the amounts pass 0 because Money requires the argument. The code column
    // is marked for files and sets no width at all.
    static const ReportColumns<S> columns({
        {.id = "cod",
         .heading = "Cod",
         .value = [](const S& s) { return ReportValue(s.cod); },
         .use = ColumnUse::kFiles},
        {.id = "gestiune",
         .heading = "Gestiune",
         .width = {.xlsx = 22, .xlsx_fit_max = 60},
         .value = [](const S& s) { return ReportValue(s.gestiune); }},
        Money<S>("sold_initial", "Sold inițial", 0, [](const S& s) { return ReportValue(s.sold_initial); }),
        Money<S>("intrari", "Intrări", 0, [](const S& s) { return ReportValue(s.intrari); }),
        Money<S>("iesiri", "Ieșiri", 0, [](const S& s) { return ReportValue(s.iesiri); }),
        Money<S>("sold_final", "Sold final", 0, [](const S& s) { return ReportValue(s.sold_final); }),
    });
    return columns;
}

}  // namespace tallyvane::reports
