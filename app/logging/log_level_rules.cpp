/*
 * Reads the settings once, at construction, into a default level and a list of prefix rules.
 * Allows then answers from these two alone, by scanning the whole list for the longest match. A
 * later change in the settings therefore needs a new object.
 */
#include "app/logging/log_level_rules.h"

#include "core/common/text_case.h"
#include "core/config/configuration_section.h"

namespace tallyvane::app {

LogLevelRules::LogLevelRules(const config::ConfigurationSection& logging) {
    for (const auto& rule : logging.GetSection("LogLevel").GetChildren()) {
        const auto value = rule.Value();
        const auto level = value ? ParseLevel(*value) : std::nullopt;
        if (!level) continue;
        if (common::EqualsOrdinalIgnoreCase(rule.Key(), "Default")) {
            default_ = *level;
        } else {
            rules_.emplace_back(rule.Key(), *level);
        }
    }
}

bool LogLevelRules::Allows(std::string_view source, spdlog::level::level_enum level) const {
    std::optional<std::size_t> best;
    auto minimum = default_;
    for (const auto& [prefix, rule_level] : rules_) {
        // Segment borders play no part in the match: a rule for "Tallyvane.Data" also covers
        // "Tallyvane.Database".
        if (source.size() < prefix.size() ||
            !common::EqualsOrdinalIgnoreCase(source.substr(0, prefix.size()), prefix)) {
            continue;
        }
        // Strictly longer, so of two equally long matches the one read first stays.
        if (!best || prefix.size() > *best) {
            best = prefix.size();
            minimum = rule_level;
        }
    }
    // Off is spdlog's highest level, so the comparison alone would let an event pass that itself
    // carries the level off.
    return minimum != spdlog::level::off && level >= minimum;
}

std::optional<spdlog::level::level_enum> LogLevelRules::ParseLevel(std::string_view name) {
    static const std::pair<std::string_view, spdlog::level::level_enum> kNames[] = {
        {"Trace", spdlog::level::trace},  {"Debug", spdlog::level::debug}, {"Information", spdlog::level::info},
        {"Warning", spdlog::level::warn}, {"Error", spdlog::level::err},   {"Critical", spdlog::level::critical},
        {"None", spdlog::level::off}};
    for (const auto& [known, level] : kNames) {
        if (common::EqualsOrdinalIgnoreCase(name, known)) return level;
    }
    return std::nullopt;
}

}  // namespace tallyvane::app
