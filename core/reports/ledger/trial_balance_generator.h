#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::repositories {
struct BalantaRow;
struct ChartAccount;
class ChartOfAccountsRepository;
class SignaturesRepository;
class TrialBalanceRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

class ReportFileWriter;

//! What the trial balances share: a double-entry firm's balance for one
//! period, read from the trial-balance repository, printed in the request's
//! column layout with bold parent rows over the account hierarchy, class
//! subtotals and the signatures Saga keeps for "BAL". The synthetic and the
//! analytic balance differ only in how the repository's rows become the
//! printed rows. Shared by every firm and thread of a run; it keeps no
//! state between calls.
class TrialBalanceGenerator : public IReportGenerator {
public:
    //! Saga's report code of the signature lines under a trial balance.
    static constexpr std::string_view kSignatureCode = "BAL";

    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

protected:
    //! The fixed texts of one trial balance.
    struct Texts {
        std::string_view key;
        std::string_view label;
        std::string_view title;  //!< the PDF and workbook title
        std::string_view file_stem;
        std::string_view log_source;  //!< the logger's name, the generator's type
    };

    //! The lines a balance prints: the printed rows (what the totals, the
    //! CSV file and the row count are made of) and the display rows (the
    //! printed rows with their parent rows).
    struct Shaped {
        std::vector<repositories::BalantaRow> printed;
        std::vector<repositories::BalantaRow> display;
    };

    //! Every referenced service must outlive the generator.
    TrialBalanceGenerator(Texts texts, repositories::TrialBalanceRepository& balances,
                          repositories::ChartOfAccountsRepository& chart,
                          repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                          common::Logger logger);
    //! The printed and display rows from the repository's rows and the chart.
    virtual Shaped Shape(std::vector<repositories::BalantaRow> rows,
                         std::span<const repositories::ChartAccount> chart) const = 0;

private:
    Texts texts_;
    repositories::TrialBalanceRepository& balances_;
    repositories::ChartOfAccountsRepository& chart_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
