#pragma once

#include <span>

#include "core/reports/framework/report_columns.h"

namespace tallyvane::repositories {
struct StatSalariiRow;
}

namespace tallyvane::reports {

//! The columns of a payroll row, declared once: the CSV file and the JSON
//! payloads of the payroll state and the payslips carry its 56 members in
//! order, named as declared; the payroll state's sheet prints 40 of them (the
//! realised gross twice, as gross and as salary income) under their Romanian
//! captions.
class StatSalariiColumns {
public:
    static const ReportColumns<repositories::StatSalariiRow>& Columns();

    //! The totals of the rows in a row of their own: every amount and whole
    //! number summed exactly (the realised gross as each row gives it), the
    //! supplementary deduction over the rows that have one and absent when
    //! none has; the medical-leave days, which every row of an employee
    //! repeats, once per employee; texts, dates and the sheet left empty.
    static repositories::StatSalariiRow Sum(std::span<const repositories::StatSalariiRow> rows);
};

}  // namespace tallyvane::reports
