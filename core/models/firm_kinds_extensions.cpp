/*
 * Turns a set of bookkeeping kinds into a badge or a sentence, taking the wording of each product
 * from SagaProducts so that a change there reaches both texts.
 */
#include "core/models/firm_kinds_extensions.h"

#include "core/models/saga_products.h"

namespace tallyvane::models {

std::optional<std::string> FirmKindsExtensions::ToBadge(FirmKinds kinds) {
    const auto cf = SagaProducts::ToBadge(SagaProduct::ContabilitateFinanciara);
    const auto ps = SagaProducts::ToBadge(SagaProduct::PartidaSimpla);
    switch (kinds) {
        case FirmKinds::ContabilitateFinanciara: return std::string(cf);
        case FirmKinds::PartidaSimpla: return std::string(ps);
        // The badge puts single entry first, "PFA/SRL", while the sentence below names double
        // entry first.
        case FirmKinds::Both: return std::string(ps) + "/" + std::string(cf);
    }
    // Reached by numbers without an enumerator, such as 0, which ContabilitateFinanciara &
    // PartidaSimpla gives (1 & 2).
    return std::nullopt;
}

std::optional<std::string> FirmKindsExtensions::ToApplicabilityDescription(FirmKinds kinds) {
    const std::string cf(SagaProducts::ToDisplayName(SagaProduct::ContabilitateFinanciara));
    const std::string ps(SagaProducts::ToDisplayName(SagaProduct::PartidaSimpla));
    switch (kinds) {
        case FirmKinds::ContabilitateFinanciara: return "Se aplică doar firmelor cu " + cf + ".";
        case FirmKinds::PartidaSimpla: return "Se aplică doar firmelor în " + ps + ".";
        case FirmKinds::Both: return "Se aplică ambelor tipuri de firme: " + cf + " și " + ps + ".";
    }
    return std::nullopt;
}

}  // namespace tallyvane::models
