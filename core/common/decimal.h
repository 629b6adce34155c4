#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyvane::common {

//! 128-bit integers: Firebird 4 sends NUMERIC(38, x) as one, and the 96-bit
//! magnitude of a Decimal fits in one. `__extension__` keeps -Wpedantic quiet.
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

//! A Decimal result (or a conversion from one) whose magnitude does not fit:
//! above 79228162514264337593543950335, or beyond the target integer type.
class DecimalOverflowError : public std::overflow_error {
public:
    using std::overflow_error::overflow_error;
};

//! A Decimal divided by zero (0 / 0 included).
class DecimalDivideByZeroError : public std::domain_error {
public:
    using std::domain_error::domain_error;
};

//! How Round settles a value that lies exactly half way between two results.
enum class RoundingMode {
    ToEven,        //!< to the even neighbour (banker's rounding), the default
    AwayFromZero,  //!< 2.5 gives 3, -2.5 gives -3
};

//! Exact decimal number, the type of every amount: a 96-bit unsigned magnitude,
//! a sign and a scale of 0 to 28 decimal places, with the arithmetic results of
//! the .NET System.Decimal type the reports were first written against, so that
//! totals, rounding and printed figures come out digit for digit the same.
//!
//! The scale is part of the value's text and survives arithmetic: 1.50 + 1 is
//! 2.50, 1.5 * 1.10 is 1.650. Comparisons and hashing ignore trailing zeros
//! (1.50 == 1.5). A zero is never negative: -0.00 is kept as 0.00.
class Decimal {
public:
    static constexpr int kMaxScale = 28;

    //! Zero, scale 0.
    constexpr Decimal() noexcept = default;

    //! Any integer, scale 0. Implicit, so that `total == 0` and `amount * 2` read
    //! as they would with a built-in number.
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Decimal(T value) noexcept {  // NOLINT(google-explicit-constructor)
        if constexpr (std::signed_integral<T>) {
            negative_ = value < 0;
            lo_ = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        } else {
            lo_ = static_cast<std::uint64_t>(value);
        }
    }

    //! The number unscaled × 10^-scale, for scaled integers such as Firebird's
    //! NUMERIC and DECIMAL columns: FromScaled(12345, 2) is 123.45 and
    //! FromScaled(500, 2) is 5.00 (the scale is kept). Firebird describes such a
    //! column with a negative sqlscale: pass -sqlscale here. A negative scale
    //! multiplies (FromScaled(5, -3) is 5000). Past 28 places, or when the
    //! magnitude exceeds 96 bits, the value is rounded to even at the largest
    //! scale that fits; an integer part that cannot fit throws DecimalOverflowError.
    static Decimal FromScaled(Int128 unscaled, int scale);
    template <std::integral T>
    requires(!std::same_as<T, bool>) static Decimal FromScaled(T unscaled, int scale) {
        return FromScaled(static_cast<Int128>(unscaled), scale);
    }

    //! Reads the invariant form: an optional '+' or '-', digits, and an optional
    //! '.' with more digits (at least one digit in all; no blanks, no group
    //! separators, no exponent). The scale is the number of digits after the
    //! point: "1.2300" has scale 4. Digits past what fits (29 significant, 28
    //! places) are rounded to even. Throws std::invalid_argument on malformed
    //! text and DecimalOverflowError when the integer part is too large.
    static Decimal Parse(std::string_view text);
    //! As Parse, but nullopt instead of an exception.
    static std::optional<Decimal> TryParse(std::string_view text) noexcept;

    //! The invariant text with every place of the scale: "1.2300", "-0.50",
    //! "100". A zero has no sign.
    std::string ToString() const;

    //! Number of decimal places, 0 to 28.
    int Scale() const noexcept { return scale_; }
    bool IsZero() const noexcept { return lo_ == 0 && hi_ == 0; }
    //! True below zero only (a zero is never negative).
    bool IsNegative() const noexcept { return negative_; }
    //! -1, 0 or 1.
    int Sign() const noexcept { return IsZero() ? 0 : (negative_ ? -1 : 1); }
    Decimal Abs() const noexcept;

    //! Rounded to `decimals` places (0 to 28, else std::out_of_range); the result
    //! has that scale. A value with no more places than asked comes back as it is
    //! (1.5 rounded to 2 places stays 1.5), as .NET's Math.Round does.
    Decimal Round(int decimals = 0, RoundingMode mode = RoundingMode::ToEven) const;
    //! The integer part, toward zero, scale 0.
    Decimal Truncate() const;
    //! The largest integer not above the value, scale 0.
    Decimal Floor() const;
    //! The smallest integer not below the value, scale 0.
    Decimal Ceiling() const;

    //! The integer part (toward zero); DecimalOverflowError outside int64.
    std::int64_t ToInt64() const;
    //! Nearest double, for chart axes and spreadsheet cells only: never compute
    //! money with it.
    double ToDouble() const;

    //! Equal for values that compare equal (1.50 and 1.5).
    std::size_t Hash() const noexcept;

    Decimal operator-() const noexcept;
    Decimal& operator+=(const Decimal& other);
    Decimal& operator-=(const Decimal& other);
    Decimal& operator*=(const Decimal& other);
    //! Throws DecimalDivideByZeroError for a zero divisor.
    Decimal& operator/=(const Decimal& other);

    friend Decimal operator+(Decimal left, const Decimal& right) { return left += right; }
    friend Decimal operator-(Decimal left, const Decimal& right) { return left -= right; }
    friend Decimal operator*(Decimal left, const Decimal& right) { return left *= right; }
    friend Decimal operator/(Decimal left, const Decimal& right) { return left /= right; }

    friend bool operator==(const Decimal& left, const Decimal& right) noexcept { return Compare(left, right) == 0; }
    //! Weak: 1.50 and 1.5 are equivalent yet print differently.
    friend std::weak_ordering operator<=>(const Decimal& left, const Decimal& right) noexcept {
        return Compare(left, right) <=> 0;
    }

private:
    static int Compare(const Decimal& left, const Decimal& right) noexcept;

    // Sixteen bytes, like the .NET type: magnitude = hi_ * 2^64 + lo_.
    std::uint64_t lo_ = 0;
    std::uint32_t hi_ = 0;
    std::uint8_t scale_ = 0;
    bool negative_ = false;

    friend struct DecimalParts;
};

}  // namespace tallyvane::common

template <>
struct std::hash<tallyvane::common::Decimal> {
    std::size_t operator()(const tallyvane::common::Decimal& value) const noexcept { return value.Hash(); }
};
