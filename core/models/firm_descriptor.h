#pragma once

#include <optional>
#include <string>

#include "core/models/firm_info.h"

namespace tallyvane::models {

//! The firm as every report's JSON payload names it.
struct FirmDescriptor {
    std::string code;
    std::string name;
    std::string cif;
    std::optional<std::string> registry_number;

    //! Copies the firm's code, name, tax id and registry number.
    static FirmDescriptor From(const models::FirmInfo& firm) {
        return FirmDescriptor{firm.code, firm.name, firm.cif, firm.registry_number};
    }

    bool operator==(const FirmDescriptor&) const = default;
};

}  // namespace tallyvane::models
