#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::config {

class ConfigurationSection;

//! The reading rules every options record shares. Reading never fails: a
//! missing or unparsable value gives the caller's default.
class SettingValues {
public:
    //! A whole number, invariant: white space around and a leading sign
    //! allowed; none for anything else or beyond 32 bits.
    static std::optional<std::int32_t> TryParseInt(std::string_view text);
    //! TryParseInt, with the default for a missing or unparsable value.
    static std::int32_t ParseInt(const std::optional<std::string>& text, std::int32_t default_value);
    //! "true" or "false" in any letter case, white space around allowed;
    //! anything else, and a missing value, is false.
    static bool ParseFlag(const std::optional<std::string>& text);
    //! The value of the key as written, or the default when the key is missing.
    static std::string TextOr(const ConfigurationSection& section, std::string_view key, std::string default_value);
    //! The value unless it is missing or blank.
    static std::optional<std::string> NonBlank(std::optional<std::string> value);
    //! The non-blank values of the section's children in key order; none when there are none.
    static std::optional<std::vector<std::string>> ReadStringArray(const ConfigurationSection& section);
};

}  // namespace tallyvane::config
