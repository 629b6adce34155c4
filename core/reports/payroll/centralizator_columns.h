#pragma once

#include "core/reports/framework/report_columns.h"

namespace tallyvane::common {
class JsonWriter;
}
namespace tallyvane::repositories {
struct CentralizatorRow;
struct CentralizatorTotals;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

//! The columns of the payroll summary, declared once: the CSV file and the
//! JSON payload's "employees" carry every member of a line, in order, named
//! as declared (CAS and CASS in capitals); its "totals" object carries the
//! seven amounts under the same names. The printed table shows the running
//! number, the name, the code, the job and the seven amounts.
class CentralizatorColumns {
public:
    static const ReportColumns<repositories::CentralizatorRow>& Employees();
    static const ReportColumns<repositories::CentralizatorTotals>& Totals();
    //! The totals as one JSON object.
    static void WriteTotals(common::JsonWriter& writer, const repositories::CentralizatorTotals& totals);
};

}  // namespace tallyvane::reports
