#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/payroll/payroll_perimeter.h"
#include "core/repositories/payroll/stat_salarii_row.h"

namespace tallyvane::models {
struct FirmInfo;
}
namespace tallyvane::connection {
class FirmConnectionScope;
class IConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::data {
class DbRow;
}

namespace tallyvane::repositories {

//! The salaries Saga's payroll module computed for one month: one row per
//! employee and payroll sheet, with the sheet's own figures and the insured
//! base of its work-insurance contribution. The payroll state reads permanent
//! staff, the summary and the payslips everyone. Three statements per call:
//! which optional CALCULE columns the firm's Saga version has, the salaries,
//! and the base per sheet. Stateless: one repository serves every firm,
//! concurrently. Connection and query failures and cancellation propagate.
class StatSalariiRepository {
public:
    //! One row of the salaries statement, by column position (57 columns).
    struct RawRow {
        std::optional<std::string> last_name, first_name, cnp, contract_number;
        std::optional<std::chrono::year_month_day> contract_date;
        std::optional<std::string> job_title;
        std::int32_t norm = 0, worked = 0, absent = 0, unpaid_leave = 0, vacation_hours = 0, night_hours = 0,
                     overtime_hours = 0;
        common::Decimal base_salary, permanent_bonus, advance, other_benefits, gross, total_gross, income_tax, cas,
            cass, personal_deduction, net, remaining, vacation_pay, medical_leave_pay, employer_sick_pay,
            salary_expense, cam, construction_cam, overtime_pay, night_pay;
        std::int32_t technical_unemployment_days = 0;
        common::Decimal technical_unemployment_pay, net_income, net_deductions, gross_deductions;
        std::optional<std::chrono::year_month_day> payment_date;
        std::int32_t cci_days = 0, fs_days = 0, hours_per_day = 0;
        common::Decimal cas_difference, cass_difference, meal_vouchers, benefit_vouchers, food_allowance;
        std::optional<std::string> employee_code;
        common::Decimal realized_gross;
        std::int32_t workable_hours = 0;
        common::Decimal tax_base;
        std::int32_t hours_per_month = 0;
        std::optional<std::string> school_children;  //!< the CNPs of the children at school, comma-separated
        std::int32_t sheet = 0;
        common::Decimal cumulated_overtime_pay, technical_unemployment_extra_pay, compensatory_pay;
    };

    //! The provider must outlive the repository.
    explicit StatSalariiRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! By last name, then first name (one employee's rows by sheet). Throws
    //! the out-of-range argument error of "year" or "month" before any read
    //! and that of "perimeter" before the salaries are read.
    std::vector<StatSalariiRow> Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                    PayrollPerimeter perimeter, std::stop_token stop,
                                    connection::FirmConnectionScope* scope = nullptr) const;

    //! The salaries statement for the perimeter, reading each optional column
    //! the firm has (`present`: the probe's names) and a typed zero for the
    //! others, so that the statement always has the same 57 columns.
    static std::string Sql(PayrollPerimeter perimeter, std::span<const std::string> present);
    //! The three optional columns' expressions, comma-separated: each the
    //! program's own "c.<column>" when present, else a NUMERIC(15,2) zero.
    static std::string SalRealTermsSelect(std::span<const std::string> present);
    //! The optional CALCULE columns, in the order the statement ends with them.
    static std::span<const std::string_view> SalRealTermColumns();

    //! Hours a day that turn hours into days: the line's norm, else the
    //! employee's hours a day, else the employee's monthly hours × 8 over the
    //! month's working hours (halves away from zero), else 0.
    static std::int32_t DailyNorm(std::int32_t hours_per_day, std::int32_t norm, std::int32_t hours_per_month,
                                  std::int32_t workable_hours);
    //! "number/dd.MM.yyyy"; "" without a number (or a blank one) or a date.
    static std::string FormatContract(const std::optional<std::string>& number,
                                      const std::optional<std::chrono::year_month_day>& date);
    //! The children of a comma-separated list of CNPs who are under 18 on
    //! `month_start`; entries that are blank or give no birth date do not count.
    static std::int32_t SchoolChildCount(const std::optional<std::string>& cnps,
                                         std::chrono::year_month_day month_start);

    static RawRow MapRaw(const data::DbRow& row);
    //! The report row of a raw row, with its sheet's insured base.
    static StatSalariiRow Project(const RawRow& raw, std::chrono::year_month_day month_start,
                                  const common::Decimal& work_insurance_base);

    //! The names of the optional CALCULE columns the database has.
    static const char* const kProbeSql;
    //! The insured base of the work-insurance contribution per sheet of the
    //! month: what permanent employees liable to it earned with contributions;
    //! for a sheet without permanent staff, what its other staff earned so.
    static const char* const kCamBaseSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
