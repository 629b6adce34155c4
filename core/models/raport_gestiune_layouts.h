#pragma once

#include <string_view>

#include "core/models/raport_gestiune_layout.h"

namespace tallyvane::models {

//! Reading and storing the user setting Reports:GestiuneLayout.
class RaportGestiuneLayouts {
public:
    //! White space, "-" and "_" removed anywhere, then lower-cased: "1",
    //! "saga", "daily", "zilnic", "zilnica", "zilnică", "modelsaga" give
    //! Zilnic; anything else (an absent setting too) gives Sinteza.
    static RaportGestiuneLayout Parse(std::string_view text);
    //! "Sinteza" or "Zilnic", as the settings file stores it; Parse reads it back.
    static std::string_view ToConfigValue(RaportGestiuneLayout layout) noexcept;
};

}  // namespace tallyvane::models
