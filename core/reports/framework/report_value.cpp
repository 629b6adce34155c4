/*
 * Writes a report value as text that does not depend on locale. InvariantText dispatches on the
 * kind of value held and hands dates, moments, time spans and doubles to the helpers above it,
 * while a list calls back into InvariantText for each element.
 */
#include "core/reports/framework/report_value.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace tallyvane::reports {

namespace {

using namespace std::chrono;

std::string DateText(year_month_day date) {
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

std::string DateTimeText(local_time<nanoseconds> moment) {
    // Flooring rather than truncating keeps moments before 1970 on the right day: one second
    // before the epoch gives 1969-12-31 and 23:59:59. Fractions of a second are dropped.
    const auto day = floor<days>(moment);
    const hh_mm_ss time(floor<seconds>(moment - day));
    return fmt::format("{} {:02}:{:02}:{:02}", DateText(year_month_day(day)), time.hours().count(),
                       time.minutes().count(), time.seconds().count());
}

//! .NET's constant ("c") form of a time span: [-][d.]hh:mm:ss[.fffffff].
std::string DurationText(nanoseconds span) {
    // One tick is 100 ns. The division truncates towards zero, so a span of -50 ns becomes zero
    // ticks and gets no minus sign.
    const auto ticks = span.count() / 100;
    const bool negative = ticks < 0;
    // Negating as unsigned avoids signed overflow.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    const std::uint64_t fraction = magnitude % kTicksPerSecond;
    const std::uint64_t total_seconds = magnitude / kTicksPerSecond;
    const std::uint64_t day_count = total_seconds / 86400;
    std::string text = negative ? "-" : "";
    if (day_count > 0) text += fmt::format("{}.", day_count);
    // For 93784.5 seconds the day count is 1 and the rest is 02:03:04, giving
    // "1.02:03:04.5000000".
    text += fmt::format("{:02}:{:02}:{:02}", total_seconds / 3600 % 24, total_seconds / 60 % 60, total_seconds % 60);
    if (fraction > 0) text += fmt::format(".{:07}", fraction);
    return text;
}

//! The shortest text that reads back as the same double, written the way
//! .NET's invariant culture writes it: plain digits for exponents -4 to 14,
//! otherwise "E+XX"/"E-XX".
std::string DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char buffer[64];
    // Without a precision, to_chars yields the fewest digits that read back exactly. It writes no
    // terminating null, so the end pointer sets the length.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, end - buffer);
    const auto e = scientific.find('e');
    std::string digits;
    for (const char c : scientific.substr(0, e)) {
        if (c >= '0' && c <= '9') digits += c;
    }
    const bool negative = scientific.front() == '-';
    int exponent = 0;
    // from_chars rejects a leading '+', so that sign is skipped, while '-' is left for it to
    // parse.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1), scientific.data() + scientific.size(),
                    exponent);
    std::string text = negative ? "-" : "";
    // The exponent places the point among the digits: 0.00012 is "12" with -4, so three zeros go
    // in front; 1500 is "15" with 3, so two zeros follow; 1234.5 is "12345" with 3, so the point
    // falls after four digits.
    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else if (static_cast<std::size_t>(exponent) + 1 >= digits.size()) {
            text += digits + std::string(exponent + 1 - digits.size(), '0');
        } else {
            text += digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
        }
        return text;
    }
    // For example, 1.5e-7 becomes "1.5E-07"; the exponent has at least two digits.
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    return text + fmt::format("E{}{:02}", exponent < 0 ? '-' : '+', std::abs(exponent));
}

}  // namespace

std::string ReportValue::InvariantText() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
        std::string operator()(const common::Decimal& amount) const { return amount.ToString(); }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        std::string operator()(double number) const { return DoubleText(number); }
        std::string operator()(year_month_day date) const { return DateText(date); }
        std::string operator()(local_time<nanoseconds> moment) const { return DateTimeText(moment); }
        std::string operator()(const DateTimeOffset& moment) const {
            const auto offset = moment.offset.count();
            // The sign is written separately, so -90 minutes splits into 1 and 30 and reads
            // "-01:30".
            const auto magnitude = std::abs(offset);
            return DateTimeText(moment.clock) +
                   fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
        }
        std::string operator()(TimeOfDay time) const {
            const hh_mm_ss t(floor<seconds>(time.since_midnight));
            return fmt::format("{:02}:{:02}:{:02}", t.hours().count(), t.minutes().count(), t.seconds().count());
        }
        std::string operator()(nanoseconds span) const { return DurationText(span); }
        std::string operator()(const ReportValueList& list) const {
            std::string text;
            for (std::size_t i = 0; i < list.size(); ++i) {
                // Empty elements keep their place: "a", empty, "b" gives "a||b".
                if (i > 0) text += '|';
                text += list[i].InvariantText();
            }
            return text;
        }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace tallyvane::reports
