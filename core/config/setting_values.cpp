#include "core/config/setting_values.h"

#include <charconv>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/config/configuration_section.h"

namespace tallyvane::config {

namespace {

// Integer settings allow the white space of an invariant number: the ASCII
// blanks and control separators only.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::optional<std::int32_t> SettingValues::TryParseInt(std::string_view text) {
    while (!text.empty() && IsNumberSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsNumberSpace(text.back())) text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t SettingValues::ParseInt(const std::optional<std::string>& text, std::int32_t default_value) {
    if (!text) return default_value;
    return TryParseInt(*text).value_or(default_value);
}

bool SettingValues::ParseFlag(const std::optional<std::string>& text) {
    return text && common::EqualsOrdinalIgnoreCase(common::Trim(*text), "true");
}

std::string SettingValues::TextOr(const ConfigurationSection& section, std::string_view key,
                                  std::string default_value) {
    auto value = section[key];
    return value ? std::move(*value) : std::move(default_value);
}

std::optional<std::string> SettingValues::NonBlank(std::optional<std::string> value) {
    if (!value || common::IsBlank(*value)) return std::nullopt;
    return value;
}

std::optional<std::vector<std::string>> SettingValues::ReadStringArray(const ConfigurationSection& section) {
    std::vector<std::string> values;
    for (const auto& child : section.GetChildren()) {
        if (auto value = NonBlank(child.Value())) values.push_back(std::move(*value));
    }
    if (values.empty()) return std::nullopt;
    return values;
}

}  // namespace tallyvane::config
