/*
 * Fills the Saga and accounting-office records from their settings sections. Each member is read
 * by its own key through SettingValues, and the two enumerations go through a table of their
 * members. For Saga, a freshly built SagaOptions supplies the defaults, so changing one there
 * changes what a missing key gives here.
 */
#include "core/connection/options_reader.h"

#include <initializer_list>
#include <utility>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/config/configuration_section.h"
#include "core/config/setting_values.h"
#include "core/connection/saga_installs.h"
#include "core/models/accounting_company_info.h"

namespace tallyvane::connection {

namespace {

using config::SettingValues;

// Matches the text against the listed members, by number if it parses as one and by name
// otherwise. A member left out of the table cannot be read from the settings in either form, so a
// new enum value needs a new entry.
template <typename Enum>
Enum ParseEnumByTable(const std::optional<std::string>& text, Enum default_value,
                      std::initializer_list<std::pair<std::string_view, Enum>> members) {
    if (!text || common::IsBlank(*text)) return default_value;
    const std::string trimmed = common::Trim(*text);
    const auto number = SettingValues::TryParseInt(trimmed);
    for (const auto& [name, value] : members) {
        // The number is compared with the member's own value, not its place in the table: " +1 "
        // is trimmed, parsed as 1 and gives ReadMode::Safe.
        if (number ? *number == static_cast<std::int32_t>(value) : common::EqualsOrdinalIgnoreCase(trimmed, name)) {
            return value;
        }
    }
    // A number that names no member would reach the code as a value no switch expects.
    return default_value;
}

}  // namespace

// The header declares ParseEnum without a general body, so these specializations are the only ones
// that exist; a call for another enum compiles but does not link.
template <>
ReadMode OptionsReader::ParseEnum(const std::optional<std::string>& text, ReadMode default_value) {
    return ParseEnumByTable(text, default_value,
                            {{"Auto", ReadMode::Auto}, {"Safe", ReadMode::Safe}, {"Fast", ReadMode::Fast}});
}

template <>
FbServerType OptionsReader::ParseEnum(const std::optional<std::string>& text, FbServerType default_value) {
    // Number 1 is Embedded here, while 2, valid for ReadMode, matches nothing and gives the
    // default.
    return ParseEnumByTable(text, default_value,
                            {{"Default", FbServerType::Default}, {"Embedded", FbServerType::Embedded}});
}

SagaOptions OptionsReader::BuildSagaOptions(const config::ConfigurationSection& saga_section) {
    const auto& s = saga_section;
    SagaOptions options;
    options.saga_folder = SettingValues::TextOr(s, "SagaFolder", "");
    // The list is immutable and held by shared pointer, so copies of the options share it instead
    // of duplicating it.
    options.installs = std::make_shared<const SagaInstallList>(SagaInstalls::ReadFrom(s));
    // The member passed as the default still has its initial value, because it is read before the
    // assignment. The lines below rely on the same order.
    options.server_type = ParseEnum(s["ServerType"], options.server_type);
    options.server = SettingValues::TextOr(s, "Server", options.server);
    options.port = SettingValues::ParseInt(s["Port"], options.port);
    options.user = SettingValues::TextOr(s, "User", options.user);
    options.password = SettingValues::TextOr(s, "Password", options.password);
    options.charset = SettingValues::TextOr(s, "Charset", options.charset);
    options.dialect = SettingValues::ParseInt(s["Dialect"], options.dialect);
    options.read_mode = ParseEnum(s["ReadMode"], options.read_mode);
    options.max_pool_size = SettingValues::ParseInt(s["MaxPoolSize"], options.max_pool_size);
    options.fallback_port = SettingValues::ParseInt(s["FallbackPort"], options.fallback_port);
    options.fallback_password = SettingValues::TextOr(s, "FallbackPassword", options.fallback_password);
    // The connection lifetime and the connect and open timeouts are not read from the section, so
    // a settings file cannot change them.
    return options;
}

// A missing text key leaves its member empty, so code that uses the record must expect blanks.
models::AccountingCompanyInfo OptionsReader::BuildAccountingCompany(const config::ConfigurationSection& section) {
    models::AccountingCompanyInfo info;
    info.name = SettingValues::TextOr(section, "Name", "");
    info.cif = SettingValues::TextOr(section, "Cif", "");
    info.registry_number = SettingValues::TextOr(section, "RegistryNumber", "");
    info.address = SettingValues::TextOr(section, "Address", "");
    info.phone = SettingValues::TextOr(section, "Phone", "");
    info.email = SettingValues::TextOr(section, "Email", "");
    info.accountant_name = SettingValues::TextOr(section, "AccountantName", "");
    // The one member that is not text: it is parsed as a flag, and "True" counts as set.
    info.accountant_name_overrides_saga = SettingValues::ParseFlag(section["AccountantNameOverridesSaga"]);
    info.logo_data_uri = SettingValues::TextOr(section, "LogoDataUri", "");
    info.accent_color = SettingValues::TextOr(section, "AccentColor", "");
    info.ink_color = SettingValues::TextOr(section, "InkColor", "");
    info.highlight_color = SettingValues::TextOr(section, "HighlightColor", "");
    return info;
}

}  // namespace tallyvane::connection
