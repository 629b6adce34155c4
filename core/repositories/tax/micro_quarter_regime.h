#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

#include "core/repositories/tax/micro_regime_source.h"
#include "core/repositories/tax/tax_regime.h"

namespace tallyvane::repositories {

//! The income-tax regime of one calendar quarter and the evidence it rests on.
struct MicroQuarterRegime {
    std::int32_t year = 0;
    std::int32_t quarter = 0;  //!< 1 to 4
    TaxRegime regime = TaxRegime::Unknown;
    MicroRegimeSource source = MicroRegimeSource::Flag;
    //! The date of the D700 change the regime follows; none for a closing or the micro box.
    std::optional<std::chrono::year_month_day> since;

    bool operator==(const MicroQuarterRegime&) const = default;
};

}  // namespace tallyvane::repositories
