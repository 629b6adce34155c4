#pragma once

#include <exception>
#include <string>

namespace tallyvane::common {

//! A failure's own message, as the user is shown it; "eroare necunoscută" for a failure that is not
//! an exception, or for none.
std::string ExceptionMessage(const std::exception_ptr& error);

}  // namespace tallyvane::common
