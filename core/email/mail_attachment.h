#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tallyvane::email {

//! One report file of a firm's mail plan, with what it looked like when
//! planned: the composer refuses to send it when it no longer matches.
struct MailAttachment {
    std::string path;       //!< the path as the report result listed it
    std::string file_name;  //!< the last segment of the path: the name the client sees
    std::int64_t bytes = 0;
    std::string report_key;
    std::string report_label;
    std::optional<std::string> personal_data_note;  //!< "conține CNP", ...; none for reports without personal data
    std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> last_write_utc;
    std::optional<std::string> sha256;  //!< 64 lower-case hex digits

    //! The bytes of the files together.
    static std::int64_t TotalBytes(const std::vector<MailAttachment>& attachments) noexcept;

    bool operator==(const MailAttachment&) const = default;
};

}  // namespace tallyvane::email
