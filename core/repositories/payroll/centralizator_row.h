#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

struct StatSalariiRow;

//! One employee's line of the payroll summary: who, and the pay from the
//! realised gross down to what is left to pay, copied from the salary row.
struct CentralizatorRow {
    std::optional<std::string> employee_code;
    std::optional<std::string> last_name;
    std::optional<std::string> first_name;
    std::optional<std::string> cnp;
    std::optional<std::string> job_title;
    common::Decimal realized_gross;
    common::Decimal cas;
    common::Decimal cass;
    common::Decimal income_tax;
    common::Decimal net_salary;
    common::Decimal advance;
    common::Decimal remaining_to_pay;

    //! The texts as they are, the amounts exactly; the realised gross as the salary row gives it.
    static CentralizatorRow From(const StatSalariiRow& row);

    bool operator==(const CentralizatorRow&) const = default;
};

}  // namespace tallyvane::repositories
