#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/telemetry/analytics_value.h"

namespace tallyvane::app {

//! The JSON the analytics host takes: one compact line per event, and the batch body that carries
//! queued lines as they are.
class PostHogPayload {
public:
    //! {"event":..,"distinct_id":..,"timestamp":..,"properties":{"distinct_id":.., the common
    //! properties, the event's own, and "$set" with the person properties when given}} on one line.
    static std::string WriteEvent(std::string_view event, std::string_view installation_id, std::string_view timestamp,
                                  const AnalyticsProps& properties, const AnalyticsProps& common,
                                  const std::optional<AnalyticsProps>& person);
    //! {"api_key":..,"batch":[lines]}. Throws std::invalid_argument for a line that is not one JSON value.
    static std::string WriteBatch(std::string_view project_key, const std::vector<std::string>& lines);
    //! Whether the line is exactly one well-formed JSON value.
    static bool IsOneJsonValue(std::string_view line);
};

}  // namespace tallyvane::app
