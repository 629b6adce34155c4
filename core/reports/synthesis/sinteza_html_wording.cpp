// The wording every synthesis renderer shares: escaping, whole lei,
// percentages, SVG numbers, month lists, and the text colour on the office's
// accent.

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/number_format.h"
#include "core/common/ro_culture.h"
#include "core/common/utf8.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/reports/synthesis/sinteza_model.h"

namespace tallyvane::reports {

using common::Decimal;
using namespace std::chrono;

// Reads one code point per turn, because a byte-wise loop would cut multi-byte letters in two.
// Each turn appends exactly one piece, so an ampersand written by the escape itself is not escaped
// again.
std::string SintezaHtml::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size();) {
        const common::Utf8Char c = common::DecodeUtf8At(text, at);
        switch (c.code_point) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&#39;"; break;
            default:
                // Decimal references go to U+00A0 through U+00FF and to everything above U+FFFF;
                // other characters are copied as their original bytes. So "â" (U+00E2) becomes
                // "&#226;", while "ă" (U+0103) passes unchanged.
                if ((c.code_point >= 0xA0 && c.code_point <= 0xFF) || c.code_point > 0xFFFF)
                    out += fmt::format("&#{};", static_cast<std::uint32_t>(c.code_point));
                else
                    out.append(text.substr(at, c.length));
        }
        at += c.length;
    }
    return out;
}

std::string SintezaHtml::WholeLei(const Decimal& amount) { return common::FormatNumber(amount, 0); }

// Judges the printed text, not the amount: 0.4 lei prints as "0" and therefore counts as zero.
bool SintezaHtml::CountsAsZero(std::string_view whole_lei) { return whole_lei == "0" || whole_lei == "-0"; }

bool SintezaHtml::CountsAsNegative(std::string_view whole_lei) {
    return whole_lei.starts_with('-') && whole_lei != "-0";
}

// The singular follows the rounded text: 1.4 prints as "1" and takes "leu", 1.5 prints as "2" and
// takes "lei".
std::string_view SintezaHtml::LeiWord(std::string_view whole_lei) {
    return whole_lei == "1" || whole_lei == "-1" ? "leu" : "lei";
}

std::string SintezaHtml::MoneyLei(const Decimal& amount) {
    std::string text = WholeLei(amount);
    // The view points at a string literal, not into `text`, so it stays valid while `text` grows
    // below.
    const std::string_view word = LeiWord(text);
    text += ' ';
    text += word;
    return text;
}

std::string SintezaHtml::Pct(const Decimal& value) {
    // One decimal without grouping: the "N1" text with its group dots taken out.
    std::string text = common::FormatNumber(value, 1);
    // The decimal mark is a comma, so removing dots touches the grouping alone: "1.234,6" becomes
    // "1234,6".
    std::erase(text, '.');
    return text + "%";
}

std::string SintezaHtml::N(double value) {
    std::string text = common::FormatFixed(value, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    // Has to follow the ".0" cut: a tiny negative written "-0.0" is "-0" only after it.
    if (text == "-0") text = "0";
    return text;
}

std::string SintezaHtml::Label(double x, double y, const std::optional<std::string>& text) {
    return fmt::format(R"svg(<text x="{}" y="{}" font-size="8" fill="var(--muted)" text-anchor="middle">{}</text>)svg",
                       N(x), N(y), Escape(text.value_or("")));
}

std::string SintezaHtml::MonthsProse(std::span<const year_month_day> dates) {
    std::vector<year_month_day> months;
    for (const year_month_day date : dates) months.push_back(date.year() / date.month() / 1);
    // Every date now stands on day 1, so sorting puts repeated months side by side, which unique
    // needs.
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    if (months.empty()) return {};
    const bool one_year =
        std::all_of(months.begin(), months.end(), [&](year_month_day m) { return m.year() == months.back().year(); });
    std::string out;
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (i > 0) out += i + 1 == months.size() ? " și " : ", ";
        out += common::RoCulture::MonthName(months[i].month());
        // A shared year is written once, after the last month; with mixed years each month carries
        // its own.
        if (!one_year || i + 1 == months.size()) out += fmt::format(" {}", static_cast<int>(months[i].year()));
    }
    return out;
}

std::vector<year_month_day> SintezaHtml::MonthRange(year_month_day first, year_month_day last) {
    std::vector<year_month_day> months;
    // Starting from day 1 keeps each step a valid date, where 31 January plus a month would not
    // be. It also includes the month of `last` whatever its day.
    for (year_month_day m = first.year() / first.month() / 1; m <= last; m = m + std::chrono::months(1))
        months.push_back(m);
    return months;
}

std::optional<std::int64_t> SintezaHtml::RoundedPct(const Kpi& tile) {
    if (!tile.delta_pct) return std::nullopt;
    // Turns the fraction into percent before rounding: 0.015 becomes 1.5, then 2.
    const Decimal whole = (*tile.delta_pct * Decimal(100)).Round(0, common::RoundingMode::AwayFromZero);
    return std::stoll(whole.ToString());
}

bool SintezaHtml::EndsOnQuarterEnd(year_month_day date) {
    const unsigned month = static_cast<unsigned>(date.month());
    return month % 3 == 0 && date == year_month_day{date.year() / date.month() / last};
}

std::string SintezaHtml::OnAccent(std::string_view accent) {
    const double luminance = RelativeLuminance(accent);
    for (const std::string_view candidate : {std::string_view("#fff"), std::string_view("#16263f")}) {
        if (ContrastRatio(luminance, RelativeLuminance(candidate)) >= 4.5) return std::string(candidate);
    }
    // Reached by mid tones such as #888888, on which neither candidate gets to 4.5.
    return "#000";
}

double SintezaHtml::RelativeLuminance(std::string_view hex) {
    // Drops all leading '#'. The min covers an empty or all-'#' text, where npos would make substr
    // throw out_of_range.
    std::string digits(hex.substr(std::min(hex.find_first_not_of('#'), hex.size())));
    if (digits.size() == 3) digits = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
    // Checked before stoi, which would quietly read "1g" as 1.
    const bool valid = digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](char c) {
                           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                       });
    if (!valid) throw std::invalid_argument(fmt::format("Not a #rrggbb colour: '{}'. (Parameter 'hex')", hex));
    const auto channel = [&](int index) {
        const double c = std::stoi(digits.substr(static_cast<std::size_t>(index) * 2, 2), nullptr, 16) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(0) + 0.7152 * channel(1) + 0.0722 * channel(2);
}

// Symmetric in its arguments: 1 for equal luminances, 1.05 / 0.05 = 21 for white against black.
double SintezaHtml::ContrastRatio(double first, double second) {
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

}  // namespace tallyvane::reports
