#include "core/common/build_version.h"

#include <fmt/format.h>

// The informational version comes from the header the build writes at every build; the assembly
// version is set for this file alone by the folder's CMakeLists.txt. A new version rebuilds one file.
#include "build_version_stamp.h"
#ifndef TALLYVANE_INFORMATIONAL_VERSION
#define TALLYVANE_INFORMATIONAL_VERSION ""
#endif
#ifndef TALLYVANE_ASSEMBLY_VERSION
#define TALLYVANE_ASSEMBLY_VERSION -1, 0, 0, 0
#endif

namespace tallyvane::common {

std::optional<std::string> BuildVersion::Informational() {
    constexpr const char* kText = TALLYVANE_INFORMATIONAL_VERSION;
    if (*kText == '\0') return std::nullopt;
    return std::string(kText);
}

std::optional<std::array<int, 4>> BuildVersion::Assembly() {
    constexpr std::array<int, 4> kNumbers = {TALLYVANE_ASSEMBLY_VERSION};
    if (kNumbers[0] < 0) return std::nullopt;
    return kNumbers;
}

std::string BuildVersion::AssemblyText() {
    const auto numbers = Assembly();
    if (!numbers) return {};
    return fmt::format("{}.{}.{}.{}", (*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]);
}

}  // namespace tallyvane::common
