#pragma once

#include <optional>
#include <string>

#include "core/models/firm_kinds.h"

namespace tallyvane::models {

//! Texts that the report lists show for a report's FirmKinds.
class FirmKindsExtensions {
public:
    //! "SRL", "PFA" or "PFA/SRL"; none for any other value.
    static std::optional<std::string> ToBadge(FirmKinds kinds);
    //! The Romanian sentence saying which firms the report applies to; none for any other value.
    static std::optional<std::string> ToApplicabilityDescription(FirmKinds kinds);
};

}  // namespace tallyvane::models
