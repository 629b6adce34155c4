/*
 * Opens SMTP sessions through the shared transport and turns what goes wrong into SmtpFailure
 * values. A send job is only handed on here: the stream gets the sender and the moved inputs and
 * yields the outcomes. The connection test and the probe each open a session of their own.
 * IsRetryable decides from the exception and its classified failure together.
 */
#include "core/email/client_mail_sender.h"

#include <spdlog/spdlog.h>

#include <condition_variable>
#include <mutex>

#include "core/common/exception_type_name.h"
#include "core/common/operation_canceled.h"
#include "core/email/client_mail_composer.h"
#include "core/email/email_settings.h"
#include "core/email/mail_template_values.h"
#include "core/email/mime_message.h"
#include "core/email/smtp_credential.h"
#include "core/email/smtp_endpoint.h"
#include "core/email/smtp_errors.h"
#include "core/email/smtp_failure_classifier.h"
#include "core/email/smtp_transport.h"

namespace tallyvane::email {

namespace {

void WaitOnClock(std::chrono::milliseconds duration, std::stop_token stop) {
    // The mutex is local and guards no data; wait_for needs a lock. The predicate stays false, so
    // a spurious wake-up does not shorten the pause: it ends on time or on a stop.
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, duration, [] { return false; });
    // wait_for returns false for both endings, so the token tells them apart.
    common::ThrowIfStopRequested(stop);
}

}  // namespace

ClientMailSender::ClientMailSender(std::shared_ptr<ISmtpTransport> transport, common::Logger logger, Delay delay)
    : transport_(std::move(transport)),
      logger_(logger ? std::move(logger) : common::NullLogger()),
      delay_(delay ? std::move(delay) : Delay(&WaitOnClock)) {}

EmailSendStream ClientMailSender::Send(EmailSettings settings, SmtpCredential credential,
                                       std::vector<OutgoingMessage> messages, ValuesFor values_for,
                                       std::stop_token stop) const {
    return EmailSendStream::Start(*this, std::move(settings), std::move(credential), std::move(messages),
                                  std::move(values_for), std::move(stop));
}

std::optional<SmtpFailure> ClientMailSender::TestConnection(const EmailSettings& settings,
                                                            const SmtpCredential& credential,
                                                            std::stop_token stop) const {
    try {
        transport_->Connect(SmtpEndpoint::From(settings), credential, std::move(stop)).reset();
        return std::nullopt;
    } catch (const std::exception& error) {
        SmtpFailure failure = SmtpFailureClassifier::Classify(error);
        logger_->warn("E-mail: connection test failed ({Token}, {Type}).", fmt::arg("Token", failure.token),
                      fmt::arg("Type", common::ExceptionTypeName(error)));
        return failure;
    }
}

std::optional<SmtpFailure> ClientMailSender::SendProbe(const EmailSettings& settings, const SmtpCredential& credential,
                                                       std::string_view fallback_from_name,
                                                       std::stop_token stop) const {
    try {
        // Declared inside the try, so the session is destroyed before the handler runs if Send
        // throws.
        const std::unique_ptr<ISmtpSession> session =
            transport_->Connect(SmtpEndpoint::From(settings), credential, std::move(stop));
        // Composed after connecting, so a connection failure is the one reported when the message
        // could not be composed either.
        session->Send(ClientMailComposer::ComposeProbe(settings, fallback_from_name));
        return std::nullopt;
    } catch (const std::exception& error) {
        SmtpFailure failure = SmtpFailureClassifier::Classify(error);
        logger_->warn("E-mail: probe message failed ({Token}, {Type}).", fmt::arg("Token", failure.token),
                      fmt::arg("Type", common::ExceptionTypeName(error)));
        return failure;
    }
}

bool ClientMailSender::IsRetryable(const std::exception& error, const SmtpFailure& failure) {
    // Checked first, so no token or transient flag can send a possibly delivered message twice.
    if (dynamic_cast<const SmtpDeliveryUncertainException*>(&error) != nullptr) return false;
    if (const auto* command = dynamic_cast<const SmtpCommandException*>(&error)) {
        // A 421 at the recipient may be retried; the same 421 after the message content may not. A
        // refused command never reaches the token test below.
        return failure.transient && (command->Kind() == SmtpCommandKind::SenderNotAccepted ||
                                     command->Kind() == SmtpCommandKind::RecipientNotAccepted);
    }
    return failure.token == "connect_failed" || failure.token == "timeout" || failure.token == "protocol_error";
}

}  // namespace tallyvane::email
