#include "core/config/machine_settings_filter.h"

#include <array>

#include "core/common/text_case.h"

namespace tallyvane::config {

namespace {

// A listed path admits itself and every key below it.
constexpr std::array<std::string_view, 10> kUserSettable = {
    "Saga:SagaFolder",
    "Saga:Installs",
    "Saga:FreeTabFolder",
    "Output",
    "Signature:SignPdfs",
    "Signature:VisibleStamp",
    "AccountingCompany",
    "Reports",
    "Firms",
    "Run",
};

bool IsPathOrBelow(std::string_view key, std::string_view path) {
    if (key.size() < path.size() || !common::EqualsOrdinalIgnoreCase(key.substr(0, path.size()), path)) return false;
    return key.size() == path.size() || key[path.size()] == kKeyDelimiter;
}

}  // namespace

bool MachineSettingsFilter::IsUserSettable(std::string_view key) {
    for (const auto path : kUserSettable) {
        if (IsPathOrBelow(key, path)) return true;
    }
    return false;
}

ConfigurationData MachineSettingsFilter::KeepUserSettable(const ConfigurationData& data,
                                                          std::vector<std::string>& ignored) {
    ConfigurationData kept;
    for (const auto& [key, value] : data) {
        if (IsUserSettable(key)) {
            kept.emplace(key, value);
        } else if (value) {
            // A left-out key without a value (an empty object or array) has nothing to report.
            ignored.push_back(key);
        }
    }
    return kept;
}

}  // namespace tallyvane::config
