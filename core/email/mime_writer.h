#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/email/mime_message.h"
#include "core/email/offset_date_time.h"

namespace tallyvane::email {

//! Writes one e-mail message: RFC 5322 headers and a MIME body (RFC 2045), plain text with its
//! attachments. No text ever reaches a header as it came: control characters (line breaks above
//! all) are folded into one blank, non-ASCII text is written as RFC 2047 encoded words and file
//! names as RFC 2231 parameters, and an address goes in only when it is one valid bare address.
//! So a firm name holding CR LF cannot add a header or a recipient. An address's domain is
//! written in its ASCII form (IDNA), in the headers and on the envelope alike. The result is 7-bit
//! text with CR LF line ends, lines of at most 78 characters where the standards allow it; only an
//! address with letters beyond ASCII before its "@" stays as it is, UTF-8 in the header (RFC 6532),
//! which the transport sends only to a server that offers SMTPUTF8.
class MimeWriter {
public:
    //! The sender: the display name (may be empty) and address. Throws MailAddressException.
    void SetFrom(std::string_view display_name, std::string_view address);
    //! A recipient in To. Throws MailAddressException.
    void AddTo(std::string_view address);
    //! A blind copy: a recipient of the envelope only, never named in a header. Throws
    //! MailAddressException.
    void AddBcc(std::string_view address);
    void SetSubject(std::string_view subject);
    //! The right-hand side of the Message-ID, an international domain in its ASCII form (IDNA) as
    //! addresses take it; a text that gives no plain domain so gives kPlaceholderDomain.
    void SetMessageIdDomain(std::string_view domain);
    void SetDate(const OffsetDateTime& date);
    //! The text of the message, UTF-8 with line breaks of any kind.
    void SetText(std::string_view text);
    //! An attachment: its name as the client sees it, its media type and its bytes. A text/ type
    //! is written as 7-bit when its bytes allow it, else in the shorter of quoted-printable and
    //! base64; anything else in base64.
    void AddAttachment(std::string_view file_name, std::string_view media_type, std::string content);

    //! The message: without attachments the text alone, else multipart/mixed with the text first.
    //! Throws MailAddressException when the sender or every recipient is missing.
    MimeMessage Finish() const;

    //! The domain of Message-IDs when the sender's address gives none that can be used.
    static constexpr std::string_view kPlaceholderDomain = "localhost.localdomain";

    // The pieces, public for their tests.

    //! The text with every control character (C0, DEL, C1, U+2028, U+2029) made a blank, never
    //! two blanks in a row from one, and bytes that are not UTF-8 made U+FFFD.
    static std::string FoldControls(std::string_view text);
    //! A whole unstructured header field ("Subject: ...\r\n"): printable ASCII folded at blanks,
    //! anything else as encoded words.
    static std::string UnstructuredField(std::string_view name, std::string_view text);
    //! A display name: a quoted string, or encoded words; empty for an empty name.
    static std::string Phrase(std::string_view text);
    //! The file-name parameters of a part: "; name=..." for Content-Type (RFC 2047 when needed,
    //! as mail programs read it) and "; filename..." for Content-Disposition (RFC 2231).
    static std::string NameParameter(std::string_view file_name);
    static std::string FileNameParameter(std::string_view file_name);
    //! Base64 in lines of 76 characters, each ended by CR LF.
    static std::string Base64Lines(std::string_view bytes);
    //! Quoted-printable. With `text`, any line break is a line break of the text; without it, only
    //! CR LF is, and a lone CR or LF is kept as a byte.
    static std::string QuotedPrintable(std::string_view bytes, bool text);
    //! "Tue, 05 Mar 2024 14:03:00 +0200".
    static std::string FormatDate(const OffsetDateTime& date);

private:
    struct Attachment {
        std::string file_name;
        std::string media_type;
        std::string content;
    };

    std::string from_;  //!< the whole From mailbox, encoded
    std::string sender_;
    std::vector<std::string> to_;
    std::vector<std::string> bcc_;
    std::string subject_;
    std::string domain_{kPlaceholderDomain};
    OffsetDateTime date_ = OffsetDateTime::Now();
    std::string text_;
    std::vector<Attachment> attachments_;
};

}  // namespace tallyvane::email
