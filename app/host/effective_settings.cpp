/*
 * Works out which source gives each setting its value and prints that as a report. Collect builds
 * each layer by itself, lowest first, and lets a later layer's key replace an earlier one; secrets
 * are masked there, so Describe never holds their values in its table. Describe loads the layers,
 * lists them with their state, tells what the machine-wide file was refused or kept from setting,
 * and then prints Collect's result.
 */
#include "app/host/effective_settings.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "app/logging/secret_redactor.h"
#include "core/config/configuration_builder.h"
#include "core/config/machine_settings_file.h"
#include "platform/safe_file.h"

namespace tallyvane::app {

namespace {

// Goes depth first and descends whether or not the child has a value of its own, so a key with
// both a value and children gives all of them.
void Flatten(const config::ConfigurationSection& section, std::vector<std::pair<std::string, std::string>>& out) {
    for (const auto& child : section.GetChildren()) {
        if (auto value = child.Value()) out.emplace_back(child.Path(), std::move(*value));
        Flatten(child, out);
    }
}

}  // namespace

std::vector<EffectiveSetting> EffectiveSettings::Collect(const std::vector<config::AppConfigurationLayer>& layers) {
    // The comparison ignores case, so "Saga:SagaFolder" and "saga:sagafolder" are one entry, and
    // the map's order becomes the order of the result.
    std::map<std::string, EffectiveSetting, common::OrdinalIgnoreCaseLess> effective;
    for (const auto& layer : layers) {
        // A new builder for each layer: one built over all of them would give the final values but
        // not the layer each came from.
        config::ConfigurationBuilder builder;
        layer.add(builder);
        std::vector<std::pair<std::string, std::string>> keys;
        Flatten(builder.Build(), keys);
        for (auto& [key, value] : keys) {
            // emplace leaves an existing entry as it is, so the earlier one must go first. Erasing
            // it also drops its spelling: the key is then shown as the later layer writes it.
            effective.erase(key);
            const bool secret = SecretRedactor::IsSecretKey(key);
            effective.emplace(
                key, EffectiveSetting{key, secret ? std::string(SecretRedactor::kMask) : std::move(value), layer.name});
        }
    }
    std::vector<EffectiveSetting> settings;
    for (auto& [key, setting] : effective) settings.push_back(std::move(setting));
    return settings;
}

std::string EffectiveSettings::Describe(const config::AppConfigurationPaths& paths) {
    config::MachineSettingsFile machine;
    const auto layers = config::AppConfiguration::Layers(paths, &machine);
    std::string text = "Settings sources, lowest first (a later source replaces a key of an earlier one):\n";
    // A layer met through a link (appsettings.Local.json, to /etc/tallyvane) is named with the file
    // that holds its keys, where the administrator edits them.
    std::map<std::string, std::string> shown;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& name = layers[i].name;
        // A layer that is not a file, such as the environment, is listed without a state.
        const bool is_file = name.ends_with(".json");
        const auto kind = platform::SafeFile::KindOf(name);
        if (is_file && kind == platform::PathKind::SymbolicLink) {
            std::error_code ignored;
            // This overload reports a failure through its argument instead of throwing, so a link
            // that cannot be resolved does not end the report.
            const std::filesystem::path target = std::filesystem::weakly_canonical(name, ignored);
            const bool present = platform::SafeFile::KindOf(target) == platform::PathKind::Regular;
            // Kept under the layer's name, which is also each setting's source, so the table below
            // can look it up.
            shown[name] = name + " -> " + target.string();
            text += fmt::format("  {}. {} ({})\n", i + 1, shown[name], present ? "present" : "missing");
            continue;
        }
        const char* state = !is_file ? "" : kind == platform::PathKind::Regular ? " (present)" : " (missing)";
        text += fmt::format("  {}. {}{}\n", i + 1, name, state);
    }
    if (machine.refused) text += fmt::format("The machine-wide file was not read: {}.\n", *machine.refused);
    if (!machine.ignored.empty()) {
        text += "Ignored in the machine-wide file (a user may not set these for everyone):";
        for (const auto& key : machine.ignored) text += " " + key;
        text += "\n";
    }

    const auto settings = Collect(layers);
    // The widths start at the lengths of the headings "Key" and "Value".
    std::size_t key_width = 3, value_width = 5;
    for (const auto& setting : settings) {
        key_width = std::max(key_width, setting.key.size());
        // Only the column stops at 60. The width is a minimum when formatting, so a value of 80
        // characters is still printed whole and pushes just its own source to the right.
        value_width = std::max(value_width, std::min<std::size_t>(setting.value.size(), 60));
    }
    text += fmt::format("\n{:<{}}  {:<{}}  {}\n", "Key", key_width, "Value", value_width, "Source");
    for (const auto& setting : settings) {
        const auto link = shown.find(setting.source);
        text += fmt::format("{:<{}}  {:<{}}  {}\n", setting.key, key_width, setting.value, value_width,
                            link == shown.end() ? setting.source : link->second);
    }
    if (settings.empty()) text += "(no key is set)\n";

    // Told from the files, without building a store over them.
    const auto machine_file = paths.machine_folder / "appsettings.json";
    const bool shared = platform::SafeFile::KindOf(machine_file) == platform::PathKind::Regular;
    text += fmt::format("\nThe settings window saves to {} ({}), and to {} when that cannot be written.\n",
                        machine_file.string(), shared ? "present" : "missing", paths.user_settings_file.string());
    return text;
}

}  // namespace tallyvane::app
