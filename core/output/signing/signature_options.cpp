#include "core/output/signing/signature_options.h"

#include "core/config/configuration_section.h"
#include "core/config/setting_values.h"

namespace tallyvane::output {

SignatureOptions SignatureOptions::Read(const config::ConfigurationSection& signature_section) {
    using config::SettingValues;
    const auto& s = signature_section;
    SignatureOptions options;
    options.sign_pdfs = SettingValues::ParseFlag(s["SignPdfs"]);
    options.visible_stamp = SettingValues::ParseFlag(s["VisibleStamp"]);
    options.certificate_thumbprint = SettingValues::NonBlank(s["CertificateThumbprint"]);
    options.tsa_url = SettingValues::TextOr(s, "TsaUrl", "");
    options.reason = SettingValues::NonBlank(s["Reason"]).value_or(options.reason);
    options.location = SettingValues::TextOr(s, "Location", "");
    return options;
}

}  // namespace tallyvane::output
