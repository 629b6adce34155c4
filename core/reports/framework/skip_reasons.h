#pragma once

#include <string_view>

#include "core/reports/framework/skip_reason.h"

namespace tallyvane::reports {

//! The stable tokens of SkipReason (written to the run manifest, read back by
//! the run status matrix, sent with usage events) and their standard notes.
class SkipReasons {
public:
    //! "micro_enterprise", "partida_simpla" ...; "none" for None and unknown values.
    static std::string_view ToTelemetryToken(SkipReason reason) noexcept;
    //! The value whose token equals the text exactly (case-sensitive); "none",
    //! an empty text and any unknown text give None.
    static SkipReason FromTelemetryToken(std::string_view token) noexcept;
    //! The standard Romanian note; the empty text for None and unknown values.
    static std::string_view Message(SkipReason reason) noexcept;
};

}  // namespace tallyvane::reports
