#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "core/email/email_send_log_entry.h"
#include "core/run/run_artifact_notice.h"

namespace tallyvane::email {

//! The record of what was sent from a run root: `_Trimitere-email.jsonl`, one
//! compact JSON line per message or per firm that got nothing, only ever
//! appended to, and its workbook `_Trimitere-email.xlsx`, rebuilt from the
//! whole log after each send for the user to read. Read back, it tells when a
//! firm was last really sent a period, to warn before sending it twice.
class EmailSendLog {
public:
    static constexpr std::string_view kLogFileName = "_Trimitere-email.jsonl";
    static constexpr std::string_view kWorkbookFileName = "_Trimitere-email.xlsx";
    static constexpr std::string_view kSheetName = "Trimitere e-mail";
    //! How long an append waits while another program appends to the same log.
    static constexpr std::chrono::seconds kAppendPatience{10};

    //! Appends one line per entry in one write, creating the folder and the
    //! file when needed; nothing at all (not even a file) for no entries.
    //! Throws std::filesystem::filesystem_error when the log cannot be written.
    static void Append(const std::filesystem::path& folder, std::span<const EmailSendLogEntry> entries,
                       std::stop_token stop = {});
    //! Every usable line of the folder's log in file order; lines cut off,
    //! not JSON or null are skipped one by one. Empty for a missing or
    //! unreadable log.
    static std::vector<EmailSendLogEntry> Load(const std::filesystem::path& folder, std::stop_token stop = {});
    //! The latest time the firm (install root and code, letter case and
    //! trailing separators ignored) was sent the period (exact) outside test mode.
    static std::optional<OffsetDateTime> LastRealSend(std::span<const EmailSendLogEntry> entries,
                                                      std::string_view identity_key, std::string_view period);
    //! Rewrites the workbook from the whole log, through a temporary file, and
    //! says what became of it; never throws for a failed write.
    static run::RunArtifactNotice WriteWorkbook(const std::filesystem::path& folder, std::stop_token stop = {});
    //! "TRIMIS", "EȘUAT", "LIVRARE INCERTĂ", and "NETRIMIS" for any other token or none.
    static std::string_view StatusLabel(const std::optional<std::string>& status);

    //! The entry's line, without the line feed: pure ASCII, members in order,
    //! absent texts left out.
    static std::string Serialize(const EmailSendLogEntry& entry);
    //! The entry of one line; none for a line that is not one. Missing members
    //! read as empty (no text, empty lists, 0, false, the earliest moment).
    static std::optional<EmailSendLogEntry> ParseLine(std::string_view line);
};

}  // namespace tallyvane::email
