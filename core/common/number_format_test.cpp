/*
 * Pins the printed text of decimals, integers and doubles with tables of value, places and
 * expected result. The rows gather where the formatting can go wrong: halves, values that round to
 * zero, carries into a new digit group, padding, and the ends of the number ranges. Each failure
 * message carries the row's value, since one loop runs many rows.
 */
#include "core/common/number_format.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include <gtest/gtest.h>

namespace tallyvane::common {
namespace {

// The value is kept as text and parsed in the loop, because a double literal could not hold rows
// of 28 or 29 digits exactly.
struct Case {
    const char* value;
    int decimals;
    const char* expected;
};

TEST(NumberFormatTest, FormatNumberIsRomanianNWithHalvesAwayFromZero) {
    // -0.5 with 0 places goes to -1 while -0.49 goes to an unsigned 0. 999.995 carries through
    // every digit and gains a group separator it did not have before rounding. The last row has 28
    // places and is asked for 30, so it is padded with two zeros and not rounded.
    const Case cases[] = {
        {"1234567.891", 2, "1.234.567,89"},
        {"1234.5", 0, "1.235"},
        {"-1234.5", 2, "-1.234,50"},
        {"-0.001", 2, "0,00"},
        {"-0.5", 0, "-1"},
        {"-0.49", 0, "0"},
        {"0", 2, "0,00"},
        {"0.125", 2, "0,13"},
        {"-0.125", 2, "-0,13"},
        {"2.5", 0, "3"},
        {"999.995", 2, "1.000,00"},
        {"-999999.995", 2, "-1.000.000,00"},
        {"123", 0, "123"},
        {"1234", 0, "1.234"},
        {"123456", 0, "123.456"},
        {"-123456.7", 0, "-123.457"},
        {"4.975", 4, "4,9750"},
        {"1.5", 4, "1,5000"},
        {"79228162514264337593543950335", 0, "79.228.162.514.264.337.593.543.950.335"},
        {"7.9228162514264337593543950335", 2, "7,92"},
        {"0.0000000000000000000000000001", 30, "0,000000000000000000000000000100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber(Decimal::Parse(c.value), c.decimals), c.expected) << c.value << " N" << c.decimals;
    }
}

TEST(NumberFormatTest, FormatNumberOfIntegers) {
    EXPECT_EQ(FormatNumber(std::int64_t{1234}, 2), "1.234,00");
    EXPECT_EQ(FormatNumber(std::int64_t{-5}, 0), "-5");
    EXPECT_EQ(FormatNumber(std::int64_t{0}, 0), "0");
    // The smallest 64-bit integer has no positive counterpart in its type, so dropping the sign
    // before the conversion to a decimal would overflow.
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::min(), 0), "-9.223.372.036.854.775.808");
    EXPECT_EQ(FormatNumber(std::numeric_limits<std::int64_t>::max(), 1), "9.223.372.036.854.775.807,0");
}

TEST(NumberFormatTest, FormatFixedIsInvariantWithoutGrouping) {
    const Case cases[] = {
        {"1234.5", 2, "1234.50"}, {"-1234567.891", 2, "-1234567.89"},
        {"-0.004", 2, "0.00"},    {"2.5", 0, "3"},
        {"0.001", 0, "0"},        {"12", 3, "12.000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatFixed(Decimal::Parse(c.value), c.decimals), c.expected) << c.value << " F" << c.decimals;
    }
}

TEST(NumberFormatTest, UpToTwoPlacesDropsTrailingZerosAndTheSeparator) {
    // 10.004 rounds to 10.00 and loses both zeros and the separator, while 100 must keep the zeros
    // of its integer part.
    const std::tuple<const char*, char, const char*> cases[] = {
        {"2.50", ',', "2,5"}, {"10.004", ',', "10"},    {"0.125", ',', "0,13"},          {"100", '.', "100"},
        {"-0.004", '.', "0"}, {"-1.005", '.', "-1.01"}, {"1234567.8", '.', "1234567.8"}, {"2.25", '.', "2.25"},
    };
    for (const auto& [value, separator, expected] : cases) {
        EXPECT_EQ(FormatUpToTwoPlaces(Decimal::Parse(value), separator), expected) << value;
    }
}

TEST(NumberFormatTest, FormatFixedOfADoubleRoundsHalvesAwayFromZero) {
    // 12.5 and 62.25 are exact in binary and tell the two roundings apart: half to even would give
    // 12 and 62.2. 1e30 lies beyond the decimal range, so the digits of its binary value are
    // printed.
    const std::tuple<double, int, std::string_view> cases[] = {
        {12.5, 0, "13"},   {13.5, 0, "14"},    {-12.5, 0, "-13"},
        {0.25, 1, "0.3"},  {62.25, 1, "62.3"}, {1.0 / 3, 1, "0.3"},
        {2.0 / 3, 0, "1"}, {-0.04, 1, "0.0"},  {1e30, 0, "1000000000000000019884624838656"},
    };
    for (const auto& [value, decimals, expected] : cases) {
        EXPECT_EQ(FormatFixed(value, decimals), expected) << value << " F" << decimals;
    }
}

TEST(NumberFormatTest, NegativeDecimalsAreRefused) {
    // Both calls reach the check in Format, which comes before any rounding.
    EXPECT_THROW(FormatNumber(Decimal(1), -1), std::invalid_argument);
    EXPECT_THROW(FormatFixed(Decimal(1), -1), std::invalid_argument);
}

}  // namespace
}  // namespace tallyvane::common
