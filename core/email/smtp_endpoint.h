#pragma once

#include <cstdint>
#include <string>

#include "core/email/smtp_security.h"

namespace tallyvane::email {

struct EmailSettings;

//! The SMTP server of the settings and how to reach it.
struct SmtpEndpoint {
    std::string host;  //!< trimmed
    std::int32_t port = 0;
    SmtpSecurity security = SmtpSecurity::None;
    std::string user_name;  //!< trimmed; empty: no login

    //! The endpoint of the settings: host and user name trimmed, port and security as they are.
    static SmtpEndpoint From(const EmailSettings& settings);
    //! "SSL/TLS", "STARTTLS", or "tip de conexiune neales" for a security nothing may be sent with.
    static std::string SecurityLabel(SmtpSecurity security);
    //! "smtp.example.ro:587 (STARTTLS)", as the send window shows the server.
    std::string Describe() const;

    bool operator==(const SmtpEndpoint&) const = default;
};

}  // namespace tallyvane::email
