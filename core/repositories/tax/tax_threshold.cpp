/*
 * Stores one legal threshold and builds its report and log texts on demand from the stored fields.
 * The report texts share one rounded, grouped amount, while the log form also shows the exact one.
 */
#include "core/repositories/tax/tax_threshold.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"

namespace tallyvane::repositories {

// The fallback copies the member name_, because the parameter has been moved from by then. This
// relies on name_ being declared before footer_name_. An empty but present footer name is kept.
TaxThreshold::TaxThreshold(common::Decimal amount, std::string legal_basis, std::chrono::year_month_day effective_from,
                           std::string per, std::string name, std::optional<std::string> footer_name, bool footer_dated)
    : amount_(amount),
      legal_basis_(std::move(legal_basis)),
      effective_from_(effective_from),
      per_(std::move(per)),
      name_(std::move(name)),
      footer_name_(footer_name ? std::move(*footer_name) : name_),
      footer_dated_(footer_dated) {}

std::string TaxThreshold::AmountText() const { return common::FormatNumber(amount_, 0); }

std::string TaxThreshold::Short() const { return fmt::format("plafon {} lei{}", AmountText(), per_); }

std::string TaxThreshold::ShortNamed() const { return fmt::format("plafon {} {} lei{}", name_, AmountText(), per_); }

std::string TaxThreshold::FooterItem() const {
    std::string item = fmt::format("{} {} lei{} ({}", footer_name_, AmountText(), per_, legal_basis_);
    if (footer_dated_) item += ", din " + common::RoCulture::ShortDate(effective_from_);
    item += ')';
    return item;
}

std::string TaxThreshold::ToString() const {
    // Unlike AmountText, this keeps the decimals and adds no grouping: 1234.50 logs as "1234,50",
    // while Short shows "1.235".
    std::string amount = amount_.ToString();
    std::replace(amount.begin(), amount.end(), '.', ',');
    // Doubled braces print as single ones.
    return fmt::format(
        "TaxThreshold {{ Amount = {}, LegalBasis = {}, EffectiveFrom = {}, Per = {}, Name = {}, Short = {}, "
        "ShortNamed = {}, FooterName = {}, FooterDated = {}, FooterItem = {} }}",
        amount, legal_basis_, common::RoCulture::ShortDate(effective_from_), per_, name_, Short(), ShortNamed(),
        footer_name_, footer_dated_ ? "True" : "False", FooterItem());
}

}  // namespace tallyvane::repositories
