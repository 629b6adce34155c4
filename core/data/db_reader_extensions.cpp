/*
 * Turns loosely typed columns into the strings, dates, Decimals and 32-bit integers that callers
 * want. The readers for nullable columns test IsDBNull before calling a typed getter, while the
 * loose number readers fetch the value once with GetValue and let std::visit choose the conversion
 * for the type it holds. The helpers in the unnamed namespace do the number parsing and range
 * checks for those loose readers. Failures leave as exceptions: std::invalid_argument for
 * malformed text, an overflow error for a value out of range, InvalidCastException for a column
 * that holds no number. No state is kept between calls.
 */
#include "core/data/db_reader_extensions.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "core/common/text.h"
#include "core/data/invalid_cast_exception.h"

namespace tallyvane::data {

namespace {

// The largest Decimal: 2^96 - 1.
constexpr double kDecimalMax = 79228162514264337593543950335.0;

// Being noreturn lets ParseDecimalText end in this call without a return statement.
[[noreturn]] void ThrowFormat() { throw std::invalid_argument("Input string was not in a correct format."); }
[[noreturn]] void ThrowInt32Overflow() {
    throw std::overflow_error("Value was either too large or too small for an Int32.");
}

//! A binary floating-point value with `digits` significant decimal digits,
//! without trailing zeros (0.1 stays 0.1, 100.0 becomes 100).
common::Decimal DecimalFromBinary(double value, int digits) {
    // NaN compares false with everything, so it needs the isfinite test. As a double, kDecimalMax
    // rounds up to 2^96, one more than the largest Decimal, hence >= and not >.
    if (!std::isfinite(value) || std::fabs(value) >= kDecimalMax) {
        throw common::DecimalOverflowError("Value was either too large or too small for a Decimal.");
    }
    if (value == 0) return common::Decimal();
    // d.dddde±x: the significant digits and the power of ten of the first.
    const std::string text = fmt::format("{:.{}e}", value, digits - 1);
    // Traced for 0.1 with 15 digits: the text is 1.00000000000000e-01, the mantissa
    // 100000000000000, the exponent -1 and the scale 15 - 1 + 1 = 15. Dropping 14 zeros leaves 1
    // with scale 1, which is 0.1.
    const auto e = text.find('e');
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') mantissa += text[i];
    }
    const int exponent = std::stoi(text.substr(e + 1));
    int scale = digits - 1 - exponent;
    // Stops at scale 0, so the zeros of a whole number stay: 100.0 ends as 100 with scale 0. For
    // 1e20 the scale starts at -6 and nothing is dropped.
    while (scale > 0 && mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
        --scale;
    }
    // The loop above kept digits only, so the sign is put back here. At most 15 digits are asked
    // for, which fit a 64-bit integer.
    const std::int64_t unscaled = std::stoll(mantissa) * (value < 0 ? -1 : 1);
    return common::Decimal::FromScaled(unscaled, scale);
}

//! An invariant number: white space around, a leading sign, group commas
//! before the decimal point, a point.
common::Decimal ParseDecimalText(std::string_view text) {
    std::string trimmed = common::Trim(text);
    std::string digits;
    std::size_t i = 0;
    if (!trimmed.empty() && (trimmed[0] == '+' || trimmed[0] == '-')) digits += trimmed[i++];
    bool after_point = false;
    for (; i < trimmed.size(); ++i) {
        const char c = trimmed[i];
        // A comma is skipped only before the point and after a digit; any other one is copied and
        // left for TryParse to judge. Group sizes are not checked: 1,234.5 gives 1234.5, and 12,34
        // gives 1234.
        if (c == ',' && !after_point && digits.size() > 0 && std::isdigit(static_cast<unsigned char>(digits.back()))) {
            continue;
        }
        if (c == '.') after_point = true;
        digits += c;
    }
    if (digits.starts_with('+')) digits.erase(0, 1);
    if (const auto value = common::Decimal::TryParse(digits)) return *value;
    ThrowFormat();
}

// The range is tested before the cast because converting an out-of-range floating-point value to
// an integer is undefined. NaN would pass both comparisons, so callers must keep it out.
std::int32_t Int32OrOverflow(long double value) {
    if (value < static_cast<long double>(std::numeric_limits<std::int32_t>::min()) ||
        value > static_cast<long double>(std::numeric_limits<std::int32_t>::max())) {
        ThrowInt32Overflow();
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t ParseInt32Text(std::string_view text) {
    std::string trimmed = common::Trim(text);
    std::string_view digits = trimmed;
    // std::from_chars accepts a minus sign but no plus.
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);
    if (digits.empty() || digits[0] == '+') ThrowFormat();
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Tested before the overflow: text with anything after its digits, such as 12.5, is a format
    // error however large the number is.
    if (end != digits.data() + digits.size()) ThrowFormat();
    if (error == std::errc::result_out_of_range) ThrowInt32Overflow();
    if (error != std::errc()) ThrowFormat();
    // Text such as 3000000000 fits 64 bits and is refused only here, with the same error as a
    // number too long for 64 bits.
    return Int32OrOverflow(static_cast<long double>(value));
}

}  // namespace

std::string DbReaderExtensions::GetStringTrimmed(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return {};
    std::string text = row.GetString(ordinal);
    // CHAR padding is ASCII blanks: drop those in place, and leave the rarer
    // Unicode white space to the full rule.
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || (text[end - 1] >= '\t' && text[end - 1] <= '\r'))) --end;
    text.resize(end);
    // In UTF-8 a last byte from 0x80 up ends a multi-byte character, possibly a Unicode space. An
    // ASCII last byte is already known not to be white space.
    if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0x80) return common::TrimEnd(text);
    return text;
}

// Only a database null gives nullopt; a column of blanks gives an empty string.
std::optional<std::string> DbReaderExtensions::GetStringTrimmedOrNull(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return GetStringTrimmed(row, ordinal);
}

std::optional<std::string> DbReaderExtensions::GetStringStrippedOrNull(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return common::Trim(row.GetString(ordinal));
}

// The null test comes first because GetDecimal throws InvalidCastException on a null column.
std::optional<common::Decimal> DbReaderExtensions::GetDecimalOrNull(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetDecimal(ordinal);
}

std::optional<DbDateTime> DbReaderExtensions::GetDateTimeOrNull(const DbRow& row, int ordinal) {
    if (row.IsDBNull(ordinal)) return std::nullopt;
    return row.GetDateTime(ordinal);
}

std::optional<std::chrono::year_month_day> DbReaderExtensions::GetDateOrNull(const DbRow& row, int ordinal) {
    const std::optional<DbDateTime> value = GetDateTimeOrNull(row, ordinal);
    if (!value) return std::nullopt;
    // floor, unlike a plain duration cast, also works before 1970: 1969-12-31 13:00 stays on that
    // day and does not move to 1970-01-01.
    return std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(*value));
}

common::Decimal DbReaderExtensions::GetDecimalLoose(const DbRow& row, int ordinal) {
    const DbValue value = row.GetValue(ordinal);
    return std::visit(
        [&](const auto& v) -> common::Decimal {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return common::Decimal();
            } else if constexpr (std::is_same_v<T, common::Decimal>) {
                return v;
            } else if constexpr (std::is_same_v<T, double>) {
                return DecimalFromBinary(v, 15);
            } else if constexpr (std::is_same_v<T, float>) {
                return DecimalFromBinary(v, 7);
            } else if constexpr (std::is_same_v<T, bool>) {
                // bool is itself an integral type, so this branch must stand before the integral
                // one to be reached.
                return common::Decimal(v ? 1 : 0);
            } else if constexpr (std::is_integral_v<T>) {
                return common::Decimal(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (common::IsBlank(v)) return common::Decimal();
                return ParseDecimalText(v);
            } else {
                throw InvalidCastException(
                    fmt::format("Column {} holds a {}, not a number.", ordinal, TypeName(value)));
            }
        },
        value);
}

std::int32_t DbReaderExtensions::GetInt32Loose(const DbRow& row, int ordinal) {
    const DbValue value = row.GetValue(ordinal);
    return std::visit(
        [&](const auto& v) -> std::int32_t {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return 0;
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? 1 : 0;
            } else if constexpr (std::is_integral_v<T>) {
                return Int32OrOverflow(static_cast<long double>(v));
            } else if constexpr (std::is_same_v<T, common::Decimal>) {
                // Dropping the fraction first makes 7.9 give 7 and -7.9 give -7, unlike the
                // rounding of doubles below.
                return Int32OrOverflow(static_cast<long double>(v.Truncate().ToInt64()));
            } else if constexpr (std::is_floating_point_v<T>) {
                // Keeps NaN away from Int32OrOverflow, whose comparisons would let it through.
                if (!std::isfinite(v)) ThrowInt32Overflow();
                // The default rounding mode sends halves to the even neighbour.
                return Int32OrOverflow(std::nearbyint(static_cast<long double>(v)));
            } else if constexpr (std::is_same_v<T, std::string>) {
                if (common::IsBlank(v)) return 0;
                return ParseInt32Text(v);
            } else {
                throw InvalidCastException(
                    fmt::format("Column {} holds a {}, not a number.", ordinal, TypeName(value)));
            }
        },
        value);
}

// The pair is not validated: a null month reads as 0, which gives a year_month whose ok() is
// false.
std::chrono::year_month DbReaderExtensions::GetYearMonthLoose(const DbRow& row, int year_ordinal) {
    return std::chrono::year{GetInt32Loose(row, year_ordinal)} /
           std::chrono::month{static_cast<unsigned>(GetInt32Loose(row, year_ordinal + 1))};
}

}  // namespace tallyvane::data
