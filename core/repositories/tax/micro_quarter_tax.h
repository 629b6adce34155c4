#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "core/common/decimal.h"
#include "core/repositories/tax/micro_rate_source.h"

namespace tallyvane::repositories {

//! The micro-enterprise tax of one calendar-quarter segment of the period.
//! Files carry the members from `year` to `ceiling_lei` and NetTax, in that order.
struct MicroQuarterTax {
    std::int32_t year = 0;
    std::int32_t quarter = 0;                     //!< 1 to 4
    std::chrono::year_month_day from{};           //!< first day of the segment
    std::chrono::year_month_day to{};             //!< last day of the segment
    common::Decimal base;                         //!< micro base of the segment
    std::optional<common::Decimal> ytd_base;      //!< micro base from 1 January to `to`, when it was read
    std::optional<common::Decimal> rate_percent;  //!< none when no micro tax applies or none is estimated
    MicroRateSource source = MicroRateSource::Provisional;
    common::Decimal tax;                 //!< MicroTaxCalculator::QuarterTax(base, rate_percent); 0 under profit tax
    common::Decimal bonus;               //!< recorded by Saga's closing of the quarter
    common::Decimal sponsorship_credit;  //!< recorded by Saga's closing of the quarter
    std::optional<std::string> bonus_percent;  //!< the bonus percentage as printed ("3,5%")
    bool credits_deducted = false;             //!< the segment is a whole quarter, so the two credits come off `tax`
    bool bonus_not_estimated = false;          //!< an open fourth quarter whose bonus cannot be estimated
    std::optional<std::chrono::year_month_day> regime_since;  //!< under profit tax: since when
    std::optional<common::Decimal> ceiling_lei;  //!< the year's micro ceiling, only when the quarter exceeds it

    // Never written to files.

    //! The figure that exceeded the ceiling: the base from 1 January up to
    //! 2025, the turnover from 1 January from 2026. Present with `ceiling_lei`.
    std::optional<common::Decimal> ceiling_compared_lei;
    //! When the ceiling is exceeded, the first D700 change to profit tax after `to`.
    std::optional<std::chrono::year_month_day> profit_event_after;

    //! `tax` less the closing's credits (never below 0) for a whole quarter; `tax` otherwise.
    common::Decimal NetTax() const;
    //! The quarter is under profit tax (`source` says so).
    bool IsProfitTax() const;

    bool operator==(const MicroQuarterTax&) const = default;
};

}  // namespace tallyvane::repositories
