/*
 * Keeps named report options in a list, each holding a flag, a number or a text. Names match
 * without regard to case, so a name has at most one entry, placed where it was first set. The
 * typed setters drop an option equal to its default, and the typed getters then return nothing, so
 * a missing entry stands for the default.
 */
#include "core/reports/framework/report_options.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/common/text_case.h"

namespace tallyvane::reports {

namespace {

template <typename T>
std::optional<T> As(const ReportOptions::Value* value) {
    // A missing option and one of another type both read as nothing, without conversion: the
    // number 1 asked for as a flag is empty.
    if (value == nullptr) return std::nullopt;
    if (const T* typed = std::get_if<T>(value)) return *typed;
    return std::nullopt;
}

std::string Describe(const ReportOptions::Value& value) {
    return std::visit(
        [](const auto& typed) -> std::string {
            using T = std::decay_t<decltype(typed)>;
            if constexpr (std::is_same_v<T, bool>)
                return typed ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::string>)
                return typed;
            else
                return std::to_string(typed);
        },
        value);
}

}  // namespace

ReportOptions::ReportOptions(std::initializer_list<Entry> entries) {
    // Going through Set makes a repeated name overwrite the earlier value, so the last one given
    // wins.
    for (const Entry& entry : entries) Set(entry.name, entry.value);
}

std::optional<bool> ReportOptions::Flag(std::string_view name) const { return As<bool>(Find(name)); }

std::optional<std::int64_t> ReportOptions::Number(std::string_view name) const { return As<std::int64_t>(Find(name)); }

std::optional<std::string> ReportOptions::Text(std::string_view name) const { return As<std::string>(Find(name)); }

// The pointer leads into entries_, so a later Set or Erase can leave it dangling; the typed
// getters copy the value at once.
const ReportOptions::Value* ReportOptions::Find(std::string_view name) const {
    const auto found = std::ranges::find_if(
        entries_, [name](const Entry& entry) { return common::EqualsOrdinalIgnoreCase(entry.name, name); });
    return found == entries_.end() ? nullptr : &found->value;
}

void ReportOptions::Set(std::string_view name, Value value) {
    const auto held = std::ranges::find_if(
        entries_, [name](const Entry& entry) { return common::EqualsOrdinalIgnoreCase(entry.name, name); });
    if (held != entries_.end()) {
        held->value = std::move(value);
        return;
    }
    entries_.push_back({std::string(name), std::move(value)});
}

void ReportOptions::SetFlag(std::string_view name, bool value, bool default_value) {
    // Erasing also clears a value set earlier: setting true and then the default false leaves no
    // entry at all.
    if (value == default_value) return Erase(name);
    Set(name, value);
}

void ReportOptions::SetNumber(std::string_view name, std::int64_t value, std::int64_t default_value) {
    if (value == default_value) return Erase(name);
    Set(name, value);
}

void ReportOptions::SetText(std::string_view name, std::string_view value, std::string_view default_value) {
    if (value == default_value) return Erase(name);
    Set(name, std::string(value));
}

void ReportOptions::Erase(std::string_view name) {
    std::erase_if(entries_, [name](const Entry& entry) { return common::EqualsOrdinalIgnoreCase(entry.name, name); });
}

std::string ReportOptions::ToString() const {
    std::vector<std::string> parts;
    parts.reserve(entries_.size());
    for (const Entry& entry : entries_) parts.push_back(entry.name + " = " + Describe(entry.value));
    // Doubled braces print as single ones, so two options give {a = 1, b = true} and an empty list
    // gives {}.
    return fmt::format("{{{}}}", fmt::join(parts, ", "));
}

}  // namespace tallyvane::reports
