#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/common/decimal.h"
#include "core/repositories/tax/micro_rate_source.h"
#include "core/repositories/tax/year_quarter.h"

namespace tallyvane::repositories {

//! Which micro-tax rate a quarter pays and why: Saga's closings first, then the
//! rules of the year (one rate, or 1% and 3% by revenue threshold and main
//! activity). Stateless; safe from any thread.
class MicroTaxRates {
public:
    //! The rate of a quarter and where it comes from; no rate when no micro tax
    //! applies or none is estimated.
    struct Resolution {
        MicroRateSource source = MicroRateSource::Provisional;
        std::optional<common::Decimal> rate_percent;

        bool operator==(const Resolution&) const = default;
    };

    //! The revenue threshold in lei above which the 3% rate applies: 298 476
    //! for 2024, 298 446 for 2025; none in years with a single rate.
    static std::optional<common::Decimal> ThresholdLei(std::int32_t year);

    //! The firm's main CAEN code, trimmed, is one of the 22 activities taxed
    //! at 3%; false for a blank code.
    static bool IsListedCaen(std::string_view caen_code);

    //! The rate of the nearest earlier quarter of the same year that Saga has
    //! closed, searching back from quarter − 1; none when none is closed.
    static std::optional<common::Decimal> PriorClosedRate(const MicroClosingRates& closing_rates, std::int32_t year,
                                                          std::int32_t quarter);

    //! Whether the quarter's rate hangs on the micro base from 1 January, which
    //! the caller then reads: no own closing, a year with a threshold, and no
    //! earlier closing of the year that settled it (one at 0%, or above 1%).
    static bool NeedsYtd(std::int32_t year, const std::optional<common::Decimal>& own_rate,
                         const std::optional<common::Decimal>& prior_rate);

    //! The quarter's rate by the first rule that holds: its own closing, an
    //! earlier closing at 0%, the years without an estimate (up to 2022), the
    //! single-rate years, an earlier closing above 1%, the threshold (the
    //! `ytd_base` strictly above it), activity 6910, the listed activities,
    //! else 1% for now. `ytd_base` is 0 when it was not read.
    static Resolution Resolve(std::int32_t year, const common::Decimal& ytd_base, std::string_view caen_code,
                              const std::optional<common::Decimal>& own_rate,
                              const std::optional<common::Decimal>& prior_rate);
};

}  // namespace tallyvane::repositories
