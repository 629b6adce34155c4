#pragma once

#include <string_view>

namespace tallyvane::repositories {

//! A firm's income-tax regime: micro-enterprise tax on revenue, or profit tax.
enum class TaxRegime : int {
    Unknown = 0,  //!< Saga does not say (no micro box, or an old database)
    Micro = 1,
    ProfitTax = 2,
};

//! "Unknown", "Micro" or "ProfitTax".
std::string_view TaxRegimeName(TaxRegime regime);

}  // namespace tallyvane::repositories
