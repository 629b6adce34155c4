/*
 * Defines the columns of three report tables: the recap by corresponding account, the deferred
 * account schedule and its movements. Each accessor builds its set on the first call and then
 * hands out the same constant object, so PDF and workbook widths, alignment, format and the
 * reading of a value stay together in one place. The values are read from rows prepared elsewhere;
 * apart from trimming, replacing missing text and choosing the result word, nothing is worked out
 * here.
 */
#include "core/reports/tax/cont_profit_pierdere_columns.h"

#include "core/common/text.h"
#include "core/reports/tax/cont_profit_pierdere_recap_row.h"
#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"

namespace tallyvane::reports {

using repositories::DeferredAccountRow;
using MovementLine = ContProfitPierdereColumns::MovementLine;

namespace {

//! Workbook widths in characters; a text column fits its content between the two.
constexpr double kCodeChars = 12;
// The result word's column uses this width as well, so changing it affects more than amounts.
constexpr double kAmountChars = 14;
// The minimum is the starting width and the maximum the limit for fitting. The movements' two long
// text columns use the pair; the account names in the other tables stay fixed at 40.
constexpr double kTextMinChars = 25;
constexpr double kTextMaxChars = 60;

// A missing text stays missing while a blank one becomes an empty string, so the caller decides
// what stands in for an absent value.
std::optional<std::string> Trimmed(const std::optional<std::string>& text) {
    return text ? std::optional(common::Trim(*text)) : std::nullopt;
}

}  // namespace

// The widths of the three tables fill a landscape A4 inside its margins: 27.3 cm.

const ReportColumns<ContProfitPierdereRecapRow>& ContProfitPierdereRecapRow::Columns() {
    using R = ContProfitPierdereRecapRow;
    // 2.5 + 15.8 + 4.5 + 4.5 makes the 27.3 cm, so widening one column means narrowing another.
    static const ReportColumns<R> columns({
        {.id = "AccountCode",
         .heading = "Cont coresp.",
         .width = {.pdf_cm = 2.5, .xlsx = kCodeChars},
         .value = [](const R& r) -> ReportValue { return r.account_code; }},
        {.id = "AccountName",
         .heading = "Denumire",
         .width = {.pdf_cm = 15.8, .xlsx = 40},
         .value = [](const R& r) -> ReportValue { return r.account_name; }},
        {.id = "Debit",
         .heading = "Debit 121",
         .width = {.pdf_cm = 4.5, .xlsx = kAmountChars},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.debit; }},
        {.id = "Credit",
         .heading = "Credit 121",
         .width = {.pdf_cm = 4.5, .xlsx = kAmountChars},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.credit; }},
    });
    return columns;
}

// The sign reads the other way round from everyday use: a closing net of -500 is a profit and 500
// a loss. Exactly zero gives a dash, so an account with nothing left claims neither.
std::string ContProfitPierdereColumns::ResultWord(const DeferredAccountRow& row) {
    const common::Decimal net = row.ClosingNet();
    return net.Sign() < 0 ? "Profit" : net.Sign() > 0 ? "Pierdere" : "—";
}

const ReportColumns<DeferredAccountRow>& ContProfitPierdereColumns::Schedule() {
    using R = DeferredAccountRow;
    // The reader is a plain function pointer, which a lambda converts to only when it captures
    // nothing. A column that needs outside data must therefore find it in the row.
    const auto amount = [](std::string_view id, std::string_view heading, ReportValue (*value)(const R&)) {
        return ReportColumn<R>{.id = id,
                               .heading = heading,
                               .width = {.pdf_cm = 3.0, .xlsx = kAmountChars},
                               .alignment = ColumnAlignment::kRight,
                               .format = ColumnFormat::kMoney,
                               .value = value};
    };
    // The four amounts and the result take 3.0 cm each, which with 2.5 and 9.8 gives 27.3. The
    // result is derived from the same closing net that the column before it shows, so word and
    // figure cannot disagree.
    static const ReportColumns<R> columns({
        {.id = "AccountCode",
         .heading = "Cont",
         .width = {.pdf_cm = 2.5, .xlsx = kCodeChars},
         .value = [](const R& r) -> ReportValue { return common::Trim(r.account_code); }},
        {.id = "AccountName",
         .heading = "Denumire",
         .width = {.pdf_cm = 9.8, .xlsx = 40},
         .value = [](const R& r) -> ReportValue { return Trimmed(r.account_name).value_or(""); }},
        amount("OpeningNet", "Sold ini.", [](const R& r) -> ReportValue { return r.OpeningNet(); }),
        amount("PeriodDebit", "Rulaj D", [](const R& r) -> ReportValue { return r.period_debit; }),
        amount("PeriodCredit", "Rulaj C", [](const R& r) -> ReportValue { return r.period_credit; }),
        amount("ClosingNet", "Sold fin.", [](const R& r) -> ReportValue { return r.ClosingNet(); }),
        {.id = "Result",
         .heading = "Rezultat",
         .width = {.pdf_cm = 3.0, .xlsx = kAmountChars},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return ResultWord(r); }},
    });
    return columns;
}

const ReportColumns<MovementLine>& ContProfitPierdereColumns::Movements() {
    using R = MovementLine;
    // The same money layout as in the schedule, but typed for a movement line, since a function
    // pointer for one row type does not fit the other.
    const auto amount = [](std::string_view id, std::string_view heading, ReportValue (*value)(const R&)) {
        return ReportColumn<R>{.id = id,
                               .heading = heading,
                               .width = {.pdf_cm = 3.0, .xlsx = kAmountChars},
                               .alignment = ColumnAlignment::kRight,
                               .format = ColumnFormat::kMoney,
                               .value = value};
    };
    // Each line reaches its movement through row, which is dereferenced without a check and so
    // must point to a live row while values are read. Missing texts become empty cells and, unlike
    // in the schedule, texts are not trimmed. The balance is taken from the row as it stands, so
    // reordering or filtering lines does not recompute it. The widths again make 27.3: 18.3 for
    // the five leading columns and 9.0 for the amounts.
    static const ReportColumns<R> columns({
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 2.1, .xlsx = 11},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.row->date; }},
        {.id = "DocumentNumber",
         .heading = "Document",
         .width = {.pdf_cm = 2.0, .xlsx = 14},
         .value = [](const R& r) -> ReportValue { return r.row->document_number.value_or(""); }},
        {.id = "Description",
         .heading = "Explicație",
         .width = {.pdf_cm = 6.7, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
         .value = [](const R& r) -> ReportValue { return r.row->description.value_or(""); }},
        {.id = "CounterpartAccount",
         .heading = "Cont coresp.",
         .width = {.pdf_cm = 2.0, .xlsx = kCodeChars},
         .value = [](const R& r) -> ReportValue { return r.row->counterpart_account.value_or(""); }},
        {.id = "CounterpartName",
         .heading = "Denumire cont coresp.",
         .width = {.pdf_cm = 5.5, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
         .value = [](const R& r) -> ReportValue { return r.counterpart_name; }},
        amount("Debit", "Debit", [](const R& r) -> ReportValue { return r.row->debit; }),
        amount("Credit", "Credit", [](const R& r) -> ReportValue { return r.row->credit; }),
        amount("RunningBalance", "Sold", [](const R& r) -> ReportValue { return r.row->running_balance; }),
    });
    // The reference stays valid until the program ends, and the initialisation of a local static
    // is guarded, so simultaneous first calls build the set once.
    return columns;
}

}  // namespace tallyvane::reports
