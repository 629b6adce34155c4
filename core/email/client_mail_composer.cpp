/*
 * Builds complete e-mails from settings, a planned message and template values, through one
 * MimeWriter per message. Compose and ComposeProbe both begin with StartMessage, then add
 * recipients, subject and text, and end with Finish. Compose also passes each attachment through
 * ReadUnchanged, so the bytes that were checked are the very bytes attached. Any exception on the
 * way discards the writer, and no partial message is returned. Nothing is kept between calls.
 */
#include "core/email/client_mail_composer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/email/attachment_changed_exception.h"
#include "core/email/email_settings.h"
#include "core/email/file_fingerprint.h"
#include "core/email/mail_template.h"
#include "core/email/mail_template_values.h"
#include "core/email/mime_writer.h"
#include "core/email/offset_date_time.h"
#include "core/email/outgoing_message.h"
#include "core/email/recipient_resolver.h"
#include "core/email/smtp_errors.h"

namespace tallyvane::email {

namespace {

// Closes the file on each way out of ReadUnchanged, throws included. A copy would close the same
// number twice, so it stays one local object.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

//! Errors that mean the planned file is not there (any more) or its path cannot be one.
bool MeansGone(int error) {
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP || error == EINVAL;
}

// Sorts a failure into the two kinds callers tell apart: ENOENT becomes a changed attachment,
// EACCES a filesystem_error. The error number comes by value, so the close during unwinding cannot
// overwrite it.
[[noreturn]] void ThrowReadError(const MailAttachment& attachment, int error) {
    if (MeansGone(error)) throw AttachmentChangedException(attachment.file_name);
    throw std::filesystem::filesystem_error("the attachment cannot be read", std::filesystem::path(attachment.path),
                                            std::error_code(error, std::generic_category()));
}

//! The sender's display name: the settings' name, else the office's, trimmed.
std::string SenderName(const EmailSettings& settings, std::string_view office_name) {
    // When both names are blank the result is empty, and the sender then appears as a bare
    // address.
    return common::Trim(common::IsBlank(settings.from_name) ? office_name : std::string_view(settings.from_name));
}

//! A writer with what every message shares: sender, Message-ID and date.
MimeWriter StartMessage(const EmailSettings& settings, std::string_view office_name) {
    MimeWriter writer;
    const std::string from = common::Trim(settings.from_address);
    writer.SetFrom(SenderName(settings, office_name), from);
    writer.SetMessageIdDomain(ClientMailComposer::DomainOf(from));
    writer.SetDate(OffsetDateTime::Now());
    return writer;
}

}  // namespace

MimeMessage ClientMailComposer::Compose(const EmailSettings& settings, const OutgoingMessage& message,
                                        const MailTemplateValues& values) {
    MimeWriter writer = StartMessage(settings, values.cabinet);
    const std::string from = common::Trim(settings.from_address);

    std::string subject = MailTemplate::RenderSubject(settings.subject, values);
    // Added after rendering, so the suffix is never read as template text. A plan of one part gets
    // none.
    if (message.part_count > 1) {
        subject += " (partea " + std::to_string(message.part) + " din " + std::to_string(message.part_count) + ")";
    }
    if (settings.test_mode) {
        // Nothing reaches the client: the office gets the message and reads to whom it would have gone.
        std::string clients;
        for (const std::string& address : message.to) {
            // Checked like a real recipient, so that test mode fails where the real send would.
            if (!RecipientResolver::IsValidAddress(address)) {
                throw MailAddressException(MailAddressException::Role::Recipient);
            }
            clients += (clients.empty() ? "" : ", ") + address;
        }
        subject = "[TEST → " + clients + "] " + subject;
        // The sender is the sole recipient here, and bcc_office is not consulted, so the office
        // gets one copy rather than two.
        writer.AddTo(from);
    } else {
        for (const std::string& address : message.to) writer.AddTo(address);
        if (settings.bcc_office) writer.AddBcc(from);
    }
    writer.SetSubject(subject);
    writer.SetText(MailTemplate::RenderBody(settings.body, values));
    // Files are read only now, after the recipients were handled, and attached in the plan's
    // order; the first one that fails ends the whole message.
    for (const MailAttachment& attachment : message.attachments) {
        writer.AddAttachment(attachment.file_name, ContentTypeFor(attachment.file_name), ReadUnchanged(attachment));
    }
    return writer.Finish();
}

MimeMessage ClientMailComposer::ComposeProbe(const EmailSettings& settings, std::string_view office_name) {
    MimeWriter writer = StartMessage(settings, office_name);
    writer.AddTo(common::Trim(settings.from_address));
    writer.SetSubject(kProbeSubject);
    writer.SetText(kProbeBody);
    return writer.Finish();
}

std::string ClientMailComposer::ReadUnchanged(const MailAttachment& attachment) {
    // c_str() ends at the first zero byte, so a path with one inside would open a different,
    // shorter path. Such a path is refused before the disk is touched.
    if (attachment.path.empty() || attachment.path.find('\0') != std::string::npos) {
        throw AttachmentChangedException(attachment.file_name);
    }
    const Descriptor file{::open(attachment.path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) ThrowReadError(attachment, errno);
    struct stat status {};
    // The questions go to the open descriptor, not the path, so size, time and content belong to
    // one file even if the path is replaced meanwhile.
    if (::fstat(file.fd, &status) != 0) ThrowReadError(attachment, errno);
    // Opening a folder for reading can succeed, so the file type has to be checked as well as the
    // length.
    if (!S_ISREG(status.st_mode) || status.st_size != attachment.bytes) {
        throw AttachmentChangedException(attachment.file_name);
    }
    if (attachment.last_write_utc) {
        using Ticks = OffsetDateTime::Ticks;
        const auto written = std::chrono::sys_time<std::chrono::nanoseconds>(
            std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec));
        // Both times are cut to the same tick before comparing, because the file system may keep
        // finer ones. With 100 ns ticks, a file time ending in .123456789 s equals a planned
        // .1234567 s.
        if (std::chrono::floor<Ticks>(written) != std::chrono::floor<Ticks>(*attachment.last_write_utc)) {
            throw AttachmentChangedException(attachment.file_name);
        }
    }
    // One byte more than planned is read when there is one, so that a file grown since is caught.
    std::string content(static_cast<std::size_t>(attachment.bytes) + 1, '\0');
    std::size_t read = 0;
    // One read may return less than asked, so it repeats until the buffer is full or the file
    // ends. With 3 bytes planned the buffer holds 4: a file grown to 5 stops at 4, one cut to 2
    // stops at 2, and both differ from 3.
    while (read < content.size()) {
        const ssize_t count = ::read(file.fd, content.data() + read, content.size() - read);
        if (count < 0) {
            // A signal interrupted the read before it gave data; the same position is tried again.
            if (errno == EINTR) continue;
            ThrowReadError(attachment, errno);
        }
        if (count == 0) break;
        read += static_cast<std::size_t>(count);
    }
    if (read != static_cast<std::size_t>(attachment.bytes)) throw AttachmentChangedException(attachment.file_name);
    // Drops the spare byte, which would otherwise enter the hash and the attachment.
    content.resize(read);
    if (attachment.sha256 && FileFingerprint::Sha256Hex(content) != *attachment.sha256) {
        throw AttachmentChangedException(attachment.file_name);
    }
    return content;
}

std::string ClientMailComposer::DomainOf(std::string_view address) {
    // The last "@" is taken because a quoted local part may hold one itself.
    const auto at = address.rfind('@');
    if (at == std::string_view::npos) return std::string(MimeWriter::kPlaceholderDomain);
    std::string domain = common::Trim(address.substr(at + 1));
    return domain.empty() ? std::string(MimeWriter::kPlaceholderDomain) : domain;
}

std::string ClientMailComposer::ContentTypeFor(std::string_view file_name) {
    // Only the last extension counts: "a.b.CSV" gives ".csv". A name without one gives an empty
    // text and falls through to the general type.
    const std::string extension =
        common::ToLowerInvariant(std::filesystem::path(std::string(file_name)).extension().string());
    if (extension == ".pdf") return "application/pdf";
    if (extension == ".xlsx") return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    if (extension == ".csv") return "text/csv";
    if (extension == ".json") return "application/json";
    return "application/octet-stream";
}

}  // namespace tallyvane::email
