/*
 * Defines how a payment order becomes a set of named columns for the report files. A column joins
 * an id, a heading, widths for the PDF and the workbook and a function that reads its value from a
 * row. The order of the entries is the order of the members in the JSON, so moving one changes the
 * output.
 */
#include "core/reports/payroll/op_d112_row.h"

namespace tallyvane::reports {

// Columns that give no alignment or format keep the defaults of the column type. The tax id and
// the IBANs are held as text, so leading zeros survive.
const ReportColumns<OpD112Row>& OpD112Row::Columns() {
    using R = OpD112Row;
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. The functions capture nothing and take the row as an argument, so one table
    // serves all rows.
    static const ReportColumns<R> columns({
        {.id = "NrOp",
         .heading = "Nr. OP",
         .width = {.pdf_cm = 1.2, .xlsx = 8},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kCount,
         .value = [](const R& r) -> ReportValue { return r.nr_op; }},
        {.id = "Suma",
         .heading = "Sumă",
         .width = {.pdf_cm = 2.2, .xlsx = 14},
         .alignment = ColumnAlignment::kRight,
         .format = ColumnFormat::kMoney,
         .value = [](const R& r) -> ReportValue { return r.suma; }},
        {.id = "Platitor",
         .heading = "Plătitor",
         .width = {.pdf_cm = 4, .xlsx = 30},
         .value = [](const R& r) -> ReportValue { return r.platitor; }},
        {.id = "CifPlatitor",
         .heading = "CIF plătitor",
         .width = {.pdf_cm = 2.2, .xlsx = 14},
         .value = [](const R& r) -> ReportValue { return r.cif_platitor; }},
        {.id = "IbanPlatitor",
         .heading = "IBAN plătitor",
         .width = {.pdf_cm = 4.4, .xlsx = 28},
         .value = [](const R& r) -> ReportValue { return r.iban_platitor; }},
        {.id = "BicPlatitor",
         .heading = "BIC plătitor",
         .width = {.pdf_cm = 2.2, .xlsx = 12},
         .value = [](const R& r) -> ReportValue { return r.bic_platitor; }},
        {.id = "BancaPlatitor",
         .heading = "Banca plătitorului",
         .width = {.pdf_cm = 4, .xlsx = 30},
         .value = [](const R& r) -> ReportValue { return r.banca_platitor; }},
        {.id = "IbanBeneficiar",
         .heading = "IBAN beneficiar",
         .width = {.pdf_cm = 4.4, .xlsx = 28},
         .value = [](const R& r) -> ReportValue { return r.iban_beneficiar; }},
        {.id = "Trezorerie",
         .heading = "Trezorerie",
         .width = {.pdf_cm = 4, .xlsx = 30},
         .value = [](const R& r) -> ReportValue { return r.trezorerie; }},
        {.id = "Reprezentand",
         .heading = "Reprezentând",
         .width = {.pdf_cm = 5, .xlsx = 40},
         .value = [](const R& r) -> ReportValue { return r.reprezentand; }},
        {.id = "DataEmiterii",
         .heading = "Data emiterii",
         .width = {.pdf_cm = 2, .xlsx = 12},
         .alignment = ColumnAlignment::kCenter,
         .format = ColumnFormat::kDate,
         .value = [](const R& r) -> ReportValue { return r.data_emiterii; }},
    });
    return columns;
}

}  // namespace tallyvane::reports
