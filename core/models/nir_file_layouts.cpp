/*
 * Reads a handwritten setting into a file layout by comparing one normalised key with the accepted
 * spellings.
 */
#include "core/models/nir_file_layouts.h"

#include <string>

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::models {

NirFileLayout NirFileLayouts::Parse(std::string_view text) {
    // Inner spaces survive, so "per gestiune" matches no spelling and ends as Both.
    const std::string key = common::ToLowerInvariant(common::Trim(text));
    if (key == "1" || key == "unic" || key == "combinat" || key == "combined") return NirFileLayout::Combined;
    if (key == "2" || key == "gestiune" || key == "gestiuni" || key == "pergestiune" || key == "per-gestiune") {
        return NirFileLayout::PerGestiune;
    }
    return NirFileLayout::Both;
}

}  // namespace tallyvane::models
