#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/email/mail_attachment.h"
#include "core/models/firm_info.h"

namespace tallyvane::email {

//! What one client firm is sent for a run: its report files, the chosen
//! reports it lacks and why, and the files no one can be sent because
//! another firm of the run wrote them too.
struct FirmMailPlan {
    //! The date of a plan without a period.
    static constexpr std::chrono::year_month_day kNoDate{std::chrono::year{1}, std::chrono::January,
                                                         std::chrono::day{1}};

    models::FirmInfoPtr firm;
    std::chrono::year_month_day from = kNoDate;          //!< the first day of the period covered
    std::chrono::year_month_day to = kNoDate;            //!< its last day
    std::vector<MailAttachment> attachments;             //!< in sending order
    std::vector<std::string> missing;                    //!< one line per chosen report missing, failed or changed
    std::optional<std::vector<std::string>> collisions;  //!< names of files another firm wrote too

    bool HasAttachments() const noexcept { return !attachments.empty(); }
    bool IsIncomplete() const noexcept { return !missing.empty(); }
    std::int64_t TotalBytes() const noexcept;
    //! The colliding files; empty when there are none.
    const std::vector<std::string>& CollidingFiles() const noexcept;
    bool HasCollisions() const noexcept { return !CollidingFiles().empty(); }
};

//! Plans are shared, not copied: a message names the plan it belongs to, and
//! the send window finds a firm's row by it.
using FirmMailPlanPtr = std::shared_ptr<const FirmMailPlan>;

}  // namespace tallyvane::email
