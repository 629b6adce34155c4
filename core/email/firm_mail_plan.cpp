/*
 * Answers a plan's size and collision questions from its own members.
 */
#include "core/email/firm_mail_plan.h"

namespace tallyvane::email {

std::int64_t FirmMailPlan::TotalBytes() const noexcept { return MailAttachment::TotalBytes(attachments); }

const std::vector<std::string>& FirmMailPlan::CollidingFiles() const noexcept {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> kNone;
    return collisions ? *collisions : kNone;
}

}  // namespace tallyvane::email
