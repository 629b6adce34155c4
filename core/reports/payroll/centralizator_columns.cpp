#include "core/reports/payroll/centralizator_columns.h"

#include <array>
#include <span>

#include "core/common/json_writer.h"
#include "core/reports/framework/report_json.h"
#include "core/repositories/payroll/centralizator_row.h"
#include "core/repositories/payroll/centralizator_totals.h"

namespace tallyvane::reports {

using repositories::CentralizatorRow;
using repositories::CentralizatorTotals;

namespace {

template <class Row, auto Member>
ReportValue Value(const Row& row) {
    return row.*Member;
}

//! The seven amounts, which a line and the totals both carry.
template <class Row>
std::vector<ReportColumn<Row>> Amounts() {
    return {
        {.id = "RealizedGross", .value = &Value<Row, &Row::realized_gross>, .use = ColumnUse::kFiles},
        {.id = "CAS", .value = &Value<Row, &Row::cas>, .use = ColumnUse::kFiles},
        {.id = "CASS", .value = &Value<Row, &Row::cass>, .use = ColumnUse::kFiles},
        {.id = "IncomeTax", .value = &Value<Row, &Row::income_tax>, .use = ColumnUse::kFiles},
        {.id = "NetSalary", .value = &Value<Row, &Row::net_salary>, .use = ColumnUse::kFiles},
        {.id = "Advance", .value = &Value<Row, &Row::advance>, .use = ColumnUse::kFiles},
        {.id = "RemainingToPay", .value = &Value<Row, &Row::remaining_to_pay>, .use = ColumnUse::kFiles},
    };
}

}  // namespace

const ReportColumns<CentralizatorRow>& CentralizatorColumns::Employees() {
    static const ReportColumns<CentralizatorRow> columns([] {
        using R = CentralizatorRow;
        std::vector<ReportColumn<R>> all = {
            {.id = "EmployeeCode", .value = &Value<R, &R::employee_code>, .use = ColumnUse::kFiles},
            {.id = "LastName", .value = &Value<R, &R::last_name>, .use = ColumnUse::kFiles},
            {.id = "FirstName", .value = &Value<R, &R::first_name>, .use = ColumnUse::kFiles},
            {.id = "Cnp", .value = &Value<R, &R::cnp>, .use = ColumnUse::kFiles},
            {.id = "JobTitle", .value = &Value<R, &R::job_title>, .use = ColumnUse::kFiles},
        };
        for (ReportColumn<R>& amount : Amounts<R>()) all.push_back(amount);
        return all;
    }());
    return columns;
}

const ReportColumns<CentralizatorTotals>& CentralizatorColumns::Totals() {
    static const ReportColumns<CentralizatorTotals> columns(Amounts<CentralizatorTotals>());
    return columns;
}

void CentralizatorColumns::WriteTotals(common::JsonWriter& writer, const CentralizatorTotals& totals) {
    const ReportColumns<CentralizatorTotals>& columns = Totals();
    const std::vector<ReportValue> values = columns.FileValues(totals);
    writer.BeginObject();
    for (std::size_t i = 0; i < values.size(); ++i) {
        writer.Name(columns.FileNames()[i]);
        ReportJson::WriteValue(writer, values[i]);
    }
    writer.EndObject();
}

}  // namespace tallyvane::reports
