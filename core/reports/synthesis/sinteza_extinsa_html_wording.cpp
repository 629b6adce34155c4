// The small wording routines every card of the extended synthesis shares:
// signed whole lei, differences and variations, percentages and percentage
// points, month spans, and whole-lei columns that add up to their total.

#include <algorithm>
#include <numeric>

#include <fmt/format.h>

#include "core/common/decimal.h"
#include "core/common/number_format.h"
#include "core/reports/synthesis/sinteza_extinsa_html.h"
#include "core/reports/synthesis/sinteza_html.h"

namespace tallyvane::reports {

using common::Decimal;
using common::RoundingMode;
using namespace std::chrono;

namespace {

constexpr std::string_view kDash = "–";

// Halves go away from zero, so 1234.5 becomes 1235 and -87.5 becomes -88. Comparisons below use
// this rounded value, which makes 0.4 count as zero.
Decimal Whole(const Decimal& value) { return value.Round(0, RoundingMode::AwayFromZero); }

//! The "0.0" text: one decimal, a decimal comma, no grouping.
std::string OneDecimal(const Decimal& value) {
    std::string text = common::FormatNumber(value, 1);
    // FormatNumber groups thousands with a period and marks decimals with a comma, so 1234.56
    // arrives as "1.234,6" and leaves as "1234,6".
    std::erase(text, '.');
    return text;
}

std::string_view MonthName(year_month_day date) {
    // Months count from 1 and the table from 0. The month must be 1 to 12, since a month of 0
    // would wrap to a huge index.
    return SintezaExtinsaHtml::MonthNames[static_cast<unsigned>(date.month()) - 1];
}

std::string_view ShortMonthName(year_month_day date) {
    return SintezaExtinsaHtml::ShortMonthNames[static_cast<unsigned>(date.month()) - 1];
}

bool SameMonth(year_month_day first, year_month_day second) {
    return first.year() == second.year() && first.month() == second.month();
}

}  // namespace

std::string SintezaExtinsaHtml::SignedMoney(const Decimal& value) {
    std::string text = SintezaHtml::WholeLei(value);
    // The sign is read from the finished text, not from the value: -0.4 prints as "0" and so gets
    // no "neg" span.
    if (text.starts_with('-')) return "<span class=\"neg\">" + text + "</span>";
    return text;
}

std::string SintezaExtinsaHtml::Cell(const std::optional<Decimal>& value) {
    return value ? SignedMoney(*value) : std::string(kDash);
}

std::string SintezaExtinsaHtml::Diff(const Decimal& current, const Decimal& prior) {
    // Both sides are rounded before subtracting, so the result matches the two printed amounts:
    // 1234.40 and 1234.60 print as 1.234 and 1.235 and give -1, although they are only 0.20 apart.
    const Decimal difference = Whole(current) - Whole(prior);
    const std::string text = common::FormatNumber(difference.Abs(), 0);
    if (text == "0") return text;
    return (difference.Sign() > 0 ? "+" : "-") + text;
}

std::string SintezaExtinsaHtml::Pct1(const std::optional<Decimal>& value) {
    // An absent percentage is a dash, while a present zero prints "0,0%".
    if (!value) return std::string(kDash);
    if (value->IsNegative()) return "<span class=\"neg\">-" + OneDecimal(value->Abs()) + "%</span>";
    return OneDecimal(*value) + "%";
}

std::string SintezaExtinsaHtml::Pp(const std::optional<Decimal>& current, const std::optional<Decimal>& prior) {
    if (!current || !prior) return std::string(kDash);
    // Each percentage as it is printed, so the points agree with the two
    // figures beside them: 12,34 and 12,26 both print 12,3 and differ by 0,0.
    const Decimal difference =
        current->Round(1, RoundingMode::AwayFromZero) - prior->Round(1, RoundingMode::AwayFromZero);
    const std::string text = OneDecimal(difference.Abs());
    // The sign comes from the rounded difference, so a change that vanishes in print carries
    // neither plus nor minus.
    if (difference.Sign() > 0) return "+" + text + " pp";
    if (difference.Sign() < 0) return "-" + text + " pp";
    return text + " pp";
}

std::string SintezaExtinsaHtml::VariationPct(const Decimal& current, const Decimal& prior) {
    const Decimal rounded_current = Whole(current);
    const Decimal rounded_prior = Whole(prior);
    // A prior that rounds to zero would divide by zero, and a negative one would turn the sign of
    // the change around; both give a dash.
    if (rounded_prior.Sign() <= 0) return std::string(kDash);
    const Decimal change = Whole((rounded_current - rounded_prior) / rounded_prior * Decimal(100));
    // The limit is tested after rounding: 10990 against 1000 is exactly 999 and prints "+999%",
    // while 12000 against 1000 is 1100 and is capped.
    if (change > Decimal(999)) return "peste +999%";
    const std::string digits = std::to_string(change.Abs().ToInt64());
    if (change.Sign() > 0) return "+" + digits + "%";
    if (change.Sign() < 0) return "-" + digits + "%";
    return "0%";
}

std::string SintezaExtinsaHtml::AmountVariation(const Decimal& current, const Decimal& prior) {
    // Stricter than VariationPct, which looks only at the prior: 0.4 against 500 gives a dash
    // here, not "-100%".
    if (Whole(current).Sign() > 0 && Whole(prior).Sign() > 0) return VariationPct(current, prior);
    return std::string(kDash);
}

std::string SintezaExtinsaHtml::ResultVariation(const Decimal& current, const Decimal& prior) {
    const int now = Whole(current).Sign();
    const int before = Whole(prior).Sign();
    // A percentage needs a profit on both sides. A change of sign is told in words, and two
    // losses, or a side that rounds to zero, fall through to the dash.
    if (now > 0 && before > 0) return VariationPct(current, prior);
    if (before > 0 && now < 0) return "din profit în pierdere";
    if (before < 0 && now > 0) return "din pierdere în profit";
    return std::string(kDash);
}

std::string SintezaExtinsaHtml::MonthYear(year_month_day date) {
    return fmt::format("{} {}", MonthName(date), static_cast<int>(date.year()));
}

std::string SintezaExtinsaHtml::SpanProse(year_month_day from, year_month_day to) {
    if (SameMonth(from, to)) return MonthYear(to);
    if (from.year() == to.year()) return fmt::format("{}{}{}", MonthName(from), kDash, MonthYear(to));
    return MonthYear(from) + std::string(kDash) + MonthYear(to);
}

std::string SintezaExtinsaHtml::SpanLabel(year_month_day from, year_month_day to) {
    if (SameMonth(from, to)) return fmt::format("{} {}", ShortMonthName(to), static_cast<int>(to.year()));
    // Only the closing year is shown, even across a new year: December 2024 to February 2025 reads
    // "dec–feb 2025". SpanProse names both years there.
    return fmt::format("{}{}{} {}", ShortMonthName(from), kDash, ShortMonthName(to), static_cast<int>(to.year()));
}

bool SintezaExtinsaHtml::StartsLater(year_month_day from, year_month_day to, std::optional<year_month_day> date) {
    // A date on the opening day is not later, but one on the closing day is.
    return date && from < *date && *date <= to;
}

std::string SintezaExtinsaHtml::BookedSpanLabel(year_month_day from, year_month_day to,
                                                std::optional<year_month_day> first_posting) {
    // StartsLater is true only for a present date, which is what allows first_posting to be
    // dereferenced. The day is set to 1 because the label shows only months.
    if (StartsLater(from, to, first_posting)) return SpanLabel(first_posting->year() / first_posting->month() / 1, to);
    return SpanLabel(from, to);
}

std::string SintezaExtinsaHtml::FirstOfMonth(year_month_day date) { return fmt::format("1 {}", MonthName(date)); }

std::vector<Decimal> SintezaExtinsaHtml::RoundOnce(std::span<const Decimal> amounts) {
    std::vector<Decimal> rounded;
    rounded.reserve(amounts.size());
    Decimal total;
    for (const Decimal& amount : amounts) {
        rounded.push_back(Whole(amount));
        total += amount;
    }
    const Decimal rounded_sum = std::accumulate(rounded.begin(), rounded.end(), Decimal());
    // The target is the rounded sum of the raw amounts. Three times 0.5 makes 1.5, hence 2, while
    // the rounded entries sum to 3, so the difference is -1.
    const Decimal difference = Whole(total) - rounded_sum;
    if (difference.IsZero() || rounded.empty()) return rounded;
    const Decimal step(difference.Sign() > 0 ? 1 : -1);
    std::vector<std::size_t> order(rounded.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t left, std::size_t right) {
        // Entries that rounding pushed furthest against the step come first. For 0.3, 0.45 and 0.4
        // with step +1, the 0.45 is raised. The stable sort leaves ties in input order, so equal
        // amounts always give the same column.
        return (amounts[left] - rounded[left]) * step > (amounts[right] - rounded[right]) * step;
    });
    const std::int64_t moves = difference.Abs().ToInt64();
    // Rounding shifts an entry by at most half a leu, so moves cannot exceed the number of entries
    // and none is moved twice.
    for (std::int64_t i = 0; i < moves; ++i) rounded[order[static_cast<std::size_t>(i) % order.size()]] += step;
    return rounded;
}

}  // namespace tallyvane::reports
