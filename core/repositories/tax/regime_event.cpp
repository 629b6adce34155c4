/*
 * Renders a regime change as one line of text; the doubled braces in the format string print as
 * single literal braces.
 */
#include "core/repositories/tax/regime_event.h"

#include <fmt/format.h>

#include "core/common/ro_culture.h"

namespace tallyvane::repositories {

std::string RegimeEvent::ToString() const {
    return fmt::format("RegimeEvent {{ Date = {}, Regime = {} }}", common::RoCulture::ShortDate(date),
                       TaxRegimeName(regime));
}

}  // namespace tallyvane::repositories
