/*
 * Chooses the taxes for a supplier's code and adds them up, each already in whole lei. Compute
 * settles which rates and bases apply on the date, and the helpers round the base, apply the rate
 * and finish in SalRound. Because SalRound turns a negative tax into zero, the codes with a
 * tax-free part subtract it without testing the sign. Nothing is kept between calls.
 */
#include "core/repositories/ledger/withholding_tax.h"

#include <utility>

#include "core/common/text.h"

namespace tallyvane::repositories {

using common::Decimal;
using std::chrono::year_month_day;

namespace {

//! Whole lei, halves away from zero.
Decimal RoundLei(const Decimal& x) { return x.Round(0, common::RoundingMode::AwayFromZero); }

int YearOf(year_month_day date) { return static_cast<int>(date.year()); }

year_month_day Ymd(int year, unsigned month, unsigned day) {
    return std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day};
}

//! 10 % after 2017, 16 % before.
Decimal FlatRate(year_month_day date) { return YearOf(date) > 2017 ? 10 : 16; }

}  // namespace

Decimal WithholdingTax::Compute(year_month_day date, std::optional<std::string_view> tax_code, const Decimal& amount) {
    const std::string code = common::Trim(tax_code.value_or(""));
    // An absent code became an empty string above, so this test also guards the code[0] below.
    if (code.size() != 1) return 0;
    const int year = YearOf(date);
    switch (code[0]) {
        case '1': return ImpozitPf(amount, 2) + SanatatePf(amount, date);
        case '2': {
            Decimal withheld = 0;
            // The comparison is strict, so 31 July 2025 itself still pays only the fund. The two
            // income taxes cannot meet: one ends with 2015, the other starts in August 2025.
            if (date > kIncomeTaxCode2From) withheld += ImpozitPf(amount, 10);
            if (year <= 2015) withheld += ImpozitPf(amount, 16);
            return withheld + FondMediuPf(amount, date);
        }
        case '3': {
            Decimal withheld = 0;
            if (year <= 2015) withheld += ImpozitPf(amount, 16);
            // Past this date FondMediuPf can only choose its 2 % rate, so code "3" never pays 3 %.
            if (date > kEnvironmentFundChange) withheld += FondMediuPf(amount, date);
            return withheld;
        }
        case '4': {
            Decimal withheld = ImpozitArenda(amount, date);
            // SanatatePf gives a contribution for any date, so the years in which rent owes it
            // have to be tested here.
            if (year >= 2014 && year <= 2017) withheld += SanatatePf(amount, date);
            return withheld;
        }
        case '5':
        case 'B': return ImpozitPf(amount, FlatRate(date));
        // An amount of 500 leaves a base of -100 and a tax of -10, which SalRound makes 0.
        case '6': return ImpozitPf(amount - 600, FlatRate(date));
        case '7': return ImpozitPf(amount, 7);
        case '8': return ImpozitPf(amount * 60 / 100, 10);
        case '9': {
            const int rate = year <= 2022 ? 5 : year <= 2024 ? 8 : year == 2025 ? 10 : 16;
            return ImpozitPf(amount, rate);
        }
        case 'A': return ImpozitPf(amount - 2000, 10);
        case 'C': return year < 2024 ? Decimal(0) : ImpozitPf(amount * 4 / 5, 10);
        case 'D': return year < 2026 ? Decimal(0) : ImpozitPf(amount, 16);
        case 'N': return year < 2025 ? Decimal(0) : ImpozitPf(amount, 2);
        default: return 0;
    }
}

// Rounding the base first can change the result: 1004.50 at 10 % becomes 1005, then 100.5, then
// 101, where the unrounded base would give 100.
Decimal WithholdingTax::ImpozitPf(const Decimal& amount, const Decimal& rate_percent) {
    return SalRound(RoundLei(amount) * rate_percent / 100);
}

// The first date limit that is not exceeded decides, so the limits must stay in ascending order;
// the last pair is open-ended. The ceiling cuts the base, not the tax: 30000 on 1 February 2017
// gives 18000, cut to 15655, and 5.5 % of that is 861.025, so 861.
Decimal WithholdingTax::SanatatePf(const Decimal& amount, year_month_day date) {
    // The share of the amount that is taxed and the ceiling of that base.
    const auto [share_percent, ceiling] = date <= Ymd(2014, 12, 31)   ? std::pair{75, 11490}
                                          : date <= Ymd(2015, 12, 31) ? std::pair{75, 12075}
                                          : date <= Ymd(2017, 1, 31)  ? std::pair{60, 13405}
                                                                      : std::pair{60, 15655};
    Decimal base = RoundLei(amount * share_percent / 100);
    if (base > ceiling) base = ceiling;
    return SalRound(base * Decimal::FromScaled(55, 1) / 100);
}

Decimal WithholdingTax::FondMediuPf(const Decimal& amount, year_month_day date) {
    const int rate = date > kEnvironmentFundChange ? 2 : 3;
    return SalRound(RoundLei(amount) * rate / 100);
}

// Share and rate change in different years, so they are chosen separately: 10000 gives 6000 × 16 %
// = 960 in 2016, 6000 × 10 % = 600 in 2018 and 8000 × 10 % = 800 in 2024.
Decimal WithholdingTax::ImpozitArenda(const Decimal& amount, year_month_day date) {
    const int year = YearOf(date);
    const int share_percent = year <= 2015 ? 75 : year <= 2023 ? 60 : 80;
    const int rate_percent = year <= 2017 ? 16 : 10;
    const Decimal base = RoundLei(amount * share_percent / 100);
    return SalRound(base * rate_percent / 100);
}

Decimal WithholdingTax::SalRound(const Decimal& x) {
    // Has to come before the ordinary rounding, which would turn 0.49 into 0. Exactly 0.5 passes
    // on and rounds to 1; every negative value ends here as 0.
    if (x < Decimal::FromScaled(5, 1)) return x > 0 ? Decimal(1) : Decimal(0);
    return RoundLei(x);
}

}  // namespace tallyvane::repositories
