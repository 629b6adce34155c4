#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/email/mail_template_values.h"

namespace tallyvane::email {

//! The subject and body of client messages: plain text with the fields
//! {firma}, {perioada} and {cabinet}, letter case ignored. A field is any
//! "{...}" without braces or line breaks inside; the scan goes left to right
//! without overlaps, so "{}" and "{ firma}" are fields, unknown ones.
class MailTemplate {
public:
    //! The fields a template may use, in the order the messages name them.
    static constexpr std::string_view kFields[] = {"{firma}", "{perioada}", "{cabinet}"};

    //! The first problem of the two templates as the settings tab shows it
    //! (a blank subject, then an unknown field of the subject, then one of the
    //! body); none when both can be used. An empty body is allowed.
    static std::optional<std::string> Validate(std::string_view subject, std::string_view body);
    //! The first field that is not one of kFields; none when there is none.
    static std::optional<std::string> FirstUnknownToken(std::string_view text);
    //! Every known field replaced: the firm's and the office's names trimmed,
    //! the period label as it is; unknown fields stay as written.
    static std::string Render(std::string_view text, const MailTemplateValues& values);
    //! Rendered onto one line: tabs and line breaks become one space (none
    //! after a space), and the ends are trimmed.
    static std::string RenderSubject(std::string_view text, const MailTemplateValues& values);
    //! Rendered with the template's CR LF and CR line breaks made LF.
    static std::string RenderBody(std::string_view text, const MailTemplateValues& values);
};

}  // namespace tallyvane::email
