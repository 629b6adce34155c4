#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The bases a withholding's percentage can apply to, from one computed
//! salary: 1 the base salary, 2 the base salary and permanent bonus, 3 the
//! gross pay for the time worked, 4 the realised taxable gross, 5 the net pay
//! less the meal vouchers and the food allowance.
using RetineriBases = std::array<common::Decimal, 5>;

//! How much of a withholding Saga takes in a month.
class RetineriCalculator {
public:
    //! The percentage of the base the applied-to text names ("Salariu baza",
    //! "Salariu baza + Sporuri perm.", "Salariu af. timp lucrat", "Venit brut
    //! realizat", "Salariu net"; any other text: nothing at all) plus the
    //! fixed amount, in whole lei, halves away from zero. With a cap above 0
    //! and a start, the months from the start's month to this one, both
    //! counted, are taken to have withheld that much each; what would go past
    //! the cap is not taken (never below 0).
    static common::Decimal MonthlyAmount(std::int32_t year, std::int32_t month,
                                         const std::optional<std::string_view>& applied_to,
                                         const common::Decimal& percent, const common::Decimal& fixed,
                                         const common::Decimal& cap,
                                         const std::optional<std::chrono::year_month_day>& start,
                                         const RetineriBases& bases);
};

}  // namespace tallyvane::repositories
