#include "core/discovery/saga_install_candidate.h"

#include "core/models/saga_products.h"

namespace tallyvane::discovery {

std::string SagaInstallCandidate::DisplayText() const {
    std::string text;
    if (kind == SagaCandidateKind::Server) text += "[client-server: " + host.value_or("") + "] ";
    text += path;
    if (firm_count) {
        if (*firm_count == 0) {
            text += " \u2014 fără firme";
        } else if (*firm_count == 1) {
            text += " \u2014 1 firmă";
        } else {
            text += " \u2014 " + std::to_string(*firm_count) + " firme";
        }
    }
    if (product == models::SagaProduct::PartidaSimpla) {
        text += " \u00B7 ";
        text += models::SagaProducts::ToDisplayName(product);
    }
    return text;
}

}  // namespace tallyvane::discovery
