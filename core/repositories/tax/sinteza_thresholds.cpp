/*
 * Keeps the dated cash and VAT thresholds in built-in lists and works out the micro ceiling of a
 * year from a euro amount and an exchange rate. The lists are built on first use and live until
 * the program ends, so the spans handed out stay valid. A caller picks an entry by date with
 * InForceOn and passes what it found to FooterItems for printing.
 */
#include "core/repositories/tax/sinteza_thresholds.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"

namespace tallyvane::repositories {

using common::Decimal;
using namespace std::chrono;

namespace {

const std::vector<TaxThreshold>& CashCeilings() {
    // The closing false keeps the start date out of the footer text, which then ends with the
    // legal basis alone.
    static const std::vector<TaxThreshold> kList{
        TaxThreshold(50000, "Legea 70/2015 art. 4²", 2023y / November / 11, " la sfârșitul zilei", "de casă", "casa",
                     false),
    };
    return kList;
}

const std::vector<TaxThreshold>& VatThresholds() {
    // New entries go on top: InForceOn stops at the first one already begun, so with 220000 first
    // it would win in 2025 too.
    static const std::vector<TaxThreshold> kList{
        TaxThreshold(395000, "art. 310 Cod fiscal", 2025y / September / 1, "/an", "TVA"),
        TaxThreshold(300000, "art. 310 Cod fiscal", 2018y / April / 1, "/an", "TVA"),
        TaxThreshold(220000, "art. 310 Cod fiscal", 2016y / January / 1, "/an", "TVA"),
    };
    return kList;
}

}  // namespace

std::span<const TaxThreshold> SintezaThresholds::PlafonCasa() { return CashCeilings(); }

std::span<const TaxThreshold> SintezaThresholds::PlafonTva() { return VatThresholds(); }

// Relies on a list that is not empty and has its oldest entry last.
year_month_day SintezaThresholds::PlafonCasaFirstDay() { return CashCeilings().back().EffectiveFrom(); }

std::optional<TaxThreshold> SintezaThresholds::InForceOn(std::span<const TaxThreshold> thresholds,
                                                         year_month_day date) {
    // For 31.08.2025 the VAT entry of 01.09.2025 is passed over and 300000 is returned, as a copy.
    // A date before the oldest entry finds nothing.
    for (const TaxThreshold& threshold : thresholds) {
        if (threshold.EffectiveFrom() <= date) return threshold;
    }
    return std::nullopt;
}

std::optional<TaxThreshold> SintezaThresholds::PlafonMicro(std::int32_t year) {
    switch (year) {
        // FromScaled(49741, 4) is 4.9741, so the 2025 ceiling is 250000 × 4.9741 = 1243525 lei.
        case 2025: return Micro(250000, Decimal::FromScaled(49741, 4), 2024y / December / 31, 2025y / January / 1);
        case 2026: return Micro(100000, Decimal::FromScaled(50985, 4), 2025y / December / 31, 2026y / January / 1);
        default: return std::nullopt;
    }
}

TaxThreshold SintezaThresholds::Micro(const Decimal& euro, const Decimal& rate, year_month_day rate_date,
                                      year_month_day effective_from) {
    std::string basis = fmt::format("art. 52 Cod fiscal: {} euro × {} lei/euro, curs BNR {}",
                                    common::FormatNumber(euro, 0), Rate(rate), common::RoCulture::ShortDate(rate_date));
    return TaxThreshold(euro * rate, std::move(basis), effective_from, "/an", "micro", "microîntreprindere");
}

std::string SintezaThresholds::Rate(const Decimal& rate) {
    // Rounds to four places, 4.97415 to "4.9742". Because there is always a decimal point, the
    // loop below ends at the latest at "5.0" and never strips a whole number's own zeros.
    std::string text = common::FormatFixed(rate, 4);
    // Four places, then the trailing zeros off down to one place.
    while (text.ends_with('0') && text[text.size() - 2] != '.') text.pop_back();
    // Comes after the loop, which looks for the point.
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
}

std::vector<std::string> SintezaThresholds::FooterItems(const std::optional<TaxThreshold>& cash,
                                                        const std::optional<TaxThreshold>& vat,
                                                        const std::optional<TaxThreshold>& micro) {
    std::vector<std::string> items;
    // Pointers avoid copying the optionals into the list, and their order here is the order of the
    // texts.
    for (const auto* threshold : {&cash, &vat, &micro}) {
        if (*threshold) items.push_back((*threshold)->FooterItem());
    }
    return items;
}

}  // namespace tallyvane::repositories
