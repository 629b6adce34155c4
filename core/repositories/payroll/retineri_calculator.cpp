/*
 * Works out one withholding's amount for one month from the values passed in, keeping no state.
 * The text picks a base, the percentage and fixed amount are summed and rounded, and the cap then
 * trims that rounded amount.
 */
#include "core/repositories/payroll/retineri_calculator.h"

#include <utility>

#include "core/common/text.h"

namespace tallyvane::repositories {

using common::Decimal;

namespace {

// The second value is the zero-based position in RetineriBases, so it must follow that order.
constexpr std::array<std::pair<std::string_view, std::size_t>, 5> kBases{{
    {"Salariu baza", 0},
    {"Salariu baza + Sporuri perm.", 1},
    {"Salariu af. timp lucrat", 2},
    {"Venit brut realizat", 3},
    {"Salariu net", 4},
}};

}  // namespace

Decimal RetineriCalculator::MonthlyAmount(std::int32_t year, std::int32_t month,
                                          const std::optional<std::string_view>& applied_to, const Decimal& percent,
                                          const Decimal& fixed, const Decimal& cap,
                                          const std::optional<std::chrono::year_month_day>& start,
                                          const RetineriBases& bases) {
    if (!applied_to) return 0;
    const std::string text = common::Trim(*applied_to);
    const Decimal* base = nullptr;
    for (const auto& [name, index] : kBases) {
        // Compared whole, since "Salariu baza" also starts "Salariu baza + Sporuri perm.".
        if (text == name) base = &bases[index];
    }
    if (base == nullptr) return 0;
    Decimal amount = (*base * percent / 100 + fixed).Round(0, common::RoundingMode::AwayFromZero);
    if (cap > 0 && start) {
        const std::int64_t months =
            (std::int64_t{year} * 12 + month) -
            (std::int64_t{static_cast<int>(start->year())} * 12 + static_cast<unsigned>(start->month())) + 1;
        const Decimal taken = amount * months;
        if (cap < taken) {
            // With 250 a month, a cap of 600 and three months, taken is 750, so 150 comes off and
            // 100 is left.
            amount -= taken - cap;
            if (amount < 0) amount = 0;
        }
    }
    return amount;
}

}  // namespace tallyvane::repositories
