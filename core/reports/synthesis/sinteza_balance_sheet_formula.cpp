// The language of Saga's balance-sheet formulas: substituting the account
// references of a leaf formula, the row references of a sum formula, and the
// fixed-point expression parser both end in.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/number_format.h"
#include "core/reports/synthesis/sinteza_balance_sheet.h"

namespace tallyvane::reports {

using common::Decimal;
using common::Int128;

namespace {

//! The parser's three failures, the only ones a formula may end in.
struct FormulaError {};
struct FormulaOverflow {};
struct FormulaDivideByZero {};

constexpr Int128 kUnitsLimit = std::numeric_limits<std::int64_t>::max();
constexpr int kMaxDivisionScale = 28;

Int128 Abs(Int128 value) { return value < 0 ? -value : value; }

//! A fixed-point number: units × 10^-scale. The scale follows the formulas'
//! rules (a literal's places, the larger for + and −, the sum for * and /),
//! and the units times nothing else must fit a signed 64-bit integer.
struct Num {
    Int128 units = 0;
    int scale = 0;

    //! The magnitude limit, checked after every literal and operation.
    static Num Checked(Num num) {
        if (Abs(num.units) > kUnitsLimit) throw FormulaOverflow{};
        return num;
    }

    //! The units at `target` places (not below the current ones).
    Int128 UnitsAt(int target) const {
        Int128 units_at = units;
        for (int i = scale; i < target && units_at != 0; ++i) {
            if (__builtin_mul_overflow(units_at, Int128(10), &units_at)) throw FormulaOverflow{};
        }
        return units_at;
    }

    static Num Add(const Num& left, const Num& right, bool subtract) {
        const int scale = std::max(left.scale, right.scale);
        const Int128 a = left.UnitsAt(scale);
        const Int128 b = right.UnitsAt(scale);
        Int128 sum = 0;
        if (subtract ? __builtin_sub_overflow(a, b, &sum) : __builtin_add_overflow(a, b, &sum)) {
            throw FormulaOverflow{};
        }
        return Checked({sum, scale});
    }

    static Num Multiply(const Num& left, const Num& right) {
        Int128 product = 0;
        if (__builtin_mul_overflow(left.units, right.units, &product)) throw FormulaOverflow{};
        return Checked({product, left.scale + right.scale});
    }

    //! Cut toward zero at the sum of the two scales.
    static Num Divide(const Num& left, const Num& right) {
        if (right.units == 0) throw FormulaDivideByZero{};
        const int scale = left.scale + right.scale;
        if (scale > kMaxDivisionScale) throw FormulaOverflow{};
        // units = left.units × 10^(2 × right.scale) ÷ right.units, one digit at a time,
        // so that no intermediate grows past what the result may hold.
        using common::UInt128;
        const UInt128 divisor = static_cast<UInt128>(Abs(right.units));
        const UInt128 dividend = static_cast<UInt128>(Abs(left.units));
        // Only a "max" hands on units past the 64-bit limit; keep the digit steps within 128 bits.
        if (divisor > static_cast<UInt128>(kUnitsLimit) * 1'000'000'000'000'000'000ULL) throw FormulaOverflow{};
        UInt128 quotient = dividend / divisor;
        UInt128 remainder = dividend % divisor;
        if (quotient > static_cast<UInt128>(kUnitsLimit)) throw FormulaOverflow{};
        for (int i = 0; i < 2 * right.scale; ++i) {
            remainder *= 10;
            quotient = quotient * 10 + remainder / divisor;
            remainder %= divisor;
            if (quotient > static_cast<UInt128>(kUnitsLimit)) throw FormulaOverflow{};
        }
        const bool negative = (left.units < 0) != (right.units < 0);
        const Int128 units = static_cast<Int128>(quotient);
        return Checked({negative ? -units : units, scale});
    }

    //! The larger value, the first of two equal ones, at the larger scale.
    static Num Max(const Num& left, const Num& right) {
        const int scale = std::max(left.scale, right.scale);
        const Int128 a = left.UnitsAt(scale);
        const Int128 b = right.UnitsAt(scale);
        return {a >= b ? a : b, scale};
    }

    //! Rounded to two places, halves away from zero.
    Decimal Rounded() const {
        Int128 rounded = units;
        int places = scale;
        if (places > 2) {
            const int cut = places - 2;
            if (cut > 37) {
                rounded = 0;  // every digit that could survive lies below the second place
            } else {
                Int128 power = 1;
                for (int i = 0; i < cut; ++i) power *= 10;
                const Int128 magnitude = Abs(rounded);
                Int128 kept = magnitude / power;
                if ((magnitude % power) * 2 >= power) ++kept;
                rounded = rounded < 0 ? -kept : kept;
            }
            places = 2;
        }
        return Decimal::FromScaled(rounded, places);
    }
};

//! One formula, parsed once: expression, term and factor by recursive
//! descent, the depth of nested factors bounded so a formula cannot exhaust the stack.
class ExprParser {
public:
    ExprParser(std::string_view text, bool spaces_allowed) : text_(text), spaces_allowed_(spaces_allowed) {}

    Num ParseAll() {
        Num value = Expr();
        Skip();
        if (at_ != text_.size()) throw FormulaError{};
        return value;
    }

private:
    void Skip() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if ((c >= '\t' && c <= '\f') || (c == ' ' && spaces_allowed_)) {
                ++at_;
            } else {
                break;
            }
        }
    }

    bool Take(char wanted) {
        Skip();
        if (at_ < text_.size() && text_[at_] == wanted) {
            ++at_;
            return true;
        }
        return false;
    }

    Num Expr() {
        Num value = Term();
        for (;;) {
            if (Take('+')) {
                value = Num::Add(value, Term(), false);
            } else if (Take('-')) {
                value = Num::Add(value, Term(), true);
            } else {
                return value;
            }
        }
    }

    Num Term() {
        Num value = Factor();
        for (;;) {
            if (Take('*')) {
                value = Num::Multiply(value, Factor());
            } else if (Take('/')) {
                value = Num::Divide(value, Factor());
            } else {
                return value;
            }
        }
    }

    //! Counts one level of nesting for as long as it lives.
    class Nested {
    public:
        explicit Nested(int& depth) : depth_(depth) {
            if (++depth_ > SintezaBalanceSheet::kMaxNesting) throw FormulaError{};
        }
        ~Nested() { --depth_; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        int& depth_;
    };

    //! A sign, a bracket or a "max" nests one level deeper; a plain number does not.
    Num Factor() {
        if (Take('+')) {
            Nested nested(depth_);
            return Factor();
        }
        if (Take('-')) {
            Nested nested(depth_);
            Num value = Factor();
            value.units = -value.units;
            return value;
        }
        if (Take('(')) {
            Nested nested(depth_);
            Num value = Expr();
            if (!Take(')')) throw FormulaError{};
            return value;
        }
        Skip();
        if (text_.substr(at_).starts_with("max")) {
            Nested nested(depth_);
            at_ += 3;
            if (!Take('(')) throw FormulaError{};
            const Num first = Expr();
            if (!Take(',')) throw FormulaError{};
            const Num second = Expr();
            if (!Take(')')) throw FormulaError{};
            return Num::Max(first, second);
        }
        return Number();
    }

    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    Num Number() {
        Skip();
        Num value;
        bool any = false;
        auto digit = [&](char c) {
            value.units = value.units * 10 + (c - '0');
            if (value.units > kUnitsLimit) throw FormulaOverflow{};
            any = true;
        };
        while (at_ < text_.size() && IsDigit(text_[at_])) digit(text_[at_++]);
        // A point counts only with a digit after it: "5." leaves its point unread.
        if (at_ + 1 < text_.size() && text_[at_] == '.' && IsDigit(text_[at_ + 1])) {
            ++at_;
            while (at_ < text_.size() && IsDigit(text_[at_])) {
                digit(text_[at_++]);
                ++value.scale;
            }
        }
        if (!any) throw FormulaError{};
        return Num::Checked(value);
    }

    std::string_view text_;
    bool spaces_allowed_;
    std::size_t at_ = 0;
    int depth_ = 0;
};

const SintezaBalanceSheet::Outcome kFailed{Decimal(-1), false};

//! Every occurrence, left to right, without overlaps.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    for (std::size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size()) {
        out.append(text, at, hit - at);
        out.append(to);
    }
    out.append(text, at, std::string::npos);
    return out;
}

void Replace(std::string& text, char from, char to) { std::replace(text.begin(), text.end(), from, to); }

//! Saga's formulas are ASCII; lower-casing other bytes could only change nothing that parses.
void AsciiLower(std::string& text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
}

std::string_view TrimSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Amount(const Decimal& value) { return common::FormatFixed(value, 2); }

bool IsKeyChar(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'j'); }

}  // namespace

using Outcome = SintezaBalanceSheet::Outcome;

std::string SintezaBalanceSheet::Clean(std::string_view formula) {
    std::string cleaned;
    cleaned.reserve(formula.size());
    for (char c : formula) {
        if (c != '\r') cleaned += c;
    }
    return std::string(TrimSpaces(cleaned));
}

// Replaces, from the right, each group "(account, side)" by its value. The
// group of a "(" runs to the last ")" before the next "(", so a replacement
// never changes whether a "(" further left has a group, nor where it ends:
// one pass from right to left does what replacing the rightmost group again
// and again would, in time proportional to the text.
std::string SintezaBalanceSheet::Substitute(std::string_view text, const ValueOf& value_of) {
    std::vector<std::size_t> opens;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') opens.push_back(i);
    }
    std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    std::vector<std::string> pieces;  // right to left
    std::size_t cut = text.size();    // text[0, cut) is still as given
    for (std::size_t k = opens.size(); k-- > 0 && commas > 0;) {
        const std::size_t open = opens[k];
        const std::size_t next = k + 1 < opens.size() ? opens[k + 1] : text.size();
        const std::size_t close = text.substr(0, next).rfind(')');
        if (close == std::string_view::npos || close < open) continue;  // no group here
        const std::string_view inner = text.substr(open + 1, close - open - 1);
        const std::size_t comma = inner.find(',');
        if (comma == std::string_view::npos) break;
        const std::string_view account = TrimSpaces(inner.substr(0, comma));
        const std::size_t side_end = text.find(')', open + 1 + comma + 1);
        std::string side(TrimSpaces(text.substr(open + 1 + comma + 1, side_end - (open + 1 + comma + 1))));
        AsciiLower(side);
        pieces.emplace_back(text.substr(close + 1, cut - close - 1));
        pieces.push_back(Amount(value_of(account, side)));
        commas -= static_cast<std::size_t>(std::count(inner.begin(), inner.end(), ','));
        cut = open;
    }
    std::string out(text.substr(0, cut));
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) out += *piece;
    return out;
}

Outcome SintezaBalanceSheet::EvaluateLeaf(std::string_view formula, const ValueOf& value_of) {
    if (formula.size() > kMaxFormulaLength) return kFailed;
    const std::string cleaned = Clean(formula);
    if (cleaned.empty()) return {Decimal(0), true};
    std::string text = Substitute(cleaned, value_of);
    text = ReplaceAll(std::move(text), "--", "+");
    text = ReplaceAll(std::move(text), "+-", "-");
    text = ReplaceAll(std::move(text), "-+", "-");
    text = ReplaceAll(std::move(text), " ", "");
    text = ReplaceAll(std::move(text), "--", "+");
    Replace(text, '[', '(');
    Replace(text, ']', ')');
    AsciiLower(text);
    return Parse(text, false);
}

Outcome SintezaBalanceSheet::EvaluateSum(std::string_view formula, const RowLookup& lookup) {
    if (formula.size() > kMaxFormulaLength) return kFailed;
    const std::string cleaned = Clean(formula);
    std::string text;
    text.reserve(cleaned.size() * 2);
    int references = 0;
    for (std::size_t i = 0; i < cleaned.size();) {
        if (cleaned[i] != 'r') {
            text += cleaned[i++];
            continue;
        }
        std::size_t end = i + 1;
        while (end < cleaned.size() && IsKeyChar(cleaned[end])) ++end;
        if (end == i + 1 || ++references > kMaxRowReferences) return kFailed;
        text += Amount(lookup(std::string_view(cleaned).substr(i + 1, end - i - 1)).value_or(Decimal(0)));
        i = end;
    }
    Replace(text, '[', '(');
    Replace(text, ']', ')');
    AsciiLower(text);
    text = ReplaceAll(std::move(text), "--", "+");
    const Outcome outcome = Parse(text, true);
    static const Decimal kLargest = Decimal::Parse("999999999999999");
    if (outcome.ok && outcome.value.Abs() > kLargest) return {Decimal(0), true};
    return outcome;
}

Outcome SintezaBalanceSheet::Parse(std::string_view text, bool spaces_allowed) {
    try {
        return {ExprParser(text, spaces_allowed).ParseAll().Rounded(), true};
    } catch (const FormulaError&) {
        return kFailed;
    } catch (const FormulaOverflow&) {
        return kFailed;
    } catch (const FormulaDivideByZero&) {
        return kFailed;
    } catch (const common::DecimalOverflowError&) {
        return kFailed;
    }
}

}  // namespace tallyvane::reports
