#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/models/firm_descriptor.h"

namespace tallyvane::reports {

//! What the synthesis prints of a fiscal code.
class SintezaIdentity {
public:
    //! The code trimmed; none for a blank code and for one holding exactly 13
    //! ASCII digits, wherever they stand: a natural person's personal numeric
    //! code, which is never printed.
    static std::optional<std::string> PrintableCif(const std::optional<std::string_view>& code);
    //! The firm as a payload read by others may name it: its tax id left
    //! blank when it is a personal numeric code, else copied unchanged.
    static models::FirmDescriptor PrintableFirm(const models::FirmInfo& firm);
};

}  // namespace tallyvane::reports
