#pragma once

#include <optional>
#include <string>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! One account line of Saga's fiscal closing (INCH_CV).
struct RegistruFiscalRow {
    std::string account_code;                 //!< trimmed; empty when Saga has none
    std::optional<std::string> account_name;  //!< trimmed
    common::Decimal amount;                   //!< the account's amount in the closing
    common::Decimal non_deductible;           //!< its non-deductible part
    common::Decimal taxable;                  //!< its taxed part

    bool operator==(const RegistruFiscalRow&) const = default;
};

}  // namespace tallyvane::repositories
