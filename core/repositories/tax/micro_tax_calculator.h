#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/micro_quarter_tax.h"
#include "core/repositories/tax/micro_revenue_row.h"
#include "core/repositories/tax/micro_tax_estimate.h"

namespace tallyvane::repositories {

//! The arithmetic of the micro-enterprise tax: which revenue counts, the base
//! and the tax of a quarter. Exact decimals throughout; stateless, safe from
//! any thread.
class MicroTaxCalculator {
public:
    //! Whether revenue on `account` stays out of the micro base: work done for
    //! the firm itself (711, 712, 721, 722), operating subsidies (741),
    //! insurance claims (7584), exchange gains (765, 768, added back at year end
    //! through Favourable) and reversed value adjustments (7815). Reversed
    //! provisions (786) stay out only from January to September:
    //! `october_to_december` is true for the part posted in the last quarter.
    //! A blank account is never excluded.
    static bool IsExcludedFromBase(std::string_view account, bool october_to_december);

    //! The favourable exchange difference of a year, added to the base: the
    //! gain less the loss it absorbs, 0 when there is no gain.
    static common::Decimal Favourable(const common::Decimal& gain, const common::Decimal& loss);

    //! The estimate of a period from its revenue rows, the exchange add-back
    //! (none when no December lies in the period) and the quarters (none before
    //! they are known). When micro and profit-tax quarters are mixed, the
    //! profit-tax quarters' base comes off the taxable base.
    static MicroTaxEstimate Compute(std::span<const MicroRevenueRow> rows,
                                    const std::optional<common::Decimal>& fx_add_back,
                                    std::optional<std::vector<MicroQuarterTax>> quarters);

    //! base × rate ÷ 100 rounded to 2 places, halves away from zero; 0 without
    //! a rate and never below 0.
    static common::Decimal QuarterTax(const common::Decimal& base, const std::optional<common::Decimal>& rate_percent);

    //! The tax after a closing's bonus and sponsorship credit, never below 0.
    static common::Decimal NetQuarterTax(const common::Decimal& tax, const common::Decimal& bonus,
                                         const common::Decimal& sponsorship);

    //! The part of the two credits the tax cannot absorb, never below 0.
    static common::Decimal UnabsorbedCredit(const common::Decimal& tax, const common::Decimal& bonus,
                                            const common::Decimal& sponsorship);
};

}  // namespace tallyvane::repositories
