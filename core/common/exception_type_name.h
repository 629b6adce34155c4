#pragma once

#include <exception>
#include <string>

namespace tallyvane::common {

//! The short name of an exception's type, without namespaces ("SmtpCommandException",
//! "filesystem_error"): what a log line names where the message itself may carry an
//! address, a server's words or a firm's data.
std::string ExceptionTypeName(const std::exception& error);

}  // namespace tallyvane::common
