/*
 * Defines the revenue table's columns in one list and hands that list out as two column sets, one
 * for the files and the workbook, one for the PDF. Each set is built on the first call of its
 * method and shared by reference afterwards, so callers that need another heading must change a
 * copy.
 */
#include "core/reports/tax/micro_tax_columns.h"

#include "core/common/decimal.h"
#include "core/common/text.h"

namespace tallyvane::reports {

using R = repositories::MicroRevenueRow;

namespace {

// The ids are lookup keys as well as names: PdfRevenue picks its columns by them and the generator
// finds positions with them, so a renamed id must change there too.
std::vector<ReportColumn<R>> RevenueColumns() {
    // Base is derived from the row: a revenue of 800 gives 800, or 0 when the row is excluded,
    // while the Revenue column shows 800 in both cases.
    return {
        {.id = "AccountCode",
         .heading = "Cont",
         .width = {.pdf_cm = 2.2, .xlsx = 12},
         .value = [](const R& r) -> ReportValue { return common::Trim(r.account_code); }},
        {.id = "AccountName",
         .heading = "Denumire",
         .width = {.pdf_cm = 8, .xlsx = 25, .xlsx_fit_max = 60},
         .value = [](const R& r) -> ReportValue { return r.account_name; }},
        {.id = "Revenue",
         .heading = "Venit (net)",
         .width = {.pdf_cm = 3, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.revenue; }},
        {.id = "Closing",
         .heading = "Închidere (121)",
         .width = {.pdf_cm = 3, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.closing; }},
        {.id = "ExcludedFromBase",
         .value = [](const R& r) -> ReportValue { return r.excluded_from_base; },
         .use = ColumnUse::kFiles},
        {.id = "Base",
         .heading = "Bază micro",
         .width = {.pdf_cm = 2.4, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.excluded_from_base ? common::Decimal(0) : r.revenue; },
         .use = ColumnUse::kPrint},
        {.id = "Excluded",
         .heading = "Exclus",
         .width = {.xlsx = 8},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kFlag,
         .value = [](const R& r) -> ReportValue { return r.excluded_from_base; },
         .use = ColumnUse::kPrint,
         .mark = "DA"},
    };
}

}  // namespace

const ReportColumns<R>& MicroTaxColumns::Revenue() {
    static const ReportColumns<R> columns(RevenueColumns());
    return columns;
}

const ReportColumns<R>& MicroTaxColumns::PdfRevenue() {
    static const ReportColumns<R> columns(RevenueColumns(),
                                          {{"", {"AccountCode", "AccountName", "Revenue", "Closing", "Base"}}});
    return columns;
}

}  // namespace tallyvane::reports
