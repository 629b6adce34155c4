#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tallyvane::email {

//! How the connection to the SMTP server is protected. A settings document
//! may carry any number here (it is taken over as read); every value other
//! than SslOnConnect and StartTls is treated like None, and nothing is sent
//! over such a connection.
enum class SmtpSecurity : std::int32_t {
    SslOnConnect = 0,  //!< TLS from the first byte (usually port 465)
    StartTls = 1,      //!< a plain connection upgraded by STARTTLS before anything else (usually port 587)
    None = 2,          //!< no encryption: not usable for sending
};

//! Names and reading of SmtpSecurity as the settings document writes it.
class SmtpSecurities {
public:
    //! True for SslOnConnect and StartTls, the two ways mail may go out.
    static bool IsEncrypted(SmtpSecurity security) noexcept;
    //! "SslOnConnect", "StartTls", "None"; none for a number without a member name.
    static std::optional<std::string_view> Name(SmtpSecurity security) noexcept;
    //! A member name in any letter case, or a whole number written as text
    //! ("2", "-1") taken over as it is; none for any other text.
    static std::optional<SmtpSecurity> Parse(std::string_view text) noexcept;
};

}  // namespace tallyvane::email
