#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::email {

//! What a report file looked like when its mail was planned, so that a file
//! changed afterwards (a report generated again, a file edited by hand) is
//! never sent in its place.
struct FileFingerprint {
    std::int64_t bytes = 0;                                            //!< the file's length
    std::chrono::sys_time<std::chrono::nanoseconds> last_write_utc{};  //!< its last-write time
    std::string sha256;  //!< its content's digest, 64 lower-case hex digits

    //! The fingerprint of a file, read whole through one descriptor; none when
    //! the file is not there, is not a regular file or cannot be read.
    static std::optional<FileFingerprint> Of(const std::filesystem::path& path);
    //! The SHA-256 of bytes as 64 lower-case hex digits, as `sha256` keeps it.
    static std::string Sha256Hex(std::string_view bytes);

    bool operator==(const FileFingerprint&) const = default;
};

}  // namespace tallyvane::email
