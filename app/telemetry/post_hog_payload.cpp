/*
 * Builds the JSON text for queued events and joins such lines into a request body. The ordered
 * JSON type keeps names in insertion order, so the order of the assignments in WriteEvent is the
 * order in the line. WriteBatch checks each line but copies its text unchanged.
 */
#include "app/telemetry/post_hog_payload.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace tallyvane::app {

namespace {

using Json = nlohmann::ordered_json;

// A text value without text becomes null.
Json ValueOf(const AnalyticsValue& value) {
    switch (value.GetKind()) {
        case AnalyticsValue::Kind::Text: return value.Text() ? Json(*value.Text()) : Json(nullptr);
        case AnalyticsValue::Kind::Integer: return Json(value.Integer());
        case AnalyticsValue::Kind::Real: return Json(value.RealNumber());
        case AnalyticsValue::Kind::Boolean: return Json(value.Boolean());
    }
    return Json(nullptr);
}

//! Appends the properties in order; a repeated name is written again, as added.
void Append(Json& object, const AnalyticsProps& properties) {
    for (const auto& [name, value] : properties) object.push_back(Json::object_t::value_type(name, ValueOf(value)));
}

// Indent -1 keeps the output on one line, and line breaks inside strings are escaped, so an event
// can't split a queue line. Invalid UTF-8 is replaced instead of making dump throw.
std::string Dump(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string PostHogPayload::WriteEvent(std::string_view event, std::string_view installation_id,
                                       std::string_view timestamp, const AnalyticsProps& properties,
                                       const AnalyticsProps& common, const std::optional<AnalyticsProps>& person) {
    Json props = Json::object();
    props["distinct_id"] = std::string(installation_id);
    Append(props, common);
    Append(props, properties);
    if (person) {
        Json set = Json::object();
        Append(set, *person);
        props["$set"] = std::move(set);
    }
    Json line = Json::object();
    line["event"] = std::string(event);
    line["distinct_id"] = std::string(installation_id);
    line["timestamp"] = std::string(timestamp);
    line["properties"] = std::move(props);
    return Dump(line);
}

bool PostHogPayload::IsOneJsonValue(std::string_view line) { return Json::accept(line); }

std::string PostHogPayload::WriteBatch(std::string_view project_key, const std::vector<std::string>& lines) {
    std::string body = "{\"api_key\":" + Dump(Json(std::string(project_key))) + ",\"batch\":[";
    bool first = true;
    for (const auto& line : lines) {
        // Lines are pasted in as raw text, so a malformed one would break the whole body. An empty
        // list gives "batch":[].
        if (!IsOneJsonValue(line)) throw std::invalid_argument("a queued event is not one JSON value");
        if (!first) body += ',';
        body += line;
        first = false;
    }
    return body + "]}";
}

}  // namespace tallyvane::app
