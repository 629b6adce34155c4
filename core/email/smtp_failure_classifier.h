#pragma once

#include <exception>
#include <string_view>

#include "core/email/smtp_failure.h"

namespace tallyvane::email {

class SmtpCommandException;

//! Turns whatever went wrong while connecting, composing or sending into an SmtpFailure. The
//! tokens, in their fixed order: auth_failed, auth_basic_disabled, tls_certificate, tls_failed,
//! connect_failed, timeout, recipient_rejected, sender_rejected, message_too_large, rate_limited,
//! smtp_disabled, attachment_unreadable, attachment_changed, delivery_uncertain,
//! security_not_chosen, no_password, cancelled, protocol_error, unknown.
class SmtpFailureClassifier {
public:
    //! The failure an error stands for; never throws.
    static SmtpFailure Classify(const std::exception& error);
    //! The same for a caught error of any kind (one not derived from std::exception is "unknown").
    static SmtpFailure Classify(const std::exception_ptr& error);
    //! The failure a server's refusal of a command stands for, by its status, text and command.
    static SmtpFailure FromCommand(const SmtpCommandException& error);
    //! Whether a reply says that password logins are switched off for the mailbox (Microsoft 365).
    static bool IsBasicAuthDisabled(std::string_view text);

    //! A file to attach that is locked by another program or refused to us.
    static SmtpFailure AttachmentLocked();
    //! The connection broke and could not be made again: the rest of the job is not sent.
    static SmtpFailure ReconnectFailed();
    //! The user stopped the send.
    static SmtpFailure Cancelled();
};

}  // namespace tallyvane::email
