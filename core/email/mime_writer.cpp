#include "core/email/mime_writer.h"

#include <algorithm>
#include <array>
#include <chrono>

#include <fmt/format.h>

#include "core/common/domain_name.h"
#include "core/common/random_id.h"
#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/common/utf8.h"
#include "core/email/recipient_resolver.h"
#include "core/email/smtp_errors.h"

namespace tallyvane::email {

namespace {

//! The longest line the writer aims at (RFC 5322 recommends 78 characters).
constexpr std::size_t kLineLimit = 78;
//! UTF-8 bytes in one encoded word: 52 base64 characters, 64 with the word's frame, so that
//! "Subject: " and the first word stay within the line limit.
constexpr std::size_t kEncodedWordBytes = 39;
//! Percent-encoded characters in one RFC 2231 continuation.
constexpr std::size_t kParameterSegment = 56;
constexpr std::string_view kCrLf = "\r\n";
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kHex[] = "0123456789ABCDEF";

//! The length of the well-formed UTF-8 sequence at text[at]; 0 when it is not one.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 0;
    }
    const char32_t c = common::DecodeUtf8At(text, at).code_point;
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return length;
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                               static_cast<unsigned char>(bytes[i + 2]);
        out += kBase64[(value >> 18) & 63];
        out += kBase64[(value >> 12) & 63];
        out += kBase64[(value >> 6) & 63];
        out += kBase64[value & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) value |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += kBase64[(value >> 18) & 63];
        out += kBase64[(value >> 12) & 63];
        out += rest == 2 ? kBase64[(value >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

//! The text as RFC 2047 "B" encoded words, cut between characters, joined by `separator`.
std::string EncodedWords(std::string_view text, std::string_view separator) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size()) {
            const std::size_t length = std::max<std::size_t>(1, Utf8Length(text, end));
            if (end + length - start > kEncodedWordBytes && end > start) break;
            end += length;
        }
        if (!out.empty()) out += separator;
        out += "=?utf-8?b?" + Base64(text.substr(start, end - start)) + "?=";
        start = end;
    }
    return out;
}

//! A quoted string: `"`, the text with `\` and `"` escaped, `"`.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

//! Text that may be written as it is: printable ASCII, no "=?" that a reader could take for an
//! encoded word, and no word too long to fold.
bool IsPlainHeaderText(std::string_view text) {
    if (!IsPrintableAscii(text) || text.find("=?") != std::string_view::npos) return false;
    std::size_t word = 0;
    for (const char c : text) {
        word = c == ' ' ? 0 : word + 1;
        if (word > kLineLimit - 10) return false;
    }
    return true;
}

//! A header text cleaned for writing: control characters folded, ends trimmed.
std::string Clean(std::string_view text) { return common::Trim(MimeWriter::FoldControls(text)); }

//! A domain that can stand in a Message-ID: ASCII labels of letters, digits and hyphens.
bool IsPlainDomain(std::string_view domain) {
    if (domain.empty() || domain.size() > 253 || domain.front() == '.' || domain.back() == '.' ||
        domain.find("..") != std::string_view::npos) {
        return false;
    }
    return std::all_of(domain.begin(), domain.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    });
}

//! A valid bare address with its domain in ASCII form, the form every header and the envelope
//! take; the part before the "@" stays as written.
std::string CheckedAddress(std::string_view address, MailAddressException::Role role) {
    if (!RecipientResolver::IsValidAddress(address)) throw MailAddressException(role);
    const std::size_t at = address.rfind('@');
    const std::string_view domain = address.substr(at + 1);
    if (domain.front() == '[') return std::string(address);
    const auto ascii = common::DomainToAscii(domain);
    if (!ascii) throw MailAddressException(role);
    return std::string(address.substr(0, at + 1)) + *ascii;
}

//! Bytes that can travel as 7-bit text as they are: printable ASCII and tabs in lines of at most
//! 998 characters ended by CR LF.
bool IsSevenBitText(std::string_view bytes) {
    std::size_t line = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            line = 0;
            continue;
        }
        if (!((c >= 0x20 && c <= 0x7E) || c == '\t') || ++line > 998) return false;
    }
    return true;
}

std::string NewBoundary() { return "=_tv_" + common::NewShortId() + common::NewShortId() + common::NewShortId(); }

}  // namespace

std::string MimeWriter::FoldControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool after_blank = false;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8Length(text, at);
        if (length == 0) {
            common::AppendUtf8(out, U'\uFFFD');
            after_blank = false;
            ++at;
            continue;
        }
        const char32_t c = common::DecodeUtf8At(text, at).code_point;
        if (IsControl(c)) {
            if (!after_blank) out += ' ';
            after_blank = true;
        } else {
            out.append(text.substr(at, length));
            after_blank = c == U' ';
        }
        at += length;
    }
    return out;
}

std::string MimeWriter::UnstructuredField(std::string_view name, std::string_view text) {
    const std::string clean = FoldControls(text);
    std::string out = std::string(name) + ":";
    if (!IsPlainHeaderText(clean)) return out + " " + EncodedWords(clean, "\r\n ") + std::string(kCrLf);
    std::size_t line = out.size();
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = std::min(clean.find(' ', start), clean.size());
        const std::string piece = " " + clean.substr(start, end - start);
        if (line + piece.size() > kLineLimit && line > name.size() + 1) {
            out += kCrLf;
            line = 0;
        }
        out += piece;
        line += piece.size();
        if (end >= clean.size()) break;
        start = end + 1;
    }
    return out + std::string(kCrLf);
}

std::string MimeWriter::Phrase(std::string_view text) {
    const std::string clean = Clean(text);
    if (clean.empty()) return {};
    if (IsPlainHeaderText(clean)) return Quoted(clean);
    return EncodedWords(clean, "\r\n ");
}

std::string MimeWriter::NameParameter(std::string_view file_name) {
    const std::string clean = Clean(file_name);
    if (IsPlainHeaderText(clean) && clean.size() <= kParameterSegment) return ";\r\n name=" + Quoted(clean);
    return ";\r\n name=\"" + EncodedWords(clean, "\r\n ") + "\"";
}

std::string MimeWriter::FileNameParameter(std::string_view file_name) {
    const std::string clean = Clean(file_name);
    if (IsPlainHeaderText(clean) && clean.size() <= kParameterSegment) return ";\r\n filename=" + Quoted(clean);
    // RFC 2231: the UTF-8 bytes percent-encoded, cut into numbered pieces between characters.
    static constexpr std::string_view kAttributeChars = "!#$&+-.^_`|~";
    std::vector<std::string> pieces(1);
    for (std::size_t at = 0; at < clean.size();) {
        const std::size_t length = std::max<std::size_t>(1, Utf8Length(clean, at));
        std::string encoded;
        for (std::size_t k = at; k < at + length; ++k) {
            const auto byte = static_cast<unsigned char>(clean[k]);
            if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                kAttributeChars.find(static_cast<char>(byte)) != std::string_view::npos) {
                encoded += static_cast<char>(byte);
            } else {
                encoded += '%';
                encoded += kHex[byte >> 4];
                encoded += kHex[byte & 0xF];
            }
        }
        if (pieces.back().size() + encoded.size() > kParameterSegment && !pieces.back().empty()) pieces.emplace_back();
        pieces.back() += encoded;
        at += length;
    }
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        out += fmt::format(";\r\n filename*{}*={}{}", i, i == 0 ? "utf-8''" : "", pieces[i]);
    }
    return out;
}

std::string MimeWriter::Base64Lines(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4 * 78 / 76 + 2);
    for (std::size_t at = 0; at < bytes.size(); at += 57) {
        out += Base64(bytes.substr(at, 57));
        out += kCrLf;
    }
    return out;
}

std::string MimeWriter::QuotedPrintable(std::string_view bytes, bool text) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    std::size_t line = 0;
    const auto emit = [&](std::string_view token) {
        if (line + token.size() > 75) {
            out += "=\r\n";
            line = 0;
        }
        out += token;
        line += token.size();
    };
    const auto hard_break = [&] {
        out += kCrLf;
        line = 0;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool crlf = c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (crlf || (text && (c == '\r' || c == '\n'))) {
            if (crlf) ++i;
            hard_break();
            continue;
        }
        const bool line_end = i + 1 == bytes.size() || bytes[i + 1] == '\r' || (text && bytes[i + 1] == '\n');
        const bool at_line_start = line == 0;
        bool literal = (c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !line_end);
        // A line of a single dot or one starting "From " is read differently by some servers.
        if (at_line_start && (c == '.' || (c == 'F' && bytes.substr(i, 5) == "From "))) literal = false;
        if (literal) {
            emit(std::string_view(&bytes[i], 1));
        } else {
            const char token[3] = {'=', kHex[c >> 4], kHex[c & 0xF]};
            emit(std::string_view(token, 3));
        }
    }
    return out;
}

std::string MimeWriter::FormatDate(const OffsetDateTime& date) {
    using namespace std::chrono;
    static constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const local_days day = floor<days>(date.clock);
    const year_month_day ymd{day};
    const hh_mm_ss time{floor<seconds>(date.clock - day)};
    const weekday week_day{day};
    const auto offset = date.offset.count();
    const auto magnitude = offset < 0 ? -offset : offset;
    return fmt::format("{}, {:02} {} {:04} {:02}:{:02}:{:02} {}{:02}{:02}", kDays[week_day.c_encoding()],
                       static_cast<unsigned>(ymd.day()), kMonths[static_cast<unsigned>(ymd.month()) - 1],
                       static_cast<int>(ymd.year()), time.hours().count(), time.minutes().count(),
                       time.seconds().count(), offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
}

void MimeWriter::SetFrom(std::string_view display_name, std::string_view address) {
    sender_ = CheckedAddress(address, MailAddressException::Role::Sender);
    const std::string phrase = Phrase(display_name);
    from_ = phrase.empty() ? sender_ : phrase + " <" + sender_ + ">";
}

void MimeWriter::AddTo(std::string_view address) {
    to_.push_back(CheckedAddress(address, MailAddressException::Role::Recipient));
}

void MimeWriter::AddBcc(std::string_view address) {
    bcc_.push_back(CheckedAddress(address, MailAddressException::Role::Recipient));
}

void MimeWriter::SetSubject(std::string_view subject) { subject_ = Clean(subject); }

void MimeWriter::SetMessageIdDomain(std::string_view domain) {
    // An international domain in the ASCII form its address takes in From.
    const auto ascii = common::DomainToAscii(common::Trim(domain));
    domain_ = ascii && IsPlainDomain(*ascii) ? *ascii : std::string(kPlaceholderDomain);
}

void MimeWriter::SetDate(const OffsetDateTime& date) { date_ = date; }

void MimeWriter::SetText(std::string_view text) { text_ = std::string(text); }

void MimeWriter::AddAttachment(std::string_view file_name, std::string_view media_type, std::string content) {
    attachments_.push_back(Attachment{std::string(file_name), std::string(media_type), std::move(content)});
}

MimeMessage MimeWriter::Finish() const {
    if (sender_.empty()) throw MailAddressException(MailAddressException::Role::Sender);
    if (to_.empty()) throw MailAddressException(MailAddressException::Role::Recipient);

    MimeMessage message;
    message.envelope_sender = sender_;
    for (const std::string& address : to_) {
        const bool seen =
            std::any_of(message.envelope_recipients.begin(), message.envelope_recipients.end(),
                        [&](const std::string& known) { return common::EqualsOrdinalIgnoreCase(known, address); });
        if (!seen) message.envelope_recipients.push_back(address);
    }
    for (const std::string& address : bcc_) {
        const bool seen =
            std::any_of(message.envelope_recipients.begin(), message.envelope_recipients.end(),
                        [&](const std::string& known) { return common::EqualsOrdinalIgnoreCase(known, address); });
        if (!seen) message.envelope_recipients.push_back(address);
    }

    std::string& out = message.data;
    out += "Date: " + FormatDate(date_) + std::string(kCrLf);
    out += "From: " + from_ + std::string(kCrLf);
    out += "To: ";
    for (std::size_t i = 0; i < to_.size(); ++i) out += (i == 0 ? "" : ",\r\n ") + to_[i];
    out += kCrLf;
    out += UnstructuredField("Subject", subject_);
    out += "Message-ID: <" + common::NewShortId() + common::NewShortId() + "." + common::NewShortId() +
           common::NewShortId() + "@" + domain_ + ">" + std::string(kCrLf);
    out += "MIME-Version: 1.0\r\n";

    const std::string text_headers =
        "Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n";
    const std::string text_body = QuotedPrintable(text_, true);
    if (attachments_.empty()) {
        out += text_headers + std::string(kCrLf) + text_body;
        if (!out.ends_with(kCrLf)) out += kCrLf;
        return message;
    }

    std::string boundary = NewBoundary();
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    out += "--" + boundary + std::string(kCrLf) + text_headers + std::string(kCrLf) + text_body;
    for (const Attachment& attachment : attachments_) {
        std::string encoding = "base64";
        std::string body;
        if (common::ToLowerInvariant(attachment.media_type).starts_with("text/")) {
            if (IsSevenBitText(attachment.content) && attachment.content.find(boundary) == std::string::npos) {
                encoding = "7bit";
                body = attachment.content;
            } else {
                std::string quoted = QuotedPrintable(attachment.content, false);
                body = Base64Lines(attachment.content);
                if (quoted.size() <= body.size()) {
                    encoding = "quoted-printable";
                    body = std::move(quoted);
                }
            }
        } else {
            body = Base64Lines(attachment.content);
        }
        out += "\r\n--" + boundary + std::string(kCrLf);
        // A long media type (the workbook's) starts a line of its own so that no line passes the limit.
        const std::string type = "Content-Type: " + attachment.media_type;
        out += (type.size() + 1 > kLineLimit ? "Content-Type:\r\n " + attachment.media_type : type) +
               NameParameter(attachment.file_name) + std::string(kCrLf);
        out += "Content-Disposition: attachment" + FileNameParameter(attachment.file_name) + std::string(kCrLf);
        out += "Content-Transfer-Encoding: " + encoding + "\r\n\r\n";
        out += body;
        // Base64's last line end is only the encoding's; the boundary brings its own. Any other body
        // keeps a last line end of its content.
        if (encoding == "base64" && body.ends_with(kCrLf)) out.resize(out.size() - kCrLf.size());
    }
    out += "\r\n--" + boundary + "--\r\n";
    return message;
}

}  // namespace tallyvane::email
