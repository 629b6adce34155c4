#pragma once

#include <string_view>

#include "core/models/nir_file_layout.h"

namespace tallyvane::models {

//! Reading the user setting Reports:NirFiles.
class NirFileLayouts {
public:
    //! Trimmed and lower-cased: "1", "unic", "combinat", "combined" give
    //! Combined; "2", "gestiune", "gestiuni", "pergestiune", "per-gestiune"
    //! give PerGestiune; anything else (an absent setting too) gives Both.
    static NirFileLayout Parse(std::string_view text);
};

}  // namespace tallyvane::models
