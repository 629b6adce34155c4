#include "core/reports/framework/product_brand.h"

#include <fmt/format.h>

#include "core/common/build_version.h"
#include "core/common/text.h"

namespace tallyvane::reports {

std::string ProductBrand::ResolveAppVersion() {
    const auto numbers = common::BuildVersion::Assembly();
    const std::string numeric =
        numbers ? fmt::format("{}.{}.{}", (*numbers)[0], (*numbers)[1], (*numbers)[2]) : std::string();
    return ResolveAppVersion(common::BuildVersion::Informational().value_or(""), numeric);
}

std::string ProductBrand::ResolveAppVersion(std::string_view informational, std::string_view numeric) {
    if (!common::IsBlank(informational)) return std::string(informational.substr(0, informational.find('+')));
    if (!common::IsBlank(numeric)) return std::string(numeric);
    return "necunoscută";
}

}  // namespace tallyvane::reports
