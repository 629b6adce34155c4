/*
 * Checks which spellings of the setting select each file layout.
 */
#include "core/models/nir_file_layouts.h"

#include <gtest/gtest.h>

namespace tallyvane::models {
namespace {

TEST(NirFileLayoutsTest, Parse) {
    // Letter case and outer white space vary among the accepted spellings. "0" and "both" have no
    // spelling of their own in Parse: they give Both through the same fallback as the empty text.
    const std::pair<std::string_view, NirFileLayout> cases[] = {
        {"1", NirFileLayout::Combined},
        {"Unic", NirFileLayout::Combined},
        {"combinat", NirFileLayout::Combined},
        {" COMBINED ", NirFileLayout::Combined},
        {"2", NirFileLayout::PerGestiune},
        {"gestiune", NirFileLayout::PerGestiune},
        {"Gestiuni", NirFileLayout::PerGestiune},
        {"pergestiune", NirFileLayout::PerGestiune},
        {"  PER-GESTIUNE\t", NirFileLayout::PerGestiune},
        {"per gestiune", NirFileLayout::Both},  // only the ends are trimmed
        {"0", NirFileLayout::Both},
        {"", NirFileLayout::Both},
        {"both", NirFileLayout::Both},
    };
    // The text is streamed so that a failure names the spelling at fault.
    for (const auto& [text, expected] : cases) EXPECT_EQ(NirFileLayouts::Parse(text), expected) << text;
}

}  // namespace
}  // namespace tallyvane::models
