#pragma once

#include "core/models/firm_descriptor.h"
#include "core/models/period_year_month.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/payroll/payroll_sheet_figures.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON file of the payroll state and of the payslips: "firm", the
//! month as "period", the month's sheet figures ("workInsuranceBase", "CAM",
//! "constructionCam", "casDifference", "cassDifference", summed over its
//! sheets) and "employees", each payroll row with its 56 file columns.
struct StatSalariiJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodYearMonth period;
    PayrollSheetFigures figures;
    ReportFileWriter::RowsView employees;

    void WriteJson(common::JsonWriter& writer) const;
    //! The five sheet figures under their names, in order; the summary's payload writes them alike.
    static void WriteFigures(common::JsonWriter& writer, const PayrollSheetFigures& figures);
};

}  // namespace tallyvane::reports
