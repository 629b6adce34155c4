/*
 * Describes the payroll state's columns in one table and adds its rows up into a total. Each table
 * entry ties an id to a function that reads one value from a row, and a separate list of ids sets
 * the order of the printed sheet. Columns joins the two into one shared object on first use. Sum
 * returns an ordinary row, so the same readers work on the total as on an employee's line. A new
 * figure therefore touches up to three places: the table, the sheet order and Sum.
 */
#include "core/reports/payroll/stat_salarii_columns.h"

#include <chrono>
#include <iterator>
#include <set>
#include <string>

#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::reports {

using repositories::StatSalariiRow;
using R = StatSalariiRow;

namespace {

// Makes one plain function per member, chosen at compile time, so that its address can stand in
// the constexpr table. The member's type must convert implicitly to ReportValue, or the column
// doesn't compile.
template <auto Member>
ReportValue Value(const R& row) {
    return row.*Member;
}

// A row without a payment date gives an empty value, not a date at the epoch.
ReportValue PaymentDate(const R& row) {
    if (!row.payment_date) return {};
    // Carries the day count over from system to local days unchanged, so no time zone can move the
    // date: 1 March 2025 is day 20148 in both.
    return std::chrono::local_days{std::chrono::sys_days{*row.payment_date}.time_since_epoch()};
}

// The realised gross comes from a method call, which Value can't make because it only reads data
// members. Two columns share this reader, RealizedGross and SalaryIncome, so they always show the
// same figure.
ReportValue RealizedGross(const R& row) { return row.RealizedGross(); }

constexpr ColumnWidth kName{.xlsx = 8, .xlsx_fit_max = 22};
constexpr ColumnWidth kFigure{.xlsx = 11};

//! A column of the files and the sheet.
template <auto Member>
constexpr ReportColumn<R> Printed(std::string_view id, std::string_view heading, ColumnFormat format) {
    // The format alone decides the layout: text gets kName's width and the left side, counts and
    // money get kFigure's width and the right side. The use is left at its default, unlike in
    // FileOnly, which limits a column to the files.
    return {.id = id,
            .heading = heading,
            .width = format == ColumnFormat::kText ? kName : kFigure,
            .alignment = format == ColumnFormat::kText ? ColumnAlignment::kLeft : ColumnAlignment::kRight,
            .format = format,
            .value = &Value<Member>};
}

template <auto Member>
constexpr ReportColumn<R> FileOnly(std::string_view id) {
    // There is no heading, width or format here because the sheet never shows such a column; none
    // of these ids appears in kSheetOrder.
    return {.id = id, .value = &Value<Member>, .use = ColumnUse::kFiles};
}

// Short names that keep each table entry on one line.
constexpr ColumnFormat kText = ColumnFormat::kText;
constexpr ColumnFormat kCount = ColumnFormat::kCount;
constexpr ColumnFormat kMoney = ColumnFormat::kMoney;

//! Every column in the files' order; the sheet's are the printed ones among them.
constexpr ReportColumn<R> kColumns[] = {
    FileOnly<&R::employee_code>("EmployeeCode"),
    Printed<&R::last_name>("LastName", "Nume", kText),
    Printed<&R::first_name>("FirstName", "Prenume", kText),
    Printed<&R::cnp>("Cnp", "CNP", kText),
    Printed<&R::contract>("Contract", "Contract", kText),
    Printed<&R::job_title>("JobTitle", "Funcția", kText),
    {.id = "PaymentDate", .value = &PaymentDate, .use = ColumnUse::kFiles},
    FileOnly<&R::monthly_workable_hours>("MonthlyWorkableHours"),
    Printed<&R::standard_monthly_hours>("StandardMonthlyHours", "Ore normă", kCount),
    Printed<&R::worked_hours>("WorkedHours", "Ore lucrate", kCount),
    Printed<&R::absent_hours>("AbsentHours", "Ore abs.", kCount),
    Printed<&R::vacation_hours>("VacationHours", "CO ore", kCount),
    Printed<&R::night_hours>("NightHours", "Ore noapte", kCount),
    Printed<&R::overtime_hours>("OvertimeHours", "Ore supl.", kCount),
    Printed<&R::worked_days>("WorkedDays", "Zile lucrate", kCount),
    FileOnly<&R::unpaid_leave_days>("UnpaidLeaveDays"),
    Printed<&R::cfp_days>("CfpDays", "Zile CFP", kCount),
    Printed<&R::vacation_days>("VacationDays", "CO zile", kCount),
    FileOnly<&R::child_medical_leave_days>("ChildMedicalLeaveDays"),
    Printed<&R::base_salary>("BaseSalary", "Salariu bază", kMoney),
    Printed<&R::permanent_bonus>("PermanentBonus", "Spor permanent", kMoney),
    Printed<&R::advance>("Advance", "Avans", kMoney),
    Printed<&R::other_benefits>("OtherBenefits", "Alte drepturi", kMoney),
    FileOnly<&R::gross_income>("GrossIncome"),
    FileOnly<&R::total_gross>("TotalGross"),
    {.id = "RealizedGross",
     .heading = "Venit brut",
     .width = kFigure,
     .alignment = ColumnAlignment::kRight,
     .format = kMoney,
     .value = &RealizedGross},
    Printed<&R::overtime_pay>("OvertimePay", "Plată supl.", kMoney),
    Printed<&R::night_pay>("NightPay", "Plată noapte", kMoney),
    Printed<&R::income_tax>("IncomeTax", "Impozit", kMoney),
    Printed<&R::cas>("CAS", "CAS", kMoney),
    Printed<&R::cass>("CASS", "CASS", kMoney),
    Printed<&R::basic_deduction>("BasicDeduction", "Deducere pers.", kMoney),
    Printed<&R::supplementary_deduction>("SupplementaryDeduction", "Deducere suplim.", kMoney),
    Printed<&R::net_income>("NetIncome", "Venit net", kMoney),
    Printed<&R::net_tax_base>("NetTaxBase", "Venit bază calcul", kMoney),
    Printed<&R::net_salary>("NetSalary", "Salariu net", kMoney),
    Printed<&R::remaining_to_pay>("RemainingToPay", "Rest plată", kMoney),
    Printed<&R::gross_deductions>("GrossDeductions", "Rețineri brut", kMoney),
    Printed<&R::net_deductions>("NetDeductions", "Rețineri net", kMoney),
    Printed<&R::vacation_pay>("VacationPay", "CO sumă", kMoney),
    Printed<&R::medical_leave_pay>("MedicalLeavePay", "CM CCI sumă", kMoney),
    Printed<&R::medical_leave_cci_days>("MedicalLeaveCciDays", "CM CCI zile", kCount),
    Printed<&R::employer_sick_pay>("EmployerSickPay", "CM FS sumă", kMoney),
    Printed<&R::medical_leave_fs_days>("MedicalLeaveFsDays", "CM FS zile", kCount),
    Printed<&R::technical_unemployment_days>("TechnicalUnemploymentDays", "Șomaj tehnic zile", kCount),
    Printed<&R::technical_unemployment_pay>("TechnicalUnemploymentPay", "Șomaj tehnic sumă", kMoney),
    FileOnly<&R::parental_leave_days>("ParentalLeaveDays"),
    FileOnly<&R::parental_leave_pay>("ParentalLeavePay"),
    FileOnly<&R::work_insurance_base>("WorkInsuranceBase"),
    FileOnly<&R::cam>("CAM"),
    FileOnly<&R::construction_cam>("ConstructionCam"),
    FileOnly<&R::cas_difference>("CasDifference"),
    FileOnly<&R::cass_difference>("CassDifference"),
    FileOnly<&R::meal_vouchers>("MealVouchers"),
    FileOnly<&R::benefit_vouchers>("BenefitVouchers"),
    FileOnly<&R::food_allowance>("FoodAllowance"),
    // The sheet shows the realised gross again as the salary income the tax is computed on.
    {.id = "SalaryIncome",
     .heading = "Venituri salariale",
     .width = kFigure,
     .alignment = ColumnAlignment::kRight,
     .format = kMoney,
     .value = &RealizedGross,
     .use = ColumnUse::kPrint},
};

//! The columns the payroll state's sheet prints, in its order.
constexpr std::string_view kSheetOrder[] = {"LastName",
                                            "FirstName",
                                            "Cnp",
                                            "Contract",
                                            "JobTitle",
                                            "StandardMonthlyHours",
                                            "WorkedDays",
                                            "WorkedHours",
                                            "CfpDays",
                                            "AbsentHours",
                                            "BaseSalary",
                                            "PermanentBonus",
                                            "OtherBenefits",
                                            "OvertimeHours",
                                            "OvertimePay",
                                            "NightHours",
                                            "NightPay",
                                            "VacationDays",
                                            "VacationHours",
                                            "VacationPay",
                                            "MedicalLeaveCciDays",
                                            "MedicalLeavePay",
                                            "MedicalLeaveFsDays",
                                            "EmployerSickPay",
                                            "TechnicalUnemploymentDays",
                                            "TechnicalUnemploymentPay",
                                            "RealizedGross",
                                            "SalaryIncome",
                                            "CAS",
                                            "CASS",
                                            "NetIncome",
                                            "BasicDeduction",
                                            "SupplementaryDeduction",
                                            "NetTaxBase",
                                            "IncomeTax",
                                            "NetSalary",
                                            "Advance",
                                            "GrossDeductions",
                                            "NetDeductions",
                                            "RemainingToPay"};

}  // namespace

// The ids in kSheetOrder must match the table's letter for letter. The table has 40 columns that
// aren't limited to the files and the list names the same 40, so a new printed column needs an
// entry in both.
const ReportColumns<R>& StatSalariiColumns::Columns() {
    // Built on the first call and only once, even when several threads arrive together, as the
    // language guarantees for a local static. Callers share the one object by reference. The ids
    // are views of string literals, so they stay valid for the whole run. The single group has no
    // heading and holds the whole sheet order.
    static const ReportColumns<R> columns(
        std::vector<ReportColumn<R>>(std::begin(kColumns), std::end(kColumns)),
        {{.heading = {}, .ids = std::vector<std::string_view>(std::begin(kSheetOrder), std::end(kSheetOrder))}});
    return columns;
}

// Adds the rows field by field into a new row. No rows at all give a row with its starting values,
// an empty contract and a realised gross of a default Decimal.
StatSalariiRow StatSalariiColumns::Sum(std::span<const StatSalariiRow> rows) {
    StatSalariiRow sum;
    // The total belongs to no contract, so whatever text a new row starts with is removed.
    sum.contract.clear();
    // Gathered apart from the sum, because the figure comes from a method of each row and not from
    // a field that could be added like the others.
    common::Decimal realized;
    // The codes are compared exactly, letter case and blanks included: "a1" and "A1" would count
    // as two employees.
    std::set<std::string> on_leave;  // employees whose leave days are counted
    for (const R& row : rows) {
        // The leave days are the employee's in the month, repeated on each of
        // their sheets' rows: they count once.
        if (!row.employee_code || on_leave.insert(*row.employee_code).second) {
            // insert() reports true only the first time a code is seen. An employee with 5 leave
            // days on two rows adds 5, not 10, and the first row's figures are the ones taken. A
            // row without a code is tested first, which keeps the empty optional from being
            // dereferenced, and its days are always added since nothing ties it to another row.
            sum.medical_leave_cci_days += row.medical_leave_cci_days;
            sum.medical_leave_fs_days += row.medical_leave_fs_days;
        }
        // From here on every row counts, also the second one of the same employee: 80 hours on
        // each of two contracts make 160.
        sum.monthly_workable_hours += row.monthly_workable_hours;
        sum.standard_monthly_hours += row.standard_monthly_hours;
        sum.worked_hours += row.worked_hours;
        sum.absent_hours += row.absent_hours;
        sum.vacation_hours += row.vacation_hours;
        sum.night_hours += row.night_hours;
        sum.overtime_hours += row.overtime_hours;
        sum.worked_days += row.worked_days;
        sum.unpaid_leave_days += row.unpaid_leave_days;
        sum.cfp_days += row.cfp_days;
        sum.vacation_days += row.vacation_days;
        sum.child_medical_leave_days += row.child_medical_leave_days;
        sum.base_salary += row.base_salary;
        sum.permanent_bonus += row.permanent_bonus;
        sum.advance += row.advance;
        sum.other_benefits += row.other_benefits;
        sum.gross_income += row.gross_income;
        sum.total_gross += row.total_gross;
        // Calls the method on each row, just as the column's reader does, so the total matches the
        // figures shown on the lines.
        realized += row.RealizedGross();
        sum.overtime_pay += row.overtime_pay;
        sum.night_pay += row.night_pay;
        sum.income_tax += row.income_tax;
        sum.cas += row.cas;
        sum.cass += row.cass;
        sum.basic_deduction += row.basic_deduction;
        // The total stays empty when no row has this deduction, which keeps "none" apart from 0.
        // The first one found starts from a zero Decimal: rows with none, 100 and 50 give 150.
        if (row.supplementary_deduction) {
            sum.supplementary_deduction =
                sum.supplementary_deduction.value_or(common::Decimal{}) + *row.supplementary_deduction;
        }
        sum.net_income += row.net_income;
        sum.net_tax_base += row.net_tax_base;
        sum.net_salary += row.net_salary;
        sum.remaining_to_pay += row.remaining_to_pay;
        sum.gross_deductions += row.gross_deductions;
        sum.net_deductions += row.net_deductions;
        sum.vacation_pay += row.vacation_pay;
        sum.medical_leave_pay += row.medical_leave_pay;
        sum.employer_sick_pay += row.employer_sick_pay;
        sum.technical_unemployment_days += row.technical_unemployment_days;
        sum.technical_unemployment_pay += row.technical_unemployment_pay;
        sum.parental_leave_days += row.parental_leave_days;
        sum.parental_leave_pay += row.parental_leave_pay;
        sum.meal_vouchers += row.meal_vouchers;
        sum.benefit_vouchers += row.benefit_vouchers;
        sum.food_allowance += row.food_allowance;
        // No reader in kColumns names this field or the two after it; their totals are found only
        // in the returned row.
        sum.cumulated_overtime_pay += row.cumulated_overtime_pay;
        sum.technical_unemployment_extra_pay += row.technical_unemployment_extra_pay;
        sum.compensatory_pay += row.compensatory_pay;
    }
    // Stored once the loop is done, as the sum of the rows' own results: 3000 and 2500 give 5500.
    sum.realized_gross = realized;
    return sum;
}

}  // namespace tallyvane::reports
