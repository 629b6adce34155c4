#include "core/reports/framework/product_brand.h"

#include "core/common/text.h"

// Both come from the CMake project version (see this folder's CMakeLists.txt).
#ifndef TALLYVANE_INFORMATIONAL_VERSION
#define TALLYVANE_INFORMATIONAL_VERSION ""
#endif
#ifndef TALLYVANE_NUMERIC_VERSION
#define TALLYVANE_NUMERIC_VERSION ""
#endif

namespace tallyvane::reports {

std::string ProductBrand::ResolveAppVersion() {
    return ResolveAppVersion(TALLYVANE_INFORMATIONAL_VERSION, TALLYVANE_NUMERIC_VERSION);
}

std::string ProductBrand::ResolveAppVersion(std::string_view informational, std::string_view numeric) {
    if (!common::IsBlank(informational)) return std::string(informational.substr(0, informational.find('+')));
    if (!common::IsBlank(numeric)) return std::string(numeric);
    return "necunoscută";
}

}  // namespace tallyvane::reports
