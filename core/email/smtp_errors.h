#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/email/smtp_security.h"

//! The errors of talking to an SMTP server, each standing for one kind of failure that the failure
//! classification tells apart. Socket failures come as platform::SocketException, time-outs as
//! platform::TimeoutException and a stop request as common::OperationCanceled.
namespace tallyvane::email {

//! Which command of the exchange the server refused, which says who or what it refused.
enum class SmtpCommandKind {
    MessageNotAccepted,    //!< DATA or the message's data
    SenderNotAccepted,     //!< MAIL FROM
    RecipientNotAccepted,  //!< RCPT TO
    Other,                 //!< the greeting or any other command
};

//! The server's refusal of a command: a reply with a status from 400 up. The message is the
//! reply's text without its status codes.
class SmtpCommandException : public std::runtime_error {
public:
    SmtpCommandException(SmtpCommandKind kind, int status, const std::string& reply_text)
        : std::runtime_error(reply_text), kind_(kind), status_(status) {}

    SmtpCommandKind Kind() const noexcept { return kind_; }
    int StatusCode() const noexcept { return status_; }

private:
    SmtpCommandKind kind_;
    int status_;
};

//! An answer of the server that does not follow the protocol.
class SmtpProtocolException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The server refused the login; the message is its reply text.
class SmtpAuthenticationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The server's certificate could not be verified (authority, validity or host name).
class SmtpCertificateException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The TLS handshake failed for another reason than the certificate.
class SmtpTlsException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! Something the server does not offer that sending needs, STARTTLS above all.
class SmtpNotSupportedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! The connection to the server is gone (closed by the server, broken, or never reopened).
class SmtpNotConnectedException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

//! A security under which nothing may be sent: only SSL/TLS and STARTTLS are allowed.
class SmtpSecurityNotAllowedException : public std::logic_error {
public:
    explicit SmtpSecurityNotAllowedException(SmtpSecurity security);

    SmtpSecurity Security() const noexcept { return security_; }

private:
    SmtpSecurity security_;
};

//! The connection failed after the server had accepted a recipient of the message, other than by
//! a refusal: the message may have been delivered, so it must not be sent again by itself.
class SmtpDeliveryUncertainException : public std::runtime_error {
public:
    explicit SmtpDeliveryUncertainException(std::exception_ptr inner)
        : std::runtime_error("The SMTP connection failed after the envelope was accepted; delivery is uncertain."),
          inner_(std::move(inner)) {}

    //! The failure that ended the transfer.
    const std::exception_ptr& Inner() const noexcept { return inner_; }

private:
    std::exception_ptr inner_;
};

//! The password at hand was saved for another server, port or login than the one to connect to,
//! so it is not sent.
class SmtpPasswordNotForServerException : public std::runtime_error {
public:
    SmtpPasswordNotForServerException()
        : std::runtime_error("The SMTP password was saved for another server or login; it is not sent.") {}
};

//! An address that may not go into a message: not one bare, valid address.
class MailAddressException : public std::invalid_argument {
public:
    enum class Role { Sender, Recipient };

    explicit MailAddressException(Role role)
        : std::invalid_argument(role == Role::Sender ? "The sender address is not a valid e-mail address."
                                                     : "A recipient address is not a valid e-mail address."),
          role_(role) {}

    Role Which() const noexcept { return role_; }

private:
    Role role_;
};

//! An address with letters beyond ASCII before its "@", for a server that does not take such
//! addresses (it offers no SMTPUTF8): nothing of the message was sent.
class SmtpUtf8AddressException : public std::invalid_argument {
public:
    SmtpUtf8AddressException(std::string address, MailAddressException::Role role)
        : std::invalid_argument("The SMTP server does not accept addresses with non-ASCII letters (no SMTPUTF8)."),
          address_(std::move(address)),
          role_(role) {}

    const std::string& Address() const noexcept { return address_; }
    MailAddressException::Role Which() const noexcept { return role_; }

private:
    std::string address_;
    MailAddressException::Role role_;
};

}  // namespace tallyvane::email
