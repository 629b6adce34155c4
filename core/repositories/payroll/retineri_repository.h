#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/repositories/payroll/retinere_line.h"
#include "core/repositories/payroll/retineri_calculator.h"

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

//! The withholdings Saga keeps per employee (RETINERI) and what each takes in
//! one month, worked out on each of the employee's computed salaries of the
//! month and summed per employee, name and where it is taken from. The
//! payslips read it. Stateless; connection and query failures propagate.
class RetineriRepository {
public:
    //! One withholding joined to one of the employee's salaries of the month.
    struct RawRet {
        std::optional<std::string> employee_code, name, account, deducted_from, applied_to;
        common::Decimal percent, fixed, cap;
        std::optional<std::chrono::year_month_day> start;
        common::Decimal base_salary, permanent_bonus, gross, taxable_gross, net, meal_vouchers, food_allowance;
    };

    //! The provider must outlive the repository.
    explicit RetineriRepository(connection::IConnectionProvider& provider) : provider_(provider) {}

    //! The withholdings in force in the month (started by its last day, not
    //! ended before its first) with a month's amount other than 0, in the
    //! order of employee, where taken from and name. Throws the out-of-range
    //! argument error of "year" or "month" before any read.
    std::vector<RetinereLine> Get(const models::FirmInfo& firm, std::int32_t year, std::int32_t month,
                                  std::stop_token stop, connection::FirmConnectionScope* scope = nullptr) const;

    static RawRet MapRow(const data::DbRow& row);
    //! The five bases of a salary; a withholding taken from the gross pay for
    //! the time worked has no taxable-gross and no net base.
    static RetineriBases Bases(const RawRet& raw);
    //! The lines of the raw rows' amounts in the month: one per employee,
    //! name and deducted-from text (exactly, in the order first met), the
    //! account kept when all agree; lines of 0 left out.
    static std::vector<RetinereLine> Lines(const std::vector<RawRet>& rows, std::int32_t year, std::int32_t month);

    static const char* const kSql;

private:
    connection::IConnectionProvider& provider_;
};

}  // namespace tallyvane::repositories
