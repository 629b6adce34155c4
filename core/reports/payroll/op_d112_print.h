#pragma once

#include <chrono>
#include <string>

#include "core/repositories/payroll/op_d112_plan.h"

namespace tallyvane::reports {

//! One payment order to draw: the payer, the order, its "Reprezentand" text
//! and the day it is issued.
struct OpD112Print {
    repositories::OpPayer payer;
    repositories::OpD112Order order;
    std::string reprezentand;
    std::chrono::year_month_day issued{};

    bool operator==(const OpD112Print&) const = default;
};

}  // namespace tallyvane::reports
