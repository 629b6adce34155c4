#include "core/connection/options_reader.h"

#include <charconv>
#include <initializer_list>
#include <utility>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/config/configuration_section.h"
#include "core/connection/saga_installs.h"
#include "core/models/accounting_company_info.h"

namespace tallyvane::connection {

namespace {

// Integer settings allow the white space of an invariant number: the ASCII
// blanks and control separators only.
bool IsNumberSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::optional<std::int32_t> TryParseInt(std::string_view text) {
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

template <typename Enum>
Enum ParseEnumByTable(const std::optional<std::string>& text, Enum default_value,
                      std::initializer_list<std::pair<std::string_view, Enum>> members) {
    if (!text || common::IsBlank(*text)) return default_value;
    const std::string trimmed = common::Trim(*text);
    if (const auto number = TryParseInt(trimmed)) return static_cast<Enum>(*number);
    for (const auto& [name, value] : members) {
        if (common::EqualsOrdinalIgnoreCase(trimmed, name)) return value;
    }
    return default_value;
}

std::string TextOr(const config::ConfigurationSection& section, std::string_view key, std::string default_value) {
    auto value = section[key];
    return value ? std::move(*value) : std::move(default_value);
}

std::optional<std::string> NonBlank(std::optional<std::string> value) {
    if (!value || common::IsBlank(*value)) return std::nullopt;
    return value;
}

}  // namespace

std::int32_t OptionsReader::ParseInt(const std::optional<std::string>& text, std::int32_t default_value) {
    if (!text) return default_value;
    return TryParseInt(*text).value_or(default_value);
}

bool OptionsReader::ParseFlag(const std::optional<std::string>& text) {
    return text && common::EqualsOrdinalIgnoreCase(common::Trim(*text), "true");
}

template <>
ReadMode OptionsReader::ParseEnum(const std::optional<std::string>& text, ReadMode default_value) {
    return ParseEnumByTable(text, default_value,
                            {{"Auto", ReadMode::Auto}, {"Safe", ReadMode::Safe}, {"Fast", ReadMode::Fast}});
}

template <>
FbServerType OptionsReader::ParseEnum(const std::optional<std::string>& text, FbServerType default_value) {
    return ParseEnumByTable(text, default_value,
                            {{"Default", FbServerType::Default}, {"Embedded", FbServerType::Embedded}});
}

std::optional<std::vector<std::string>> OptionsReader::ReadStringArray(const config::ConfigurationSection& section) {
    std::vector<std::string> values;
    for (const auto& child : section.GetChildren()) {
        if (auto value = NonBlank(child.Value())) values.push_back(std::move(*value));
    }
    if (values.empty()) return std::nullopt;
    return values;
}

SagaOptions OptionsReader::BuildSagaOptions(const config::ConfigurationSection& saga_section) {
    const auto& s = saga_section;
    SagaOptions options;
    options.saga_folder = TextOr(s, "SagaFolder", "");
    options.installs = std::make_shared<const SagaInstallList>(SagaInstalls::ReadFrom(s));
    options.server_type = ParseEnum(s["ServerType"], options.server_type);
    options.server = TextOr(s, "Server", options.server);
    options.port = ParseInt(s["Port"], options.port);
    options.user = TextOr(s, "User", options.user);
    options.password = TextOr(s, "Password", options.password);
    options.charset = TextOr(s, "Charset", options.charset);
    options.dialect = ParseInt(s["Dialect"], options.dialect);
    options.read_mode = ParseEnum(s["ReadMode"], options.read_mode);
    options.max_pool_size = ParseInt(s["MaxPoolSize"], options.max_pool_size);
    options.fallback_port = ParseInt(s["FallbackPort"], options.fallback_port);
    options.fallback_password = TextOr(s, "FallbackPassword", options.fallback_password);
    return options;
}

OutputOptions OptionsReader::BuildOutputOptions(const config::ConfigurationSection& output_section) {
    OutputOptions options;
    options.default_folder = NonBlank(output_section["DefaultFolder"]);
    if (auto formats = ReadStringArray(output_section.GetSection("FileFormats"))) {
        options.file_formats = std::move(*formats);
    }
    return options;
}

SignatureOptions OptionsReader::BuildSignatureOptions(const config::ConfigurationSection& signature_section) {
    const auto& s = signature_section;
    SignatureOptions options;
    options.sign_pdfs = ParseFlag(s["SignPdfs"]);
    options.visible_stamp = ParseFlag(s["VisibleStamp"]);
    options.certificate_thumbprint = NonBlank(s["CertificateThumbprint"]);
    options.tsa_url = TextOr(s, "TsaUrl", "");
    options.reason = NonBlank(s["Reason"]).value_or(options.reason);
    options.location = TextOr(s, "Location", "");
    return options;
}

models::AccountingCompanyInfo OptionsReader::BuildAccountingCompany(const config::ConfigurationSection& section) {
    models::AccountingCompanyInfo info;
    info.name = TextOr(section, "Name", "");
    info.cif = TextOr(section, "Cif", "");
    info.registry_number = TextOr(section, "RegistryNumber", "");
    info.address = TextOr(section, "Address", "");
    info.phone = TextOr(section, "Phone", "");
    info.email = TextOr(section, "Email", "");
    info.accountant_name = TextOr(section, "AccountantName", "");
    info.accountant_name_overrides_saga = ParseFlag(section["AccountantNameOverridesSaga"]);
    info.logo_data_uri = TextOr(section, "LogoDataUri", "");
    info.accent_color = TextOr(section, "AccentColor", "");
    info.ink_color = TextOr(section, "InkColor", "");
    info.highlight_color = TextOr(section, "HighlightColor", "");
    return info;
}

}  // namespace tallyvane::connection
