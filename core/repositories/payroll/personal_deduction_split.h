#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! Saga stores an employee's personal deduction as one figure; the payslip
//! and the payroll state show its two parts. The basic deduction is a step of
//! 0.5 % of the minimum wage from 0 to 20 % (it shrinks as the gross pay
//! grows); the supplementary deduction is 15 % of the minimum wage for an
//! employee under 26 and 100 lei for each child at school. Knowing the
//! supplementary part from the CNP and the children, the basic part is what
//! is left, and the split is trusted only when that is one of the steps.
class PersonalDeductionSplit {
public:
    struct Parts {
        common::Decimal basic;
        common::Decimal supplementary;

        bool operator==(const Parts&) const = default;
    };

    //! The two parts of Saga's `deduction` for the month starting on
    //! `month_start`: (0, 0) for none; (deduction, 0) before the minimum
    //! wage is known; nothing when the CNP gives no birth date or the basic
    //! part left is not a step of the wage.
    static std::optional<Parts> Split(const common::Decimal& deduction, std::chrono::year_month_day month_start,
                                      std::string_view cnp, std::int32_t school_children);

    //! The gross minimum wage in force on the day; none before 2024.
    static std::optional<common::Decimal> WageFor(std::chrono::year_month_day day);
    //! Under 26 full years on the last day of `day`'s month.
    static bool IsUnder26(std::chrono::year_month_day birth, std::chrono::year_month_day day);
    //! `amount` is the wage × k × 0.5 % rounded to whole lei (halves away from
    //! zero) for some whole k from 0 to 40; never for a negative amount.
    static bool IsPlausibleBase(const common::Decimal& amount, const common::Decimal& wage);
    //! The birth date a CNP encodes: 13 ASCII digits (blanks around are
    //! ignored), the first giving the century (1-2: 1900s, 3-4: 1800s, 5-6:
    //! 2000s), then year, month and day; nothing for any other text.
    static std::optional<std::chrono::year_month_day> CnpBirthDate(std::string_view cnp);
};

}  // namespace tallyvane::repositories
