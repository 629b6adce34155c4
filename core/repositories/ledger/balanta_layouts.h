#pragma once

#include <optional>
#include <string_view>

#include "core/repositories/ledger/balanta_layout.h"

namespace tallyvane::repositories {

//! Reads the trial-balance layout setting as users type it.
class BalantaLayouts {
public:
    //! White space, '-' and '_' are dropped and the rest lower-cased, then the
    //! text is matched against the layouts' short and long names ("1",
    //! "initiale", "Solduri inițiale an", "SOLDURI_INITIALE_SUME_TOTALE" ...).
    //! Anything else, none included, is the default SumePrecedente: a setting
    //! never stops a run.
    static BalantaLayout Parse(std::optional<std::string_view> setting);
};

}  // namespace tallyvane::repositories
