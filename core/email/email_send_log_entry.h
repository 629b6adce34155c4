#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/email/offset_date_time.h"

namespace tallyvane::email {

struct FirmMailPlan;
struct OutgoingMessage;
struct RecipientResolution;

//! One line of a run's send log: a message and how it ended, or a firm that
//! got nothing of a send and why. Members in the order of the line's JSON.
struct EmailSendLogEntry {
    // The status tokens the send window writes; the log keeps any token it is given.
    static constexpr std::string_view kSent = "sent";
    static constexpr std::string_view kFailed = "failed";
    static constexpr std::string_view kUncertain = "uncertain";
    static constexpr std::string_view kNotSent = "not_sent";
    //! The failure token of a message that may or may not have arrived.
    static constexpr std::string_view kDeliveryUncertain = "delivery_uncertain";
    // The reasons of a firm not sent to, with the explanations that go with them.
    static constexpr std::string_view kNoReports = "no_reports";
    static constexpr std::string_view kNoReportsDetail =
        "Niciun raport bifat pentru e-mail nu a fost generat pentru firmă.";
    static constexpr std::string_view kUnticked = "unticked";
    static constexpr std::string_view kUntickedDetail = "Firma a fost debifată în fereastra de trimitere.";
    static constexpr std::string_view kNoRecipient = "no_recipient";
    static constexpr std::string_view kNoRecipientDetail = "Firma nu are o adresă confirmată.";
    static constexpr std::string_view kPathCollision = "path_collision";
    static constexpr std::string_view kPathCollisionDetail =
        "Același fișier a fost scris în această rulare și pentru altă firmă (folderele de ieșire ale firmelor "
        "coincid), deci nu se poate ști al cui raport conține; nu se trimite nimănui. Dați fiecărei firme un folder "
        "propriu și generați din nou.";

    //! When the outcome was recorded; the earliest moment for a line without one.
    OffsetDateTime timestamp = OffsetDateTime::Earliest();
    std::optional<std::string> firm_code;
    std::optional<std::string> firm_name;
    std::optional<std::string> cif;
    std::optional<std::string> install_root;
    std::optional<std::string> period;  //!< "2024-03", or "2024-01..2024-03" for several months
    std::optional<std::string> status;
    bool test_mode = false;
    std::vector<std::string> to;           //!< the message's recipients; a firm not sent to: its resolved addresses
    std::int32_t part = 0;                 //!< from 1; 0 for a firm not sent to
    std::int32_t part_count = 0;           //!< 0 for a firm not sent to
    std::vector<std::string> attachments;  //!< file names; for a path collision the colliding files
    std::int64_t bytes = 0;
    std::optional<std::string> reason;  //!< a failure token, or why a firm was not sent to
    std::optional<std::string> detail;  //!< the Romanian explanation of the reason

    //! The period of a plan as the log keys it: "yyyy-MM" of its first month
    //! when it ends in that month, else both months joined by "..".
    static std::string PeriodToken(const FirmMailPlan& plan);

    //! The line of a message's outcome: "sent" without a failure token,
    //! "uncertain" for kDeliveryUncertain, "failed" with the token and its
    //! message for any other.
    static EmailSendLogEntry ForMessage(const OutgoingMessage& message, bool test_mode,
                                        const std::optional<std::string>& failure_token,
                                        const std::optional<std::string>& failure_message, const OffsetDateTime& at);
    //! The "not_sent" line of a firm of the send window that got no message of
    //! the send, ticked or not: "no_reports" when its plan has no file,
    //! "unticked" when it could have been sent, "no_recipient" otherwise.
    static EmailSendLogEntry NotSent(const FirmMailPlan& plan, const RecipientResolution& resolution, bool test_mode,
                                     const OffsetDateTime& at);
    //! The "not_sent" line listing the files a firm shares with another firm of the run.
    static EmailSendLogEntry PathCollision(const FirmMailPlan& plan, const RecipientResolution& resolution,
                                           bool test_mode, const OffsetDateTime& at);

    bool operator==(const EmailSendLogEntry&) const = default;
};

}  // namespace tallyvane::email
