#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/diagnostics/diagnostic_bundle_options.h"

namespace tallyvane::diagnostics {

//! The zip a user sends to support after a run went wrong: the environment, the last run's failed,
//! skipped and warned report cells, that run's manifest lines without any path, the newest daily
//! logs and, when given, the Saga install probe, the connection counters and the Saga Web store
//! listing. Every text passes the personal-code scrubber; redaction also replaces firm names, codes
//! and tax ids by hashed labels. Generated reports never enter it, nor do the logs of e-mail sending.
class DiagnosticBundle {
public:
    //! Writes the zip (an existing file is replaced) and returns its path. Throws
    //! std::runtime_error or std::filesystem::filesystem_error when the folder cannot be made or
    //! the zip cannot be written; unreadable logs or manifests only leave their entries out.
    static std::filesystem::path Create(const DiagnosticBundleOptions& options);

    //! Firm texts and the labels that replace them, longest text first (UTF-16 code units; equal
    //! lengths in the order the texts first came), compared without regard to case.
    class Redactor {
    public:
        //! `text` is trimmed and kept only when at least 2 characters long; a text added again takes
        //! the new label and keeps its first place.
        void Add(std::string_view text, const std::string& label);
        //! The text with each pair replaced in turn, so a later, shorter text is replaced also
        //! inside a label an earlier pair put in.
        std::string Apply(std::string_view text) const;
        const std::vector<std::pair<std::string, std::string>>& Pairs() const { return ordered_; }

    private:
        std::vector<std::pair<std::string, std::string>> ordered_;  //!< in Apply order
        std::vector<std::string> arrival_;                          //!< texts in the order they first came
    };

    //! The first 4 bytes of the SHA-256 of the text's UTF-8 bytes, as 8 upper-case hex digits.
    static std::string ShortHash(std::string_view text);
    //! Log files of e-mail sending: a name holding "email" or "smtp", or starting with "_trimitere",
    //! letter case ignored.
    static bool IsExcludedFromPackage(std::string_view file_name);
    //! The newest "*.log" files directly in the folder (newest first, at most max(1, count)),
    //! without those of e-mail sending; none for a missing or unreadable folder.
    static std::vector<std::filesystem::path> RecentLogs(const std::filesystem::path& folder, std::int32_t count);
    //! The last `budget` bytes of the file's first `known_length`, from the first whole line.
    static std::string SafeReadTail(const std::filesystem::path& path, std::int64_t known_length, std::int64_t budget);
};

}  // namespace tallyvane::diagnostics
