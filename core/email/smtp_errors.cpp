/*
 * Builds the error text for a security that may not be used.
 */
#include "core/email/smtp_errors.h"

namespace tallyvane::email {

namespace {

std::string SecurityName(SmtpSecurity security) {
    if (const auto name = SmtpSecurities::Name(security)) return std::string(*name);
    // A value without a name shows as its number, so 9 gives "SMTP security '9' is not allowed".
    return std::to_string(static_cast<std::int32_t>(security));
}

}  // namespace

SmtpSecurityNotAllowedException::SmtpSecurityNotAllowedException(SmtpSecurity security)
    : std::logic_error("SMTP security '" + SecurityName(security) + "' is not allowed: only SSL/TLS and STARTTLS."),
      security_(security) {}

}  // namespace tallyvane::email
