#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! Vouchers or a benefit in kind of one employee in a month, at one unit
//! value: the rows of TICHETE merged. Texts trimmed; a null stays absent.
struct TicheteLine {
    std::optional<std::string> employee_code;  //!< cod_sal
    std::optional<std::string> kind;           //!< denumire, without diacritics as Saga stores it ("Tichete de masa")
    std::int32_t count = 0;                    //!< nr
    common::Decimal unit_value;                //!< pret
    common::Decimal total;                     //!< total; never 0 in a line read

    //! Count and unit value are both above 0, so the payslip can show "count × value".
    bool HasBreakdown() const { return count > 0 && unit_value > 0; }

    bool operator==(const TicheteLine&) const = default;
};

}  // namespace tallyvane::repositories
