#pragma once

#include "core/reports/ledger/trial_balance_generator.h"

namespace tallyvane::reports {

class AccountNames;

//! The synthetic trial balance ("balanța de verificare sintetică"): every
//! account rolled up to its synthetic code, with bold three-digit parents
//! over four-digit synthetic accounts.
class TrialBalanceSinteticGenerator : public TrialBalanceGenerator {
public:
    static constexpr std::string_view kKey = "balVerS";
    static constexpr std::string_view kLabel = "Balanța verificare sintetică";
    static constexpr std::string_view kTitle = "Balanța de verificare sintetică";
    static constexpr std::string_view kFileStem = "BalantaVerificareSintetica";

    //! Every referenced service must outlive the generator; no logger: the program's own for the report.
    TrialBalanceSinteticGenerator(repositories::TrialBalanceRepository& balances,
                                  repositories::ChartOfAccountsRepository& chart,
                                  repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                                  common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;

    //! One row per synthetic account (the code before its first '.', letter
    //! case ignored), in order of first appearance: the six amounts summed,
    //! the chart's name of the synthetic account when `names` has one (else
    //! the first name met), the first type met. The inventory register rolls
    //! its balance up the same way.
    static std::vector<repositories::BalantaRow> RollUp(std::span<const repositories::BalantaRow> rows,
                                                        const AccountNames& names);

protected:
    Shaped Shape(std::vector<repositories::BalantaRow> rows,
                 std::span<const repositories::ChartAccount> chart) const override;
};

}  // namespace tallyvane::reports
