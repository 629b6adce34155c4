#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection/output_options.h"
#include "core/connection/saga_options.h"
#include "core/connection/signature_options.h"

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::connection {

//! Reads the option sections of the layered settings into their records by
//! hand, so every key, default and parsing rule is explicit. Reading never
//! fails: a missing or unparsable value gives the member's default.
class OptionsReader {
public:
    //! The Saga section. Text values are kept as written (an empty value stays
    //! empty; only a missing key gives the default).
    static SagaOptions BuildSagaOptions(const config::ConfigurationSection& saga_section);
    static OutputOptions BuildOutputOptions(const config::ConfigurationSection& output_section);
    static SignatureOptions BuildSignatureOptions(const config::ConfigurationSection& signature_section);
    static models::AccountingCompanyInfo BuildAccountingCompany(const config::ConfigurationSection& section);

    //! The non-blank values of the section's children in key order; none when there are none.
    static std::optional<std::vector<std::string>> ReadStringArray(const config::ConfigurationSection& section);

    //! A whole number, invariant: white space around and a leading sign
    //! allowed; missing, empty, not a number or beyond 32 bits gives the default.
    static std::int32_t ParseInt(const std::optional<std::string>& text, std::int32_t default_value);
    //! "true" or "false" in any letter case, white space around allowed;
    //! anything else, and a missing value, is false.
    static bool ParseFlag(const std::optional<std::string>& text);
    //! An enumeration by member name (letter case ignored) or by number (any
    //! 32-bit number, even one naming no member); blank, missing or
    //! unparsable gives the default. Defined for ReadMode and FbServerType.
    template <typename Enum>
    static Enum ParseEnum(const std::optional<std::string>& text, Enum default_value);
};

template <>
ReadMode OptionsReader::ParseEnum(const std::optional<std::string>& text, ReadMode default_value);
template <>
FbServerType OptionsReader::ParseEnum(const std::optional<std::string>& text, FbServerType default_value);

}  // namespace tallyvane::connection
