/*
 * Declares how a timesheet row is read and presented, once for the files and the workbook and once
 * for the PDF grid. Each column ties an id and a heading to a plain function that takes its value
 * from the row, so the code that writes a column needs no knowledge of the row's fields. The ids
 * are a contract with the generator, which finds places such as "WorkedHours" and "WorkedDays" by
 * them. Both lists are built on first use and live until the program ends, so references to them
 * stay valid.
 */
#include "core/reports/payroll/pontaj_columns.h"

#include "core/common/text.h"
#include "core/repositories/payroll/pontaj_row.h"

namespace tallyvane::reports {

using repositories::PontajRow;
using R = PontajRow;

namespace {

// The member pointer is a template argument, so each field gets a function of its own whose
// address fits a column's plain function pointer; a capturing lambda would not.
template <auto Member>
ReportValue Value(const R& row) {
    return row.*Member;
}

// The list is as long as the row's own day entries, not as the month: a row with 28 entries gives
// 28 values here, while the grid and the workbook fill the missing days with 0 through the
// generator's `HoursOn`.
ReportValue DailyHours(const R& row) {
    ReportValueList hours;
    hours.reserve(row.daily_hours.size());
    for (const std::int32_t day : row.daily_hours) hours.emplace_back(day);
    return hours;
}

ReportValue WorkedDays(const R& row) { return row.WorkedDays(); }
ReportValue MedicalLeave(const R& row) { return PontajColumns::MedicalLeaveHours(row); }
//! The running number and the name cell, which the grid's layout writes itself.
ReportValue NoValue(const R&) { return {}; }

//! A text of the files and the workbook, fitted to its names or as wide as a time.
template <auto Member>
ReportColumn<R> Text(std::string_view id, std::string_view heading, bool fitted = true) {
    return {.id = id,
            .heading = heading,
            .width = fitted ? ColumnWidth{.xlsx = 6, .xlsx_fit_max = 22} : ColumnWidth{.xlsx = 10},
            .value = &Value<Member>};
}

//! One of Saga's monthly totals: a whole number of hours.
template <auto Member>
ReportColumn<R> Hours(std::string_view id, std::string_view heading) {
    return {.id = id,
            .heading = heading,
            .width = {.xlsx = 10},
            .alignment = ColumnAlignment::kRight,
            .format = ColumnFormat::kCount,
            .value = &Value<Member>};
}

//! A column of the PDF grid after the days.
ReportColumn<R> GridTotal(std::string_view id, std::string_view heading, double pdf_cm,
                          ReportValue (*value)(const R&)) {
    // Takes the function as an argument, not a member, because two of the totals are computed from
    // the row. The generator reads these values as 64-bit integers, so a function passed here must
    // give a whole number.
    return {.id = id,
            .heading = heading,
            .width = {.pdf_cm = pdf_cm},
            .alignment = ColumnAlignment::kCenter,
            .format = ColumnFormat::kCount,
            .value = value,
            .use = ColumnUse::kPrint};
}

}  // namespace

// The first list sets the order in the files, the second the order on the sheet, where
// "DailyHours" is absent because the layout writes the days itself. On the sheet the seven texts
// must stay ahead of "WorkedHours": the generator takes what stands before that id as texts and
// inserts the day columns there.
const ReportColumns<R>& PontajColumns::Columns() {
    static const ReportColumns<R> columns(
        {
            Text<&R::cod>("Cod", "Cod"),
            Text<&R::last_name>("LastName", "Nume"),
            Text<&R::first_name>("FirstName", "Prenume"),
            Text<&R::job_title>("JobTitle", "Funcția"),
            Text<&R::location>("Location", "Locație"),
            Text<&R::start_time>("StartTime", "Ora început", false),
            Text<&R::end_time>("EndTime", "Ora sfârșit", false),
            {.id = "DailyHours", .value = &DailyHours, .use = ColumnUse::kFiles},
            Hours<&R::worked_hours>("WorkedHours", "Ore lucrate"),
            Hours<&R::overtime1>("Overtime1", "Ore supl. 1"),
            Hours<&R::overtime2>("Overtime2", "Ore supl. 2"),
            Hours<&R::night_hours>("NightHours", "Ore noapte"),
            Hours<&R::saturday_hours>("SaturdayHours", "Sâmbătă"),
            Hours<&R::sunday_hours>("SundayHours", "Duminică"),
            Hours<&R::non_worked_hours>("NonWorkedHours", "Nelucrate"),
            Hours<&R::interruption_hours>("InterruptionHours", "Întrerupere"),
            Hours<&R::vacation_hours>("VacationHours", "CO (concediu odihnă)"),
            Hours<&R::sick_leave_hours>("SickLeaveHours", "Boală (BO)"),
            Hours<&R::occupational_sick_hours>("OccupationalSickHours", "Boală prof. (BP)"),
            Hours<&R::work_accident_hours>("WorkAccidentHours", "Accident muncă (AM)"),
            Hours<&R::maternity_hours>("MaternityHours", "Maternitate"),
            Hours<&R::unpaid_leave_hours>("UnpaidLeaveHours", "Concediu fără plată"),
            Hours<&R::absence_hours>("AbsenceHours", "Absențe"),
            Hours<&R::prm>("Prm", "PRM"),
            Hours<&R::prb>("Prb", "PRB"),
            {.id = "WorkedDays",
             .heading = "Zile lucrate",
             .width = {.xlsx = 10},
             .alignment = ColumnAlignment::kRight,
             .format = ColumnFormat::kCount,
             .value = &WorkedDays},
        },
        // The sheet puts the worked days beside the worked hours.
        {{.ids = {"Cod",
                  "LastName",
                  "FirstName",
                  "JobTitle",
                  "Location",
                  "StartTime",
                  "EndTime",
                  "WorkedHours",
                  "WorkedDays",
                  "Overtime1",
                  "Overtime2",
                  "NightHours",
                  "SaturdayHours",
                  "SundayHours",
                  "NonWorkedHours",
                  "InterruptionHours",
                  "VacationHours",
                  "SickLeaveHours",
                  "OccupationalSickHours",
                  "WorkAccidentHours",
                  "MaternityHours",
                  "UnpaidLeaveHours",
                  "AbsenceHours",
                  "Prm",
                  "Prb"}}});
    return columns;
}

// "Number" and "Name" must stay the first `kGridLeading` columns, since the days are placed right
// after them. The widths add up to 0.6 + 3.8 + 1.2 + 4 × 0.9 = 9.2 cm, which with the 18.1 cm of
// the days makes 27.3 cm of the page's 29.7; a width changed here has to be balanced in
// `kDaysWidthCm`.
const ReportColumns<R>& PontajColumns::Grid() {
    static const ReportColumns<R> columns({
        {.id = "Number",
         .heading = "Nr",
         .width = {.pdf_cm = 0.6},
         .alignment = ColumnAlignment::kCenter,
         .value = &NoValue,
         .use = ColumnUse::kPrint},
        {.id = "Name",
         .heading = "Nume și prenume / Funcția",
         .width = {.pdf_cm = 3.8},
         .value = &NoValue,
         .use = ColumnUse::kPrint},
        GridTotal("WorkedHours", "Ore", 1.2, &Value<&R::worked_hours>),
        GridTotal("WorkedDays", "Zile", 0.9, &WorkedDays),
        GridTotal("VacationHours", "CO", 0.9, &Value<&R::vacation_hours>),
        GridTotal("MedicalLeaveHours", "CM", 0.9, &MedicalLeave),
        GridTotal("AbsenceHours", "Abs", 0.9, &Value<&R::absence_hours>),
    });
    return columns;
}

// Serves both the grid's "CM" cell and the month's total, so the two cannot drift apart. 16 sick
// hours and 8 of work accident give 24; vacation and unpaid leave stay out.
std::int32_t PontajColumns::MedicalLeaveHours(const R& row) {
    return row.sick_leave_hours + row.occupational_sick_hours + row.work_accident_hours + row.maternity_hours;
}

}  // namespace tallyvane::reports
