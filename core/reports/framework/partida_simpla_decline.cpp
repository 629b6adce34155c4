/*
 * Turns a firm's product into an optional refusal: a PartidaSimpla firm yields a decline holding
 * the caller's note, another product yields nullopt.
 */
#include "core/reports/framework/partida_simpla_decline.h"

namespace tallyvane::reports {

std::optional<ProductDecline> PartidaSimplaDecline::For(const models::FirmInfo& firm, std::string note) {
    if (firm.product != models::SagaProduct::PartidaSimpla) return std::nullopt;
    return ProductDecline{SkipReason::PartidaSimpla, "the firm keeps single-entry books (partidă simplă)",
                          std::move(note)};
}

}  // namespace tallyvane::reports
