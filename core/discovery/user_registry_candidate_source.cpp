/*
 * Turns the string values of one registry key into candidate texts for the installation scan. A
 * key that cannot be read or gives no value list yields an empty result instead of an exception,
 * while a stop request still ends the call.
 */
#include "core/discovery/user_registry_candidate_source.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "platform/user_registry.h"

namespace tallyvane::discovery {

std::vector<std::string> UserRegistryCandidateSource::Enumerate(std::stop_token stop) {
    constexpr std::string_view kKey = "SOFTWARE\\Saga";
    std::optional<std::vector<std::pair<std::string, std::string>>> values;
    try {
        values = platform::UserRegistry::StringValues(kKey);
    } catch (const std::exception& error) {
        logger_->debug("Could not open HKCU\\{Key}\n{Error}", fmt::arg("Key", kKey), fmt::arg("Error", error.what()));
        return {};
    }
    std::vector<std::string> texts;
    if (!values) return texts;
    // The stop request is checked before each value is taken; duplicates and blank texts pass
    // through as they are.
    for (auto& [name, value] : *values) {
        common::ThrowIfStopRequested(stop);
        texts.push_back(std::move(value));
    }
    return texts;
}

}  // namespace tallyvane::discovery
