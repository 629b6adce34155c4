#pragma once

#include <span>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

struct CentralizatorRow;

//! The payroll summary's totals: the sums of its lines' seven amounts, exact
//! (a total keeps the largest scale of its lines; printing rounds it).
struct CentralizatorTotals {
    common::Decimal realized_gross;
    common::Decimal cas;
    common::Decimal cass;
    common::Decimal income_tax;
    common::Decimal net_salary;
    common::Decimal advance;
    common::Decimal remaining_to_pay;

    //! Each total is the sum of its own column, never a difference of others.
    static CentralizatorTotals Sum(std::span<const CentralizatorRow> rows);

    bool operator==(const CentralizatorTotals&) const = default;
};

}  // namespace tallyvane::repositories
