#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/ledger/registru_jurnal_sintetic_row.h"

namespace tallyvane::models {
struct ReportSignatures;
}
namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
struct AccountPairTurnover;
struct ChartAccount;
class ChartOfAccountsRepository;
class RegistruJurnalRepository;
class SignaturesRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class AccountNames;
class ReportFileWriter;

//! The synthetic journal register ("Registru Jurnal sintetic") of a
//! double-entry firm: the period's turnover per pair of synthetic debit and
//! credit accounts, each named from the chart, with a grand total and the
//! journal signatures. Off-balance-sheet pairs are always listed. Keeps no
//! state between calls.
class RegistruJurnalSinteticGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "rjs";
    static constexpr std::string_view kLabel = "Registru Jurnal sintetic";
    static constexpr std::string_view kTitle = "Registru Jurnal sintetic";
    static constexpr std::string_view kFileStem = "RegistruJurnalSintetic";
    static constexpr std::string_view kSheetName = "RegistruJurnalSintetic";
    static constexpr std::string_view kSignatureCode = "REG";
    //! The printed columns before the amount: the total's label spans them.
    static constexpr std::size_t kLabelColumns = 4;

    //! Every service must outlive the generator; no logger: the program's own for this type.
    RegistruJurnalSinteticGenerator(repositories::RegistruJurnalRepository& journal,
                                    repositories::ChartOfAccountsRepository& chart,
                                    repositories::SignaturesRepository& signatures, const ReportFileWriter& writer,
                                    common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! The pairs rolled up to synthetic accounts (each code cut before its
    //! first '.', compared exactly): pairs with an unacceptable account are
    //! left out, pairs summing to exactly 0 dropped, the rest sorted by debit
    //! then credit account in ordinal order. Names are left empty.
    static std::vector<RegistruJurnalSinteticRow> RollUp(std::span<const repositories::AccountPairTurnover> pairs);
    //! The chart's names of synthetic accounts (codes without '.', name not
    //! blank; letter case ignored, a later entry replacing an earlier one).
    static AccountNames SyntheticNames(std::span<const repositories::ChartAccount> accounts);
    //! Sets each row's printed names from `names`; a code without a name prints empty.
    static void Name(std::vector<RegistruJurnalSinteticRow>& rows, const AccountNames& names);

    //! Portrait A4: title band, the pairs, the total and the journal signatures.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         std::span<const RegistruJurnalSinteticRow> rows, const models::ReportSignatures& signatures);
    //! The sheet "RegistruJurnalSintetic".
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          std::span<const RegistruJurnalSinteticRow> rows);

private:
    repositories::RegistruJurnalRepository& journal_;
    repositories::ChartOfAccountsRepository& chart_;
    repositories::SignaturesRepository& signatures_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
