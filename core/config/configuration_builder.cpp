/*
 * Gathers settings from JSON files, environment variables and ready-made data into one flat map.
 * Each source is first turned into key paths and values and then goes through AddData, where the
 * later one wins, so the order of the calls decides the result. Build hands out a copy of the map.
 */
#include "core/config/configuration_builder.h"

#include <memory>
#include <system_error>

#include "core/config/json_configuration_parser.h"

// POSIX leaves the declaration of this variable to the program; it must stand outside the
// namespace to name the C library's own.
extern char** environ;

namespace tallyvane::config {

ConfigurationBuilder& ConfigurationBuilder::AddJsonFile(const std::filesystem::path& path) {
    std::error_code error;
    // With the error code a path that cannot be examined counts as missing instead of throwing; a
    // folder of that name is skipped too.
    if (!std::filesystem::is_regular_file(path, error)) return *this;
    return AddData(JsonConfigurationParser::ParseFile(path));
}

ConfigurationBuilder& ConfigurationBuilder::AddEnvironmentVariables(std::string_view prefix) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) entries.emplace_back(*entry);
    return AddEnvironmentVariables(prefix, entries);
}

ConfigurationBuilder& ConfigurationBuilder::AddEnvironmentVariables(std::string_view prefix,
                                                                    const std::vector<std::string>& entries) {
    ConfigurationData data;
    for (const auto& entry : entries) {
        const auto equals = entry.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view name = std::string_view(entry).substr(0, equals);
        // "<=" also drops a name equal to the prefix, which would leave an empty key.
        if (name.size() <= prefix.size() || !common::EqualsOrdinalIgnoreCase(name.substr(0, prefix.size()), prefix)) {
            continue;
        }
        std::string key;
        const std::string_view rest = name.substr(prefix.size());
        for (std::size_t i = 0; i < rest.size(); ++i) {
            // "Saga__Port" becomes "Saga:Port". Pairs are taken from the left, so "A___B" becomes
            // "A:_B".
            if (rest[i] == '_' && i + 1 < rest.size() && rest[i + 1] == '_') {
                key += kKeyDelimiter;
                ++i;
            } else {
                key += rest[i];
            }
        }
        // The cut is at the first '=', so "=" inside a value is kept. Of two names that differ
        // only in case, the later entry's value stays.
        data.insert_or_assign(std::move(key), entry.substr(equals + 1));
    }
    return AddData(data);
}

ConfigurationBuilder& ConfigurationBuilder::AddData(const ConfigurationData& data) {
    for (const auto& [key, value] : data) {
        // Replace the entry outright so the later source's spelling of the key wins too.
        data_.erase(key);
        data_.emplace(key, value);
    }
    return *this;
}

ConfigurationSection ConfigurationBuilder::Build() const {
    // The section owns its copy, so sources added afterwards do not change it.
    return ConfigurationSection(std::make_shared<const ConfigurationData>(data_), "");
}

}  // namespace tallyvane::config
