// The e-mail headers made from outside text (a firm's name for the subject
// and the sender's display name, a report's file name for the attachment)
// and the send log's dates: whatever the text, the message's header block is
// 7-bit, every line ends in CR LF, a line break is only ever a fold (CR LF and
// a blank), so no text can add a header or a recipient.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/email/mime_writer.h"
#include "core/email/offset_date_time.h"

namespace {

using tallyvane::email::MimeWriter;

//! Aborts when `text` holds a byte a header may not, or a line break that
//! does not fold: CR LF followed by a blank, or CR LF ending the text when
//! `whole_field` says a field's own line end is there.
void CheckHeaderText(std::string_view text, bool whole_field) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            if (i + 1 >= text.size() || text[i + 1] != '\n') std::abort();
            const bool last = i + 2 == text.size();
            if (last ? !whole_field : (text[i + 2] != ' ' && text[i + 2] != '\t')) std::abort();
            ++i;
            continue;
        }
        if (c == '\n' || c >= 0x7F || (c < 0x20 && c != '\t')) std::abort();
    }
}

//! Aborts when the message's header block has a line that is neither a field
//! nor the fold of one, or more than one line of the fields only the writer sets.
void CheckHeaderBlock(const std::string& data) {
    const auto end = data.find("\r\n\r\n");
    if (end == std::string::npos) std::abort();
    const std::string_view headers(data.data(), end + 2);
    int to = 0, bcc = 0;
    std::size_t start = 0;
    while (start < headers.size()) {
        const auto line_end = headers.find("\r\n", start);
        const std::string_view line = headers.substr(start, line_end - start);
        if (line.size() > 998) std::abort();
        if (line.empty()) std::abort();
        CheckHeaderText(line, false);
        if (line.front() != ' ' && line.front() != '\t') {
            const auto colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) std::abort();
            for (const char c : line.substr(0, colon)) {
                if (c <= ' ' || c >= 0x7F) std::abort();
            }
            if (line.starts_with("To:")) ++to;
            if (line.starts_with("Bcc:")) ++bcc;
        }
        start = line_end + 2;
    }
    if (to != 1 || bcc != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tallyvane::email;
    // The bytes as three texts, split at NUL: the subject, the display name, the file name.
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::string_view texts[3];
    for (std::string_view& text : texts) {
        const auto nul = rest.find('\0');
        text = rest.substr(0, nul);
        rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    }
    const auto& [subject, display_name, file_name] = texts;

    CheckHeaderText(MimeWriter::UnstructuredField("Subject", subject), true);
    CheckHeaderText(MimeWriter::Phrase(display_name), false);
    CheckHeaderText(MimeWriter::NameParameter(file_name), false);
    CheckHeaderText(MimeWriter::FileNameParameter(file_name), false);

    MimeWriter writer;
    writer.SetFrom(display_name, "contabil@birou.ro");
    writer.AddTo("client@firma.ro");
    writer.AddBcc("arhiva@birou.ro");
    writer.SetSubject(subject);
    writer.SetMessageIdDomain(file_name);
    writer.SetText(display_name);
    writer.AddAttachment(file_name, "application/pdf", std::string(subject));
    CheckHeaderBlock(writer.Finish().data);

    OffsetDateTime::Parse(subject);
    return 0;
}
