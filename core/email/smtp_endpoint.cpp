/*
 * Takes the endpoint out of the e-mail settings and puts it into words for the user, which is why
 * the fallback label is Romanian.
 */
#include "core/email/smtp_endpoint.h"

#include "core/common/text.h"
#include "core/email/email_settings.h"

namespace tallyvane::email {

SmtpEndpoint SmtpEndpoint::From(const EmailSettings& settings) {
    return SmtpEndpoint{common::Trim(settings.host), settings.port, settings.security,
                        common::Trim(settings.user_name)};
}

std::string SmtpEndpoint::SecurityLabel(SmtpSecurity security) {
    switch (security) {
        case SmtpSecurity::SslOnConnect: return "SSL/TLS";
        case SmtpSecurity::StartTls: return "STARTTLS";
        // Takes None and also a number cast to the enum that has no label here.
        default: return "tip de conexiune neales";
    }
}

std::string SmtpEndpoint::Describe() const {
    return host + ":" + std::to_string(port) + " (" + SecurityLabel(security) + ")";
}

}  // namespace tallyvane::email
