#pragma once

#include "core/models/firm_descriptor.h"
#include "core/models/period_year_month.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/payroll/payroll_sheet_figures.h"
#include "core/repositories/payroll/centralizator_totals.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON file of the payroll summary: "firm", the month as "period", the
//! month's sheet figures (as the payroll state writes them), "totals" (the
//! seven amounts summed over the lines) and "employees", one line each.
struct CentralizatorJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodYearMonth period;
    PayrollSheetFigures figures;
    repositories::CentralizatorTotals totals;
    ReportFileWriter::RowsView employees;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
