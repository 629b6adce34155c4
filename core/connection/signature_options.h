#pragma once

#include <optional>
#include <string>

namespace tallyvane::connection {

//! How PDF reports are signed.
struct SignatureOptions {
    bool sign_pdfs = false;
    bool visible_stamp = false;                          //!< draw the signature as a stamp on the page
    std::optional<std::string> certificate_thumbprint;  //!< none when blank
    std::string tsa_url;                                 //!< RFC 3161 time-stamp server; empty for none
    std::string reason = "Semnat digital";
    std::string location;

    bool operator==(const SignatureOptions&) const = default;
};

}  // namespace tallyvane::connection
