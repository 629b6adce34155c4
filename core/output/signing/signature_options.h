#pragma once

#include <optional>
#include <string>

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::output {

//! How PDF reports are signed.
struct SignatureOptions {
    bool sign_pdfs = false;
    bool visible_stamp = false;                         //!< draw the signature as a stamp on the page
    std::optional<std::string> certificate_thumbprint;  //!< none when blank
    std::string tsa_url;                                //!< RFC 3161 time-stamp server; empty for none
    std::string reason = "Semnat digital";
    std::string location;

    //! The Signature section; a blank thumbprint is none, a blank reason keeps the default.
    static SignatureOptions Read(const config::ConfigurationSection& signature_section);

    bool operator==(const SignatureOptions&) const = default;
};

}  // namespace tallyvane::output
