/*
 * Adds up the sizes recorded in the attachments, without opening the files.
 */
#include "core/email/mail_attachment.h"

#include <numeric>

namespace tallyvane::email {

std::int64_t MailAttachment::TotalBytes(const std::vector<MailAttachment>& attachments) noexcept {
    // The 64-bit start value sets the sum's type; a plain 0 would add in int.
    return std::accumulate(attachments.begin(), attachments.end(), std::int64_t{0},
                           [](std::int64_t sum, const MailAttachment& a) { return sum + a.bytes; });
}

}  // namespace tallyvane::email
