/*
 * Collects header values by name; a repeated header gives several values, an absent one an empty
 * vector, which HasHeader relies on.
 */
#include "core/net/http_client.h"

#include "core/common/text_case.h"

namespace tallyvane::net {

std::vector<std::string> HttpResponse::HeaderValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto& [header, value] : headers) {
        if (common::EqualsOrdinalIgnoreCase(header, name)) values.push_back(value);
    }
    return values;
}

}  // namespace tallyvane::net
