#pragma once

#include <string>

namespace tallyvane::data {

//! The failure being handled, as the FreeTab diagnostics show it: the type
//! name, ": " and the message ("std::system_error: /srv/saga/FreeTab/bic.dbf:
//! Permission denied"). Call it inside a catch block only.
std::string CurrentExceptionText();

}  // namespace tallyvane::data
