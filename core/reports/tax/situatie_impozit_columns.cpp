/*
 * Declares the income-tax statement's columns in one list, each pairing an id, heading and layout
 * with a small function that reads its value from a row.
 */
#include "core/reports/tax/situatie_impozit_columns.h"

#include "core/reports/tax/situatie_impozit_row.h"

namespace tallyvane::reports {

using R = SituatieImpozitRow;

const ReportColumns<SituatieImpozitRow>& SituatieImpozitColumns::Lines() {
    // 18.6 cm on the page, the width of a portrait A4 inside its margins. The
    // percentage keeps the plain number in the workbook and "0.##" on the page.
    static const ReportColumns<R> columns({
        {.id = "Line",
         .heading = "Nr.",
         .value = [](const R& r) -> ReportValue { return r.line; },
         .use = ColumnUse::kFiles},
        {.id = "Label",
         .heading = "Element de calcul",
         .width = {.pdf_cm = 5.4, .xlsx = 33},
         .value = [](const R& r) -> ReportValue { return r.label; }},
        {.id = "Amount",
         .heading = "Valoare (lei)",
         .width = {.pdf_cm = 2.6, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.amount; }},
        {.id = "RatePercent",
         .heading = "Procent chelt. deductibile",
         .width = {.pdf_cm = 5.0, .xlsx = 25},
         .alignment = ColumnAlignment::kRight,
         .value = [](const R& r) -> ReportValue { return r.rate_percent; }},
        {.id = "DeductibleAmount",
         .heading = "Sumă deductibilă",
         .width = {.pdf_cm = 2.8, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.deductible_amount; }},
        {.id = "NonDeductibleAmount",
         .heading = "Sumă nedeductibilă",
         .width = {.pdf_cm = 2.8, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.non_deductible_amount; }},
    });
    return columns;
}

}  // namespace tallyvane::reports
