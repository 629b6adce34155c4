#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/repositories/tax/micro_quarter_regime.h"
#include "core/repositories/tax/regime_event.h"
#include "core/repositories/tax/tax_regime.h"
#include "core/repositories/tax/year_quarter.h"

namespace tallyvane::repositories {

//! Micro-enterprise tax or profit tax, per calendar quarter and for a period,
//! from Saga's three kinds of evidence: its quarter closings (a closing without
//! a micro rate means profit tax), the D700 regime changes and the firm's micro
//! box (`flag`). Stateless; safe from any thread.
//!
//! `events` are the firm's D700 changes; they need not be ordered, and of
//! several on one day the last given decides.
class MicroTaxRegime {
public:
    //! 31 March, 30 June, 30 September or 31 December of the year.
    static std::chrono::year_month_day LastDay(std::int32_t year, std::int32_t quarter);

    //! What the quarter's own evidence says: its closing; else the latest change
    //! on or before its last day; else the micro box when there is no change at
    //! all; else, every change being later, the regime the earliest one left.
    static MicroQuarterRegime OwnRecords(std::int32_t year, std::int32_t quarter,
                                         const MicroClosingRates& closing_rates, std::span<const RegimeEvent> events,
                                         TaxRegime flag);

    //! OwnRecords, except that a quarter without a closing follows an earlier
    //! quarter of the year that Saga recorded under profit tax (closed without
    //! a micro rate, or changed by D700): once out, out for the rest of the year.
    static MicroQuarterRegime ForQuarter(std::int32_t year, std::int32_t quarter,
                                         const MicroClosingRates& closing_rates, std::span<const RegimeEvent> events,
                                         TaxRegime flag);

    //! ForQuarter of every quarter segment of the period, in date order.
    static std::vector<MicroQuarterRegime> ForPeriod(std::chrono::year_month_day first,
                                                     std::chrono::year_month_day last,
                                                     const MicroClosingRates& closing_rates,
                                                     std::span<const RegimeEvent> events, TaxRegime flag);

    //! The quarters without those that end before the firm's first ledger
    //! posting (a quarter's end being cut at `last`); a quarter Saga closed
    //! stays. Unchanged without a first posting.
    static std::vector<MicroQuarterRegime> FromFirstPosting(
        std::span<const MicroQuarterRegime> regimes, const MicroClosingRates& closing_rates,
        std::chrono::year_month_day last, const std::optional<std::chrono::year_month_day>& first_posting);

    //! The earlier of the quarter's LastDay and `last`.
    static std::chrono::year_month_day SegmentEnd(std::int32_t year, std::int32_t quarter,
                                                  std::chrono::year_month_day last);

    //! At least one quarter, and every one under profit tax.
    static bool AllProfit(std::span<const MicroQuarterRegime> regimes);
    //! The micro-tax report declines the firm: AllProfit, and the micro box is not ticked.
    static bool Declines(std::span<const MicroQuarterRegime> regimes, TaxRegime flag);
    //! ProfitTax when Declines; else Micro when any quarter or the micro box says
    //! Micro; else Unknown.
    static TaxRegime PeriodRegime(std::span<const MicroQuarterRegime> regimes, TaxRegime flag);
};

}  // namespace tallyvane::repositories
