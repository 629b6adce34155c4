#pragma once

#include <stdexcept>
#include <string_view>

namespace tallyvane::common {

//! An out-of-range argument error whose text names the parameter the way the
//! log readers know it: "<message> (Parameter '<parameter>')".
std::out_of_range ArgumentOutOfRange(std::string_view parameter, std::string_view message);

}  // namespace tallyvane::common
