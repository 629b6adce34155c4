#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/repositories/firms/staleness_kind.h"
#include "core/repositories/operations/check_result.h"
#include "core/repositories/operations/close_readiness.h"
#include "core/repositories/operations/finding.h"

namespace tallyvane::output {
class PdfDocument;
class XlsxWorkbook;
}  // namespace tallyvane::output
namespace tallyvane::repositories {
class CashBankRegisterRepository;
class ChartOfAccountsRepository;
class ClosingCheckRepository;
class TrialBalanceRepository;
}  // namespace tallyvane::repositories

namespace tallyvane::reports {

struct ReportHeading;

class ReportFileWriter;

//! The check before closing ("Verificare înainte de închidere") of a
//! double-entry firm and span: reads what the closing rules need, runs them,
//! puts the ledger's freshness in front of them, and writes the verdict, the
//! fourteen checks and their findings; the run gets the firm's summary for
//! the cross-firm closing dashboard. Shared by every firm and thread of a
//! run; it keeps no state between calls.
class ClosingCheckGenerator : public IReportGenerator {
public:
    static constexpr std::string_view kKey = "closing-check";
    static constexpr std::string_view kLabel = "Verificare înainte de închidere";
    static constexpr std::string_view kFileStem = "VerificareInchidere";
    static constexpr std::string_view kSheet = "Verificare";
    static constexpr std::string_view kAllPassed =
        "Toate verificările au trecut — firma este pregătită pentru închidere.";
    static constexpr std::string_view kNoProblem = "Nicio problemă";

    //! All must outlive the generator; no logger: the program's own for this type.
    ClosingCheckGenerator(repositories::TrialBalanceRepository& trial_balances,
                          repositories::ChartOfAccountsRepository& chart,
                          repositories::CashBankRegisterRepository& cash_registers,
                          repositories::ClosingCheckRepository& closing, const ReportFileWriter& writer,
                          common::Logger logger = nullptr);

    const ReportDescriptor& Descriptor() const override;
    ReportResult Generate(const ReportRequest& request, const std::string& output_folder,
                          std::stop_token stop) override;

    //! Whether the firm's company record was read, and its share capital.
    static std::pair<bool, std::optional<common::Decimal>> SettingsOf(const models::FirmInfo& firm);
    //! The ledger-freshness finding of a stale ledger; none for a blank
    //! warning, and none when only unvalidated documents make it stale (the
    //! unvalidated-documents check reports those).
    static std::optional<repositories::Finding> FreshnessFinding(
        const std::optional<std::string>& staleness_warning,
        const std::optional<repositories::StalenessKind>& staleness_kind);
    //! The freshness check, with its finding when there is one.
    static repositories::CheckResult FreshnessCheck(const ReportRequest& request);
    //! The most serious finding's headline (its message when it has none), or "Nicio problemă".
    static std::string TopProblem(std::span<const repositories::Finding> sorted_findings);
    //! "NotReady", "Check" or "Ready".
    static std::string_view ReadinessName(repositories::CloseReadiness readiness) noexcept;

    // ---- layouts ----------------------------------------------------------------------

    //! "√ Trecut", "• Observații", "‼ De verificat", "× De reparat", "– Nu se aplică".
    static std::string_view StatusWord(repositories::CheckStatus status) noexcept;
    //! The glyph alone, as the PDF's status column prints it.
    static std::string_view StatusGlyph(repositories::CheckStatus status) noexcept;
    //! "#2F855A", "#595959", "#B7791F", "#C0392B" or "#595959".
    static std::string_view StatusColor(repositories::CheckStatus status) noexcept;
    //! The result column: the measure or the status's word, with the count of findings.
    static std::string ResultLabel(const repositories::CheckResult& check);
    static std::string_view BannerColor(repositories::CloseReadiness readiness) noexcept;
    static std::string_view SeverityColor(repositories::Severity severity) noexcept;

    //! Portrait A4: title band, the banner, the table of checks, then the
    //! details of every check with findings, or the line that all passed.
    static void BuildPdf(output::PdfDocument& document, const ReportHeading& heading,
                         repositories::CloseReadiness readiness, std::span<const repositories::CheckResult> checks);
    //! The sheet "Verificare": firm header, banner, checks, then every finding.
    static void BuildXlsx(output::XlsxWorkbook& workbook, const ReportHeading& heading,
                          repositories::CloseReadiness readiness, std::span<const repositories::CheckResult> checks);

private:
    repositories::TrialBalanceRepository& trial_balances_;
    repositories::ChartOfAccountsRepository& chart_;
    repositories::CashBankRegisterRepository& cash_registers_;
    repositories::ClosingCheckRepository& closing_;
    const ReportFileWriter& writer_;
    common::Logger logger_;
};

}  // namespace tallyvane::reports
