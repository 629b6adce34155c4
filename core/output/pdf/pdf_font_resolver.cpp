/*
 * Maps a requested font family to one of two installed ones, with Carlito as the fallback for
 * unknown and empty names.
 */
#include "core/output/pdf/pdf_font_resolver.h"

#include <algorithm>
#include <cctype>

namespace tallyvane::output {

namespace {

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

std::string PdfFontResolver::ResolveFamily(std::string_view requested) {
    if (EqualsAsciiNoCase(requested, "Arial") || EqualsAsciiNoCase(requested, "Liberation Sans")) {
        return "Liberation Sans";
    }
    return "Carlito";
}

}  // namespace tallyvane::output
