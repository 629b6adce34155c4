/*
 * Scans the three captions in order and stops at the first with visible text.
 */
#include "core/models/report_signatures.h"

#include "core/common/text.h"

namespace tallyvane::models {

bool ReportSignatures::Any() const {
    for (const auto* line : {&line1, &line2, &line3}) {
        // Presence is tested first, because dereferencing an empty optional is undefined.
        if (line->has_value() && !common::IsBlank(**line)) return true;
    }
    return false;
}

}  // namespace tallyvane::models
