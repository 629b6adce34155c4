/*
 * Works out the micro tax from the account up to the period's estimate. The small functions decide
 * on one account or one amount, and Compute combines rows and quarters, relying on each quarter's
 * NetTax, which comes back to NetQuarterTax here. Compute takes the exclusion flag of each row as
 * given and does not call IsExcludedFromBase itself.
 */
#include "core/repositories/tax/micro_tax_calculator.h"

#include <algorithm>
#include <string>

#include "core/common/text.h"

namespace tallyvane::repositories {

using common::Decimal;

bool MicroTaxCalculator::IsExcludedFromBase(std::string_view account, bool october_to_december) {
    const std::string code = common::Trim(account);
    if (code.empty()) return false;
    if (code.size() >= 3 && code.starts_with("786")) return !october_to_december;
    // Prefixes cover sub-accounts too, so 7651 is out through 765, while 7583 and 7812 match
    // nothing and stay in.
    for (std::string_view prefix : {"711", "712", "721", "722", "741", "7584", "765", "768", "7815"}) {
        if (code.starts_with(prefix)) return true;
    }
    return false;
}

Decimal MicroTaxCalculator::Favourable(const Decimal& gain, const Decimal& loss) {
    if (gain <= 0) return 0;
    // The loss absorbs no more than the gain: 100 against 150 gives 0. A negative loss adds to it:
    // 100 against -20 gives 120.
    return gain - std::min(loss, gain);
}

MicroTaxEstimate MicroTaxCalculator::Compute(std::span<const MicroRevenueRow> rows,
                                             const std::optional<Decimal>& fx_add_back,
                                             std::optional<std::vector<MicroQuarterTax>> quarters) {
    MicroTaxEstimate estimate;
    for (const MicroRevenueRow& row : rows) {
        estimate.total_revenue += row.revenue;
        if (row.excluded_from_base) estimate.excluded_revenue += row.revenue;
    }
    estimate.fx_add_back = fx_add_back;
    estimate.taxable_base = estimate.total_revenue - estimate.excluded_revenue + fx_add_back.value_or(0);
    // The list must be set before ProfitQuartersBase is called below, since that reads it from the
    // estimate; without quarters it is an empty list, not a null pointer.
    estimate.quarters = std::make_shared<const std::vector<MicroQuarterTax>>(quarters ? std::move(*quarters)
                                                                                      : std::vector<MicroQuarterTax>{});
    for (const MicroQuarterTax& quarter : *estimate.quarters) estimate.estimated_tax += quarter.NetTax();
    // Revenue of the quarters under profit tax is not the micro tax's business.
    if (const Decimal profit_base = estimate.ProfitQuartersBase(); !profit_base.IsZero()) {
        estimate.taxable_base -= profit_base;
    }
    return estimate;
}

Decimal MicroTaxCalculator::QuarterTax(const Decimal& base, const std::optional<Decimal>& rate_percent) {
    if (!rate_percent) return 0;
    const Decimal tax = (base * *rate_percent / 100).Round(2, common::RoundingMode::AwayFromZero);
    return tax.IsNegative() ? Decimal() : tax;
}

Decimal MicroTaxCalculator::NetQuarterTax(const Decimal& tax, const Decimal& bonus, const Decimal& sponsorship) {
    const Decimal net = tax - sponsorship - bonus;
    return net.IsNegative() ? Decimal() : net;
}

// The counterpart of NetQuarterTax: with a tax of 100 and credits of 110, the net is 0 and 10 is
// left over; at most one of the two is above 0.
Decimal MicroTaxCalculator::UnabsorbedCredit(const Decimal& tax, const Decimal& bonus, const Decimal& sponsorship) {
    const Decimal rest = bonus + sponsorship - tax;
    return rest.IsNegative() ? Decimal() : rest;
}

}  // namespace tallyvane::repositories
