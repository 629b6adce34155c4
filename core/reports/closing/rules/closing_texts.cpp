/*
 * Writes figures and lists for the rules' messages; amounts and dates go through the shared format
 * helpers.
 */
#include "core/reports/closing/rules/closing_texts.h"

#include "core/common/number_format.h"
#include "core/common/ro_culture.h"

namespace tallyvane::reports {

std::string ClosingTexts::Money(const common::Decimal& amount) { return common::FormatNumber(amount, 2); }

std::string ClosingTexts::Day(std::chrono::year_month_day day) { return common::RoCulture::ShortDate(day); }

std::string ClosingTexts::JoinFirst(std::span<const std::string> items, std::size_t shown) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < shown; ++i) text += (i == 0 ? "" : ", ") + items[i];
    // The comparison is strict: eight items with `shown` at 8 get no ellipsis, a ninth adds it.
    if (items.size() > shown) text += " …";
    return text;
}

}  // namespace tallyvane::reports
