#pragma once

#include <array>
#include <string_view>

#include "core/reports/framework/report_columns.h"
#include "core/repositories/operations/activity_day_row.h"

namespace tallyvane::reports {

//! The columns of an operator day, declared once for the activity report's
//! CSV, its JSON rows and the headings and widths of its "Pe zile" sheet.
class ActivityDayColumns {
public:
    //! The total, then the six kinds of write: the headings of every count block.
    static constexpr std::array<std::string_view, 7> kCountHeadings = {
        "Operații", "Adăugări", "Modificări", "Ștergeri", "Validări / devalidări", "Declarații", "Altele"};
    //! A firm's month: the month, its person-hours (h:mm and decimal), its notes and lines, its operators.
    static constexpr std::array<std::string_view, 6> kMonthHeadings = {"Luna",
                                                                       "Ore-om (lucrate în lună)",
                                                                       "Ore-om (zecimal)",
                                                                       "Note (documente din lună)",
                                                                       "Rânduri (documente din lună)",
                                                                       "Utilizatori distincți"};

    static const ReportColumns<repositories::ActivityDayRow>& Columns();
};

}  // namespace tallyvane::reports
