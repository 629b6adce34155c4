/*
 * Pins down Decimal's arithmetic, rounding, parsing and conversions, largely through tables of
 * decimal text. Operands enter through Decimal::Parse and results leave through ToString, so one
 * string comparison covers sign, digits and scale together. The arithmetic tables run through
 * ExpectOperations and Apply, which turn the two arithmetic exceptions into text so that failing
 * operations sit in the same table as ordinary ones. The remaining tests call the methods
 * directly, many of them over a local table. The tests share no mutable state and can run in any
 * order, but a change to Parse or ToString can upset many of them at once.
 */
#include "core/common/decimal.h"

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

namespace tallyvane::common {

// GoogleTest finds this through argument-dependent lookup when it prints a Decimal in a failure
// message, so it has to stay in Decimal's own namespace and outside the unnamed one below. Without
// it the message would show the object's raw bytes.
void PrintTo(const Decimal& value, std::ostream* out) { *out << value.ToString(); }

namespace {

// 2^96 - 1, the magnitude with all 96 bits set. The next integer, ending in 336, is the first that
// overflows.
constexpr const char* kMax = "79228162514264337593543950335";
// The sign is stored apart from the magnitude, so the range is symmetric, unlike that of int64.
constexpr const char* kMin = "-79228162514264337593543950335";
// This and the next marker share the expected column with real results. They cannot be mistaken
// for one, since a number's text holds only digits, a point and a minus sign.
constexpr const char* kOverflow = "overflow";
constexpr const char* kDivideByZero = "divide by zero";

// Parse throws on malformed text, so a typing slip in a table row ends the test with an exception.
Decimal D(std::string_view text) { return Decimal::Parse(text); }

// The text of a result keeps its scale, so one comparison checks value and scale.
struct OperationCase {
    const char* left;
    char op;
    const char* right;
    const char* expected;  // ToString of the result, or kOverflow / kDivideByZero
};

// Returns the result's text, or the marker of the exception that was thrown. The two exception
// types derive from different standard classes, so the order of the handlers does not matter. Any
// other exception, such as std::invalid_argument from a malformed operand, passes through to
// GoogleTest.
std::string Apply(const OperationCase& c) {
    try {
        // Parsing happens inside the try block, so an operand that is itself too large also yields
        // kOverflow. Keep operands within kMin and kMax, or a row may pass without reaching its
        // operator.
        const Decimal left = D(c.left);
        const Decimal right = D(c.right);
        switch (c.op) {
            case '+': return (left + right).ToString();
            case '-': return (left - right).ToString();
            case '*': return (left * right).ToString();
            case '/': return (left / right).ToString();
        }
    } catch (const DecimalOverflowError&) {
        return kOverflow;
    } catch (const DecimalDivideByZeroError&) {
        return kDivideByZero;
    }
    // Reached only when op is none of the four characters above; the text then fails the row's
    // comparison.
    return "unknown operator";
}

void ExpectOperations(const std::vector<OperationCase>& cases) {
    for (const auto& c : cases) {
        // Apply returns a std::string, so this compares characters and not pointers. EXPECT_EQ
        // does not stop the test, so one bad row leaves the later ones running, and the streamed
        // operands tell which row failed.
        EXPECT_EQ(Apply(c), c.expected) << c.left << ' ' << c.op << ' ' << c.right;
    }
}

// Operands are first brought to the larger scale, which is why -1.10 + 1.1 prints 0.00. The
// integers around 2^32 and 2^64 force a carry or borrow between the words of the magnitude.
TEST(DecimalTest, AdditionKeepsTheLargerScaleAndCarriesAcrossWords) {
    // Near the limit the rounding decides whether a sum fits. kMax + 0.4 rounds down to kMax, but
    // kMax + 0.5 is a tie whose even neighbour is 2^96, so it overflows. kMax - 0.5 and kMax - 1.5
    // are ties as well, and both settle on the even ...334, one from above and one from below.
    ExpectOperations({
        {"1.50", '+', "1", "2.50"},
        {"0.1", '+', "0.2", "0.3"},
        {"5", '-', "7.25", "-2.25"},
        {"-1.10", '+', "1.1", "0.00"},
        {"-1.1", '-', "-1.1", "0.0"},
        {"4294967295", '+', "1", "4294967296"},
        {"18446744073709551615", '+', "1", "18446744073709551616"},
        {"18446744073709551616", '-', "1", "18446744073709551615"},
        {"79228162514264337593543950334", '+', "1", kMax},
        {kMax, '-', "18446744073709551616", "79228162495817593519834398719"},
        {"-4294967296", '+', "4294967295.99", "-0.01"},
        // Aligning 1 to 28 places still fits in 96 bits.
        {"1", '+', "0.0000000000000000000000000001", "1.0000000000000000000000000001"},
        // 10 at 28 places does not: the sum drops a place, rounding half to even.
        {"10", '+', "0.0000000000000000000000000001", "10.000000000000000000000000000"},
        {"10", '+', "0.0000000000000000000000000005", "10.000000000000000000000000000"},
        {"10", '+', "0.0000000000000000000000000015", "10.000000000000000000000000002"},
        {"-10", '-', "0.0000000000000000000000000015", "-10.000000000000000000000000002"},
        // A carry out of 96 bits at equal scales drops a place the same way.
        {"7922816251426433759354395033.5", '+', "7922816251426433759354395033.5", "15845632502852867518708790067"},
        {"7922816251426433759354395033.5", '+', "7922816251426433759354395033.0", "15845632502852867518708790066"},
        {"7922816251426433759354395033.5", '+', "7922816251426433759354395033.4", "15845632502852867518708790067"},
        {kMax, '+', "0.4", kMax},
        {kMax, '-', "0.5", "79228162514264337593543950334"},
        {kMax, '-', "1.5", "79228162514264337593543950334"},
        {kMin, '+', "0.5", "-79228162514264337593543950334"},
        {kMax, '+', "1", kOverflow},
        {kMax, '+', "0.5", kOverflow},
        {kMin, '-', "1", kOverflow},
        {kMin, '+', kMin, kOverflow},
    });
}

// The unscaled magnitudes are multiplied and the scales added: -0.5 * 0.2 is 5 * 2 at scale 2,
// hence -0.10 with its zero kept. Places are given up only when the product exceeds 96 bits or 28
// places; kMax * 1.0 has to drop its one place to fit.
TEST(DecimalTest, MultiplicationAddsScalesAndRoundsWhatDoesNotFit) {
    // For the rounding rows, count in units of the 28th place: 0.0000000000000000000000000015 *
    // 0.1 is 1.5 units and goes to 2, the next row is 2.5 units and also goes to 2, and with -0.11
    // it is 2.75 units and goes to 3. Overflow is reported only when the integer part cannot fit,
    // as with 10^19 * 10^10 = 10^29.
    ExpectOperations({
        {"1.1", '*', "1.1", "1.21"},
        {"1.10", '*', "2", "2.20"},
        {"-0.5", '*', "0.2", "-0.10"},
        {"-0.5", '*', "-0.2", "0.10"},
        {"0.00", '*', "-5", "0.00"},
        {"4294967296", '*', "4294967296", "18446744073709551616"},
        {"4294967295", '*', "4294967295", "18446744065119617025"},
        {"18446744073709551615", '*', "4294967295", "79228162495817593515539431425"},
        {"1234567890123.4567890123", '*', "9876543210.987654321", "12193263113702179522496.119493"},
        {"1.0000000000000000000000000001", '*', "1.0000000000000000000000000001", "1.0000000000000000000000000002"},
        {kMax, '*', "0.1", "7922816251426433759354395033.5"},
        {kMax, '*', "1.0", kMax},
        {kMax, '*', "-1", kMin},
        // Past 28 places the product is rounded half to even.
        {"0.0000000000000000000000000015", '*', "0.1", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000025", '*', "0.1", "0.0000000000000000000000000002"},
        {"0.0000000000000000000000000025", '*', "-0.11", "-0.0000000000000000000000000003"},
        {"0.0000000001", '*', "0.0000000000000000001", "0.0000000000000000000000000000"},
        {"-0.0000000000000000000000000001", '*', "0.1", "0.0000000000000000000000000000"},
        // .NET's two bare zeros: two small operands at more than 47 places, and
        // a zero times a magnitude wider than 32 bits.
        {"0.0000000000000000000000000001", '*', "0.0000000000000000000000000001", "0"},
        {"0.00", '*', "123456789012345678", "0"},
        {kMax, '*', "1.1", kOverflow},
        {"10000000000000000000", '*', "10000000000", kOverflow},
        {"18446744073709551615", '*', "4294967297", kOverflow},
    });
}

// The scale of a quotient depends on whether the division comes out even at the starting scale.
// 1.000 / 4 is 1000 / 4 = 250 at scale 3, so 0.250 keeps its zero, while 5 / 2.5 would start at
// scale -1, has to be extended, and ends as a bare 2.
TEST(DecimalTest, DivisionGivesTheExactQuotientOrTwentyEightToTwentyNineDigits) {
    // Tiny quotients round half to even at the 28th place: one unit divided by 2 is half a unit
    // and gives 0, three units divided by 2 are 1.5 and give 2. A zero divisor is reported
    // whatever its scale and even when the dividend is zero.
    ExpectOperations({
        {"1", '/', "3", "0.3333333333333333333333333333"},
        {"2", '/', "3", "0.6666666666666666666666666667"},
        {"1", '/', "4", "0.25"},
        {"10", '/', "4", "2.5"},
        {"10", '/', "3", "3.3333333333333333333333333333"},
        {"100", '/', "3", "33.333333333333333333333333333"},
        {"1", '/', "7", "0.1428571428571428571428571429"},
        {"22", '/', "7", "3.1428571428571428571428571429"},
        {"-1", '/', "3", "-0.3333333333333333333333333333"},
        {"1", '/', "-8", "-0.125"},
        {"1", '/', "0.3", "3.3333333333333333333333333333"},
        {"1", '/', "0.00000000000000000003", "33333333333333333333.333333333"},
        // An exact quotient keeps the dividend's scale less the divisor's...
        {"4.00", '/', "2", "2.00"},
        {"1.000", '/', "4", "0.250"},
        {"6.0", '/', "2", "3.0"},
        {"0.00", '/', "5", "0.00"},
        {"1", '/', "0.0000000000000000000000000001", "10000000000000000000000000000"},
        // ...an inexact one is extended and then loses its trailing zeros.
        {"5", '/', "2.5", "2"},
        {"6", '/', "2.0", "3"},
        {"0", '/', "0.05", "0"},
        {"0.0000000000000000000000000001", '/', "2", "0"},
        {"0.0000000000000000000000000003", '/', "2", "0.0000000000000000000000000002"},
        {"1", '/', kMax, "0"},
        // Quotients across the 32- and 64-bit words.
        {"18446744073709551616", '/', "4294967296", "4294967296"},
        {kMax, '/', "18446744073709551616", "4294967295.9999999999999999999"},
        {kMax, '/', "3", "26409387504754779197847983445"},
        {kMax, '/', kMax, "1"},
        // Rounding carries the quotient to 2^96: one digit fewer.
        {"554.59713759985036315480765235", '/', "7", "79.22816251426433759354395034"},
        {kMax, '/', "0.1", kOverflow},
        {kMax, '/', "0.9", kOverflow},
        {"1", '/', "0", kDivideByZero},
        {"0", '/', "0", kDivideByZero},
        {"1", '/', "0.00", kDivideByZero},
    });
    // The quotient is cut to 28 threes and the product of that with 3 fits exactly, so nothing
    // rounds it back up to 1. Code that divides and then multiplies has to expect this.
    EXPECT_EQ((D("1") / D("3") * D("3")).ToString(), "0.9999999999999999999999999999");
}

// Walks one running value through the operators, so each expected text also depends on the scales
// left by the steps before it.
TEST(DecimalTest, CompoundAssignmentAndUnaryMinus) {
    Decimal total;
    for (const char* amount : {"10.25", "-3.5", "0.125"}) total += D(amount);
    EXPECT_EQ(total.ToString(), "6.875");
    // The plain integers here and in the division below go through the implicit constructor at
    // scale 0, so they add no places.
    total -= 1;
    // 5.875 * 2.0 adds the scales 3 and 1, which gives 11.7500 and not 11.75.
    total *= D("2.0");
    EXPECT_EQ(total.ToString(), "11.7500");
    total /= 4;
    EXPECT_EQ(total.ToString(), "2.9375");
    EXPECT_EQ((-total).ToString(), "-2.9375");
    EXPECT_EQ((-(-total)).ToString(), "2.9375");
    EXPECT_EQ((D("7") + 3).ToString(), "10");
}

TEST(DecimalTest, ComparisonsIgnoreTrailingZeros) {
    struct Case {
        const char* left;
        const char* right;
        // Sign of the comparison of left with right: -1, 0 or 1.
        int order;
    };
    const Case cases[] = {
        {"1.50", "1.5", 0},
        {"0", "-0.00", 0},
        {"100", "100.0000000000000000000000000", 0},
        {"-1", "0", -1},
        {"-2", "-1.5", -1},
        {"1.4999", "1.5", -1},
        {"0.0000000000000000000000000001", "0", 1},
        {"1.0000000000000000000000000001", "1", 1},
        {"-1.0000000000000000000000000001", "-1", -1},
        // Aligning the first to 1 place would pass 96 bits: it is the larger.
        {kMax, "7922816251426433759354395033.5", 1},
        {"7922816251426433759354395033.5", kMax, -1},
        {kMin, kMax, -1},
        {"4294967296", "4294967295.9999999999", 1},
    };
    for (const auto& c : cases) {
        const Decimal left = D(c.left);
        const Decimal right = D(c.right);
        // A std::weak_ordering can be compared only with a literal zero, so each check reduces it
        // to a bool and matches that with the expected order. The swapped comparison further down
        // catches an implementation that aligns scales correctly for one side only.
        EXPECT_EQ((left <=> right) < 0, c.order < 0) << c.left << " vs " << c.right;
        EXPECT_EQ((left <=> right) > 0, c.order > 0) << c.left << " vs " << c.right;
        EXPECT_EQ(left == right, c.order == 0) << c.left << " vs " << c.right;
        EXPECT_EQ((right <=> left) < 0, c.order > 0) << c.right << " vs " << c.left;
        if (c.order == 0) {
            // Equal values must hash alike or unordered containers would hold 1.5 and 1.50 as
            // separate keys. Unequal values may collide, so nothing is asserted for them.
            EXPECT_EQ(left.Hash(), right.Hash()) << c.left;
        }
    }
    EXPECT_TRUE(D("2.5") > 2);
    // An integer on the left works because the comparison is a friend taking two Decimals, so
    // either side can be converted.
    EXPECT_TRUE(0 == D("0.000"));
    const std::unordered_set<Decimal> amounts = {D("1.5"), D("1.50"), D("1.500"), D("-1.5"), D("0"), D("-0.0")};
    // The three left are 1.5, -1.5 and 0.
    EXPECT_EQ(amounts.size(), 3U);
}

// The modes differ only at an exact midpoint: 1.245 to 2 places gives 1.24 or 1.25, but
// 1.24500000001 is past the midpoint and gives 1.25 in both. They also agree when the even
// neighbour is the one farther from zero, as 3.5 to 4 and 9.995 to 10.00.
TEST(DecimalTest, RoundingModesAtMidpointsAndBeyond) {
    struct Case {
        const char* value;
        int decimals;
        const char* to_even;
        const char* away_from_zero;
    };
    const Case cases[] = {
        {"2.5", 0, "2", "3"},
        {"3.5", 0, "4", "4"},
        {"-2.5", 0, "-2", "-3"},
        {"-3.5", 0, "-4", "-4"},
        {"2.4999", 0, "2", "2"},
        {"2.5001", 0, "3", "3"},
        {"1.235", 2, "1.24", "1.24"},
        {"1.245", 2, "1.24", "1.25"},
        {"-1.245", 2, "-1.24", "-1.25"},
        {"1.24500000001", 2, "1.25", "1.25"},
        {"2.500", 0, "2", "3"},
        {"0.005", 2, "0.00", "0.01"},
        {"-0.4", 0, "0", "0"},
        {"-0.005", 2, "0.00", "-0.01"},
        {"9.995", 2, "10.00", "10.00"},
        {"1.5", 3, "1.5", "1.5"},
        {"7.9228162514264337593543950335", 0, "8", "8"},
        {"7.9228162514264337593543950335", 27, "7.922816251426433759354395034", "7.922816251426433759354395034"},
        {kMax, 0, kMax, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.value).Round(c.decimals).ToString(), c.to_even) << c.value << " to " << c.decimals;
        EXPECT_EQ(D(c.value).Round(c.decimals, RoundingMode::AwayFromZero).ToString(), c.away_from_zero)
            << c.value << " to " << c.decimals;
    }
    // Both arguments lie just outside the accepted 0 to 28.
    EXPECT_THROW(D("1.5").Round(-1), std::out_of_range);
    EXPECT_THROW(D("1.5").Round(29), std::out_of_range);
}

// Negative fractions tell the three apart: -2.7 truncates to -2, floors to -3 and has ceiling -2.
// Whole values such as 2.000 must not move, yet still lose their places.
TEST(DecimalTest, TruncateFloorAndCeilingGiveIntegers) {
    struct Case {
        const char* value;
        const char* truncate;
        const char* floor;
        const char* ceiling;
    };
    const Case cases[] = {
        {"2.7", "2", "2", "3"},   {"-2.7", "-2", "-3", "-2"},   {"-0.5", "0", "-1", "0"},
        {"2.000", "2", "2", "2"}, {"-2.000", "-2", "-2", "-2"}, {"7", "7", "7", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.value).Truncate().ToString(), c.truncate) << c.value;
        EXPECT_EQ(D(c.value).Floor().ToString(), c.floor) << c.value;
        EXPECT_EQ(D(c.value).Ceiling().ToString(), c.ceiling) << c.value;
    }
}

// Holds only for text already in the form ToString writes; spellings such as +1.5 or .5 change on
// the way and are covered by the next test.
TEST(DecimalTest, ParseAndToStringRoundTripWithTheScale) {
    for (const char* text : {"0", "0.00", "-0.50", "1.2300", "123", "-7", kMax, kMin, "0.0000000000000000000000000001",
                             "-0.0000000000000000000000000001", "12345678901234567890.12345678", "4294967296.5",
                             "18446744073709551616.25", "7.9228162514264337593543950335"}) {
        EXPECT_EQ(D(text).ToString(), text);
    }
}

// Surplus digits must be judged together, not one by one. With 28 places kept, a remainder of
// exactly 5 is a tie and goes to the even digit, but 50001 is above half and rounds up from zero
// to one unit.
TEST(DecimalTest, ParseNormalisesSignsAndRoundsSurplusDigits) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"+1.5", "1.5"},
        {"-0", "0"},
        {"-0.00", "0.00"},
        {".5", "0.5"},
        {"5.", "5"},
        {"007.50", "7.50"},
        {"0.00000000000000000000000000005", "0.0000000000000000000000000000"},
        {"0.00000000000000000000000000015", "0.0000000000000000000000000002"},
        {"0.000000000000000000000000000050001", "0.0000000000000000000000000001"},
        {"1.23456789012345678901234567890123", "1.2345678901234567890123456789"},
        {"0.0000000000000000000000000000000000000000", "0.0000000000000000000000000000"},
        {"79228162514264337593543950335.4", kMax},
        // 29 digits at one place would round up to 2^96: one place fewer.
        {"7922816251426433759354395033.55000000000000000000000000001", "7922816251426433759354395034"},
        // Beyond 38 significant digits the rest still decides the rounding.
        {"1.000000000000000000000000000050000000000000000000001", "1.0000000000000000000000000001"},
        {"1.000000000000000000000000000050000000000000000000000", "1.0000000000000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(D(c.text).ToString(), c.expected) << c.text;
    }
}

// The two kinds of failure keep separate exception types in Parse, while TryParse answers both
// with nullopt.
TEST(DecimalTest, ParseRefusesMalformedAndTooLargeText) {
    for (const char* text :
         {"", "-", "+", ".", "-.", "1.2.3", " 1", "1 ", "1e5", "1,5", "--1", "+-1", "0x10", "١", "1_000", "NaN"}) {
        EXPECT_THROW(Decimal::Parse(text), std::invalid_argument) << '"' << text << '"';
        EXPECT_FALSE(Decimal::TryParse(text).has_value()) << '"' << text << '"';
    }
    // The first text is a tie that rounds up to 2^96, whereas the same digits ending in .4 are
    // accepted as kMax in the test above.
    for (const char* text : {"79228162514264337593543950335.5", "79228162514264337593543950336",
                             "-100000000000000000000000000000", "123456789012345678901234567890123456789012345"}) {
        EXPECT_THROW(Decimal::Parse(text), DecimalOverflowError) << text;
        EXPECT_FALSE(Decimal::TryParse(text).has_value()) << text;
    }
    // ASSERT leaves the test here on failure, so the next line does not dereference an empty
    // optional.
    ASSERT_TRUE(Decimal::TryParse("-12.50").has_value());
    EXPECT_EQ(Decimal::TryParse("-12.50")->ToString(), "-12.50");
}

TEST(DecimalTest, ZeroIsNeverNegative) {
    // Each entry reaches zero by a different route: negation, parsing, subtraction,
    // multiplication, division, rounding, truncation and underflow. An operation that can produce
    // zero has to clear the sign itself, since IsNegative returns the stored flag unchecked.
    const Decimal cases[] = {
        -Decimal(),           D("-0.00"),
        D("1.5") - D("1.5"),  D("-2") * 0,
        Decimal(0) / D("-3"), D("-0.001").Round(2),
        D("-0.4").Truncate(), D("-0.0000000000000000000000000001") * D("0.1"),
    };
    for (const auto& zero : cases) {
        EXPECT_TRUE(zero.IsZero()) << zero.ToString();
        EXPECT_FALSE(zero.IsNegative()) << zero.ToString();
        EXPECT_EQ(zero.Sign(), 0);
        EXPECT_NE(zero.ToString().front(), '-') << zero.ToString();
        // The zeros carry different scales, so this also shows that the hash ignores scale.
        EXPECT_EQ(zero.Hash(), Decimal().Hash());
    }
}

TEST(DecimalTest, SignAbsAndScale) {
    EXPECT_EQ(D("-3.20").Sign(), -1);
    EXPECT_EQ(D("0.01").Sign(), 1);
    EXPECT_TRUE(D("-3.20").IsNegative());
    EXPECT_EQ(D("-3.20").Abs().ToString(), "3.20");
    EXPECT_EQ(D("3.20").Abs().ToString(), "3.20");
    EXPECT_EQ(D("-3.20").Scale(), 2);
    EXPECT_EQ(Decimal().ToString(), "0");
    EXPECT_EQ(Decimal().Scale(), 0);
}

// The constructor negates in unsigned arithmetic, so the lowest int64 needs no special case: its
// magnitude 2^63 has no positive int64 but fits in 64 unsigned bits. A narrow -7 widens to 2^64 -
// 7, and 0 minus that wraps to 7.
TEST(DecimalTest, IntegersConvertExactly) {
    EXPECT_EQ(Decimal(42).ToString(), "42");
    EXPECT_EQ(Decimal(-42).ToString(), "-42");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::max()).ToString(), "9223372036854775807");
    EXPECT_EQ(Decimal(std::numeric_limits<std::int64_t>::min()).ToString(), "-9223372036854775808");
    EXPECT_EQ(Decimal(std::numeric_limits<std::uint64_t>::max()).ToString(), "18446744073709551615");
    EXPECT_EQ(Decimal(static_cast<std::int16_t>(-7)).ToString(), "-7");
}

TEST(DecimalTest, FromScaledPlacesThePoint) {
    constexpr auto kInt64Max = std::numeric_limits<std::int64_t>::max();
    constexpr auto kInt64Min = std::numeric_limits<std::int64_t>::min();
    constexpr auto kInt128Max = std::numeric_limits<Int128>::max();
    constexpr auto kInt128Min = std::numeric_limits<Int128>::min();
    // There is no 128-bit literal, so 10^30 is built from two factors of 10^15. The cast must come
    // before the multiplication, which would overflow in 64 bits.
    constexpr Int128 kTenPow30 = static_cast<Int128>(1'000'000'000'000'000LL) * 1'000'000'000'000'000LL;
    struct Case {
        Int128 unscaled;
        int scale;
        const char* expected;
    };
    // At scale 30 two digits lie past the 28th place. An extra 5 is 0.05 of a unit and vanishes,
    // 51 is 0.51 and rounds up, and 50 is a tie that stays on the even zero. kInt128Min is there
    // because its magnitude, 2^127, has no positive Int128.
    const Case cases[] = {
        {12345, 2, "123.45"},
        {500, 2, "5.00"},
        {-5, 3, "-0.005"},
        {0, 2, "0.00"},
        {5, -3, "5000"},
        {0, -5, "0"},
        {kInt64Max, 0, "9223372036854775807"},
        {kInt64Min, 0, "-9223372036854775808"},
        {kInt64Min, 18, "-9.223372036854775808"},
        {kInt64Max, 28, "0.0000000009223372036854775807"},
        {kInt64Max, -9, "9223372036854775807000000000"},
        {kTenPow30 + 5, 30, "1.0000000000000000000000000000"},
        {kTenPow30 + 51, 30, "1.0000000000000000000000000001"},
        {-kTenPow30 - 50, 30, "-1.0000000000000000000000000000"},
        {kInt128Max, 10, "17014118346046923173168730372"},
        {kInt128Min, 38, "-1.7014118346046923173168730372"},
        {1, 40, "0.0000000000000000000000000000"},
        {(static_cast<Int128>(1) << 96) - 1, 0, kMax},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Decimal::FromScaled(c.unscaled, c.scale).ToString(), c.expected) << c.expected;
    }
    // Plain integer types pick the same overload.
    EXPECT_EQ(Decimal::FromScaled(std::int32_t{-12345}, 2).ToString(), "-123.45");
    EXPECT_EQ(Decimal::FromScaled(kInt64Max, 4).ToString(), "922337203685477.5807");

    EXPECT_THROW(Decimal::FromScaled(kInt128Max, 0), DecimalOverflowError);
    EXPECT_THROW(Decimal::FromScaled(kInt128Min, 0), DecimalOverflowError);
    EXPECT_THROW(Decimal::FromScaled(static_cast<Int128>(1) << 96, 0), DecimalOverflowError);
    // A negative scale multiplies, so this asks for 10^29, which is above kMax; 10^28 would still
    // fit.
    EXPECT_THROW(Decimal::FromScaled(1, -29), DecimalOverflowError);
    EXPECT_THROW(Decimal::FromScaled(kInt64Max, -11), DecimalOverflowError);
}

// The fraction is dropped before the range is checked, so 9223372036854775807.9 still converts
// although it lies above the int64 maximum. The negative side reaches one integer further than the
// positive.
TEST(DecimalTest, ToInt64TruncatesAndGuardsItsRange) {
    EXPECT_EQ(D("123.99").ToInt64(), 123);
    EXPECT_EQ(D("-123.99").ToInt64(), -123);
    EXPECT_EQ(D("9223372036854775807.9").ToInt64(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(D("-9223372036854775808.9").ToInt64(), std::numeric_limits<std::int64_t>::min());
    EXPECT_THROW(D("9223372036854775808").ToInt64(), DecimalOverflowError);
    EXPECT_THROW(D("-9223372036854775809").ToInt64(), DecimalOverflowError);
    // Its low 64 bits are all ones, so a conversion that ignored the high word would not notice
    // the overflow in full.
    EXPECT_THROW(D(kMax).ToInt64(), DecimalOverflowError);
}

TEST(DecimalTest, ToDoubleGivesTheNearestDouble) {
    // The comparisons are exact on purpose: a result one step away from the nearest double fails,
    // where a tolerance would hide it.
    EXPECT_EQ(D("0.1").ToDouble(), 0.1);
    EXPECT_EQ(D("-1234.56").ToDouble(), -1234.56);
    EXPECT_EQ(D("0.0000000000000000000000000001").ToDouble(), 1e-28);
    EXPECT_EQ(D("123456789012345678901234567.89").ToDouble(), 1.2345678901234568e26);
    // 2^96 - 1 needs more than a double's 53 bits, so the nearest double is 2^96 itself.
    EXPECT_EQ(D(kMin).ToDouble(), -7.922816251426434e28);
    EXPECT_EQ(Decimal().ToDouble(), 0.0);
}

}  // namespace
}  // namespace tallyvane::common
