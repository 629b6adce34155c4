#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/email/file_fingerprint.h"
#include "core/email/firm_mail_plan.h"
#include "core/email/outgoing_message.h"
#include "core/reports/framework/results_view.h"
#include "core/run/expected_run.h"

namespace tallyvane::email {

//! Turns a run's report results into one mail plan per client firm, and cuts
//! a firm's files into messages that stay under the size limit. Pure
//! functions: the file system is read only to fingerprint the attached files
//! and to make paths absolute.
class ClientMailPlan {
public:
    //! Headers and text parts of a message, over its attachments.
    static constexpr std::int64_t kMessageOverhead = 16384;
    //! The MIME headers of one attachment.
    static constexpr std::int64_t kAttachmentOverhead = 1024;
    //! A file name may be encoded in several headers, each character several times over.
    static constexpr std::int64_t kBytesPerNameByte = 6;
    //! A file written this much after the run ended was still the run's own.
    static constexpr std::chrono::seconds kWriteTolerance{2};
    static constexpr std::string_view kChangedNote =
        " (fișierul a fost modificat după încheierea rulării, deci nu se trimite)";
    static constexpr std::string_view kNotProcessedNote = " (neprocesat — rularea a fost oprită)";

    //! The display label of a report key.
    using ReportLabel = std::function<std::string(std::string_view report_key)>;
    //! The fingerprint of a file as a report result listed it; none when it is gone or unreadable.
    using FingerprintReader = std::function<std::optional<FileFingerprint>(const std::string& path)>;

    //! The plans of the firms of the run, ordered by firm name ("ro-RO") and
    //! then identity key. Only the chosen reports (keys, case ignored) and the
    //! chosen formats ("pdf", ".XLSX" alike) are attached; a file two firms
    //! wrote goes to no one; a file written after the run ended (more than
    //! kWriteTolerance) is reported as changed; with the expected run, firms
    //! and reports the run never reached are reported too. No fingerprint
    //! reader means FileFingerprint::Of.
    static std::vector<FirmMailPlanPtr> Build(
        const reports::ResultsView& results, const std::vector<std::string>& included_reports,
        const std::vector<std::string>& attachment_formats, const ReportLabel& report_label,
        const FingerprintReader& fingerprint_reader = nullptr, const run::ExpectedRun* expected = nullptr,
        std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> run_ended_utc = std::nullopt);

    //! The path made absolute and normal; none for a path that cannot be one (empty, or with a NUL).
    static std::optional<std::string> FullPath(std::string_view path);
    //! "conține CNP" for the payroll statements and payslips, "date despre
    //! angajați" for the timesheet; none for every other report. Keys are
    //! compared ignoring case, so no spelling of a payroll key escapes the note.
    static std::optional<std::string> PersonalDataNote(std::string_view report_key);

    //! The bytes one attachment adds to a message: base64 in lines of 76
    //! characters with CR LF, its name and its headers.
    static std::int64_t EncodedSize(std::int64_t bytes, std::string_view file_name);
    //! The bytes a text adds sent in base64 lines of 76 characters with CR LF.
    static std::int64_t EncodedTextSize(std::string_view text);
    //! The attachments, in their order, packed into messages of at most
    //! max_bytes each (text_bytes and kMessageOverhead included); an
    //! attachment too large for any message gets one of its own.
    static std::vector<std::vector<MailAttachment>> Split(const std::vector<MailAttachment>& attachments,
                                                          std::int64_t max_bytes, std::int64_t text_bytes);
    //! The attachments too large even alone in a message.
    static std::vector<MailAttachment> TooLarge(const std::vector<MailAttachment>& attachments, std::int64_t max_bytes,
                                                std::int64_t text_bytes);
    //! The messages of one firm, numbered from 1; none without attachments or without recipients.
    static std::vector<OutgoingMessage> Messages(const FirmMailPlanPtr& plan, const std::vector<std::string>& to,
                                                 const std::vector<MailAttachment>& attachments, std::int64_t max_bytes,
                                                 std::int64_t text_bytes);
};

}  // namespace tallyvane::email
