/*
 * Prints dates and month names in Romanian from tables compiled into the program. Both Format
 * overloads give a date and a time of day to FormatParts, which walks the pattern once, copies
 * literal text and passes each run of a pattern letter to AppendField. ShortDate, ShortDateTime
 * and YearMonth are fixed patterns over Format. No state is kept between calls, and a refused
 * pattern throws, dropping the text built so far.
 */
#include "core/common/ro_culture.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>
#include <unicode/utf8.h>

#include "core/common/argument_error.h"
#include "core/common/text_case.h"

namespace tallyvane::common {
namespace {

using namespace std::chrono;

// As ICU's Romanian data (CLDR) names them; the .NET "ro-RO" culture uses the same.
constexpr std::array<std::string_view, 12> kMonthNames = {"ianuarie",   "februarie", "martie",    "aprilie",
                                                          "mai",        "iunie",     "iulie",     "august",
                                                          "septembrie", "octombrie", "noiembrie", "decembrie"};
// "mai" is already the whole name and takes no full stop, and "sept." has four letters, so the
// width is not fixed.
constexpr std::array<std::string_view, 12> kAbbreviatedMonthNames = {"ian.", "feb.", "mar.",  "apr.", "mai",  "iun.",
                                                                     "iul.", "aug.", "sept.", "oct.", "nov.", "dec."};

// Turns months 1 to 12 into table indexes 0 to 11. A std::chrono::month can hold other numbers,
// such as 13, so the check must come before a table is indexed.
size_t MonthIndex(month m) {
    if (!m.ok()) throw ArgumentOutOfRange("month", "A month is numbered 1 to 12.");
    return static_cast<unsigned>(m) - 1;
}

// `digits` is a minimum width: 5 with 2 gives "05", while 14 with 1 still gives "14".
void AppendNumber(std::string& out, long long value, size_t digits) {
    fmt::format_to(std::back_inserter(out), "{:0{}}", value, digits);
}

// Appends the field a run of `count` equal pattern letters stands for.
void AppendField(std::string& out, char letter, size_t count, const year_month_day& date,
                 const hh_mm_ss<seconds>& time) {
    switch (letter) {
        case 'd':
            if (count > 2) break;
            return AppendNumber(out, static_cast<unsigned>(date.day()), count);
        case 'M':
            if (count == 3) return out.append(RoCulture::AbbreviatedMonthName(date.month())), void();
            if (count >= 4) return out.append(RoCulture::MonthName(date.month())), void();
            return AppendNumber(out, static_cast<unsigned>(date.month()), count);
        case 'y': {
            const int year = static_cast<int>(date.year());
            // One or two letters keep the last two digits, so 2005 gives "5" for y and "05" for
            // yy; from three letters on the full year is padded, 999 as "0999" for yyyy.
            return AppendNumber(out, count <= 2 ? year % 100 : year, count);
        }
        case 'H':
            if (count > 2) break;
            return AppendNumber(out, time.hours().count(), count);
        case 'm':
            if (count > 2) break;
            return AppendNumber(out, time.minutes().count(), count);
        case 's':
            if (count > 2) break;
            return AppendNumber(out, time.seconds().count(), count);
        default: break;
    }
    throw std::invalid_argument(fmt::format("Unsupported date pattern field '{}'", std::string(count, letter)));
}

// Includes letters AppendField has no case for, such as h and f, so that they are refused there;
// left out here, they would be copied as literal text.
bool IsPatternLetter(char c) { return std::string_view("dMyHmsfFhtzKg").find(c) != std::string_view::npos; }

std::string FormatParts(const year_month_day& date, const hh_mm_ss<seconds>& time, std::string_view pattern) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'' || c == '"') {
            const size_t close = pattern.find(c, i + 1);
            // Without a closing quote the rest of the pattern is text; `end + 1` then lies past
            // the size and the loop stops.
            const size_t end = close == std::string_view::npos ? pattern.size() : close;
            out.append(pattern.substr(i + 1, end - i - 1));
            i = end + 1;
        } else if (c == '\\' && i + 1 < pattern.size()) {
            out.push_back(pattern[i + 1]);
            i += 2;
        } else if (IsPatternLetter(c)) {
            size_t count = 1;
            while (i + count < pattern.size() && pattern[i + count] == c) ++count;
            AppendField(out, c, count, date, time);
            i += count;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

}  // namespace

std::string_view RoCulture::MonthName(month m) { return kMonthNames[MonthIndex(m)]; }

std::string_view RoCulture::AbbreviatedMonthName(month m) { return kAbbreviatedMonthNames[MonthIndex(m)]; }

std::string RoCulture::Format(local_seconds time, std::string_view pattern) {
    // Rounding down, not towards zero, keeps the time of day from going negative before 1970: one
    // second before the epoch is 1969-12-31 23:59:59.
    const auto day = floor<days>(time);
    return FormatParts(year_month_day(day), hh_mm_ss<seconds>(time - day), pattern);
}

std::string RoCulture::Format(year_month_day date, std::string_view pattern) {
    return FormatParts(date, hh_mm_ss<seconds>(seconds(0)), pattern);
}

std::string RoCulture::ShortDate(year_month_day date) { return Format(date, "dd.MM.yyyy"); }

std::string RoCulture::ShortDateTime(local_seconds time) { return Format(time, "dd.MM.yyyy, HH:mm"); }

// The day only completes the date; the pattern does not print it.
std::string RoCulture::YearMonth(year_month month) { return Format(month / day(1), "yyyy-MM"); }

std::string RoCulture::Capitalize(std::string_view text) {
    if (text.empty()) return std::string(text);
    // Romanian has no casing rules of its own, so the culture's upper case of a
    // single character is the invariant one.
    int32_t first_length = 0;
    [[maybe_unused]] UChar32 c;
    // Moves first_length past the first code point, two bytes for "ș", so the split falls between
    // characters. The macro reads a byte before it checks the length, so empty text has to return
    // earlier.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), first_length, static_cast<int32_t>(text.size()), c);
    const auto split = static_cast<size_t>(first_length);
    return ToUpperInvariant(text.substr(0, split)).append(text.substr(split));
}

}  // namespace tallyvane::common
