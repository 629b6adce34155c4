/*
 * Supplies what sets the analytic trial balance apart from the shared generator: its identity, its
 * descriptor and the shaping of its rows. Shape returns two lists, the sorted account rows alone
 * and the same rows with parent lines worked in.
 */
#include "core/reports/ledger/trial_balance_analitic_generator.h"

#include "core/reports/ledger/account_code_order.h"
#include "core/reports/ledger/account_names.h"
#include "core/reports/ledger/synthetic_parent_rows.h"
#include "core/repositories/ledger/balanta_row.h"

namespace tallyvane::reports {

TrialBalanceAnaliticGenerator::TrialBalanceAnaliticGenerator(repositories::TrialBalanceRepository& balances,
                                                             repositories::ChartOfAccountsRepository& chart,
                                                             repositories::SignaturesRepository& signatures,
                                                             const ReportFileWriter& writer, common::Logger logger)
    : TrialBalanceGenerator({kKey, kLabel, kTitle, kFileStem, "Tallyvane.Reports.TrialBalanceAnaliticGenerator"},
                            balances, chart, signatures, writer, std::move(logger)) {}

TrialBalanceGenerator::Shaped TrialBalanceAnaliticGenerator::Shape(
    std::vector<repositories::BalantaRow> rows, std::span<const repositories::ChartAccount> chart) const {
    // Needed before Interleave, which returns its input order untouched when no row has a parent.
    AccountCodeOrder::StableSort(rows);
    std::vector<repositories::BalantaRow> display =
        SyntheticParentRows::Interleave(rows, AccountNames::FromChart(chart, false));
    // The rows are moved only now, after Interleave has read them to build the second list.
    return Shaped{.printed = std::move(rows), .display = std::move(display)};
}

const ReportDescriptor& TrialBalanceAnaliticGenerator::Descriptor() const {
    // Built once, on the first call, and kept for the rest of the program, so the returned
    // reference stays valid.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"balanță analitică"},
        .uses_account_filter = true,
    };
    return descriptor;
}

}  // namespace tallyvane::reports
