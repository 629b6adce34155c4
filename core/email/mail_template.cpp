#include "core/email/mail_template.h"

#include <functional>

#include "core/common/text.h"
#include "core/common/text_case.h"

namespace tallyvane::email {

namespace {

//! Calls `on_text` for each stretch between fields and `on_field` for each
//! field, in order; the whole text is handed over.
void Scan(std::string_view text, const std::function<void(std::string_view)>& on_text,
          const std::function<void(std::string_view)>& on_field) {
    std::size_t copied = 0;
    std::size_t at = 0;
    while ((at = text.find('{', at)) != std::string_view::npos) {
        const std::size_t end = text.find_first_of("{}\r\n", at + 1);
        if (end == std::string_view::npos || text[end] != '}') {
            ++at;
            continue;
        }
        on_text(text.substr(copied, at - copied));
        on_field(text.substr(at, end + 1 - at));
        copied = at = end + 1;
    }
    on_text(text.substr(copied));
}

std::string UnknownFieldMessage(std::string_view where, std::string_view field) {
    return std::string(where) + " un câmp necunoscut: " + std::string(field) + ". Se pot folosi doar " +
           std::string(MailTemplate::kFields[0]) + ", " + std::string(MailTemplate::kFields[1]) + " și " +
           std::string(MailTemplate::kFields[2]) + ".";
}

}  // namespace

std::optional<std::string> MailTemplate::FirstUnknownToken(std::string_view text) {
    std::optional<std::string> unknown;
    Scan(
        text, [](std::string_view) {},
        [&](std::string_view field) {
            if (unknown) return;
            for (std::string_view known : kFields) {
                if (common::EqualsOrdinalIgnoreCase(field, known)) return;
            }
            unknown = std::string(field);
        });
    return unknown;
}

std::optional<std::string> MailTemplate::Validate(std::string_view subject, std::string_view body) {
    if (common::IsBlank(subject)) return "Subiectul mesajului nu poate fi gol.";
    if (const auto field = FirstUnknownToken(subject)) return UnknownFieldMessage("Subiectul conține", *field);
    if (const auto field = FirstUnknownToken(body)) return UnknownFieldMessage("Textul mesajului conține", *field);
    return std::nullopt;
}

std::string MailTemplate::Render(std::string_view text, const MailTemplateValues& values) {
    std::string out;
    out.reserve(text.size() + values.firma.size());
    Scan(
        text, [&](std::string_view plain) { out += plain; },
        [&](std::string_view field) {
            const std::string name = common::ToLowerInvariant(field);
            if (name == kFields[0]) {
                out += common::Trim(values.firma);
            } else if (name == kFields[1]) {
                out += values.perioada;
            } else if (name == kFields[2]) {
                out += common::Trim(values.cabinet);
            } else {
                out += field;
            }
        });
    return out;
}

std::string MailTemplate::RenderSubject(std::string_view text, const MailTemplateValues& values) {
    const std::string rendered = Render(text, values);
    std::string line;
    line.reserve(rendered.size());
    bool after_space = false;
    for (const char c : rendered) {
        if (c == '\t' || c == '\n' || c == '\r') {
            if (!after_space) line += ' ';
            after_space = true;
            continue;
        }
        line += c;
        after_space = c == ' ';
    }
    return common::Trim(line);
}

std::string MailTemplate::RenderBody(std::string_view text, const MailTemplateValues& values) {
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return Render(lines, values);
}

}  // namespace tallyvane::email
