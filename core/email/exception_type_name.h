#pragma once

#include <exception>
#include <string>

namespace tallyvane::email {

//! The short name of an exception's type, without namespaces ("SmtpCommandException",
//! "filesystem_error"): what a sending log line names, since the message itself may carry an
//! address or a server's words.
std::string ExceptionTypeName(const std::exception& error);

}  // namespace tallyvane::email
