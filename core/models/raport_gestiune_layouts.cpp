#include "core/models/raport_gestiune_layouts.h"

#include <array>
#include <string>

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::models {

namespace {

// Length of the UTF-8 sequence starting with this byte (1 for a stray byte, so
// that malformed text is kept byte by byte rather than dropped).
std::size_t SequenceLength(unsigned char lead) noexcept {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0) return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The text without any white space, "-" or "_", wherever they stand.
std::string StripSeparators(std::string_view text) {
    std::string kept;
    for (std::size_t i = 0; i < text.size();) {
        auto length = SequenceLength(static_cast<unsigned char>(text[i]));
        if (i + length > text.size()) length = 1;
        const auto character = text.substr(i, length);
        if (character != "-" && character != "_" && !common::IsBlank(character)) kept.append(character);
        i += length;
    }
    return kept;
}

}  // namespace

RaportGestiuneLayout RaportGestiuneLayouts::Parse(std::string_view text) {
    static constexpr std::array<std::string_view, 7> kZilnic = {"1",       "saga",    "daily",    "zilnic",
                                                                "zilnica", "zilnică", "modelsaga"};
    const std::string key = common::ToLowerInvariant(StripSeparators(text));
    for (auto spelling : kZilnic) {
        if (key == spelling) return RaportGestiuneLayout::Zilnic;
    }
    return RaportGestiuneLayout::Sinteza;
}

std::string_view RaportGestiuneLayouts::ToConfigValue(RaportGestiuneLayout layout) noexcept {
    return layout == RaportGestiuneLayout::Zilnic ? "Zilnic" : "Sinteza";
}

}  // namespace tallyvane::models
