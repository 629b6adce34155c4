/*
 * Sums trial-balance rows into one group per synthetic account, then turns the groups into the
 * printed totals. Both For overloads feed an Accumulator row by row and ask it for the totals once
 * at the end. Splitting waits until then because both the net and the type of a group are known
 * only after its last row.
 */
#include "core/repositories/ledger/balanta_totals.h"

#include <map>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/repositories/ledger/synthetic_account.h"

namespace tallyvane::repositories {

using common::Decimal;

namespace {

//! One synthetic account's lines summed, with the type its split uses.
struct Group {
    std::optional<std::string> own_type;       //!< of a line whose trimmed code is the key itself
    std::optional<std::string> fallback_type;  //!< the first type of its other lines
    Decimal prior_debit, prior_credit, year_debit, year_credit, turnover_debit, turnover_credit;

    void Add(const BalantaRow& row, const std::string& key) {
        prior_debit += row.prior_year_debit_total;
        prior_credit += row.prior_year_credit_total;
        year_debit += row.current_year_debit_total;
        year_credit += row.current_year_credit_total;
        turnover_debit += row.debit_turnover;
        turnover_credit += row.credit_turnover;
        // The amounts are already added at this point; a blank type only loses its say, so a later
        // analytic can still supply the fallback.
        if (!row.account_type || common::IsBlank(*row.account_type)) return;
        // The synthetic line may come before or after its analytics, so its type is kept apart
        // from theirs. If several such lines carry a type, the last one counts.
        if (common::EqualsOrdinalIgnoreCase(common::Trim(row.account_code), key)) {
            own_type = row.account_type;
        } else if (!fallback_type) {
            fallback_type = row.account_type;
        }
    }
};

class Accumulator {
public:
    void Add(const BalantaRow& row) {
        std::string key = BalantaTotals::SyntheticKey(row.account_code);
        auto it = groups_.find(key);
        // The first spelling met becomes the stored key; "ABC.2" after "abc.1" joins the group
        // "abc".
        if (it == groups_.end()) it = groups_.emplace(key, Group{}).first;
        it->second.Add(row, it->first);
    }

    BalantaTotals Totals() const {
        BalantaTotals totals;
        for (const auto& [key, group] : groups_) {
            // May still be empty, in which case the split goes by sign.
            const std::optional<std::string>& type = group.own_type ? group.own_type : group.fallback_type;
            const auto brought_forward = BalantaTotals::SplitByFunction(group.prior_debit - group.prior_credit, type);
            const Decimal before_debit = group.year_debit - group.turnover_debit;
            const Decimal before_credit = group.year_credit - group.turnover_credit;
            // The closing net is split afresh, not derived from the opening sides, since a year's
            // movement can turn the balance over. Type "A" with prior debit 100 and year credit
            // 250 closes at −150 on the debit side.
            const auto closing = BalantaTotals::SplitByFunction(
                (group.prior_debit + group.year_debit) - (group.prior_credit + group.year_credit), type);
            totals.ini_d += brought_forward.debit + before_debit;
            totals.ini_c += brought_forward.credit + before_credit;
            totals.rul_d += group.turnover_debit;
            totals.rul_c += group.turnover_credit;
            // Equals the preceding sum plus the period turnover, because the turnover taken out of
            // before_debit comes back in.
            totals.tot_d += brought_forward.debit + group.year_debit;
            totals.tot_c += brought_forward.credit + group.year_credit;
            totals.fin_d += closing.debit;
            totals.fin_c += closing.credit;
            totals.sold_ini_d += brought_forward.debit;
            totals.sold_ini_c += brought_forward.credit;
            totals.rul_prec_d += before_debit;
            totals.rul_prec_c += before_credit;
            totals.rul_an_d += group.year_debit;
            totals.rul_an_c += group.year_credit;
        }
        return totals;
    }

private:
    // The comparator must ignore case just as the own-line check in Group does, or a synthetic
    // line could miss its own group.
    std::map<std::string, Group, common::OrdinalIgnoreCaseLess> groups_;
};

}  // namespace

BalantaTotals::Sides BalantaTotals::SplitByFunction(const Decimal& balance, std::string_view account_type) {
    const std::string type = common::Trim(account_type);
    // Only the ASCII letters matter, and no other character upper-cases to them.
    const char letter = type.empty() ? '\0' : type.front();
    if (letter == 'A' || letter == 'a') return {balance, Decimal{}};
    // A debit net of 200 becomes −200 on the credit side, so debit minus credit still gives 200.
    if (letter == 'P' || letter == 'p') return {Decimal{}, -balance};
    // A zero balance is not below zero and goes to the debit side.
    if (balance < 0) return {Decimal{}, -balance};
    return {balance, Decimal{}};
}

BalantaTotals BalantaTotals::For(std::span<const BalantaRow> rows) {
    Accumulator accumulator;
    for (const BalantaRow& row : rows) accumulator.Add(row);
    return accumulator.Totals();
}

BalantaTotals BalantaTotals::For(std::span<const BalantaRow* const> rows) {
    Accumulator accumulator;
    for (const BalantaRow* row : rows) accumulator.Add(*row);
    return accumulator.Totals();
}

std::string BalantaTotals::SyntheticKey(std::string_view account_code) { return SyntheticAccount::Key(account_code); }

}  // namespace tallyvane::repositories
