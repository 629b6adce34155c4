#include "core/config/setting_sources.h"

#include <fmt/format.h>

#include <unistd.h>

#include "core/common/text_case.h"
#include "core/config/configuration_builder.h"

namespace tallyvane::config {

namespace fs = std::filesystem;

namespace {

//! The file a path names, through any link; the path itself when that cannot be told.
std::string Itself(const fs::path& path) {
    std::error_code ignored;
    const fs::path real = fs::weakly_canonical(path, ignored);
    return (real.empty() ? path : real).string();
}

//! The variable of this process that sets `key`, as it is spelled.
std::string VariableFor(std::string_view key) {
    const std::string_view prefix = AppConfiguration::kEnvironmentPrefix;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const auto equals = text.find('=');
        if (equals == std::string_view::npos || equals < prefix.size()) continue;
        const std::string_view name = text.substr(0, equals);
        if (!common::EqualsOrdinalIgnoreCase(name.substr(0, prefix.size()), prefix)) continue;
        std::string path(name.substr(prefix.size()));
        for (std::size_t at; (at = path.find("__")) != std::string::npos;) path.replace(at, 2, ":");
        if (common::EqualsOrdinalIgnoreCase(path, key)) return std::string(name);
    }
    std::string name = std::string(prefix) + std::string(key);
    for (std::size_t at; (at = name.find(':')) != std::string::npos;) name.replace(at, 1, "__");
    return name;
}

std::string Place(const AppConfigurationPaths& paths, const SettingSources::Source& source,
                  std::string_view preposition) {
    using Kind = SettingSources::Source::Kind;
    switch (source.kind) {
        case Kind::kFile: return fmt::format("{} fișierul de setări {}", preposition, source.name);
        case Kind::kEnvironment: return fmt::format("{} variabila de mediu {}", preposition, source.name);
        case Kind::kDefault:
        case Kind::kShipped: break;
    }
    // Set nowhere a user writes: his own file, or the administrator's for every account.
    return fmt::format("{0} fișierul de setări al contului ({1}) sau, pentru toate conturile, {0} {2}", preposition,
                       paths.user_settings_file.string(), Itself(paths.install_folder / "appsettings.Local.json"));
}

//! The highest of `layers` that sets `key`.
SettingSources::Source SourceIn(const std::vector<AppConfigurationLayer>& layers, std::string_view key) {
    using Source = SettingSources::Source;
    for (std::size_t i = layers.size(); i-- > 0;) {
        ConfigurationBuilder builder;
        try {
            layers[i].add(builder);
        } catch (const std::exception&) {
            continue;  // a layer that cannot be read sets nothing
        }
        if (!builder.Build()[key]) continue;
        if (i == 0) return {Source::Kind::kShipped, layers[i].name};
        if (i + 1 == layers.size()) return {Source::Kind::kEnvironment, VariableFor(key)};
        return {Source::Kind::kFile, Itself(layers[i].name)};
    }
    return {};
}

}  // namespace

SettingSources::Source SettingSources::Of(const AppConfigurationPaths& paths, std::string_view key) {
    return SourceIn(AppConfiguration::Layers(paths), key);
}

std::string SettingSources::WhereToMend(const AppConfigurationPaths& paths, const std::vector<std::string>& keys,
                                        std::string_view preposition) {
    // The layers are read once for every key.
    const auto layers = AppConfiguration::Layers(paths);
    std::vector<std::string> places;
    for (const auto& key : keys) places.push_back(Place(paths, SourceIn(layers, key), preposition));
    bool same = true;
    for (const auto& place : places) same = same && place == places.front();
    if (places.empty() || same) return places.empty() ? std::string() : places.front();
    std::string each;
    for (std::size_t i = 0; i < keys.size(); ++i) each += (i == 0 ? "" : "; ") + keys[i] + " " + places[i];
    return "(" + each + ")";
}

}  // namespace tallyvane::config
