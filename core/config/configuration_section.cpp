#include "core/config/configuration_section.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tallyvane::config {

namespace {

//! A key segment read as a 32-bit integer the way keys are ordered: optional
//! white space around and a leading sign allowed.
std::optional<int> KeyAsInteger(std::string_view key) {
    auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!key.empty() && is_space(key.front())) key.remove_prefix(1);
    while (!key.empty() && is_space(key.back())) key.remove_suffix(1);
    if (!key.empty() && key.front() == '+') key.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    if (key.empty() || error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    return value;
}

//! The order of sibling keys: integers first and by value, then text.
bool KeyLess(const std::string& a, const std::string& b) {
    const auto x = KeyAsInteger(a);
    const auto y = KeyAsInteger(b);
    if (x && y) return *x < *y;
    if (x || y) return x.has_value();
    return common::CompareOrdinalIgnoreCase(a, b) < 0;
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && common::EqualsOrdinalIgnoreCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace

ConfigurationSection::ConfigurationSection() : data_(std::make_shared<const ConfigurationData>()) {}

ConfigurationSection::ConfigurationSection(std::shared_ptr<const ConfigurationData> data, std::string path)
    : data_(std::move(data)), path_(std::move(path)) {}

std::string ConfigurationSection::Key() const {
    const auto at = path_.rfind(kKeyDelimiter);
    return at == std::string::npos ? path_ : path_.substr(at + 1);
}

std::optional<std::string> ConfigurationSection::Value() const {
    if (path_.empty()) return std::nullopt;
    const auto it = data_->find(path_);
    return it == data_->end() ? std::nullopt : it->second;
}

std::string ConfigurationSection::ChildPath(std::string_view key) const {
    if (path_.empty()) return std::string(key);
    std::string path = path_;
    path += kKeyDelimiter;
    path += key;
    return path;
}

std::optional<std::string> ConfigurationSection::operator[](std::string_view key) const {
    const auto it = data_->find(ChildPath(key));
    return it == data_->end() ? std::nullopt : it->second;
}

ConfigurationSection ConfigurationSection::GetSection(std::string_view key) const {
    return ConfigurationSection(data_, ChildPath(key));
}

std::vector<ConfigurationSection> ConfigurationSection::GetChildren() const {
    const std::string prefix = path_.empty() ? std::string() : path_ + kKeyDelimiter;
    // Keys sharing a prefix (case ignored) sit together in the ordered map.
    std::set<std::string, common::OrdinalIgnoreCaseLess> seen;
    std::vector<std::string> keys;
    for (auto it = data_->lower_bound(prefix); it != data_->end() && StartsWithIgnoreCase(it->first, prefix); ++it) {
        const std::string_view rest = std::string_view(it->first).substr(prefix.size());
        std::string child(rest.substr(0, rest.find(kKeyDelimiter)));
        if (seen.insert(child).second) keys.push_back(std::move(child));
    }
    std::stable_sort(keys.begin(), keys.end(), KeyLess);
    std::vector<ConfigurationSection> children;
    children.reserve(keys.size());
    for (const auto& key : keys) children.emplace_back(data_, prefix + key);
    return children;
}

bool ConfigurationSection::Exists() const {
    if (Value().has_value()) return true;
    const std::string prefix = path_.empty() ? std::string() : path_ + kKeyDelimiter;
    const auto it = data_->lower_bound(prefix);
    return it != data_->end() && StartsWithIgnoreCase(it->first, prefix) && (!path_.empty() || !data_->empty());
}

}  // namespace tallyvane::config
