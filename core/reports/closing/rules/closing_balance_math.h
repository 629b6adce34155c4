#pragma once

#include <functional>
#include <initializer_list>
#include <ranges>
#include <string_view>

#include "core/common/decimal.h"
#include "core/reports/closing/rules/closing_check_context.h"

namespace tallyvane::reports {

//! How the closing rules read balances out of trial-balance lines. Every sum
//! and every rule walks Lines(): the synthetic-parent lines a roll-up adds
//! above a synthetic account's analytics repeat those analytics, and are
//! never counted again.
struct ClosingBalanceMath {
    //! The context's lines without roll-up parents, in their order.
    static auto Lines(const ClosingCheckContext& context) {
        return context.balanta |
               std::views::filter([](const repositories::BalantaRow& row) { return !row.is_synthetic_parent; });
    }

    //! The rules' tolerance: 0.01 lei.
    static const common::Decimal& Cent();
    //! Above the tolerance in absolute value: a balance or difference that counts.
    static bool Significant(const common::Decimal& amount) { return amount.Abs() > Cent(); }

    //! Closing net credit: brought-forward plus current-year credits, less the debits.
    static common::Decimal NetCredit(const repositories::BalantaRow& row);
    //! Closing net debit: the same figure with the opposite sign.
    static common::Decimal NetDebit(const repositories::BalantaRow& row);
    //! Net credit at the end of the prior year: prior-year credits less debits.
    static common::Decimal PriorNetCredit(const repositories::BalantaRow& row);

    //! The account code without surrounding white space.
    static std::string_view Code(const repositories::BalantaRow& row) noexcept;

    //! Sum of NetCredit over the lines whose trimmed code starts with `prefix` (ordinal).
    static common::Decimal NetCreditByPrefix(const ClosingCheckContext& context, std::string_view prefix);
    using Selector = std::function<common::Decimal(const repositories::BalantaRow&)>;
    //! Sum of `selector` over the lines whose trimmed code starts with any of
    //! `prefixes`; a line counts once however many prefixes it matches.
    static common::Decimal SumByPrefixes(const ClosingCheckContext& context, const Selector& selector,
                                         std::initializer_list<std::string_view> prefixes);
};

}  // namespace tallyvane::reports
