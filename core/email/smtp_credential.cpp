/*
 * Copies an endpoint's host, port and login next to a password and later compares another endpoint
 * with that copy; the connection security plays no part.
 */
#include "core/email/smtp_credential.h"

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/email/smtp_endpoint.h"

namespace tallyvane::email {

SmtpCredential SmtpCredential::For(const SmtpEndpoint& endpoint, std::string password) {
    return SmtpCredential{endpoint.host, endpoint.port, endpoint.user_name, std::move(password)};
}

bool SmtpCredential::IsFor(const SmtpEndpoint& endpoint) const {
    // Both sides are trimmed here, since For copies the fields as they are.
    return common::EqualsOrdinalIgnoreCase(common::Trim(host), common::Trim(endpoint.host)) && port == endpoint.port &&
           common::Trim(user_name) == common::Trim(endpoint.user_name);
}

}  // namespace tallyvane::email
