// The height sheet one of the extended synthesis needs, read from the lengths
// of its variable texts: every figure below is a measured millimetre height of
// a line or a wrap in the printed page.

#include "core/reports/synthesis/sinteza_sheet1_fit.h"

#include <charconv>
#include <limits>

#include "core/common/regex.h"
#include "core/common/text.h"
#include "core/common/utf8.h"

namespace tallyvane::reports {

namespace {

// The room from which SlackMm subtracts what the texts use. The constants named as widths and
// thresholds count characters, while the others are heights.
constexpr double kBaseSlack = 77.5;
constexpr double kLongKpiSubLine = 3.2;
// Thresholds are compared with a strict greater-than, so a sub-line of exactly 50 characters still
// costs nothing.
constexpr std::size_t kKpiSubLineThreshold = 50;
constexpr double kSummaryLine = 5.33;
constexpr double kSummaryWrap = 4.49;
constexpr int kSummaryLineWidth = 136;
constexpr double kExtraPnlPart = 13.2;
// Charged in three cases: once for a block of at most two figures, for a caption over its
// threshold, and for each further row inside a figure.
constexpr double kPnlRow = 3.2;
constexpr std::size_t kFigureCaptionThreshold = 32;
constexpr int kFigureRowWidth = 46;
constexpr double kFooterSecondLine = 3.9;
constexpr double kLongFooterSecondLine = 3.0;
constexpr std::size_t kFooterLineThreshold = 195;

// A function-local static, so the pattern is compiled on first use and shared by later calls.
const common::Regex& Tag() {
    static const common::Regex pattern("<[^>]+>");
    return pattern;
}

// The bracket after `fig` accepts a closing quote or a space, so figures with further classes
// match too, while a class that merely starts with `fig` does not.
const common::Regex& FigureOpener() {
    static const common::Regex pattern(R"(<div class="fig[ "])");
    return pattern;
}

// Counts decoded characters instead of bytes, since widths are in characters: a letter such as ș
// takes two bytes in UTF-8 but counts once.
std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += common::DecodeUtf8At(text, at).length) ++count;
    return count;
}

// `from` must not exceed `to`, because the unsigned difference would wrap. The result is a view
// into `html` and lives no longer than it.
std::string_view Slice(std::string_view html, std::size_t from, std::size_t to) { return html.substr(from, to - from); }

//! The parts of a profit-and-loss block that follow each figure's opening tag.
std::vector<std::string> FigureParts(std::string_view block) {
    // The regular expression marks every opener with a character no markup
    // holds, and the text is cut there; what precedes the first is dropped.
    constexpr char kMark = '\x1f';
    const std::string marked = FigureOpener().ReplaceAll(block, [](const auto&) { return std::string(1, kMark); });
    std::vector<std::string> parts;
    std::size_t at = marked.find(kMark);
    while (at != std::string::npos) {
        const std::size_t next = marked.find(kMark, at + 1);
        // The last part has no following mark and runs to the end of the block.
        parts.emplace_back(marked.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1));
        at = next;
    }
    return parts;
}

}  // namespace

// Rows beyond the first that a text fills at `width` characters a row. At width 136, 136
// characters give 135 / 136 = 0 and 137 give 1. The empty case returns early because `length - 1`
// would wrap around. `width` must be positive.
int SintezaSheet1Fit::ExtraRows(std::string_view text, int width) {
    const std::size_t length = Length(text);
    if (length == 0) return 0;
    return static_cast<int>((length - 1) / static_cast<std::size_t>(width));
}

// Decodes in a single pass, so `&amp;lt;` becomes `&lt;` and is not decoded again. Anything not
// recognised is copied unchanged, byte by byte.
std::string SintezaSheet1Fit::DecodeEntities(std::string_view html) {
    static constexpr std::pair<std::string_view, char32_t> kNamed[] = {
        {"amp", U'&'},   {"lt", U'<'},    {"gt", U'>'},     {"quot", U'"'},   {"apos", U'\''}, {"nbsp", U'\u00A0'},
        {"ndash", U'–'}, {"mdash", U'—'}, {"middot", U'·'}, {"hellip", U'…'}, {"bull", U'•'},
    };
    std::string out;
    out.reserve(html.size());
    for (std::size_t at = 0; at < html.size();) {
        const std::size_t semicolon = html[at] == '&' ? html.find(';', at) : std::string_view::npos;
        // The limit leaves at most nine characters for the name, so a bare ampersand is not paired
        // with a distant semicolon.
        if (semicolon != std::string_view::npos && semicolon - at <= 10) {
            const std::string_view name = html.substr(at + 1, semicolon - at - 1);
            std::optional<char32_t> decoded;
            if (name.size() > 1 && name[0] == '#') {
                const bool hex = name[1] == 'x' || name[1] == 'X';
                const std::string_view digits = name.substr(hex ? 2 : 1);
                std::uint32_t value = 0;
                const auto [end, error] =
                    std::from_chars(digits.data(), digits.data() + digits.size(), value, hex ? 16 : 10);
                // The number must use up all its digits and be a valid code point other than zero;
                // surrogates are refused as well. `&#x20AC;` gives 0x20AC and passes, while
                // `&#12a;` stops at the letter and stays as text.
                if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
                    value <= 0x10FFFF && (value < 0xD800 || value > 0xDFFF) && value != 0)
                    decoded = static_cast<char32_t>(value);
            } else {
                for (const auto& [known, c] : kNamed)
                    if (known == name) decoded = c;
            }
            if (decoded) {
                common::AppendUtf8(out, *decoded);
                at = semicolon + 1;
                continue;
            }
        }
        out += html[at++];
    }
    return out;
}

// Returns the plain texts of the divs whose class attribute is exactly `class_name`. A text ends
// at the first closing div tag, so these divs must not contain others.
std::vector<std::string> SintezaSheet1Fit::Divs(std::string_view html, std::string_view class_name) {
    const std::string opener = "<div class=\"" + std::string(class_name) + "\">";
    std::vector<std::string> texts;
    std::size_t at = 0;
    while (true) {
        const std::size_t open = html.find(opener, at);
        if (open == std::string_view::npos) break;
        const std::size_t start = open + opener.size();
        const std::size_t close = html.find("</div>", start);
        if (close == std::string_view::npos) break;
        // Tags go before entities are decoded; the other way round, a decoded `<` in the text
        // could be taken for the start of a tag.
        const std::string plain =
            Tag().ReplaceAll(Slice(html, start, close), [](const auto&) { return std::string(); });
        texts.push_back(common::Trim(DecodeEntities(plain)));
        at = close;
    }
    return texts;
}

// Subtracts the height of each variable text from the base. A negative result means that the texts
// take more than the base allows.
double SintezaSheet1Fit::SlackMm(std::string_view sheet1_html, std::string_view footer_html) {
    constexpr auto npos = std::string_view::npos;
    const std::size_t kpis = sheet1_html.find(R"(<div class="kpis">)");
    const std::size_t summary = sheet1_html.find(R"(<div class="summary">)");
    const std::size_t charts = sheet1_html.find(R"(<div class="charts3">)");
    // Without the three sections in this order nothing can be measured, and infinity tells the
    // caller that there is no shortage of room.
    if (kpis == npos || summary == npos || charts == npos || !(kpis < summary && summary < charts))
        return std::numeric_limits<double>::infinity();
    std::size_t summary_end = sheet1_html.find(R"(<div class="card">)", summary);
    if (summary_end == npos) summary_end = charts;

    double used = 0;
    // One long sub-line is enough to charge the extra height, and further ones add nothing, hence
    // the break.
    for (const std::string& sub : Divs(Slice(sheet1_html, kpis, summary), "u")) {
        if (Length(sub) > kKpiSubLineThreshold) {
            used = kLongKpiSubLine;
            break;
        }
    }
    // A 300-character line has 299 / 136 = 2 extra rows and costs 5.33 + 2 × 4.49 = 14.31 mm. An
    // empty line still costs its 5.33.
    for (const std::string& line : Divs(Slice(sheet1_html, summary, summary_end), "ln"))
        used += kSummaryLine + (line.empty() ? 0.0 : kSummaryWrap * ExtraRows(line, kSummaryLineWidth));

    const std::size_t pnl = sheet1_html.find(R"(<div class="pnl">)", summary);
    if (pnl != npos && pnl < charts) {
        // The block ends at its first chart, or at the charts section if no chart comes before
        // that.
        std::size_t block_end = sheet1_html.find(R"(<div class="chart">)", pnl + 1);
        if (block_end == npos || block_end >= charts) block_end = charts;
        const std::vector<std::string> parts = FigureParts(Slice(sheet1_html, pnl, block_end));
        if (parts.size() <= 2) {
            used += kPnlRow;
        } else {
            // The first two figures are covered by the base, so five figures add 3 × 13.2 = 39.6
            // mm before their own rows are counted.
            used += kExtraPnlPart * static_cast<double>(parts.size() - 2);
            for (const std::string& part : parts) {
                const std::vector<std::string> captions = Divs(part, "k");
                if (!captions.empty() && Length(captions.front()) > kFigureCaptionThreshold) used += kPnlRow;
                const std::vector<std::string> lines = Divs(part, "u");
                // The first sub-line is free. Three sub-lines of which one wraps once give 2 + 1 =
                // 3 rows, or 9.6 mm; a figure without sub-lines starts at -1 and is raised to zero
                // below.
                int rows = static_cast<int>(lines.size()) - 1;
                for (const std::string& line : lines) rows += ExtraRows(line, kFigureRowWidth);
                used += kPnlRow * std::max(rows, 0);
            }
        }
    }

    const std::vector<std::string> second_lines = Divs(footer_html, "l2");
    if (!second_lines.empty()) {
        used += kFooterSecondLine;
        // A first second-line of over 195 characters brings the footer's share to 3.9 + 3.0 = 6.9
        // mm.
        if (Length(second_lines.front()) > kFooterLineThreshold) used += kLongFooterSecondLine;
    }
    return kBaseSlack - used;
}

}  // namespace tallyvane::reports
