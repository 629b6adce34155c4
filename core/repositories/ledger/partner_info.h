#pragma once

#include <optional>
#include <string>

namespace tallyvane::repositories {

//! One partner record of Saga (clienti or furnizori). Texts lose the
//! blanks Firebird pads CHAR columns with; nothing else is changed.
struct PartnerInfo {
    std::string cod;                      //!< the partner's code; a null code reads as ""
    std::optional<std::string> denumire;  //!< name
    std::optional<std::string> cif;       //!< cod_fiscal
    std::optional<std::string> judet;     //!< county
    std::string analitic;                 //!< the partner's analytic account; null reads as ""

    bool operator==(const PartnerInfo&) const = default;
};

}  // namespace tallyvane::repositories
