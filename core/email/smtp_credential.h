#pragma once

#include <cstdint>
#include <string>

namespace tallyvane::email {

struct SmtpEndpoint;

//! The SMTP password together with the server, port and login it is meant for. The transport
//! sends it to that server and login alone. A saved password comes from the store only while the
//! settings file names the server and port it was saved for (EmailConfigStore), so a settings
//! file changed to name another server (by hand, or by another account of the computer) does not
//! carry the password there.
struct SmtpCredential {
    std::string host;  //!< the server the password was saved for
    std::int32_t port = 0;
    std::string user_name;  //!< the login it was saved for
    std::string password;   //!< in clear; empty when none is kept

    //! A credential for exactly this endpoint: the password typed for a connection test, or the one
    //! kept for the saved settings.
    static SmtpCredential For(const SmtpEndpoint& endpoint, std::string password);

    //! Whether the password may go to the endpoint: the same host (trimmed, letter case ignored),
    //! port and login (trimmed, exact).
    bool IsFor(const SmtpEndpoint& endpoint) const;
};

}  // namespace tallyvane::email
