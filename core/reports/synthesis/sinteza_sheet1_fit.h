#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tallyvane::reports {

//! Estimates from text lengths alone how many millimetres of the first A4
//! sheet stay free once the summary, the profit-and-loss figures and the
//! footer have wrapped, so the extended synthesis can draw lower charts
//! instead of spilling the sheet onto a second page. Nothing is laid out.
class SintezaSheet1Fit {
public:
    //! The free height in millimetres (negative when the sheet overflows);
    //! positive infinity when the sheet lacks its tiles, summary or charts, or
    //! they come out of order, so the caller keeps the tall charts.
    static double SlackMm(std::string_view sheet1_html, std::string_view footer_html);
    //! The rows beyond the first that `text` wraps to at `width` characters.
    static int ExtraRows(std::string_view text, int width);
    //! The plain text of every `<div class="<name>">` (exactly that opening
    //! tag), in document order: tags removed, character references decoded,
    //! blanks trimmed. A nested division ends the text at its own end tag.
    static std::vector<std::string> Divs(std::string_view html, std::string_view class_name);
    //! `html` with the character references the renderers write decoded
    //! (named ones for the markup characters and the blank, and every numeric one).
    static std::string DecodeEntities(std::string_view html);
};

}  // namespace tallyvane::reports
