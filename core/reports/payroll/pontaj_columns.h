#pragma once

#include <span>
#include <string_view>

#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct PontajRow;
}

namespace tallyvane::reports {

//! The columns of a timesheet row, declared once. The CSV file and the JSON
//! payload carry its 26 members in order, the day hours as one list and the
//! worked days last; the workbook prints the seven texts, then (from the
//! layout) a column per day, then Saga's eighteen monthly totals. The PDF grid
//! has columns of its own: the number and the name before the days, five
//! totals after them.
class PontajColumns {
public:
    static const ReportColumns<repositories::PontajRow>& Columns();
    //! The PDF grid's columns around the days: "Nr" and the name before them
    //! (`kGridLeading` of them), the hours, days, holiday, medical leave and
    //! absences after them.
    static const ReportColumns<repositories::PontajRow>& Grid();
    static constexpr std::size_t kGridLeading = 2;
    //! The width the days share in the PDF grid, so the grid fills the width
    //! of a landscape A4 page whatever the month's length.
    static constexpr double kDaysWidthCm = 18.1;

    //! Sick leave, occupational disease, work accident and maternity hours.
    static std::int32_t MedicalLeaveHours(const repositories::PontajRow& row);
};

}  // namespace tallyvane::reports
