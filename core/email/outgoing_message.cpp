#include "core/email/outgoing_message.h"

namespace tallyvane::email {

std::int64_t OutgoingMessage::Bytes() const noexcept { return MailAttachment::TotalBytes(attachments); }

}  // namespace tallyvane::email
