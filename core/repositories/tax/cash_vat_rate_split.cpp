/*
 * Writes a split as colon-joined text in which amounts keep their places, so equal splits holding
 * 50 and 50.00 give different texts.
 */
#include "core/repositories/tax/cash_vat_rate_split.h"

#include <fmt/format.h>

namespace tallyvane::repositories {

std::string CashVatRateSplit::ToString() const {
    return fmt::format("{}:{}:{}:{}:{}:{}:{}:{}", rate, baza.ToString(), tva.ToString(), baza_exigibil.ToString(),
                       tva_exigibil.ToString(), baza_neexigibil.ToString(), tva_neexigibil.ToString(),
                       total_platit.ToString());
}

}  // namespace tallyvane::repositories
