/*
 * Builds the lines of the send log from the plans and messages of a send; it reads and writes no
 * file itself. What a plan says about its firm and period is filled in by one helper, which the
 * "not sent" helper builds on, so lines of either outcome name a firm and its period the same way.
 * Each public method then adds the outcome: a status token, a reason and its explanation. The
 * moment is passed in and the clock is never read here.
 */
#include "core/email/email_send_log_entry.h"

#include "core/common/ro_culture.h"
#include "core/email/firm_mail_plan.h"
#include "core/email/outgoing_message.h"
#include "core/email/recipient_resolution.h"

namespace tallyvane::email {

namespace {

//! A line about the plan's firm and period, without its outcome.
EmailSendLogEntry FirmLine(const FirmMailPlan& plan, bool test_mode, const OffsetDateTime& at) {
    EmailSendLogEntry entry;
    entry.timestamp = at;
    // A plan without a firm leaves all four texts absent rather than empty, and absent texts are
    // left out of the written line.
    if (plan.firm) {
        entry.firm_code = plan.firm->code;
        entry.firm_name = plan.firm->name;
        entry.cif = plan.firm->cif;
        entry.install_root = plan.firm->install_root;
    }
    entry.period = EmailSendLogEntry::PeriodToken(plan);
    entry.test_mode = test_mode;
    return entry;
}

//! A "not_sent" line: to the firm's resolved addresses, for the reason given.
EmailSendLogEntry NotSentLine(const FirmMailPlan& plan, const RecipientResolution& resolution, bool test_mode,
                              const OffsetDateTime& at, std::string_view reason, std::string_view detail) {
    EmailSendLogEntry entry = FirmLine(plan, test_mode, at);
    entry.status = std::string(EmailSendLogEntry::kNotSent);
    entry.to = resolution.addresses;
    entry.reason = std::string(reason);
    entry.detail = std::string(detail);
    return entry;
}

}  // namespace

std::string EmailSendLogEntry::PeriodToken(const FirmMailPlan& plan) {
    const std::chrono::year_month first(plan.from.year(), plan.from.month());
    const std::chrono::year_month last(plan.to.year(), plan.to.month());
    // Whole months are compared, so the days play no part: 2024-01-01 to 2024-01-31 gives
    // "2024-01", and 2024-01-01 to 2024-03-31 gives "2024-01..2024-03".
    if (first == last) return common::RoCulture::YearMonth(first);
    return common::RoCulture::YearMonth(first) + ".." + common::RoCulture::YearMonth(last);
}

EmailSendLogEntry EmailSendLogEntry::ForMessage(const OutgoingMessage& message, bool test_mode,
                                                const std::optional<std::string>& failure_token,
                                                const std::optional<std::string>& failure_message,
                                                const OffsetDateTime& at) {
    // A message without a plan starts from a blank line, which is why the moment and the test mode
    // are set again below.
    EmailSendLogEntry entry = message.plan ? FirmLine(*message.plan, test_mode, at) : EmailSendLogEntry{};
    entry.timestamp = at;
    entry.test_mode = test_mode;
    if (!failure_token) {
        entry.status = std::string(kSent);
    } else {
        // "delivery_uncertain" becomes "uncertain", while "auth_failed" becomes "failed"; the
        // token itself is kept as the reason in both cases.
        entry.status = std::string(*failure_token == kDeliveryUncertain ? kUncertain : kFailed);
        entry.reason = failure_token;
        entry.detail = failure_message;
    }
    entry.to = message.to;
    entry.part = message.part;
    entry.part_count = message.part_count;
    for (const MailAttachment& attachment : message.attachments) entry.attachments.push_back(attachment.file_name);
    entry.bytes = message.Bytes();
    return entry;
}

EmailSendLogEntry EmailSendLogEntry::NotSent(const FirmMailPlan& plan, const RecipientResolution& resolution,
                                             bool test_mode, const OffsetDateTime& at) {
    // The order decides the reason: a firm with a confirmed address but no files is logged as
    // "no_reports", not as "unticked".
    if (!plan.HasAttachments()) return NotSentLine(plan, resolution, test_mode, at, kNoReports, kNoReportsDetail);
    if (resolution.CanSend()) return NotSentLine(plan, resolution, test_mode, at, kUnticked, kUntickedDetail);
    return NotSentLine(plan, resolution, test_mode, at, kNoRecipient, kNoRecipientDetail);
}

EmailSendLogEntry EmailSendLogEntry::PathCollision(const FirmMailPlan& plan, const RecipientResolution& resolution,
                                                   bool test_mode, const OffsetDateTime& at) {
    EmailSendLogEntry entry = NotSentLine(plan, resolution, test_mode, at, kPathCollision, kPathCollisionDetail);
    // Lists the shared files, not the plan's own attachments; the part numbers and the size stay
    // 0, as no message was made.
    entry.attachments = plan.CollidingFiles();
    return entry;
}

}  // namespace tallyvane::email
