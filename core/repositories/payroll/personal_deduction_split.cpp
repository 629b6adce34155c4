/*
 * Works back from one stored deduction to its two parts. Split finds the month's wage, reads the
 * birth date out of the CNP, builds the supplementary part from age and children, and accepts what
 * is left only when it is a step of that wage. The helpers keep no state and share just the
 * constants below, so each can be called on its own.
 */
#include "core/repositories/payroll/personal_deduction_split.h"

#include <array>

#include "core/common/text.h"

namespace tallyvane::repositories {

using namespace std::chrono;
using common::Decimal;
using common::RoundingMode;

namespace {

struct WageEntry {
    year_month_day from;
    int lei;
};

//! Newest first. A later wage is added here with the build that brings it.
constexpr std::array<WageEntry, 4> kMinimumWages{{
    {year{2026} / 7 / 1, 4325},
    {year{2025} / 1 / 1, 4050},
    {year{2024} / 7 / 1, 3700},
    {year{2024} / 1 / 1, 3300},
}};

constexpr int kHighestStep = 40;                  // 20 % of the wage
const Decimal kStep = Decimal::FromScaled(5, 3);  // 0.5 % of the wage
const Decimal kYoungShare = Decimal::FromScaled(15, 2);
constexpr int kPerSchoolChild = 100;

}  // namespace

std::optional<PersonalDeductionSplit::Parts> PersonalDeductionSplit::Split(const Decimal& deduction,
                                                                           year_month_day month_start,
                                                                           std::string_view cnp,
                                                                           std::int32_t school_children) {
    // Answered before the CNP is read, so an employee with an empty CNP and no deduction still
    // gets a result.
    if (deduction <= 0) return Parts{0, 0};
    const auto wage = WageFor(month_start);
    // Without a wage there are no steps to test against, so the figure passes whole, whatever the
    // CNP says.
    if (!wage) return Parts{deduction, 0};
    const auto birth = CnpBirthDate(cnp);
    if (!birth) return std::nullopt;
    // Rounded before the children are added: 15 % of 4325 is 648.75, so 649.
    const Decimal young =
        IsUnder26(*birth, month_start) ? (*wage * kYoungShare).Round(0, RoundingMode::AwayFromZero) : Decimal{0};
    const Decimal supplementary = young + Decimal{kPerSchoolChild} * school_children;
    const Decimal basic = deduction - supplementary;
    // Also catches a supplementary part larger than the deduction, which leaves a negative basic
    // part.
    if (!IsPlausibleBase(basic, *wage)) return std::nullopt;
    return Parts{basic, supplementary};
}

std::optional<Decimal> PersonalDeductionSplit::WageFor(year_month_day day) {
    // The first entry not after the day wins, which holds only while the table stays newest first.
    for (const WageEntry& entry : kMinimumWages) {
        if (entry.from <= day) return Decimal{entry.lei};
    }
    return std::nullopt;
}

bool PersonalDeductionSplit::IsUnder26(year_month_day birth, year_month_day day) {
    const year_month_day month_end{day.year() / day.month() / last};
    int years = static_cast<int>(month_end.year()) - static_cast<int>(birth.year());
    // The birthday is still ahead at the month's end, so the year difference is one too high.
    if (month_day{birth.month(), birth.day()} > month_day{month_end.month(), month_end.day()}) --years;
    return years < 26;
}

bool PersonalDeductionSplit::IsPlausibleBase(const Decimal& amount, const Decimal& wage) {
    if (amount.IsNegative()) return false;
    // Steps are compared after rounding: at 3700 the first is 18.5, so 19 matches and 18.5 does
    // not.
    for (int k = 0; k <= kHighestStep; ++k) {
        if ((wage * (kStep * k)).Round(0, RoundingMode::AwayFromZero) == amount) return true;
    }
    return false;
}

std::optional<year_month_day> PersonalDeductionSplit::CnpBirthDate(std::string_view cnp) {
    const std::string text = common::Trim(cnp);
    if (text.size() != 13) return std::nullopt;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    // Does no bounds or digit check of its own; it relies on the two checks above.
    const auto number = [&text](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    int century = 0;
    switch (text[0]) {
        case '1':
        case '2': century = 1900; break;
        case '3':
        case '4': century = 1800; break;
        case '5':
        case '6': century = 2000; break;
        default: return std::nullopt;
    }
    const int month_number = number(3), day_number = number(5);
    if (month_number < 1 || month_number > 12 || day_number < 1) return std::nullopt;
    const year_month_day date{year{century + number(1)} / static_cast<unsigned>(month_number) /
                              static_cast<unsigned>(day_number)};
    // The ranges above let 31 April through, and 29 February of a common year; the calendar
    // refuses both.
    if (!date.ok()) return std::nullopt;
    return date;
}

}  // namespace tallyvane::repositories
