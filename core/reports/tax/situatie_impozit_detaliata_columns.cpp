/*
 * Declares the detailed statement's columns in one list that the generator uses for the row files,
 * the PDF table and the workbook.
 */
#include "core/reports/tax/situatie_impozit_detaliata_columns.h"

#include "core/repositories/tax/situatie_impozit_detaliata_data.h"

namespace tallyvane::reports {

using repositories::SituatieImpozitDetaliataRow;
using R = SituatieImpozitDetaliataRow;

// The printed widths fill the page: 2.25 + 1.85 + 8.35 + 3.65 + 2.5 = 18.6 cm. Five columns are
// printed, and the generator's kEntryColumns must match that count. Amount must stay the last
// printed one, since the PDF puts each section's total in the last cell. The workbook finds it by
// the id "Amount" instead, so renaming that id breaks the lookup there.
const ReportColumns<SituatieImpozitDetaliataRow>& SituatieImpozitDetaliataColumns::Entries() {
    // 18.6 cm on the page, the width of a portrait A4 inside its margins; the
    // explanation's workbook column fits its texts between 30 and 80.
    static const ReportColumns<R> columns({
        {.id = "Bucket",
         .heading = "Categorie",
         .value = [](const R& r) -> ReportValue { return r.bucket; },
         .use = ColumnUse::kFiles},
        {.id = "DocumentNumber",
         .heading = "Nr. doc.",
         .width = {.pdf_cm = 2.25, .xlsx = 12},
         .value = [](const R& r) -> ReportValue { return r.document_number; }},
        {.id = "Date",
         .heading = "Data",
         .width = {.pdf_cm = 1.85, .xlsx = 12},
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.date; }},
        {.id = "Description",
         .heading = "Explicație",
         .width = {.pdf_cm = 8.35, .xlsx = 30, .xlsx_fit_max = 80},
         .value = [](const R& r) -> ReportValue { return r.description; }},
        {.id = "Source",
         .heading = "Sursa",
         .width = {.pdf_cm = 3.65, .xlsx = 25},
         .value = [](const R& r) -> ReportValue { return r.source; }},
        {.id = "Amount",
         .heading = "Sumă",
         .width = {.pdf_cm = 2.5, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.amount; }},
        {.id = "OperationCode",
         .heading = "Tip operație",
         .value = [](const R& r) -> ReportValue { return r.operation_code; },
         .use = ColumnUse::kFiles},
    });
    return columns;
}

}  // namespace tallyvane::reports
