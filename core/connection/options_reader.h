#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection/saga_options.h"

namespace tallyvane::config {
class ConfigurationSection;
}
namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::connection {

//! Reads the Saga and accounting-office sections of the layered settings into
//! their records by hand, so every key, default and parsing rule is explicit.
//! Reading never fails: a missing or unparsable value gives the member's
//! default (config::SettingValues holds the rules).
class OptionsReader {
public:
    //! The Saga section. Text values are kept as written (an empty value stays
    //! empty; only a missing key gives the default).
    static SagaOptions BuildSagaOptions(const config::ConfigurationSection& saga_section);
    static models::AccountingCompanyInfo BuildAccountingCompany(const config::ConfigurationSection& section);

    //! An enumeration by member name (letter case ignored) or by a member's
    //! number; blank, missing, unparsable or a number that names no member
    //! gives the default. Defined for ReadMode and FbServerType.
    template <typename Enum>
    static Enum ParseEnum(const std::optional<std::string>& text, Enum default_value);
};

template <>
ReadMode OptionsReader::ParseEnum(const std::optional<std::string>& text, ReadMode default_value);
template <>
FbServerType OptionsReader::ParseEnum(const std::optional<std::string>& text, FbServerType default_value);

}  // namespace tallyvane::connection
