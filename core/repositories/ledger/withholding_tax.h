#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "core/common/decimal.h"

namespace tallyvane::repositories {

//! The taxes and contributions a firm withholds when it pays an individual:
//! a supplier Saga marks with a one-character tax code (furnizori.tip_imp).
//! What the firm owes such a supplier is the invoice total less Compute's
//! result. The rules follow the code and the invoice date; every tax is
//! rounded to whole lei by itself before the taxes are added. Pure: safe
//! from any thread.
class WithholdingTax {
public:
    //! The day after it a 10 % income tax applies to code "2".
    static constexpr std::chrono::year_month_day kIncomeTaxCode2From{std::chrono::year{2025} / 7 / 31};
    //! The day after it the environment fund drops from 3 % to 2 % and code "3" starts paying it.
    static constexpr std::chrono::year_month_day kEnvironmentFundChange{std::chrono::year{2019} / 6 / 30};

    //! Everything withheld from an invoice of `amount` lei dated `date` for a
    //! supplier with `tax_code` (blanks at either end ignored, letter case
    //! significant). An absent, empty, longer or unknown code gives 0; so does
    //! a base that goes negative. Never negative, never fails.
    static common::Decimal Compute(std::chrono::year_month_day date, std::optional<std::string_view> tax_code,
                                   const common::Decimal& amount);

    //! An individual's income tax: SalRound(Round(amount) × rate ÷ 100).
    static common::Decimal ImpozitPf(const common::Decimal& amount, const common::Decimal& rate_percent);
    //! An individual's health contribution: 5.5 % of a share of the amount,
    //! capped, the share and the cap by date.
    static common::Decimal SanatatePf(const common::Decimal& amount, std::chrono::year_month_day date);
    //! An individual's environment-fund contribution: 3 %, 2 % after 30 June 2019.
    static common::Decimal FondMediuPf(const common::Decimal& amount, std::chrono::year_month_day date);
    //! The tax on land-lease income: a share of the amount at a rate, both by date.
    static common::Decimal ImpozitArenda(const common::Decimal& amount, std::chrono::year_month_day date);
    //! The final rounding of every tax: to whole lei, halves away from zero,
    //! except that a positive tax below half a leu is 1 and a negative one 0.
    static common::Decimal SalRound(const common::Decimal& x);
};

}  // namespace tallyvane::repositories
