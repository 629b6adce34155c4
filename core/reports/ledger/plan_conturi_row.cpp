/*
 * Defines the register's five columns in one table, each with its id, heading, width and a
 * function that reads its value from a row, so that files and layouts share one order.
 */
#include "core/reports/ledger/plan_conturi_row.h"

namespace tallyvane::reports {

const ReportColumns<PlanConturiRow>& PlanConturiRow::Columns() {
    using R = PlanConturiRow;
    // Built on the first call and then shared; C++ makes this initialization thread-safe. The PDF
    // widths add up to 3.0 + 10.1 + 1.5 + 2.5 + 1.5 = 18.6 cm, so widening one column means
    // narrowing another to keep the table's width.
    static const ReportColumns<R> columns({
        {.id = "AccountCode",
         .heading = "Cont",
         .width = {.pdf_cm = 3.0, .xlsx = 14},
         .value = [](const R& r) -> ReportValue { return r.account_code; }},
        {.id = "AccountName",
         .heading = "Denumire",
         .width = {.pdf_cm = 10.1, .xlsx = 30, .xlsx_fit_max = 70},
         .value = [](const R& r) -> ReportValue { return r.account_name; }},
        {.id = "AccountType",
         .heading = "Tip",
         .width = {.pdf_cm = 1.5},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return r.account_type; }},
        {.id = "Grad",
         .heading = "Grad",
         .width = {.pdf_cm = 2.5, .xlsx = 14},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return r.grad; }},
        {.id = "IsBlocked",
         .heading = "Stare",
         .width = {.pdf_cm = 1.5},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kFlag,
         .value = [](const R& r) -> ReportValue { return r.is_blocked; },
         .mark = R::kBlockedMark},
    });
    return columns;
}

}  // namespace tallyvane::reports
