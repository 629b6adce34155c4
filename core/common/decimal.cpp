#include "core/common/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace tallyvane::common {

//! The arithmetic below works on bare magnitudes; this is its only way in and
//! out of a Decimal, and the one place where a zero loses its minus sign.
struct DecimalParts {
    static UInt128 Magnitude(const Decimal& value) noexcept {
        return (static_cast<UInt128>(value.hi_) << 64) | value.lo_;
    }

    static Decimal Make(UInt128 magnitude, int scale, bool negative) noexcept {
        Decimal result;
        result.lo_ = static_cast<std::uint64_t>(magnitude);
        result.hi_ = static_cast<std::uint32_t>(magnitude >> 64);
        result.scale_ = static_cast<std::uint8_t>(scale);
        result.negative_ = negative && magnitude != 0;
        return result;
    }
};

namespace {

using Parts = DecimalParts;

constexpr int kMaxScale = Decimal::kMaxScale;
constexpr UInt128 kMaxMagnitude = (static_cast<UInt128>(1) << 96) - 1;
constexpr std::uint64_t kTenPow19 = 10'000'000'000'000'000'000ULL;

constexpr std::array<UInt128, 39> kPow10 = [] {
    std::array<UInt128, 39> powers{};
    UInt128 power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

[[noreturn]] void ThrowOverflow() {
    throw DecimalOverflowError("Value was either too large or too small for a Decimal.");
}

//! Unsigned 192-bit integer, least significant word first: the exact product of
//! two magnitudes, or an operand brought up to the other's scale, before it is
//! rounded back into 96 bits.
struct U192 {
    std::array<std::uint64_t, 3> w{};

    U192() = default;
    explicit U192(UInt128 value) : w{static_cast<std::uint64_t>(value), static_cast<std::uint64_t>(value >> 64), 0} {}

    bool IsZero() const { return (w[0] | w[1] | w[2]) == 0; }
    bool FitsMagnitude() const { return w[2] == 0 && (w[1] >> 32) == 0; }
    UInt128 Low128() const { return (static_cast<UInt128>(w[1]) << 64) | w[0]; }

    int BitLength() const {
        for (int i = 2; i >= 0; --i) {
            if (w[i] != 0) return i * 64 + 64 - __builtin_clzll(w[i]);
        }
        return 0;
    }

    //! The caller knows the product stays below 2^192.
    void MultiplyBy(std::uint64_t factor) {
        UInt128 carry = 0;
        for (auto& word : w) {
            const UInt128 product = static_cast<UInt128>(word) * factor + carry;
            word = static_cast<std::uint64_t>(product);
            carry = product >> 64;
        }
    }

    //! Divides in place and returns the remainder.
    std::uint64_t DivideBy(std::uint64_t divisor) {
        UInt128 remainder = 0;
        for (int i = 2; i >= 0; --i) {
            const UInt128 current = (remainder << 64) | w[i];
            const UInt128 quotient = current / divisor;
            w[i] = static_cast<std::uint64_t>(quotient);
            remainder = current - quotient * divisor;
        }
        return static_cast<std::uint64_t>(remainder);
    }

    //! The caller knows the sum stays below 2^192.
    void Add(const U192& other) {
        unsigned carry = 0;
        for (int i = 0; i < 3; ++i) {
            const UInt128 sum = static_cast<UInt128>(w[i]) + other.w[i] + carry;
            w[i] = static_cast<std::uint64_t>(sum);
            carry = static_cast<unsigned>(sum >> 64);
        }
    }

    //! The caller knows *this >= other.
    void Subtract(const U192& other) {
        unsigned borrow = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint64_t subtrahend = other.w[i];
            const std::uint64_t before = w[i];
            w[i] = before - subtrahend - borrow;
            borrow = (before < subtrahend || (before == subtrahend && borrow != 0)) ? 1 : 0;
        }
    }

    void Increment() {
        for (auto& word : w) {
            if (++word != 0) return;
        }
    }

    friend bool operator<(const U192& left, const U192& right) {
        for (int i = 2; i >= 0; --i) {
            if (left.w[i] != right.w[i]) return left.w[i] < right.w[i];
        }
        return false;
    }
};

//! Divides by 10^places, rounding half to even; `sticky` says that digits below
//! the value (already dropped) were not all zero.
void DivideByPowerOfTenToEven(U192& value, int places, bool sticky) {
    if (places <= 0) return;
    while (places > 19) {
        sticky |= value.DivideBy(kTenPow19) != 0;
        places -= 19;
        if (value.IsZero()) return;  // what is left lies below one half
    }
    const auto divisor = static_cast<std::uint64_t>(kPow10[places]);
    const std::uint64_t remainder = value.DivideBy(divisor);
    const std::uint64_t half = divisor / 2;
    if (remainder > half || (remainder == half && (sticky || (value.w[0] & 1) != 0))) value.Increment();
}

//! The exact value `value` × 10^-scale (scale >= 0) as a Decimal: unchanged when
//! it fits, otherwise rounded half to even at the largest scale (28 at most)
//! whose magnitude fits in 96 bits. Nullopt when even scale 0 does not fit.
std::optional<Decimal> TryFit(const U192& value, int scale, bool negative, bool sticky = false) {
    int places = std::max(0, scale - kMaxScale);
    if (places == 0 && value.FitsMagnitude()) return Parts::Make(value.Low128(), scale, negative);
    // A lower bound on the places to drop from the bit length (77/256 just
    // under log10 2), so that the loop below runs once or twice.
    const int bits = value.BitLength();
    if (bits > 96) places = std::max(places, (((bits - 97) * 77) >> 8) + 1);
    for (;; ++places) {
        if (places > scale) return std::nullopt;
        U192 rounded = value;
        DivideByPowerOfTenToEven(rounded, places, sticky);
        if (rounded.FitsMagnitude()) return Parts::Make(rounded.Low128(), scale - places, negative);
    }
}

Decimal Fit(const U192& value, int scale, bool negative) {
    const auto fitted = TryFit(value, scale, negative);
    if (!fitted) ThrowOverflow();
    return *fitted;
}

//! Multiplies by 10^places; false (with `magnitude` spoiled) as soon as the
//! result passes the largest magnitude.
bool TryScaleUp(UInt128& magnitude, int places) {
    while (places > 0) {
        const int step = std::min(places, 9);
        magnitude *= kPow10[step];
        if (magnitude > kMaxMagnitude) return false;
        places -= step;
    }
    return true;
}

U192 Multiply(UInt128 left, UInt128 right) {
    const auto left_low = static_cast<std::uint64_t>(left);
    const auto left_high = static_cast<std::uint64_t>(left >> 64);
    const auto right_low = static_cast<std::uint64_t>(right);
    const auto right_high = static_cast<std::uint64_t>(right >> 64);
    U192 product(static_cast<UInt128>(left_low) * right_low);
    // Each high half is under 2^32, so the cross terms sum to under 2^97.
    const UInt128 cross = static_cast<UInt128>(left_low) * right_high + static_cast<UInt128>(left_high) * right_low;
    const UInt128 middle = static_cast<UInt128>(product.w[1]) + static_cast<std::uint64_t>(cross);
    product.w[1] = static_cast<std::uint64_t>(middle);
    product.w[2] =
        static_cast<std::uint64_t>(cross >> 64) + static_cast<std::uint64_t>(middle >> 64) + left_high * right_high;
    return product;
}

Decimal Add(const Decimal& left, const Decimal& right, bool subtract) {
    const bool left_negative = left.IsNegative();
    const bool right_negative = right.IsNegative() != subtract;
    const UInt128 left_magnitude = Parts::Magnitude(left);
    const UInt128 right_magnitude = Parts::Magnitude(right);
    const int scale = std::max(left.Scale(), right.Scale());

    if (left.Scale() == right.Scale()) {
        if (left_negative == right_negative) {
            const UInt128 sum = left_magnitude + right_magnitude;
            if (sum <= kMaxMagnitude) return Parts::Make(sum, scale, left_negative);
            return Fit(U192(sum), scale, left_negative);
        }
        if (left_magnitude >= right_magnitude)
            return Parts::Make(left_magnitude - right_magnitude, scale, left_negative);
        return Parts::Make(right_magnitude - left_magnitude, scale, right_negative);
    }

    // Bring the operand with fewer places up to the other's scale: up to 190 bits.
    U192 aligned_left(left_magnitude);
    U192 aligned_right(right_magnitude);
    U192& widened = left.Scale() < scale ? aligned_left : aligned_right;
    for (int places = scale - std::min(left.Scale(), right.Scale()); places > 0;) {
        const int step = std::min(places, 19);
        widened.MultiplyBy(static_cast<std::uint64_t>(kPow10[step]));
        places -= step;
    }
    if (left_negative == right_negative) {
        aligned_left.Add(aligned_right);
        return Fit(aligned_left, scale, left_negative);
    }
    if (aligned_left < aligned_right) {
        aligned_right.Subtract(aligned_left);
        return Fit(aligned_right, scale, right_negative);
    }
    aligned_left.Subtract(aligned_right);
    return Fit(aligned_left, scale, left_negative);
}

Decimal MultiplyValues(const Decimal& left, const Decimal& right) {
    const UInt128 left_magnitude = Parts::Magnitude(left);
    const UInt128 right_magnitude = Parts::Magnitude(right);
    const int scale = left.Scale() + right.Scale();
    const bool negative = left.IsNegative() != right.IsNegative();
    constexpr UInt128 kMax32 = std::numeric_limits<std::uint32_t>::max();
    if (left_magnitude <= kMax32 && right_magnitude <= kMax32) {
        // .NET gives a bare 0 (scale 0) when two 32-bit magnitudes multiply to
        // more than 47 places: the product, below 2^64, rounds to nothing.
        if (scale > kMaxScale + 19) return Decimal();
        return Fit(U192(left_magnitude * right_magnitude), scale, negative);
    }
    const U192 product = Multiply(left_magnitude, right_magnitude);
    // Likewise a zero product of a wider operand loses its scale there.
    if (product.IsZero()) return Decimal();
    return Fit(product, scale, negative);
}

//! floor(2^96 / 10^n): the largest quotient that can take n more digits.
constexpr std::array<UInt128, 10> kScaleUpLimit = [] {
    std::array<UInt128, 10> limits{};
    for (int n = 0; n < 10; ++n) limits[n] = (static_cast<UInt128>(1) << 96) / kPow10[n];
    return limits;
}();

//! How many more digits (up to 9) the running quotient can take at `scale`
//! while it still fits in 96 bits and the scale stays within 28.
int SearchScale(UInt128 quotient, int scale) {
    if (scale <= kMaxScale - 9 && quotient <= kScaleUpLimit[9]) return 9;
    int places = std::min(8, kMaxScale - scale);
    while (places > 0 && quotient > kScaleUpLimit[places]) --places;
    // Still at a negative scale and no room left: the quotient is too large.
    if (places + scale < 0) ThrowOverflow();
    return places;
}

//! The quotient went one digit past 96 bits: drop a digit, rounding half to even.
int DropOverflowDigit(UInt128& quotient, int scale, bool sticky) {
    if (--scale < 0) ThrowOverflow();
    const auto digit = static_cast<unsigned>(quotient % 10);
    quotient /= 10;
    if (digit > 5 || (digit == 5 && (sticky || (quotient & 1) != 0))) ++quotient;
    return scale;
}

void StripTrailingZeros(UInt128& magnitude, int& scale) {
    while (scale > 0 && magnitude % 10 == 0) {
        magnitude /= 10;
        --scale;
    }
}

//! The division of System.Decimal: the exact quotient when it ends within 28
//! places, else as many digits as fit (up to 28 places), rounded half to even,
//! with trailing zeros of an inexact quotient dropped.
Decimal DivideValues(const Decimal& left, const Decimal& right) {
    const UInt128 divisor = Parts::Magnitude(right);
    if (divisor == 0) throw DecimalDivideByZeroError("Attempted to divide by zero.");
    int scale = left.Scale() - right.Scale();
    UInt128 quotient = Parts::Magnitude(left) / divisor;
    UInt128 remainder = Parts::Magnitude(left) % divisor;
    bool inexact = false;
    for (;;) {
        int places = 0;
        if (remainder == 0) {
            if (scale >= 0) break;
            places = std::min(9, -scale);
        } else {
            inexact = true;
            if (scale == kMaxScale || (places = SearchScale(quotient, scale)) == 0) {
                const UInt128 twice = remainder << 1;
                if (twice > divisor || (twice == divisor && (quotient & 1) != 0)) {
                    if (++quotient > kMaxMagnitude) scale = DropOverflowDigit(quotient, scale, true);
                }
                break;
            }
        }
        scale += places;
        quotient *= kPow10[places];
        if (quotient > kMaxMagnitude) ThrowOverflow();
        remainder *= kPow10[places];
        quotient += remainder / divisor;
        remainder %= divisor;
        if (quotient > kMaxMagnitude) {
            scale = DropOverflowDigit(quotient, scale, remainder != 0);
            break;
        }
    }
    if (inexact) StripTrailingZeros(quotient, scale);
    return Parts::Make(quotient, scale, left.IsNegative() != right.IsNegative());
}

enum class Direction { ToEven, AwayFromZero, ToZero, Down, Up };

Decimal RoundTo(const Decimal& value, int decimals, Direction direction) {
    if (decimals >= value.Scale()) return value;
    const UInt128 divisor = kPow10[value.Scale() - decimals];
    const UInt128 magnitude = Parts::Magnitude(value);
    UInt128 quotient = magnitude / divisor;
    const UInt128 remainder = magnitude - quotient * divisor;
    const UInt128 twice = remainder << 1;
    bool up = false;
    switch (direction) {
        case Direction::ToEven: up = twice > divisor || (twice == divisor && (quotient & 1) != 0); break;
        case Direction::AwayFromZero: up = twice >= divisor; break;
        case Direction::ToZero: break;
        case Direction::Down: up = remainder != 0 && value.IsNegative(); break;
        case Direction::Up: up = remainder != 0 && !value.IsNegative(); break;
    }
    if (up) ++quotient;
    return Parts::Make(quotient, decimals, value.IsNegative());
}

//! Digits of a magnitude written backwards from `end`; returns the first.
char* WriteDigits(UInt128 magnitude, char* end) {
    char* p = end;
    while (magnitude > std::numeric_limits<std::uint64_t>::max()) {
        auto chunk = static_cast<std::uint64_t>(magnitude % kTenPow19);
        magnitude /= kTenPow19;
        for (int i = 0; i < 19; ++i, chunk /= 10) *--p = static_cast<char>('0' + chunk % 10);
    }
    auto rest = static_cast<std::uint64_t>(magnitude);
    do {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    return p;
}

enum class ParseOutcome { Ok, Malformed, Overflow };

ParseOutcome ParseInvariant(std::string_view text, Decimal& result) noexcept {
    std::size_t i = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        ++i;
    }
    // The first 38 significant digits are kept exactly (10^38 < 2^127); the
    // rest only decide the rounding, through `sticky`.
    UInt128 digits = 0;
    int kept = 0;
    int scale = 0;
    bool any_digit = false;
    bool point = false;
    bool sticky = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return ParseOutcome::Malformed;
        any_digit = true;
        const int digit = c - '0';
        if (kept < 38) {
            if (digits != 0 || digit != 0) {
                digits = digits * 10 + digit;
                ++kept;
            }
            if (point) ++scale;
        } else {
            if (!point) --scale;
            sticky |= digit != 0;
        }
    }
    if (!any_digit) return ParseOutcome::Malformed;
    if (scale < 0) return ParseOutcome::Overflow;  // more than 38 integer digits
    const auto fitted = TryFit(U192(digits), scale, negative, sticky);
    if (!fitted) return ParseOutcome::Overflow;
    result = *fitted;
    return ParseOutcome::Ok;
}

std::uint64_t MixBits(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

Decimal Decimal::FromScaled(Int128 unscaled, int scale) {
    const bool negative = unscaled < 0;
    UInt128 magnitude = negative ? UInt128{0} - static_cast<UInt128>(unscaled) : static_cast<UInt128>(unscaled);
    if (scale >= 0) {
        if (scale <= kMaxScale && magnitude <= kMaxMagnitude) return Parts::Make(magnitude, scale, negative);
        return Fit(U192(magnitude), scale, negative);
    }
    if (magnitude == 0) return Decimal();
    if (scale < -kMaxScale || magnitude > kMaxMagnitude || !TryScaleUp(magnitude, -scale)) ThrowOverflow();
    return Parts::Make(magnitude, 0, negative);
}

Decimal Decimal::Parse(std::string_view text) {
    Decimal result;
    switch (ParseInvariant(text, result)) {
        case ParseOutcome::Ok: return result;
        case ParseOutcome::Overflow: ThrowOverflow();
        case ParseOutcome::Malformed: break;
    }
    throw std::invalid_argument("Not a number in the invariant form: \"" + std::string(text) + "\"");
}

std::optional<Decimal> Decimal::TryParse(std::string_view text) noexcept {
    Decimal result;
    if (ParseInvariant(text, result) != ParseOutcome::Ok) return std::nullopt;
    return result;
}

std::string Decimal::ToString() const {
    char buffer[64];
    char* const end = buffer + sizeof buffer;
    char* first = WriteDigits(Parts::Magnitude(*this), end);
    const int scale = scale_;
    while (end - first < scale + 1) *--first = '0';
    std::string text;
    text.reserve(static_cast<std::size_t>(end - first) + 2);
    if (negative_) text.push_back('-');
    text.append(first, end - scale);
    if (scale > 0) {
        text.push_back('.');
        text.append(end - scale, end);
    }
    return text;
}

Decimal Decimal::Abs() const noexcept { return Parts::Make(Parts::Magnitude(*this), scale_, false); }

Decimal Decimal::Round(int decimals, RoundingMode mode) const {
    if (decimals < 0 || decimals > kMaxScale) throw std::out_of_range("Decimal places must be between 0 and 28.");
    return RoundTo(*this, decimals, mode == RoundingMode::AwayFromZero ? Direction::AwayFromZero : Direction::ToEven);
}

Decimal Decimal::Truncate() const { return RoundTo(*this, 0, Direction::ToZero); }
Decimal Decimal::Floor() const { return RoundTo(*this, 0, Direction::Down); }
Decimal Decimal::Ceiling() const { return RoundTo(*this, 0, Direction::Up); }

std::int64_t Decimal::ToInt64() const {
    const UInt128 integer = Parts::Magnitude(*this) / kPow10[scale_];
    constexpr auto kLimit = static_cast<UInt128>(std::numeric_limits<std::int64_t>::max());
    if (integer > kLimit + (negative_ ? 1 : 0)) {
        throw DecimalOverflowError("Value was either too large or too small for an Int64.");
    }
    const auto bits = static_cast<std::uint64_t>(integer);
    return static_cast<std::int64_t>(negative_ ? 0 - bits : bits);
}

double Decimal::ToDouble() const {
    // Both operands exact in a double, so the one division rounds correctly.
    static constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (hi_ == 0 && lo_ < (std::uint64_t{1} << 53) && static_cast<std::size_t>(scale_) < kExactPowers.size()) {
        const double value = static_cast<double>(lo_) / kExactPowers[scale_];
        return negative_ ? -value : value;
    }
    const std::string text = ToString();
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::size_t Decimal::Hash() const noexcept {
    UInt128 magnitude = Parts::Magnitude(*this);
    int scale = scale_;
    if (magnitude == 0) return 0;
    StripTrailingZeros(magnitude, scale);
    const auto low = static_cast<std::uint64_t>(magnitude);
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    return static_cast<std::size_t>(MixBits(
        low ^ MixBits(high ^ (static_cast<std::uint64_t>(scale) << 1) ^ static_cast<std::uint64_t>(negative_))));
}

Decimal Decimal::operator-() const noexcept { return Parts::Make(Parts::Magnitude(*this), scale_, !negative_); }

Decimal& Decimal::operator+=(const Decimal& other) { return *this = Add(*this, other, false); }
Decimal& Decimal::operator-=(const Decimal& other) { return *this = Add(*this, other, true); }
Decimal& Decimal::operator*=(const Decimal& other) { return *this = MultiplyValues(*this, other); }
Decimal& Decimal::operator/=(const Decimal& other) { return *this = DivideValues(*this, other); }

int Decimal::Compare(const Decimal& left, const Decimal& right) noexcept {
    if (left.negative_ != right.negative_) return left.negative_ ? -1 : 1;
    UInt128 left_magnitude = Parts::Magnitude(left);
    UInt128 right_magnitude = Parts::Magnitude(right);
    int order = 0;
    // Align to the larger scale; a magnitude pushed past 96 bits is the larger one.
    if (left.scale_ < right.scale_ && !TryScaleUp(left_magnitude, right.scale_ - left.scale_)) {
        order = 1;
    } else if (right.scale_ < left.scale_ && !TryScaleUp(right_magnitude, left.scale_ - right.scale_)) {
        order = -1;
    } else {
        order = left_magnitude < right_magnitude ? -1 : (left_magnitude > right_magnitude ? 1 : 0);
    }
    return left.negative_ ? -order : order;
}

}  // namespace tallyvane::common
