/*
 * Joins the three numbers with dots, zeros included: {2, 0, 0} gives "2.0.0".
 */
#include "app/update/release_version.h"

#include <fmt/format.h>

namespace tallyvane::app {

std::string ReleaseVersion::ToString() const { return fmt::format("{}.{}.{}", major, minor, build); }

}  // namespace tallyvane::app
