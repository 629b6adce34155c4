#pragma once

#include <chrono>
#include <string>

#include "core/repositories/tax/tax_regime.h"

namespace tallyvane::repositories {

//! One regime change a firm declared with form D700, as Saga records it: the
//! regime that applies from `date` on ("Trecere la impozit pe profit" gives
//! ProfitTax, "Trecere la impozit pe venit" gives Micro).
struct RegimeEvent {
    std::chrono::year_month_day date{};
    TaxRegime regime = TaxRegime::Unknown;

    //! "RegimeEvent { Date = 15.05.2025, Regime = ProfitTax }".
    std::string ToString() const;

    bool operator==(const RegimeEvent&) const = default;
};

}  // namespace tallyvane::repositories
