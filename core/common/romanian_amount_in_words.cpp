/*
 * Spells a number by cutting it into groups of three digits. Lei adds the currency to Words, which
 * hands billions, millions and thousands to Scaled and the last three digits to Group; Scaled also
 * uses Group, and Group uses Unit for single digits. The feminine flag travels down this path
 * because the scale words take "doua" where lei take "doi". Range checks throw before a table is
 * indexed.
 */
#include "core/common/romanian_amount_in_words.h"

#include <array>

#include "core/common/argument_error.h"

namespace tallyvane::common {
namespace {

constexpr std::array<std::string_view, 10> kUnits = {"",      "unu",  "doi",   "trei", "patru",
                                                     "cinci", "sase", "sapte", "opt",  "noua"};
constexpr std::array<std::string_view, 10> kTeens = {"zece",        "unsprezece",    "doisprezece", "treisprezece",
                                                     "paisprezece", "cincisprezece", "saisprezece", "saptesprezece",
                                                     "optsprezece", "nouasprezece"};
// The first two entries are never read, as Group uses this table only from 20 on.
constexpr std::array<std::string_view, 10> kTens = {"",          "",        "douazeci",  "treizeci", "patruzeci",
                                                    "cincizeci", "saizeci", "saptezeci", "optzeci",  "nouazeci"};

constexpr std::int64_t kThousand = 1'000;
constexpr std::int64_t kMillion = 1'000'000;
constexpr std::int64_t kBillion = 1'000'000'000;

}  // namespace

std::string RomanianAmountInWords::Lei(std::int64_t amount) {
    if (amount <= 0) throw ArgumentOutOfRange("amount", "An OP pays a positive amount.");
    // Words(1) is "unu", which would give "unulei".
    if (amount == 1) return "unleu";
    return Words(amount) + "lei";
}

std::string RomanianAmountInWords::Words(std::int64_t n) {
    // The upper limit keeps the billions at 999 or less, which Scaled requires.
    if (n < 1 || n > 999'999'999'999) throw ArgumentOutOfRange("n", "Out of range for an OP amount.");
    std::string words;
    const std::int64_t billions = n / kBillion;
    // For 2 001 345 012, n / kMillion is 2001, and taking off 2 * 1000 leaves 1 million; the
    // thousands are 2 001 345 - 2001 * 1000 = 345, and the rest is 12.
    const std::int64_t millions = n / kMillion - billions * kThousand;
    const std::int64_t thousands = n / kThousand - (n / kMillion) * kThousand;
    const auto rest = static_cast<int>(n % kThousand);
    // A part that is zero must be skipped, as Scaled would still write "de" and the plural for it.
    if (billions > 0) words += Scaled(billions, "unmiliard", "miliarde");
    if (millions > 0) words += Scaled(millions, "unmilion", "milioane");
    if (thousands > 0) words += Scaled(thousands, "unamie", "mii");
    if (rest > 0) words += Group(rest, false);
    return words;
}

std::string RomanianAmountInWords::Scaled(std::int64_t count, std::string_view singular, std::string_view plural) {
    if (count == 1) return std::string(singular);
    if (count < 0 || count > 999) throw ArgumentOutOfRange("count", "A scaled count is 0 to 999.");
    const auto k = static_cast<int>(count);
    // The last two digits decide: with "mii", 19 gives "nouasprezecemii", 20 "douazecidemii", 100
    // "unasutademii" and 101 "unasutaunamii".
    const bool needs_de = k % 100 == 0 || k % 100 >= 20;
    return Group(k, true).append(needs_de ? "de" : "").append(plural);
}

std::string RomanianAmountInWords::Group(int k, bool feminine) {
    if (k < 0 || k > 999) throw ArgumentOutOfRange("k", "A group of words is 0 to 999.");
    std::string words;
    const int hundreds = k / 100;
    if (hundreds == 1) {
        words = "unasuta";
    } else if (hundreds == 2) {
        words = "douasute";
    } else if (hundreds > 2) {
        // The digits 3 to 9 have one form for both genders, so the flag makes no difference here.
        words = Unit(hundreds, false) + "sute";
    }
    const int rest = k % 100;
    if (rest >= 20) {
        words += kTens[rest / 10];
        if (rest % 10 != 0) words += "si" + Unit(rest % 10, feminine);
    } else if (rest >= 10) {
        // 12 is the only number from 10 to 19 with a feminine form of its own here, so it bypasses
        // the table.
        words += feminine && rest == 12 ? std::string_view("douasprezece") : kTeens[rest - 10];
    } else if (rest > 0) {
        words += Unit(rest, feminine);
    }
    return words;
}

std::string RomanianAmountInWords::Unit(int u, bool feminine) {
    if (u < 0 || u > 9) throw ArgumentOutOfRange("u", "A unit is 0 to 9.");
    if (feminine && u == 1) return "una";
    if (feminine && u == 2) return "doua";
    return std::string(kUnits[static_cast<size_t>(u)]);
}

}  // namespace tallyvane::common
