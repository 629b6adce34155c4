/*
 * Computes the signed balances that the closing rules compare, and sums them over accounts chosen
 * by code prefix. NetCredit is the base figure: NetDebit negates it, and NetCreditByPrefix passes
 * it as the selector to SumByPrefixes.
 */
#include "core/reports/closing/rules/closing_balance_math.h"

#include <algorithm>

namespace tallyvane::reports {

using common::Decimal;
using repositories::BalantaRow;

const Decimal& ClosingBalanceMath::Cent() {
    // One unit scaled by two decimals is 0.01. The static is built once, on first use, and lives
    // on, so the returned reference stays valid.
    static const Decimal cent = Decimal::FromScaled(1, 2);
    return cent;
}

Decimal ClosingBalanceMath::NetCredit(const BalantaRow& row) {
    return (row.BroughtForwardCredit() + row.current_year_credit_total) -
           (row.BroughtForwardDebit() + row.current_year_debit_total);
}

Decimal ClosingBalanceMath::NetDebit(const BalantaRow& row) { return -NetCredit(row); }

Decimal ClosingBalanceMath::PriorNetCredit(const BalantaRow& row) {
    return row.prior_year_credit_total - row.prior_year_debit_total;
}

std::string_view ClosingBalanceMath::Code(const BalantaRow& row) noexcept {
    // The result is a view of the row's own text and must not outlive the row.
    std::string_view code = row.account_code;
    const auto first = code.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos) return {};
    code.remove_prefix(first);
    // For " 1011 " the front cut leaves "1011 ", five characters with the last non-blank at index
    // 3, so 5 - 3 - 1 = 1 is cut from the end.
    code.remove_suffix(code.size() - code.find_last_not_of(" \t\r\n\f\v") - 1);
    return code;
}

Decimal ClosingBalanceMath::NetCreditByPrefix(const ClosingCheckContext& context, std::string_view prefix) {
    return SumByPrefixes(context, &NetCredit, {prefix});
}

Decimal ClosingBalanceMath::SumByPrefixes(const ClosingCheckContext& context, const Selector& selector,
                                          std::initializer_list<std::string_view> prefixes) {
    Decimal sum;
    for (const BalantaRow& row : Lines(context)) {
        const std::string_view code = Code(row);
        if (std::any_of(prefixes.begin(), prefixes.end(),
                        [code](std::string_view prefix) { return code.starts_with(prefix); })) {
            sum += selector(row);
        }
    }
    return sum;
}

}  // namespace tallyvane::reports
