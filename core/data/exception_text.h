#pragma once

#include <exception>
#include <string>
#include <typeinfo>

namespace tallyvane::data {

//! The failure being handled, as the FreeTab diagnostics show it: the type
//! name, ": " and the message ("std::system_error: /srv/saga/FreeTab/bic.dbf:
//! Permission denied"). Call it inside a catch block only.
std::string CurrentExceptionText();

//! A type's readable name, without the library's ABI namespace ("std::system_error").
std::string TypeName(const std::type_info& type);

}  // namespace tallyvane::data
