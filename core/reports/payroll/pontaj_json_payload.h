#pragma once

#include <cstdint>

#include "core/models/firm_descriptor.h"
#include "core/models/period_year_month.h"
#include "core/reports/framework/report_file_writer.h"

namespace tallyvane::common {
class JsonWriter;
}

namespace tallyvane::reports {

//! The JSON file of the timesheet: "firm", the month as "period",
//! "daysInMonth" (how many of every row's 31 day entries belong to the
//! month) and "employees", each timesheet row with its 26 file columns.
struct PontajJsonPayload {
    models::FirmDescriptor firm;
    models::PeriodYearMonth period;
    std::int32_t days_in_month = 0;
    ReportFileWriter::RowsView employees;

    void WriteJson(common::JsonWriter& writer) const;
};

}  // namespace tallyvane::reports
