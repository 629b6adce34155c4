/*
 * Defines the register's column set, pairing each column's heading, widths and format with a
 * function that reads its value from a row.
 */
#include "core/reports/tax/registru_evidenta_fiscala_columns.h"

#include "core/reports/tax/registru_evidenta_fiscala_row.h"

namespace tallyvane::reports {

using R = RegistruEvidentaFiscalaRow;

// The table is built on the first call and shared afterwards, so the returned reference stays
// valid. The generator looks up "Label" and "Amount" by id and aligns its PDF headings by
// position, so a renamed, moved or added column needs a matching change there.
const ReportColumns<RegistruEvidentaFiscalaRow>& RegistruEvidentaFiscalaColumns::Lines() {
    // 18.6 cm on the page, the width of a portrait A4 inside its margins.
    static const ReportColumns<R> columns({
        {.id = "Line",
         .heading = "Nr. crt.",
         .width = {.pdf_cm = 1.5, .xlsx = 8},
         .alignment = ColumnAlignment::kCenter,
         .value = [](const R& r) -> ReportValue { return r.line; }},
        {.id = "Label",
         .heading = "Elemente de calcul pentru stabilirea venitului net/pierderii nete anuale",
         .width = {.pdf_cm = 14.0, .xlsx = 55},
         .value = [](const R& r) -> ReportValue { return r.label; }},
        {.id = "Amount",
         .heading = "Valoare (lei)",
         .width = {.pdf_cm = 3.1, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.amount; }},
    });
    return columns;
}

}  // namespace tallyvane::reports
