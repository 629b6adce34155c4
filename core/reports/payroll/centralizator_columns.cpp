/*
 * Describes the payroll summary's columns as data: each has an id, and a function that reads its
 * value from a row. The seven amounts come from one template used for both an employee's line and
 * the totals, so their ids and order agree. Both column sets are built on first use and shared
 * from then on, and the totals writer pairs names with values by position.
 */
#include "core/reports/payroll/centralizator_columns.h"

#include <array>
#include <span>

#include "core/common/json_writer.h"
#include "core/common/text.h"
#include "core/reports/framework/report_json.h"
#include "core/repositories/payroll/centralizator_row.h"
#include "core/repositories/payroll/centralizator_totals.h"

namespace tallyvane::reports {

using repositories::CentralizatorRow;
using repositories::CentralizatorTotals;

namespace {

// The member is a template argument, so each instantiation is a function with the row as its only
// parameter, and its address alone is enough for a column.
template <class Row, auto Member>
ReportValue Value(const Row& row) {
    return row.*Member;
}

//! One of the seven amounts, which a line and the totals both carry; the
//! summary prints a line's, the totals go to the JSON only.
template <class Row, auto Member>
ReportColumn<Row> Amount(std::string_view id, std::string_view heading, double pdf_cm, ColumnUse use) {
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm, .xlsx = 14},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kMoney,
            .value = &Value<Row, Member>,
            .use = use};
}

// Both row types must name these seven members alike, or the instantiation does not compile. The
// order here is the order in the JSON totals too.
template <class Row>
std::vector<ReportColumn<Row>> Amounts(ColumnUse use) {
    return {
        Amount<Row, &Row::realized_gross>("RealizedGross", "Venit brut realizat", 2.5, use),
        Amount<Row, &Row::cas>("CAS", "CAS", 2.2, use),
        Amount<Row, &Row::cass>("CASS", "CASS", 2.2, use),
        Amount<Row, &Row::income_tax>("IncomeTax", "Impozit", 2.2, use),
        Amount<Row, &Row::net_salary>("NetSalary", "Salariu net", 2.5, use),
        Amount<Row, &Row::advance>("Advance", "Avans", 1.8, use),
        Amount<Row, &Row::remaining_to_pay>("RemainingToPay", "Rest de plată", 2.3, use),
    };
}

//! The running number, which the layout writes itself.
ReportValue NoValue(const CentralizatorRow&) { return {}; }

// A missing part counts as empty, and the trim drops the joining space it leaves: a last name
// "Țăranu" without a first name gives "Țăranu".
ReportValue FullName(const CentralizatorRow& row) {
    return common::Trim(row.last_name.value_or("") + " " + row.first_name.value_or(""));
}

}  // namespace

const ReportColumns<CentralizatorRow>& CentralizatorColumns::Employees() {
    static const ReportColumns<CentralizatorRow> columns([] {
        using R = CentralizatorRow;
        // Print joins the names in one column while the files keep last and first name apart,
        // hence the kPrint and kFiles entries for the same data.
        std::vector<ReportColumn<R>> all = {
            {.id = "Number",
             .heading = "Nr. crt.",
             .width = {.pdf_cm = 0.9, .xlsx = 6},
             .alignment = ColumnAlignment::kCenter,
             .format = ColumnFormat::kCount,
             .value = &NoValue,
             .use = ColumnUse::kPrint},
            {.id = "Name",
             .heading = "Nume și prenume",
             .width = {.pdf_cm = 6.3, .xlsx = 8, .xlsx_fit_max = 30},
             .value = &FullName,
             .use = ColumnUse::kPrint},
            {.id = "EmployeeCode",
             .heading = "Marca",
             .width = {.pdf_cm = 1.6, .xlsx = 8},
             .alignment = ColumnAlignment::kCenter,
             .value = &Value<R, &R::employee_code>},
            {.id = "LastName", .value = &Value<R, &R::last_name>, .use = ColumnUse::kFiles},
            {.id = "FirstName", .value = &Value<R, &R::first_name>, .use = ColumnUse::kFiles},
            {.id = "Cnp", .value = &Value<R, &R::cnp>, .use = ColumnUse::kFiles},
            {.id = "JobTitle",
             .heading = "Funcția",
             .width = {.pdf_cm = 2.8, .xlsx = 8, .xlsx_fit_max = 30},
             .value = &Value<R, &R::job_title>},
        };
        // The amounts must stay last: the generator treats every printed column before
        // RealizedGross as room for the total row's label.
        for (ReportColumn<R>& amount : Amounts<R>(ColumnUse::kEverywhere)) all.push_back(amount);
        return all;
    }());
    return columns;
}

const ReportColumns<CentralizatorTotals>& CentralizatorColumns::Totals() {
    // For files only; printed totals go through the employee columns instead, as a line of their
    // own.
    static const ReportColumns<CentralizatorTotals> columns(Amounts<CentralizatorTotals>(ColumnUse::kFiles));
    return columns;
}

void CentralizatorColumns::WriteTotals(common::JsonWriter& writer, const CentralizatorTotals& totals) {
    const ReportColumns<CentralizatorTotals>& columns = Totals();
    const std::vector<ReportValue> values = columns.FileValues(totals);
    writer.BeginObject();
    // Names and values are matched by index, so both must come from the same column set.
    for (std::size_t i = 0; i < values.size(); ++i) {
        writer.Name(columns.FileNames()[i]);
        ReportJson::WriteValue(writer, values[i]);
    }
    writer.EndObject();
}

}  // namespace tallyvane::reports
