#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/email/firm_mail_plan.h"
#include "core/email/mail_attachment.h"

namespace tallyvane::email {

//! One e-mail to one client firm: some of its plan's files, as part `part`
//! of the `part_count` messages its files were split into.
struct OutgoingMessage {
    FirmMailPlanPtr plan;
    std::vector<std::string> to;  //!< the recipient addresses
    std::vector<MailAttachment> attachments;
    std::int32_t part = 1;  //!< from 1
    std::int32_t part_count = 1;

    //! The attachments' bytes together.
    std::int64_t Bytes() const noexcept;
};

}  // namespace tallyvane::email
