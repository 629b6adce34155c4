/*
 * Produces the synthetic trial balance by folding analytic rows into one row per synthetic
 * account. The base class fetches the data and calls Shape, which rolls up, sorts by account code
 * and then adds the parent rows. The order matters: the parents are placed among rows already
 * sorted, and the printed rows stay free of them. Account names come from the chart first and from
 * the rows otherwise.
 */
#include "core/reports/ledger/trial_balance_sintetic_generator.h"

#include <unordered_map>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/reports/ledger/account_code_order.h"
#include "core/reports/ledger/account_names.h"
#include "core/reports/ledger/balanta_row_sum.h"
#include "core/reports/ledger/synthetic_parent_rows.h"
#include "core/repositories/ledger/balanta_row.h"
#include "core/repositories/ledger/synthetic_account.h"

namespace tallyvane::reports {

using repositories::BalantaRow;

TrialBalanceSinteticGenerator::TrialBalanceSinteticGenerator(repositories::TrialBalanceRepository& balances,
                                                             repositories::ChartOfAccountsRepository& chart,
                                                             repositories::SignaturesRepository& signatures,
                                                             const ReportFileWriter& writer, common::Logger logger)
    : TrialBalanceGenerator({kKey, kLabel, kTitle, kFileStem, "Tallyvane.Reports.TrialBalanceSinteticGenerator"},
                            balances, chart, signatures, writer, std::move(logger)) {}

// Groups rows by synthetic key in the order the keys are first met, so the result still needs
// sorting. For example, 461 and 461.01 become one row for 461 with their amounts added.
std::vector<BalantaRow> TrialBalanceSinteticGenerator::RollUp(std::span<const BalantaRow> rows,
                                                              const AccountNames& names) {
    std::vector<BalantaRow> synthetic;
    std::unordered_map<std::string, std::size_t, common::OrdinalIgnoreCaseHash, common::OrdinalIgnoreCaseEqual> index;
    for (const BalantaRow& row : rows) {
        std::string key = repositories::SyntheticAccount::Key(row.account_code);
        // The map stores positions, not pointers, because push_back may move the rows. It copies
        // the key, so the key can still be moved into the new row. Codes that differ only in case
        // share a row.
        const auto [found, added] = index.try_emplace(key, synthetic.size());
        if (added) synthetic.push_back(BalantaRow{.account_code = std::move(key)});
        BalantaRow& sum = synthetic[found->second];
        if (!sum.account_name && row.account_name) sum.account_name = row.account_name;
        if (!sum.account_type && row.account_type) sum.account_type = row.account_type;
        BalantaRowSum::Add(sum, row);
    }
    // The chart's own name of the synthetic account wins over the first name met.
    for (BalantaRow& sum : synthetic) {
        // An account that the chart lacks or names with blanks keeps the name found in its rows.
        if (const auto chart_name = names.Find(sum.account_code); chart_name && !common::IsBlank(*chart_name)) {
            sum.account_name = std::string(*chart_name);
        }
    }
    return synthetic;
}

TrialBalanceGenerator::Shaped TrialBalanceSinteticGenerator::Shape(
    std::vector<BalantaRow> rows, std::span<const repositories::ChartAccount> chart) const {
    const AccountNames names = AccountNames::FromChart(chart, true);
    std::vector<BalantaRow> printed = RollUp(rows, names);
    AccountCodeOrder::StableSort(printed);
    // Must come before the return, which moves printed away and leaves nothing to build the
    // parents from.
    std::vector<BalantaRow> display = SyntheticParentRows::Interleave(printed, names);
    return Shaped{.printed = std::move(printed), .display = std::move(display)};
}

const ReportDescriptor& TrialBalanceSinteticGenerator::Descriptor() const {
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // returned reference.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"balanță", "balanță de verificare", "trial balance"},
        .ticked_by_default = true,
        .uses_account_filter = true,
    };
    return descriptor;
}

}  // namespace tallyvane::reports
