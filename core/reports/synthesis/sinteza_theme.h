#pragma once

#include <optional>
#include <string>

namespace tallyvane::models {
struct AccountingCompanyInfo;
}

namespace tallyvane::reports {

//! The accounting office's branding in the extended synthesis: its three
//! colours as a style block over the report's colour properties, and its logo
//! when it is a well-formed PNG data URI of bounded size. Anything else the
//! office typed is left out silently and the stock look stays, so a mistyped
//! colour or a huge picture never spoils a client's report. The standard
//! synthesis is never themed.
class SintezaTheme {
public:
    //! The longest logo data URI admitted, in characters.
    static constexpr std::size_t kMaxLogoLength = 90'000;

    //! "<style>:root{--navy:…;--on-accent:…;--ink:…;--gold:…;}</style>" with
    //! only the valid colours, or empty when none is valid or there is no office.
    static std::string Css(const models::AccountingCompanyInfo* office);
    //! The logo data URI, or none when it is missing, too long, not PNG,
    //! empty after its prefix or not base64. The picture is not decoded.
    static std::optional<std::string> Logo(const models::AccountingCompanyInfo* office);
};

}  // namespace tallyvane::reports
