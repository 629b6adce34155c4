#pragma once

#include "core/reports/ledger/trial_balance_generator.h"

namespace tallyvane::reports {

//! The analytic trial balance ("balanța de verificare analitică"): every
//! analytic and synthetic account the ledger holds, each on its own line,
//! with bold parent lines over the hierarchy.
class TrialBalanceAnaliticGenerator : public TrialBalanceGenerator {
public:
    static constexpr std::string_view kKey = "balVerAnalit";
    static constexpr std::string_view kLabel = "Balanța verificare analitică";
    static constexpr std::string_view kTitle = "Balanța de verificare analitică";
    static constexpr std::string_view kFileStem = "BalantaVerificareAnalitica";

    //! Every referenced service must outlive the generator; no logger: the program's own for the report.
    TrialBalanceAnaliticGenerator(repositories::TrialBalanceRepository& balances,
                                  repositories::ChartOfAccountsRepository& chart,
                                  repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                                  common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;

protected:
    Shaped Shape(std::vector<repositories::BalantaRow> rows,
                 std::span<const repositories::ChartAccount> chart) const override;
};

}  // namespace tallyvane::reports
