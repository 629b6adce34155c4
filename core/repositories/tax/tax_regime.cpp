/*
 * Turns a regime into fixed text; a number outside the enumerators falls through the switch and
 * reads "Unknown".
 */
#include "core/repositories/tax/tax_regime.h"

namespace tallyvane::repositories {

std::string_view TaxRegimeName(TaxRegime regime) {
    switch (regime) {
        case TaxRegime::Micro: return "Micro";
        case TaxRegime::ProfitTax: return "ProfitTax";
        case TaxRegime::Unknown: break;
    }
    return "Unknown";
}

}  // namespace tallyvane::repositories
