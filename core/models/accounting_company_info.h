#pragma once

#include <string>

namespace tallyvane::models {

//! The accounting office that runs the program: its letterhead, the accountant
//! the signature blocks print and the branding of the extended synthesis.
struct AccountingCompanyInfo {
    std::string name;
    std::string cif;
    std::string registry_number;
    std::string address;
    std::string phone;
    std::string email;
    std::string accountant_name;
    bool accountant_name_overrides_saga = false;  //!< print accountant_name instead of Saga's operator
    std::string logo_data_uri;                    //!< the office logo as a data URI
    std::string accent_color;
    std::string ink_color;
    std::string highlight_color;

    //! Any of the logo and the three colours is not blank.
    bool HasBranding() const;
    //! Name, CIF, registry number, address, phone and e-mail are all blank
    //! (the accountant and the branding do not count).
    bool IsEmpty() const;

    bool operator==(const AccountingCompanyInfo&) const = default;
};

}  // namespace tallyvane::models
