#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/common/decimal.h"
#include "core/repositories/tax/tax_threshold.h"

namespace tallyvane::repositories {

//! The legal thresholds the reports compare a firm's figures with, by date:
//! the cash ceiling, the VAT exemption threshold and the micro-enterprise
//! revenue ceiling. All built into the program; the lists are made once and
//! only read, so every member is safe from any thread.
class SintezaThresholds {
public:
    //! The most a firm may keep in its cash desk at the end of a day, newest first.
    static std::span<const TaxThreshold> PlafonCasa();
    //! The annual turnover under which a firm may stay out of VAT, newest first.
    static std::span<const TaxThreshold> PlafonTva();
    //! Since when the cash ceiling exists: the oldest entry's first day, 11.11.2023.
    static std::chrono::year_month_day PlafonCasaFirstDay();

    //! The first entry of `thresholds`, in their own order, in force on `date`
    //! (first day on or before it); none when there is none. Over a newest-first
    //! list that is the threshold in force.
    static std::optional<TaxThreshold> InForceOn(std::span<const TaxThreshold> thresholds,
                                                 std::chrono::year_month_day date);

    //! The micro-enterprise revenue ceiling of a year in lei (the euro amount
    //! at the central bank's rate of the last day of the year before): 2025 and
    //! 2026 have one; none for any other year.
    static std::optional<TaxThreshold> PlafonMicro(std::int32_t year);

    //! A micro-enterprise ceiling: `euro` × `rate` lei, not rounded, with the
    //! computation spelled out as its legal basis.
    static TaxThreshold Micro(const common::Decimal& euro, const common::Decimal& rate,
                              std::chrono::year_month_day rate_date, std::chrono::year_month_day effective_from);

    //! An exchange rate as printed: decimal comma, one to four places ("4,9741", "5,1").
    static std::string Rate(const common::Decimal& rate);

    //! The footer texts of the thresholds that are present, in the order cash, VAT, micro.
    static std::vector<std::string> FooterItems(const std::optional<TaxThreshold>& cash,
                                                const std::optional<TaxThreshold>& vat,
                                                const std::optional<TaxThreshold>& micro);
};

}  // namespace tallyvane::repositories
