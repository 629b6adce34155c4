/*
 * Names the flag after the trimmed endpoint, so dismissing one leaves others unaffected.
 */
#include "app/telemetry/autoswitch_dismissal.h"

#include "core/common/text.h"

namespace tallyvane::app {

std::string AutoswitchDismissal::Key(std::string_view endpoint) {
    return "conn_autoswitch_dismissed:" + common::Trim(endpoint);
}

}  // namespace tallyvane::app
