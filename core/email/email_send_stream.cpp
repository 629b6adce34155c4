/*
 * Sends the messages of one job one at a time, as the caller asks for their outcomes. Starting
 * only stores the inputs; the first request connects, and each request then composes and sends one
 * message over the shared session. Failures come back as outcomes, so one bad message does not end
 * the job, while a failed first connection or reconnection is repeated as the outcome of all the
 * messages left. An exception that is not turned into an outcome closes the stream and reaches the
 * caller.
 */
#include "core/email/email_send_stream.h"

#include <spdlog/spdlog.h>

#include <filesystem>

#include "core/common/exception_type_name.h"
#include "core/common/operation_canceled.h"
#include "core/email/attachment_changed_exception.h"
#include "core/email/client_mail_composer.h"
#include "core/email/client_mail_sender.h"
#include "core/email/email_settings.h"
#include "core/email/mail_template_values.h"
#include "core/email/mime_message.h"
#include "core/email/smtp_credential.h"
#include "core/email/smtp_endpoint.h"
#include "core/email/smtp_errors.h"
#include "core/email/smtp_failure_classifier.h"
#include "core/email/smtp_transport.h"

namespace tallyvane::email {

//! One send job: its inputs, its connection and how far it got.
struct EmailSendStream::State {
    std::shared_ptr<ISmtpTransport> transport;
    common::Logger logger;
    ClientMailSender::Delay delay;
    EmailSettings settings;
    SmtpCredential credential;
    std::vector<OutgoingMessage> messages;
    std::function<MailTemplateValues(const OutgoingMessage&)> values_for;
    std::stop_token stop;

    // Index of the message to report next; equal to the number of messages once the job is over.
    std::size_t next = 0;
    bool started = false;
    // Null before the first connection and after a failed one. Sending uses it unchecked, so
    // whenever connecting fails, one of the two failures below must be set.
    std::unique_ptr<ISmtpSession> session;
    //! The failure of every message: no allowed security, or no connection.
    std::optional<SmtpFailure> job_failure;
    //! The failure of every remaining message once a reconnection failed.
    std::optional<SmtpFailure> abort_failure;

    void Begin();
    std::optional<SmtpFailure> Process(const OutgoingMessage& message);
    bool Reconnect();
};

void EmailSendStream::State::Begin() {
    // Set before anything can fail, so a failed connection is not tried again for the next
    // message.
    started = true;
    if (messages.empty()) return;
    // Checked before connecting, so the credential is never handed to the transport for a
    // connection without encryption.
    if (!SmtpSecurities::IsEncrypted(settings.security)) {
        job_failure = SmtpFailureClassifier::Classify(SmtpSecurityNotAllowedException(settings.security));
        return;
    }
    try {
        session = transport->Connect(SmtpEndpoint::From(settings), credential, stop);
    } catch (const std::exception& error) {
        job_failure = SmtpFailureClassifier::Classify(error);
        logger->warn("E-mail: could not connect to the SMTP server ({Token}, {Type}).",
                     fmt::arg("Token", job_failure->token), fmt::arg("Type", common::ExceptionTypeName(error)));
    }
}

bool EmailSendStream::State::Reconnect() {
    // The old connection is dropped before the new one is opened. If that fails the session stays
    // null, and the caller must set abort_failure.
    session.reset();
    try {
        session = transport->Connect(SmtpEndpoint::From(settings), credential, stop);
        return true;
    } catch (const std::exception& error) {
        logger->warn("E-mail: reconnect failed ({Type}).", fmt::arg("Type", common::ExceptionTypeName(error)));
        return false;
    }
}

std::optional<SmtpFailure> EmailSendStream::State::Process(const OutgoingMessage& message) {
    // Comes before the stop check, so the remaining messages repeat the same failure and never
    // reach the null session.
    if (abort_failure) return abort_failure;
    if (stop.stop_requested()) return SmtpFailureClassifier::Cancelled();
    // The conditional yields a temporary string, a copy of the code or an empty one, which the
    // reference keeps alive to the end of the method.
    const std::string& code = message.plan && message.plan->firm ? message.plan->firm->code : std::string();

    std::optional<MimeMessage> mime;
    const auto not_composed = [&](const std::exception& error, SmtpFailure failure) {
        logger->warn("E-mail: message for firm {Code} part {Part}/{Parts} not composed ({Token}, {Type}).",
                     fmt::arg("Code", code), fmt::arg("Part", message.part), fmt::arg("Parts", message.part_count),
                     fmt::arg("Token", failure.token), fmt::arg("Type", common::ExceptionTypeName(error)));
        return failure;
    };
    // The exceptions caught here fail this message alone: nothing has been sent, and the session
    // stays usable for the next one. Any other type leaves the method.
    try {
        mime = ClientMailComposer::Compose(settings, message, values_for(message));
    } catch (const AttachmentChangedException& error) {
        return not_composed(error, SmtpFailureClassifier::Classify(error));
    } catch (const MailAddressException& error) {
        return not_composed(error, SmtpFailureClassifier::Classify(error));
    } catch (const std::filesystem::filesystem_error& error) {
        return not_composed(error, SmtpFailureClassifier::AttachmentLocked());
    }

    std::optional<SmtpFailure> failure;
    // At most two attempts: if the first fails with a retryable error, the message is sent again
    // over a new connection, and a second failure is final.
    for (int attempt = 1;; ++attempt) {
        try {
            // No stop token: a message once handed over is finished, so it never arrives half.
            session->Send(*mime);
            // Clears the first attempt's failure, or a message that arrived on the second would be
            // reported as failed.
            failure.reset();
            break;
        } catch (const std::exception& error) {
            failure = SmtpFailureClassifier::Classify(error);
            logger->warn(
                "E-mail: message for firm {Code} part {Part}/{Parts} failed ({Token}, {Type}), attempt {Attempt}.",
                fmt::arg("Code", code), fmt::arg("Part", message.part), fmt::arg("Parts", message.part_count),
                fmt::arg("Token", failure->token), fmt::arg("Type", common::ExceptionTypeName(error)),
                fmt::arg("Attempt", attempt));
            // After a stop no retry is made, and the message keeps the failure it really had.
            if (attempt >= 2 || stop.stop_requested() || !ClientMailSender::IsRetryable(error, *failure)) break;
        }
        // The pause comes before reconnecting, so the new connection does not sit idle. A stop
        // during it ends the retry with the rate limit as the outcome.
        if (failure->token == "rate_limited") {
            try {
                delay(ClientMailSender::kRateLimitPause, stop);
            } catch (const common::OperationCanceled&) {
                break;
            }
        }
        if (!Reconnect()) {
            abort_failure =
                stop.stop_requested() ? SmtpFailureClassifier::Cancelled() : SmtpFailureClassifier::ReconnectFailed();
            // The message reports the failed reconnection, or the stop behind it, in place of its
            // first error.
            failure = abort_failure;
            break;
        }
    }
    if (!failure) {
        logger->info("E-mail: sent for firm {Code} part {Part}/{Parts}, {Count} attachment(s){Test}.",
                     fmt::arg("Code", code), fmt::arg("Part", message.part), fmt::arg("Parts", message.part_count),
                     fmt::arg("Count", message.attachments.size()),
                     fmt::arg("Test", settings.test_mode ? " (test mode)" : ""));
    }
    return failure;
}

EmailSendStream EmailSendStream::Start(const ClientMailSender& sender, EmailSettings settings,
                                       SmtpCredential credential, std::vector<OutgoingMessage> messages,
                                       std::function<MailTemplateValues(const OutgoingMessage&)> values_for,
                                       std::stop_token stop) {
    auto state = std::make_unique<State>();
    state->transport = sender.transport_;
    state->logger = sender.logger_;
    state->delay = sender.delay_;
    state->settings = std::move(settings);
    state->credential = std::move(credential);
    state->messages = std::move(messages);
    state->values_for = std::move(values_for);
    state->stop = std::move(stop);
    return EmailSendStream(std::move(state));
}

EmailSendStream::EmailSendStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
EmailSendStream::EmailSendStream(EmailSendStream&&) noexcept = default;
// Ends this stream's own session before taking over the other's state. Without the self check,
// assigning a stream to itself would close it and skip its remaining messages.
EmailSendStream& EmailSendStream::operator=(EmailSendStream&& other) noexcept {
    if (this != &other) {
        Close();
        state_ = std::move(other.state_);
    }
    return *this;
}
EmailSendStream::~EmailSendStream() { Close(); }

// Does nothing on a stream that was moved from. Otherwise it moves the position past the last
// message, so no more are sent.
void EmailSendStream::Close() noexcept {
    if (!state_) return;
    state_->session.reset();
    state_->next = state_->messages.size();
}

// None after the last message, or on a stream that was moved from. The session is dropped by the
// call that finds no message left, not by the one that sends the last.
std::optional<EmailSendOutcome> EmailSendStream::Next() {
    if (!state_) return std::nullopt;
    State& state = *state_;
    try {
        if (!state.started) state.Begin();
        if (state.next >= state.messages.size()) {
            state.session.reset();
            return std::nullopt;
        }
        const OutgoingMessage& message = state.messages[state.next];
        // With a job failure Process is skipped, as there is no session: three messages then give
        // three outcomes with the same failure.
        std::optional<SmtpFailure> failure = state.job_failure ? state.job_failure : state.Process(message);
        ++state.next;
        return EmailSendOutcome{message, OffsetDateTime::Now(), std::move(failure)};
    } catch (...) {
        Close();
        throw;
    }
}

}  // namespace tallyvane::email
