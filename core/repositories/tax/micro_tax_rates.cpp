/*
 * Picks the micro-tax rate of one quarter from figures the caller has already read, keeping no
 * state between calls. PriorClosedRate finds the earlier closing, NeedsYtd tells from it whether
 * the base from 1 January matters, and Resolve turns all of these into a rate with its reason.
 * NeedsYtd and Resolve must stay in step: wherever Resolve can reach its threshold comparison
 * NeedsYtd has to be true, or a base that was not read is compared as 0.
 */
#include "core/repositories/tax/micro_tax_rates.h"

#include <string>

#include "core/common/text.h"

namespace tallyvane::repositories {

using common::Decimal;

std::optional<Decimal> MicroTaxRates::ThresholdLei(std::int32_t year) {
    switch (year) {
        case 2024: return Decimal(298476);
        case 2025: return Decimal(298446);
        default: return std::nullopt;
    }
}

bool MicroTaxRates::IsListedCaen(std::string_view caen_code) {
    static constexpr std::string_view kListed[] = {"5510", "5520", "5530", "5590", "5610", "5621", "5629", "5630",
                                                   "5821", "5829", "6201", "6209", "6910", "8621", "8622", "8623",
                                                   "8690", "5611", "5612", "5622", "6210", "6290"};
    // Codes are compared whole after trimming: " 6201 " matches, "620" and "62010" do not.
    const std::string code = common::Trim(caen_code);
    if (code.empty()) return false;
    for (std::string_view listed : kListed) {
        if (code == listed) return true;
    }
    return false;
}

std::optional<Decimal> MicroTaxRates::PriorClosedRate(const MicroClosingRates& closing_rates, std::int32_t year,
                                                      std::int32_t quarter) {
    // Quarter 1 does not enter the loop, so the last quarter of the year before is not consulted.
    for (std::int32_t q = quarter - 1; q >= 1; --q) {
        if (const auto found = closing_rates.find({year, q}); found != closing_rates.end()) return found->second;
    }
    return std::nullopt;
}

bool MicroTaxRates::NeedsYtd(std::int32_t year, const std::optional<Decimal>& own_rate,
                             const std::optional<Decimal>& prior_rate) {
    if (own_rate || !ThresholdLei(year)) return false;
    if (!prior_rate) return true;
    if (prior_rate->IsZero()) return false;
    return *prior_rate <= 1;
}

MicroTaxRates::Resolution MicroTaxRates::Resolve(std::int32_t year, const Decimal& ytd_base, std::string_view caen_code,
                                                 const std::optional<Decimal>& own_rate,
                                                 const std::optional<Decimal>& prior_rate) {
    if (own_rate) {
        if (*own_rate > 0) return {MicroRateSource::SagaClosing, *own_rate};
        return {MicroRateSource::NotMicroInSaga, std::nullopt};
    }
    // Stands before the year rules, so a 2021 quarter after a closing at 0 reports
    // LeftMicroEarlier and not NotEstimated.
    if (prior_rate && prior_rate->IsZero()) return {MicroRateSource::LeftMicroEarlier, std::nullopt};
    if (year <= 2022) return {MicroRateSource::NotEstimated, std::nullopt};
    const std::optional<Decimal> threshold = ThresholdLei(year);
    if (!threshold) return {MicroRateSource::Statutory, Decimal(1)};
    if (prior_rate && *prior_rate > 1) return {MicroRateSource::CarriedFromClosing, *prior_rate};
    // For 2024 a base of 298476 passes on to the activity rules; 298476.01 stops here at 3%.
    if (ytd_base > *threshold) return {MicroRateSource::Threshold, Decimal(3)};
    if (common::Trim(caen_code) == "6910") return {MicroRateSource::CaenLawyersOnly, Decimal(3)};
    if (IsListedCaen(caen_code)) return {MicroRateSource::Caen, Decimal(3)};
    return {MicroRateSource::Provisional, Decimal(1)};
}

}  // namespace tallyvane::repositories
