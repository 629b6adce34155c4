#pragma once

#include <exception>
#include <string>
#include <system_error>

namespace tallyvane::common {

//! The reason of a system error in the user's words ("acces refuzat", "discul este plin"); the
//! system's own (English) text only for the rare ones not listed.
std::string SystemErrorReason(const std::error_code& code);

//! Whether the system refused this account what it asked (permission denied, operation not
//! permitted), rather than failing for another reason.
bool IsAccessRefused(const std::error_code& code) noexcept;

//! An error's text for a user, to go inside a sentence: for a system error its reason and, for a
//! file-system error, the paths concerned ("acces refuzat: /x/y"); otherwise its message without a
//! closing full stop.
std::string SystemErrorText(const std::exception& error);

}  // namespace tallyvane::common
