#include "core/reports/tax/registru_fiscal_columns.h"

#include "core/repositories/tax/registru_fiscal_row.h"

namespace tallyvane::reports {

using repositories::RegistruFiscalRow;
using R = RegistruFiscalRow;

const ReportColumns<RegistruFiscalRow>& RegistruFiscalColumns::Lines() {
    // 18.6 cm on the page, the width of a portrait A4 inside its margins.
    static const ReportColumns<R> columns({
        {.id = "AccountCode",
         .heading = "Cont",
         .width = {.pdf_cm = 2.2, .xlsx = 12},
         .value = [](const R& r) -> ReportValue { return r.account_code; }},
        {.id = "AccountName",
         .heading = "Denumire",
         .width = {.pdf_cm = 7.4, .xlsx = 25},
         .value = [](const R& r) -> ReportValue { return r.account_name; }},
        {.id = "Amount",
         .heading = "Sumă",
         .width = {.pdf_cm = 3.0, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.amount; }},
        {.id = "NonDeductible",
         .heading = "Nedeductibil",
         .width = {.pdf_cm = 3.0, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.non_deductible; }},
        {.id = "Taxable",
         .heading = "Impozitat",
         .width = {.pdf_cm = 3.0, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.taxable; }},
    });
    return columns;
}

}  // namespace tallyvane::reports
