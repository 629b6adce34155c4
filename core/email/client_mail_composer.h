#pragma once

#include <string>
#include <string_view>

#include "core/email/mime_message.h"

namespace tallyvane::email {

struct EmailSettings;
struct MailAttachment;
struct MailTemplateValues;
struct OutgoingMessage;

//! Turns a message of a firm's mail plan into the e-mail the server gets, and builds the test
//! message of Settings › E-mail. Every report file is read again and must still be exactly the file
//! that was planned; a file changed since stops its message.
class ClientMailComposer {
public:
    static constexpr std::string_view kProbeSubject = "Mesaj de probă — Tallyvane";
    static constexpr std::string_view kProbeBody =
        "Acesta este un mesaj de probă trimis din Tallyvane prin serverul de e-mail configurat în Setări › "
        "E-mail.\n\nDacă l-ați primit, trimiterea funcționează. Diacriticele trebuie să apară corect: ăâîșț "
        "ĂÂÎȘȚ.";

    //! The message: from the sender (its name, else the office's), to the client's addresses (in
    //! test mode to the sender alone, the subject naming the client's addresses), a blind copy to
    //! the sender when the settings ask for one outside test mode, the rendered subject with
    //! " (partea 2 din 3)" when the plan was split, the rendered text and the attachments. Throws
    //! AttachmentChangedException, the read error of a file that cannot be read
    //! (std::filesystem::filesystem_error), or MailAddressException for an address that is not
    //! one valid bare address.
    static MimeMessage Compose(const EmailSettings& settings, const OutgoingMessage& message,
                               const MailTemplateValues& values);
    //! The test message, from and to the sender; `office_name` stands in for a blank sender name.
    //! Throws MailAddressException for a sender address that is not valid.
    static MimeMessage ComposeProbe(const EmailSettings& settings, std::string_view office_name);

    //! The file's whole content when it is still the planned file: there, as long as planned, last
    //! written when planned (to the 100 ns) and with the planned SHA-256, the last two when they
    //! were recorded. Otherwise, or when the path is not a file, throws
    //! AttachmentChangedException; any other read failure (access refused, a device error) throws
    //! std::filesystem::filesystem_error.
    static std::string ReadUnchanged(const MailAttachment& attachment);
    //! The text after the address's last "@", trimmed; the placeholder domain when there is none.
    static std::string DomainOf(std::string_view address);
    //! The media type by the file name's extension, letter case ignored.
    static std::string ContentTypeFor(std::string_view file_name);
};

}  // namespace tallyvane::email
