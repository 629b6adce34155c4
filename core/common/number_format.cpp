/*
 * Writes numbers by rounding them first, then cutting the plain decimal text at its point and
 * joining the parts again with the wanted separators. The public functions share one routine for
 * this and differ in the separators they pass. A double is first turned into an equal decimal and
 * takes the same path; fmt formats it only when that conversion fails.
 */
#include "core/common/number_format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>
#include <string_view>

namespace tallyvane::common {
namespace {

constexpr char kNoGrouping = '\0';

//! The .NET "N" and "F" formats of a decimal: rounded half away from zero to
//! `decimals` places, then padded with zeros to exactly that many.
std::string Format(const Decimal& value, int decimals, char decimal_separator, char group_separator) {
    if (decimals < 0) throw std::invalid_argument("The number of decimal places cannot be negative.");
    // A value with no more places than asked needs no rounding (and decimals
    // above 28 are then always the case).
    const Decimal rounded = decimals < value.Scale() ? value.Round(decimals, RoundingMode::AwayFromZero) : value;
    const std::string plain = rounded.ToString();  // "-1234.5": a rounded zero has no sign

    std::string_view digits = plain;
    const bool negative = digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // A whole number has no point: npos then takes all the digits as the integer part, and the
    // fraction stays empty.
    const std::size_t point = digits.find('.');
    const std::string_view integer = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);

    std::string text;
    text.reserve(integer.size() + integer.size() / 3 + static_cast<std::size_t>(decimals) + 2);
    if (negative) text.push_back('-');
    for (std::size_t i = 0; i < integer.size(); ++i) {
        // A separator goes where the digits still to come are a multiple of three: 1234567 gets
        // one before index 1 (6 left) and one before index 4 (3 left).
        if (group_separator != kNoGrouping && i != 0 && (integer.size() - i) % 3 == 0) text.push_back(group_separator);
        text.push_back(integer[i]);
    }
    if (decimals > 0) {
        text.push_back(decimal_separator);
        text.append(fraction);
        // After the rounding the fraction has at most `decimals` digits, so the subtraction cannot
        // wrap: 1.5 with 4 places adds three zeros.
        text.append(static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
    return text;
}

}  // namespace

std::string FormatNumber(const Decimal& value, int decimals) { return Format(value, decimals, ',', '.'); }

std::string FormatNumber(std::int64_t value, int decimals) { return Format(Decimal(value), decimals, ',', '.'); }

std::string FormatFixed(const Decimal& value, int decimals) { return Format(value, decimals, '.', kNoGrouping); }

std::string FormatFixed(double value, int decimals) {
    // Checked here too, because the fmt path below does not pass through Format.
    if (decimals < 0) throw std::invalid_argument("The number of decimal places cannot be negative.");
    char buffer[400];
    // With no precision given, to_chars writes the shortest text that reads back as the value. So
    // 1.005 with 2 rounds from "1.005" to "1.01", although the binary value lies just below the
    // half.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (std::isfinite(value) && error == std::errc()) {
        if (const auto exact = Decimal::TryParse(std::string_view(buffer, static_cast<std::size_t>(end - buffer)))) {
            return FormatFixed(*exact, decimals);
        }
    }
    return fmt::format("{:.{}f}", value, decimals);
}

std::string FormatUpToTwoPlaces(const Decimal& value, char decimal_separator) {
    // The two places are present at this point, so the trimming stops at the separator and keeps
    // the integer's own zeros: "100.00" becomes "100.", then "100".
    std::string text = Format(value, 2, decimal_separator, kNoGrouping);
    while (text.back() == '0') text.pop_back();
    if (text.back() == decimal_separator) text.pop_back();
    return text;
}

}  // namespace tallyvane::common
