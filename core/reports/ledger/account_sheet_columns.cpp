/*
 * Declares the schedule's and the movements' columns and turns each declaration into two column
 * sets, one for the files and the workbook and one for the page. A declaration function lists the
 * columns with both headings; Build picks the heading and decides which columns are printed. The
 * four accessors build their set on first use and hand out the same object after that. A new
 * member is therefore added in the declaration and reaches both sets.
 */
#include "core/reports/ledger/account_sheet_columns.h"

#include <string_view>
#include <vector>

#include "core/repositories/ledger/deferred_account_row.h"
#include "core/repositories/ledger/deferred_movement_row.h"
#include "core/repositories/ledger/movement_list.h"

namespace tallyvane::reports {

using repositories::DeferredAccountRow;
using repositories::DeferredMovementRow;

namespace {

//! Workbook widths in characters; a text column fits its content between its two.
constexpr double kCodeChars = 12;
constexpr double kAmountChars = 14;
constexpr double kTextMinChars = 25;
constexpr double kTextMaxChars = 60;

//! A column as declared here: the member's column with the page's heading beside it.
template <class Row>
struct Declared {
    ReportColumn<Row> column;
    std::string_view pdf_heading;  //!< empty: the same heading as the workbook
};

//! The columns for the files and the workbook, or for the page (its headings,
//! without the columns it leaves out).
template <class Row>
ReportColumns<Row> Build(const std::vector<Declared<Row>>& declared, bool pdf,
                         std::initializer_list<std::string_view> left_off_the_page) {
    std::vector<ReportColumn<Row>> columns;
    // Holds the printed ids in declaration order; this order gives the printed positions that the
    // layout code counts on.
    ColumnGroup order;
    for (const Declared<Row>& d : declared) {
        ReportColumn<Row> column = d.column;
        // The heading changes on a copy, so the declaration stays as it was. "Rulaj D" has no page
        // heading and keeps the workbook's.
        if (pdf && !d.pdf_heading.empty()) column.heading = d.pdf_heading;
        bool printed = true;
        // Leaving out applies to the page alone: an id is dropped when pdf is set and the list
        // names it.
        for (const std::string_view id : left_off_the_page) printed = printed && (!pdf || id != column.id);
        if (printed) order.ids.push_back(column.id);
        // A column left off the page is still handed over with the rest; it is missing just from
        // the printed order.
        columns.push_back(column);
    }
    return ReportColumns<Row>(std::move(columns), {order});
}

// The member is a template argument, so each amount gets a function of its own that captures
// nothing and fits the plain function pointer the amount helper takes.
template <common::Decimal DeferredAccountRow::*Member>
ReportValue ScheduleAmount(const DeferredAccountRow& row) {
    return row.*Member;
}

std::vector<Declared<DeferredAccountRow>> ScheduleDeclaration() {
    using R = DeferredAccountRow;
    // Gives the six amounts the same width, alignment and format, so they differ in identifier,
    // headings and member.
    const auto amount = [](std::string_view id, std::string_view heading, std::string_view pdf_heading,
                           ReportValue (*value)(const R&)) {
        return Declared<R>{{.id = id,
                            .heading = heading,
                            .width = {.pdf_cm = 2.0, .xlsx = kAmountChars},
                            .alignment = ColumnAlignment::kRight,
                            .format = ColumnFormat::kMoney,
                            .value = value},
                           pdf_heading};
    };
    // Printed position follows this order. The layout code counts on code, name and type coming
    // before the six amounts: its TOTAL label covers the first three columns in the workbook and
    // the first two on the page.
    return {
        {{.id = "AccountCode",
          .heading = "Cont",
          .width = {.pdf_cm = 2.0, .xlsx = kCodeChars},
          .value = [](const R& r) -> ReportValue { return r.account_code; }}},
        {{.id = "AccountName",
          .heading = "Denumire",
          .width = {.pdf_cm = 4.6, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
          .value = [](const R& r) -> ReportValue { return r.account_name; }}},
        {{.id = "AccountType",
          .heading = "Tip",
          .alignment = ColumnAlignment::kCenter,
          .value = [](const R& r) -> ReportValue { return r.account_type; }}},
        amount("OpeningDebit", "Sold inițial D", "Sold ini. D", &ScheduleAmount<&R::opening_debit>),
        amount("OpeningCredit", "Sold inițial C", "Sold ini. C", &ScheduleAmount<&R::opening_credit>),
        amount("PeriodDebit", "Rulaj D", {}, &ScheduleAmount<&R::period_debit>),
        amount("PeriodCredit", "Rulaj C", {}, &ScheduleAmount<&R::period_credit>),
        amount("ClosingDebit", "Sold final D", "Sold fin. D", &ScheduleAmount<&R::closing_debit>),
        amount("ClosingCredit", "Sold final C", "Sold fin. C", &ScheduleAmount<&R::closing_credit>),
    };
}

template <common::Decimal DeferredMovementRow::*Member>
ReportValue MovementAmount(const DeferredMovementRow& row) {
    return row.*Member;
}

std::vector<Declared<DeferredMovementRow>> MovementDeclaration() {
    using R = DeferredMovementRow;
    // Unlike the schedule's helper it takes no page heading, so these amounts carry one heading in
    // both outputs.
    const auto amount = [](std::string_view id, std::string_view heading, ReportValue (*value)(const R&)) {
        return Declared<R>{{.id = id,
                            .heading = heading,
                            .width = {.pdf_cm = 2.0, .xlsx = kAmountChars},
                            .alignment = ColumnAlignment::kRight,
                            .format = ColumnFormat::kMoney,
                            .value = value},
                           {}};
    };
    // On the page the date, document, description and counter-account stand at positions 0 to 3
    // and the amounts at 4 to 6, because the account code is left out; in the workbook the amounts
    // stand at 5 to 7. The account code sets no page width for the same reason.
    return {
        {{.id = "AccountCode",
          .heading = "Cont",
          .width = {.xlsx = kCodeChars},
          .value = [](const R& r) -> ReportValue { return r.account_code; }}},
        {{.id = "Date",
          .heading = "Data",
          .width = {.pdf_cm = 2.1, .xlsx = 11},
          .alignment = ColumnAlignment::kCenter,
          .format = ColumnFormat::kDate,
          .value = [](const R& r) -> ReportValue { return r.date; }}},
        {{.id = "DocumentNumber",
          .heading = "Document",
          .width = {.pdf_cm = 2.0, .xlsx = 14},
          .value = [](const R& r) -> ReportValue { return r.document_number; }}},
        {{.id = "Description",
          .heading = "Explicație",
          .width = {.pdf_cm = 6.0, .xlsx = kTextMinChars, .xlsx_fit_max = kTextMaxChars},
          .value = [](const R& r) -> ReportValue { return r.description; }}},
        {{.id = "CounterpartAccount",
          .heading = "Cont coresp.",
          .width = {.pdf_cm = 2.5, .xlsx = kCodeChars},
          .value = [](const R& r) -> ReportValue { return r.counterpart_account; }}},
        amount("Debit", "Debit", &MovementAmount<&R::debit>),
        amount("Credit", "Credit", &MovementAmount<&R::credit>),
        amount("RunningBalance", "Sold", &MovementAmount<&R::running_balance>),
    };
}

}  // namespace

const ReportColumns<DeferredAccountRow>& AccountSheetColumns::Schedule() {
    // A function-local static is built once, even when several threads make the first call, and
    // the reference stays valid until the program ends.
    static const ReportColumns<DeferredAccountRow> columns = Build(ScheduleDeclaration(), false, {});
    return columns;
}

const ReportColumns<DeferredAccountRow>& AccountSheetColumns::PdfSchedule() {
    static const ReportColumns<DeferredAccountRow> columns = Build(ScheduleDeclaration(), true, {"AccountType"});
    return columns;
}

const ReportColumns<DeferredMovementRow>& AccountSheetColumns::Movements() {
    static const ReportColumns<DeferredMovementRow> columns = Build(MovementDeclaration(), false, {});
    return columns;
}

const ReportColumns<DeferredMovementRow>& AccountSheetColumns::PdfMovements() {
    static const ReportColumns<DeferredMovementRow> columns = Build(MovementDeclaration(), true, {"AccountCode"});
    return columns;
}

ReportFileWriter::RowsView AccountSheetColumns::MovementsView(const repositories::MovementList& movements) {
    // The column set is a static, so of the two things passed here just the movements need the
    // caller's care.
    return ReportFileWriter::ViewOf(Movements(), movements);
}

}  // namespace tallyvane::reports
