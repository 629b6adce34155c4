/*
 * Reads a product from settings text and gives its printed name and badge, with double entry as
 * the fallback throughout.
 */
#include "core/models/saga_products.h"

#include <array>
#include <string>

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::models {

SagaProduct SagaProducts::Parse(std::string_view text) {
    // Entries must be lower case, as the key is. Lower-casing keeps diacritics, so both forms are
    // listed, and a mixed "partidă simpla" matches none.
    static constexpr std::array<std::string_view, 6> kPartidaSimpla = {
        "partidasimpla", "partidăsimplă", "partida simpla", "partidă simplă", "ps", "1"};
    const std::string key = common::ToLowerInvariant(common::Trim(text));
    for (auto spelling : kPartidaSimpla) {
        if (key == spelling) return SagaProduct::PartidaSimpla;
    }
    return SagaProduct::ContabilitateFinanciara;
}

std::string_view SagaProducts::ToDisplayName(SagaProduct product) noexcept {
    return product == SagaProduct::PartidaSimpla ? "partidă simplă" : "contabilitate financiară";
}

std::string_view SagaProducts::ToBadge(SagaProduct product) noexcept {
    return product == SagaProduct::PartidaSimpla ? "PFA" : "SRL";
}

}  // namespace tallyvane::models
