#pragma once

#include <memory>
#include <stop_token>
#include <string>

namespace tallyvane::email {

struct MimeMessage;
struct SmtpCredential;
struct SmtpEndpoint;

//! An open connection to an SMTP server, logged in when its endpoint has a user name. It sends one
//! message at a time; destroying it ends the connection with QUIT when it is still up (never
//! throwing).
class ISmtpSession {
public:
    virtual ~ISmtpSession() = default;
    //! Hands one message to the server and returns the server's reply to it. A refusal throws
    //! SmtpCommandException; a failure after the server accepted a recipient that is not a refusal
    //! throws SmtpDeliveryUncertainException; anything else, the error itself. A transfer once
    //! started runs to its end unless `stop` asks it to stop.
    virtual std::string Send(const MimeMessage& message, std::stop_token stop = {}) = 0;
};

//! Opens SMTP connections: always encrypted (SSL/TLS or STARTTLS) and verified.
class ISmtpTransport {
public:
    virtual ~ISmtpTransport() = default;
    //! An open, logged-in connection. Throws SmtpSecurityNotAllowedException before opening
    //! anything when the endpoint's security is neither SSL/TLS nor STARTTLS, and
    //! SmtpPasswordNotForServerException when the endpoint has a login and the credential was
    //! saved for another one; otherwise the connection's error (socket, TLS, login, time-out,
    //! common::OperationCanceled).
    virtual std::unique_ptr<ISmtpSession> Connect(const SmtpEndpoint& endpoint, const SmtpCredential& credential,
                                                  std::stop_token stop) = 0;
};

}  // namespace tallyvane::email
