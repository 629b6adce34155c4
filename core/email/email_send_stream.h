#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

#include "core/email/email_send_outcome.h"

namespace tallyvane::email {

class ClientMailSender;
struct EmailSettings;
struct MailTemplateValues;
struct SmtpCredential;

//! The outcomes of one send job, pulled one at a time by one reader: exactly one per message, in
//! the order of the messages. Nothing is sent before the first Next(). However the job ends (its
//! last outcome, an error, or the reader closing or dropping the stream) its connection to the
//! server is closed.
class EmailSendStream {
public:
    EmailSendStream(EmailSendStream&&) noexcept;
    EmailSendStream& operator=(EmailSendStream&&) noexcept;
    ~EmailSendStream();

    //! The next message's outcome, or none once every message has had one. Failures to send are
    //! outcomes, never errors; an error other than reading or checking an attachment while a
    //! message is being composed ends the job and is thrown.
    std::optional<EmailSendOutcome> Next();
    //! Ends the job: the connection is closed and no further message is sent.
    void Close() noexcept;

private:
    friend class ClientMailSender;
    struct State;
    static EmailSendStream Start(const ClientMailSender& sender, EmailSettings settings, SmtpCredential credential,
                                 std::vector<OutgoingMessage> messages,
                                 std::function<MailTemplateValues(const OutgoingMessage&)> values_for,
                                 std::stop_token stop);
    explicit EmailSendStream(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace tallyvane::email
