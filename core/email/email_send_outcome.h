#pragma once

#include <optional>

#include "core/email/offset_date_time.h"
#include "core/email/outgoing_message.h"
#include "core/email/smtp_failure.h"

namespace tallyvane::email {

//! What became of one message of a send: sent, or why not.
struct EmailSendOutcome {
    OutgoingMessage message;
    OffsetDateTime at;                   //!< when the outcome was known, on the computer's clock
    std::optional<SmtpFailure> failure;  //!< none: sent

    bool Sent() const noexcept { return !failure.has_value(); }
};

}  // namespace tallyvane::email
