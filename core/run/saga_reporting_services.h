#pragma once

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/connection/saga_options.h"
#include "core/output/files/output_options.h"
#include "core/run/run_options.h"

namespace tallyvane::output {
class IPdfSigner;
}
namespace tallyvane::repositories {
class CashBankRegisterRepository;
class ChartOfAccountsRepository;
class ActivityRepository;
class BalanceSheetFormulaRepository;
class ClosingCheckRepository;
class DeferredAccountsRepository;
class DiferenteCursRepository;
class DividendsRepository;
class FacturiVanzareRepository;
class FiseDeContRepository;
class FirmRepository;
class InchidereFiscalaRepository;
class MicroTaxRepository;
class MonthlyPnlRepository;
class OpenItemsRepository;
class OpenPayablesRepository;
class PartnerBalanceRepository;
class RegistruFreshnessChecker;
class RegistruIncasariPlatiRepository;
class RegistruJurnalRepository;
class JurnalCumparariRepository;
class SignaturesRepository;
class SituatieImpozitDetaliataRepository;
class StateObligationsRepository;
class FluxTrezorerieRepository;
class TaxRegimeRepository;
class VatRegistrationRepository;
class SituatieImpozitRepository;
class TrialBalanceRepository;
class VariatieStocuriRepository;
class BonConsumRepository;
class ConcediiRepository;
class PontajRepository;
class RetineriRepository;
class AprovizionariRepository;
class VanzariRepository;
class PvrRepository;
class InchideriRepository;
class OpD112Repository;
class StatSalariiRepository;
class TicheteRepository;
class GestiuneRepository;
class GestiuneZilnicRepository;
class NirRepository;
}  // namespace tallyvane::repositories
namespace tallyvane::sagaweb {
class ISnapshotFirmSource;
}
namespace tallyvane::connection {
class FirebirdConnectionProvider;
class IConnectionProvider;
class RoutingConnectionProvider;
}  // namespace tallyvane::connection
namespace tallyvane::reports {
class IReportGenerator;
class ReportFileWriter;
class ReportRegistry;
}  // namespace tallyvane::reports

namespace tallyvane::run {

class BulkRunner;

//! The settings and outside services the core is built from.
struct SagaReportingSettings {
    connection::SagaOptions saga;
    output::OutputOptions output;
    //! Signs every PDF when signing is on; none writes them unsigned.
    std::shared_ptr<output::IPdfSigner> pdf_signer;
    //! The imported Saga Web copies; none lists the installations' firms only.
    std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshot_firms;
    //! The text of each run's "Run options" log line; none logs RunOptions::ToString.
    std::function<std::string(const RunOptions&)> describe_run_options;
};

//! The composition root of the core: builds every long-lived service once,
//! each from the ones built before it (the report file writer, the connection
//! layer, the repositories, the report generators, their registry and the bulk
//! runner), and keeps them for the life of the program. The one Firebird
//! provider of the process sits behind the routing provider that everything
//! else is given, so all share its remembered endpoints and local-rescue record.
class SagaReportingServices {
public:
    //! Every report key in the order generators are registered: the order of
    //! the registry's keys and of the main window's report list.
    static constexpr std::array<std::string_view, 38> kRegistrationOrder = {
        "balVerS",    "balVerAnalit", "rj",      "notecont", "activitate", "rip",     "impozit",
        "impozitDet", "regfiscps",    "rjs",     "regfisc",  "reginv",     "cpp",     "bcl",
        "bf",         "rcasa",        "rbanca",  "difcurs",  "bonconsum",  "aprov",   "vanzari",
        "jc",         "statsal",      "centsal", "pontaj",   "sit471",     "fisa",    "imob",
        "gestiune",   "nir",          "micro",   "plancont", "fluturasi",  "facturi", "closing-check",
        "sinteza",    "sinteza-ext",  "opD112"};

    explicit SagaReportingServices(SagaReportingSettings settings);
    ~SagaReportingServices();
    SagaReportingServices(const SagaReportingServices&) = delete;
    SagaReportingServices& operator=(const SagaReportingServices&) = delete;

    const SagaReportingSettings& Settings() const { return settings_; }
    reports::ReportFileWriter& FileWriter() const { return *file_writer_; }
    connection::FirebirdConnectionProvider& FirebirdProvider() const { return *firebird_; }
    //! The provider every consumer is given.
    connection::RoutingConnectionProvider& Connections() const { return *routing_; }
    repositories::FirmRepository& Firms() const { return *firms_; }
    repositories::SignaturesRepository& Signatures() const { return *signatures_; }
    repositories::RegistruFreshnessChecker& Freshness() const { return *freshness_; }
    repositories::TrialBalanceRepository& TrialBalances() const { return *trial_balances_; }
    repositories::ChartOfAccountsRepository& ChartOfAccounts() const { return *chart_of_accounts_; }
    repositories::CashBankRegisterRepository& CashBankRegisters() const { return *cash_bank_registers_; }
    repositories::RegistruIncasariPlatiRepository& ReceiptsAndPayments() const { return *receipts_and_payments_; }
    repositories::FiseDeContRepository& AccountSheets() const { return *account_sheets_; }
    repositories::DeferredAccountsRepository& DeferredAccounts() const { return *deferred_accounts_; }
    repositories::PartnerBalanceRepository& PartnerBalances() const { return *partner_balances_; }
    repositories::DividendsRepository& Dividends() const { return *dividends_; }
    repositories::DiferenteCursRepository& ExchangeDifferences() const { return *exchange_differences_; }
    repositories::MonthlyPnlRepository& MonthlyPnl() const { return *monthly_pnl_; }
    repositories::MicroTaxRepository& MicroTax() const { return *micro_tax_; }
    repositories::FacturiVanzareRepository& SalesJournal() const { return *sales_journal_; }
    repositories::VariatieStocuriRepository& StockVariation() const { return *stock_variation_; }
    repositories::RegistruJurnalRepository& Journal() const { return *journal_; }
    repositories::InchidereFiscalaRepository& FiscalClosings() const { return *fiscal_closings_; }
    const reports::ReportRegistry& Registry() const { return *registry_; }
    const BulkRunner& Runner() const { return *runner_; }

    //! Sets the shared file writer and PDF signer to write the run about to start as `options` asks:
    //! its formats and its signing choice, each when it names one (none, or no formats, leaves them as
    //! they are). The program starts its runs one at a time and calls this before each, so the choices
    //! the user saves meanwhile reach the next run and never the one in progress. The signer is told only
    //! when the choice differs from the last one it was told, since being told makes it look for its
    //! certificate again.
    void PrepareOutputFor(const RunOptions& options);

private:
    void AddConnectionLayer();
    void AddRepositories();
    //! The generators that exist, in registration order.
    std::vector<std::shared_ptr<reports::IReportGenerator>> AddReportGenerators();

    const SagaReportingSettings settings_;
    std::unique_ptr<reports::ReportFileWriter> file_writer_;
    std::unique_ptr<connection::FirebirdConnectionProvider> firebird_;
    std::unique_ptr<connection::RoutingConnectionProvider> routing_;
    std::unique_ptr<repositories::FirmRepository> firms_;
    std::unique_ptr<repositories::TrialBalanceRepository> trial_balances_;
    std::unique_ptr<repositories::ChartOfAccountsRepository> chart_of_accounts_;
    std::unique_ptr<repositories::CashBankRegisterRepository> cash_bank_registers_;
    std::unique_ptr<repositories::RegistruIncasariPlatiRepository> receipts_and_payments_;
    std::unique_ptr<repositories::FiseDeContRepository> account_sheets_;
    std::unique_ptr<repositories::DeferredAccountsRepository> deferred_accounts_;
    std::unique_ptr<repositories::PartnerBalanceRepository> partner_balances_;
    std::unique_ptr<repositories::DividendsRepository> dividends_;
    std::unique_ptr<repositories::DiferenteCursRepository> exchange_differences_;
    std::unique_ptr<repositories::MonthlyPnlRepository> monthly_pnl_;
    std::unique_ptr<repositories::OpenItemsRepository> open_items_;
    std::unique_ptr<repositories::OpenPayablesRepository> open_payables_;
    std::unique_ptr<repositories::BalanceSheetFormulaRepository> balance_sheet_formulas_;
    std::unique_ptr<repositories::StateObligationsRepository> state_obligations_;
    std::unique_ptr<repositories::MicroTaxRepository> micro_tax_;
    std::unique_ptr<repositories::FacturiVanzareRepository> sales_journal_;
    std::unique_ptr<repositories::VariatieStocuriRepository> stock_variation_;
    std::unique_ptr<repositories::RegistruJurnalRepository> journal_;
    std::unique_ptr<repositories::InchidereFiscalaRepository> fiscal_closings_;
    std::unique_ptr<repositories::SituatieImpozitRepository> income_tax_statements_;
    std::unique_ptr<repositories::SituatieImpozitDetaliataRepository> detailed_income_tax_statements_;
    std::unique_ptr<repositories::JurnalCumparariRepository> purchase_journal_;
    std::unique_ptr<repositories::SignaturesRepository> signatures_;
    std::unique_ptr<repositories::RegistruFreshnessChecker> freshness_;
    std::unique_ptr<repositories::GestiuneRepository> stock_report_;
    std::unique_ptr<repositories::GestiuneZilnicRepository> daily_stock_;
    std::unique_ptr<repositories::NirRepository> goods_received_;
    std::unique_ptr<repositories::BonConsumRepository> consumption_;
    std::unique_ptr<repositories::AprovizionariRepository> supplies_;
    std::unique_ptr<repositories::VanzariRepository> sales_;
    std::unique_ptr<repositories::PvrRepository> fixed_assets_;
    std::unique_ptr<repositories::InchideriRepository> month_closings_;
    std::unique_ptr<repositories::StatSalariiRepository> payroll_;
    std::unique_ptr<repositories::RetineriRepository> withholdings_;
    std::unique_ptr<repositories::TicheteRepository> vouchers_;
    std::unique_ptr<repositories::PontajRepository> timesheets_;
    std::unique_ptr<repositories::ConcediiRepository> leaves_;
    std::unique_ptr<repositories::ClosingCheckRepository> closing_checks_;
    std::unique_ptr<repositories::ActivityRepository> activity_;
    std::unique_ptr<repositories::OpD112Repository> d112_;
    std::unique_ptr<repositories::VatRegistrationRepository> vat_registrations_;
    std::unique_ptr<repositories::FluxTrezorerieRepository> treasury_flows_;
    std::unique_ptr<repositories::TaxRegimeRepository> tax_regimes_;
    std::unique_ptr<reports::ReportRegistry> registry_;
    std::unique_ptr<BulkRunner> runner_;

    std::mutex output_mutex_;  //!< one run's preparation at a time
    std::optional<PdfSigningChoice> signing_told_;
};

}  // namespace tallyvane::run
