#pragma once

#include <cstdint>
#include <string>

#include "core/common/decimal.h"

//! Numbers as text, built in rather than taken from a system locale so that
//! every computer prints the same figures.
namespace tallyvane::common {

//! The "N<decimals>" number format of the "ro-RO" culture: groups of three
//! digits separated by ".", decimal separator ",", exactly `decimals` places,
//! a leading "-" for negatives; halves round away from zero, and a value that
//! rounds to zero prints without sign. 1234567.891 with 2 gives "1.234.567,89";
//! 1234.5 with 0 gives "1.235"; -0.001 with 2 gives "0,00".
//! A negative `decimals` throws std::invalid_argument.
std::string FormatNumber(const Decimal& value, int decimals);
std::string FormatNumber(std::int64_t value, int decimals);

//! The invariant "F<decimals>" format for CSV and JSON: "." separator, no
//! grouping, otherwise as FormatNumber: 1234.5 with 2 gives "1234.50".
std::string FormatFixed(const Decimal& value, int decimals);
//! The same for a double, read as the shortest decimal text that reads back
//! as it: 12.5 with 0 gives "13", 0.25 with 1 gives "0.3". A value beyond the
//! decimal range, or not finite, is formatted without that rounding.
std::string FormatFixed(double value, int decimals);

//! The "0.##" format: at most two places, halves away from zero, no trailing
//! zeros and no grouping, with `decimal_separator` between the integer and the
//! fraction: 2.50 gives "2.5", 10.004 gives "10", 0.125 with ',' gives "0,13".
std::string FormatUpToTwoPlaces(const Decimal& value, char decimal_separator);

}  // namespace tallyvane::common
