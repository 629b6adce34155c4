#pragma once

#include <string>
#include <string_view>

namespace tallyvane::reports {

//! The program version printed in report footers and document metadata.
class ProductBrand {
public:
    //! This build's version: the informational version without build
    //! metadata, else the three-part version number, else "necunoscută".
    static std::string ResolveAppVersion();
    //! The same rule over given texts: `informational` cut at its first "+";
    //! when it is blank, `numeric`; when that is blank too, "necunoscută".
    static std::string ResolveAppVersion(std::string_view informational, std::string_view numeric);
};

}  // namespace tallyvane::reports
