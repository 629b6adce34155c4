#pragma once

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/email/email_send_stream.h"
#include "core/email/smtp_failure.h"

namespace tallyvane::email {

class ISmtpTransport;
struct EmailSettings;
struct MailTemplateValues;
struct OutgoingMessage;
struct SmtpCredential;

//! Sends the messages of a send job over one SMTP connection and tells, for every message, whether
//! it went out and if not why, as values. A message is tried again once after a failure that may
//! pass (a broken connection, a time-out, a server that asks to slow down, after a 30-second
//! pause), on a new connection; never when it may already have been delivered. Also runs the
//! connection test and the test message of Settings › E-mail. Log lines carry firm codes, part
//! numbers, counts, failure tokens and error type names only: never a password or an address.
class ClientMailSender {
public:
    //! Waits for a duration, or throws common::OperationCanceled when the token asks to stop.
    using Delay = std::function<void(std::chrono::milliseconds, std::stop_token)>;
    //! The template values of a message.
    using ValuesFor = std::function<MailTemplateValues(const OutgoingMessage&)>;

    //! The pause before trying again after the server asked to slow down.
    static constexpr std::chrono::milliseconds kRateLimitPause{30000};

    //! `logger` none: nothing is logged; `delay` none: the clock's.
    explicit ClientMailSender(std::shared_ptr<ISmtpTransport> transport, common::Logger logger = nullptr,
                              Delay delay = nullptr);

    //! The job's stream of outcomes. Settings without an encrypted connection fail every message
    //! ("security_not_chosen") without connecting; a connection that cannot be opened fails every
    //! message with its failure; after a stop request every message not yet started fails as
    //! "cancelled" (one being handed over is finished first).
    EmailSendStream Send(EmailSettings settings, SmtpCredential credential, std::vector<OutgoingMessage> messages,
                         ValuesFor values_for, std::stop_token stop) const;
    //! Connects (logging in when the settings have a user name) and closes again; none: it worked.
    std::optional<SmtpFailure> TestConnection(const EmailSettings& settings, const SmtpCredential& credential,
                                              std::stop_token stop) const;
    //! Connects and sends the test message to the sender's own address; none: the server took it.
    std::optional<SmtpFailure> SendProbe(const EmailSettings& settings, const SmtpCredential& credential,
                                         std::string_view fallback_from_name, std::stop_token stop) const;

    //! Whether a failed attempt may be made again: never after an uncertain delivery; after a
    //! server's refusal only a passing one of the sender or a recipient; after anything else when
    //! the failure is "connect_failed", "timeout" or "protocol_error".
    static bool IsRetryable(const std::exception& error, const SmtpFailure& failure);

private:
    friend class EmailSendStream;
    std::shared_ptr<ISmtpTransport> transport_;
    common::Logger logger_;
    Delay delay_;
};

}  // namespace tallyvane::email
