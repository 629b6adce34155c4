/*
 * Turns a free-form setting into a trial-balance layout in two steps: Squeeze strips separators,
 * then Parse lower-cases what is left and compares it with fixed lists of spellings. Whole keys
 * are compared, so "initiale" never catches "initialean" and the order of the lists does not
 * matter.
 */
#include "core/repositories/ledger/balanta_layouts.h"

#include <string>

#include <unicode/utf8.h>

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::repositories {
namespace {

//! The setting without white space, '-' and '_', so that "Solduri inițiale
//! an", "solduri-initiale-an" and "SOLDURI_INITIALE_AN" read alike.
std::string Squeeze(std::string_view text) {
    std::string kept;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t at = 0; at < length;) {
        const std::int32_t start = at;
        UChar32 c = 0;
        // Moves the position past one whole code point; ill-formed bytes give a negative value.
        U8_NEXT(bytes, at, length, c);
        // The sign test comes before the cast, so ill-formed bytes are never classified and are
        // kept as they stand.
        if (c == '-' || c == '_' || (c >= 0 && common::IsWhiteSpace(static_cast<char32_t>(c)))) continue;
        kept.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(at - start)));
    }
    return kept;
}

}  // namespace

BalantaLayout BalantaLayouts::Parse(std::optional<std::string_view> setting) {
    const std::string key = common::ToLowerInvariant(Squeeze(setting.value_or(std::string_view{})));
    // "ț" is the comma-below letter only; the cedilla form falls to the default.
    for (std::string_view form : {"1", "initiale", "inițiale", "solduriinitiale", "solduriinițiale"}) {
        if (key == form) return BalantaLayout::SolduriInitiale;
    }
    // "SOLDURI_INITIALE_AN" arrives here as "solduriinitialean".
    for (std::string_view form : {"2", "an", "initialean", "inițialean", "solduriinitialean", "solduriinițialean"}) {
        if (key == form) return BalantaLayout::SolduriInitialeAn;
    }
    for (std::string_view form : {"3", "cinciserii", "sumetotale", "initialesumetotale", "inițialesumetotale",
                                  "solduriinitialesumetotale", "solduriinițialesumetotale"}) {
        if (key == form) return BalantaLayout::SolduriInitialeSumeTotale;
    }
    // Reached for "0", "sumeprecedente" and an empty key as well as for unknown text.
    return BalantaLayout::SumePrecedente;
}

}  // namespace tallyvane::repositories
