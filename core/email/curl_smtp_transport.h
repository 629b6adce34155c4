#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>

#include "core/email/smtp_security.h"
#include "core/email/smtp_transport.h"

namespace tallyvane::email {

//! SMTP over libcurl: "smtps://" for SSL/TLS, "smtp://" with STARTTLS required, never plain. The
//! server's certificate is always verified, with its host name, against the system's trust store
//! (or the authorities a test names); nothing turns that off. A connection logs in with the
//! mechanism the server offers and then lives for as many messages as its owner sends, one at a
//! time. The dialogue is followed through libcurl's debug callback for the command, status and
//! reply text a failure needs and for the moment a recipient is accepted; it is never written
//! anywhere, so no login or address reaches a log.
class CurlSmtpTransport final : public ISmtpTransport {
public:
    //! The time the program gives a server to answer.
    static constexpr std::chrono::milliseconds kDefaultTimeout{120000};

    //! `timeout` bounds connecting, each wait for a reply and any stall of a transfer.
    //! `trusted_authorities`, a PEM file, replaces the system's trust store (tests, whose servers
    //! hold certificates of a test authority); empty: the system's.
    explicit CurlSmtpTransport(std::chrono::milliseconds timeout = kDefaultTimeout,
                               std::filesystem::path trusted_authorities = {});

    std::unique_ptr<ISmtpSession> Connect(const SmtpEndpoint& endpoint, const SmtpCredential& credential,
                                          std::stop_token stop) override;

    //! "smtps" for SslOnConnect, "smtp" (with STARTTLS required) for StartTls; any other security
    //! throws SmtpSecurityNotAllowedException.
    static std::string SchemeFor(SmtpSecurity security);

private:
    std::chrono::milliseconds timeout_;
    std::filesystem::path trusted_authorities_;
};

}  // namespace tallyvane::email
