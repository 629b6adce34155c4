/*
 * Builds and wires the whole reporting core in one constructor call: file writer first, then the
 * connection layer, the repositories over it, the generators over those, and last the registry and
 * the bulk runner. Each step dereferences pointers that an earlier step filled, so the order of
 * the calls is fixed. The repositories share a single routing provider, and most generators share
 * a single file writer. After construction only the output choices change: PrepareOutputFor
 * adjusts that writer and the PDF signer in place before a run, so nothing has to be rebuilt.
 */
#include "core/run/saga_reporting_services.h"

#include <algorithm>
#include <stdexcept>

#include "core/common/log.h"
#include "core/common/text_case.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/routing_connection_provider.h"
#include "core/output/signing/pdf_signer.h"
#include "core/reports/closing/closing_check_generator.h"
#include "core/reports/closing/firm_activity_generator.h"
#include "core/reports/closing/note_count_generator.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/ledger/balanta_clienti_generator.h"
#include "core/reports/ledger/balanta_furnizori_generator.h"
#include "core/reports/ledger/bank_register_generator.h"
#include "core/reports/ledger/cash_register_generator.h"
#include "core/reports/ledger/deferred_accounts_generator.h"
#include "core/reports/ledger/diferente_curs_generator.h"
#include "core/reports/ledger/fise_de_cont_generator.h"
#include "core/reports/ledger/plan_conturi_generator.h"
#include "core/reports/ledger/registru_incasari_plati_generator.h"
#include "core/reports/ledger/registru_inventar_generator.h"
#include "core/reports/ledger/registru_jurnal_generator.h"
#include "core/reports/ledger/registru_jurnal_sintetic_generator.h"
#include "core/reports/ledger/trial_balance_analitic_generator.h"
#include "core/reports/ledger/trial_balance_sintetic_generator.h"
#include "core/reports/payroll/centralizator_salarii_generator.h"
#include "core/reports/payroll/fluturasi_generator.h"
#include "core/reports/payroll/op_d112_generator.h"
#include "core/reports/payroll/pontaj_generator.h"
#include "core/reports/payroll/stat_salarii_generator.h"
#include "core/reports/stock/aprovizionari_generator.h"
#include "core/reports/stock/bon_consum_generator.h"
#include "core/reports/stock/imobilizari_generator.h"
#include "core/reports/stock/nir_generator.h"
#include "core/reports/stock/raport_gestiune_generator.h"
#include "core/reports/stock/vanzari_generator.h"
#include "core/reports/synthesis/sinteza_extinsa_generator.h"
#include "core/reports/synthesis/sinteza_financiara_generator.h"
#include "core/reports/tax/cont_profit_pierdere_generator.h"
#include "core/reports/tax/facturi_vanzare_generator.h"
#include "core/reports/tax/jurnal_cumparari_generator.h"
#include "core/reports/tax/micro_tax_generator.h"
#include "core/reports/tax/registru_evidenta_fiscala_generator.h"
#include "core/reports/tax/registru_fiscal_generator.h"
#include "core/reports/tax/situatie_impozit_detaliata_generator.h"
#include "core/reports/tax/situatie_impozit_generator.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/repositories/firms/registru_freshness_checker.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/balance_sheet_formula_repository.h"
#include "core/repositories/ledger/cash_bank_register_repository.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/deferred_accounts_repository.h"
#include "core/repositories/ledger/diferente_curs_repository.h"
#include "core/repositories/ledger/dividends_repository.h"
#include "core/repositories/ledger/fise_de_cont_repository.h"
#include "core/repositories/ledger/flux_trezorerie_repository.h"
#include "core/repositories/ledger/gestiune_repository.h"
#include "core/repositories/ledger/inchideri_repository.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/open_items_repository.h"
#include "core/repositories/ledger/open_payables_repository.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/pvr_repository.h"
#include "core/repositories/ledger/registru_incasari_plati_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/ledger/variatie_stocuri_repository.h"
#include "core/repositories/operations/activity_repository.h"
#include "core/repositories/operations/aprovizionari_repository.h"
#include "core/repositories/operations/bon_consum_repository.h"
#include "core/repositories/operations/closing_check_repository.h"
#include "core/repositories/operations/gestiune_zilnic_repository.h"
#include "core/repositories/operations/nir_repository.h"
#include "core/repositories/operations/vanzari_repository.h"
#include "core/repositories/payroll/concedii_repository.h"
#include "core/repositories/payroll/op_d112_repository.h"
#include "core/repositories/payroll/pontaj_repository.h"
#include "core/repositories/payroll/retineri_repository.h"
#include "core/repositories/payroll/stat_salarii_repository.h"
#include "core/repositories/payroll/tichete_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/inchidere_fiscala_repository.h"
#include "core/repositories/tax/jurnal_cumparari_repository.h"
#include "core/repositories/tax/micro_tax_repository.h"
#include "core/repositories/tax/situatie_impozit_detaliata_repository.h"
#include "core/repositories/tax/situatie_impozit_repository.h"
#include "core/repositories/tax/state_obligations_repository.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "core/repositories/tax/vat_registration_repository.h"
#include "core/run/bulk_runner.h"
#include "platform/allocator_tuning.h"

namespace tallyvane::run {

namespace {

// Turns a generator's key into its position in kRegistrationOrder, which AddReportGenerators uses
// as the sort rank. For example "rj" gives 2 and "difcurs" gives 17. Letter case is ignored, so
// "RJ" also gives 2.
std::size_t RegistrationIndex(const reports::IReportGenerator& generator) {
    const auto& order = SagaReportingServices::kRegistrationOrder;
    // Kept in a local because both the search and the error text below use it.
    const auto key = generator.Key();
    const auto found = std::find_if(order.begin(), order.end(), [&key](std::string_view known) {
        return common::EqualsOrdinalIgnoreCase(known, key);
    });
    // A key missing from the list is a programming error, not bad input, so it is reported as a
    // logic_error. It leaves through the sort and the constructor, so the services object is never
    // created with an unranked report.
    if (found == order.end()) throw std::logic_error("Report generator '" + key + "' has no place in the report list.");
    // The search succeeded, so the distance lies between 0 and 37 and the cast to an unsigned type
    // loses nothing.
    return static_cast<std::size_t>(found - order.begin());
}

}  // namespace

// If any step throws, the members already built are released and the exception reaches the caller;
// no half-built object remains. The body reads settings_ rather than the parameter, because the
// parameter has already been moved from.
SagaReportingServices::SagaReportingServices(SagaReportingSettings settings) : settings_(std::move(settings)) {
    // Report output frees and takes again the same buffers all run long.
    platform::KeepFreedMemoryForReuse();
    // Has to exist before AddReportGenerators, which hands *file_writer_ to nearly every
    // generator. The PDF writer receives the same signer object that PrepareOutputFor later
    // changes, so a new signing choice needs no new writer. The signer may be null, which means
    // unsigned PDFs.
    file_writer_ = std::make_unique<reports::ReportFileWriter>(
        settings_.output, std::make_shared<reports::PdfReportWriter>(settings_.pdf_signer));
    // Fills routing_, which every repository constructor in the next step dereferences. Swapping
    // these two calls would dereference an empty pointer.
    AddConnectionLayer();
    AddRepositories();
    // The generators have no member of their own: the sorted vector goes straight into the
    // registry, whose key order therefore follows the sort.
    registry_ = std::make_unique<reports::ReportRegistry>(AddReportGenerators());
    // Comes last because it needs the firms, the connections, the registry and the freshness
    // checker. It is not handed the file writer; that is given to the generators instead.
    // describe_run_options may be empty, in which case the run options are logged with their
    // default text.
    runner_ = std::make_unique<BulkRunner>(*firms_, *routing_, *registry_, *freshness_,
                                           common::GetLogger("Tallyvane.BulkRunner"), settings_.describe_run_options);
}

// Defaulted here and not in the header, because the header only forward-declares the types held by
// unique_ptr, and deleting them needs the full definitions included above. Members are destroyed
// in reverse order of declaration: the runner and the registry go first, then the repositories,
// the routing provider, the Firebird provider, the file writer and finally the settings. A new
// member that uses another one must be declared after it.
SagaReportingServices::~SagaReportingServices() = default;

// Changes the shared writer and signer in place, so the effect lasts beyond the coming run: a
// later run that names no formats or no signing choice inherits what was set here.
void SagaReportingServices::PrepareOutputFor(const RunOptions& options) {
    // Guards signing_told_ and keeps the two updates together when calls overlap. It is released
    // on return and does not cover the run itself, so the rule of one run at a time still matters.
    std::lock_guard lock(output_mutex_);
    // An absent list and an empty one are treated alike: the writer keeps the formats it already
    // has. The presence test must come first, since the emptiness test looks inside the value.
    if (options.file_formats && !options.file_formats->empty()) file_writer_->SetFormats(options.file_formats);
    // signing_told_ starts out empty, so the first choice named always counts as different and is
    // passed on. After that, repeating "sign, no stamp" is skipped, while "sign, with stamp" gets
    // through because one of its fields changed. Without a signer nothing is recorded.
    if (options.pdf_signing && settings_.pdf_signer && options.pdf_signing != signing_told_) {
        settings_.pdf_signer->ApplySettings(options.pdf_signing->sign_pdfs, options.pdf_signing->visible_stamp);
        // Recorded only after the signer has accepted the choice. If ApplySettings throws, the old
        // value stays and the next run with the same choice tries again.
        signing_told_ = options.pdf_signing;
    }
}

// The routing provider is built on the Firebird provider, so the latter must come first. Later
// steps are given only the routing provider; passing *firebird_ to a repository would bypass the
// routing.
void SagaReportingServices::AddConnectionLayer() {
    // Takes the same snapshot source as the firm repository below, so both work from one set of
    // imported copies. The source may be null.
    firebird_ = std::make_unique<connection::FirebirdConnectionProvider>(
        settings_.saga, common::GetLogger("Tallyvane.Connection.FirebirdConnectionProvider"), settings_.snapshot_firms);
    routing_ = std::make_unique<connection::RoutingConnectionProvider>(*firebird_);
}

// Each repository depends on the routing provider and on no other repository, so the order of
// these lines is free. What matters is that all of them exist before AddReportGenerators runs. A
// new repository also needs a member in the header, declared after routing_.
void SagaReportingServices::AddRepositories() {
    // Used by the bulk runner and through Firms(), not by any generator. Besides the connections
    // it takes the Saga options and the snapshot source.
    firms_ = std::make_unique<repositories::FirmRepository>(
        *routing_, settings_.saga, common::GetLogger("Tallyvane.Reports.FirmRepository"), settings_.snapshot_firms);
    trial_balances_ = std::make_unique<repositories::TrialBalanceRepository>(*routing_);
    chart_of_accounts_ = std::make_unique<repositories::ChartOfAccountsRepository>(*routing_);
    cash_bank_registers_ = std::make_unique<repositories::CashBankRegisterRepository>(*routing_);
    receipts_and_payments_ = std::make_unique<repositories::RegistruIncasariPlatiRepository>(*routing_);
    account_sheets_ = std::make_unique<repositories::FiseDeContRepository>(*routing_);
    deferred_accounts_ = std::make_unique<repositories::DeferredAccountsRepository>(*routing_);
    partner_balances_ = std::make_unique<repositories::PartnerBalanceRepository>(*routing_);
    dividends_ = std::make_unique<repositories::DividendsRepository>(*routing_);
    exchange_differences_ = std::make_unique<repositories::DiferenteCursRepository>(*routing_);
    monthly_pnl_ = std::make_unique<repositories::MonthlyPnlRepository>(*routing_);
    // This repository and the next two have no accessor; the extended synthesis generator is their
    // only user.
    open_items_ = std::make_unique<repositories::OpenItemsRepository>(*routing_);
    open_payables_ = std::make_unique<repositories::OpenPayablesRepository>(*routing_);
    balance_sheet_formulas_ = std::make_unique<repositories::BalanceSheetFormulaRepository>(*routing_);
    state_obligations_ = std::make_unique<repositories::StateObligationsRepository>(*routing_);
    micro_tax_ = std::make_unique<repositories::MicroTaxRepository>(*routing_);
    sales_journal_ = std::make_unique<repositories::FacturiVanzareRepository>(*routing_);
    stock_variation_ = std::make_unique<repositories::VariatieStocuriRepository>(
        *routing_, common::GetLogger("Tallyvane.Reports.VariatieStocuriRepository"));
    journal_ = std::make_unique<repositories::RegistruJurnalRepository>(*routing_);
    fiscal_closings_ = std::make_unique<repositories::InchidereFiscalaRepository>(*routing_);
    income_tax_statements_ = std::make_unique<repositories::SituatieImpozitRepository>(*routing_);
    detailed_income_tax_statements_ = std::make_unique<repositories::SituatieImpozitDetaliataRepository>(*routing_);
    purchase_journal_ = std::make_unique<repositories::JurnalCumparariRepository>(*routing_);
    signatures_ = std::make_unique<repositories::SignaturesRepository>(
        *routing_, common::GetLogger("Tallyvane.Reports.SignaturesRepository"));
    // Goes to the bulk runner and not to a generator, although it is built among the repositories.
    freshness_ = std::make_unique<repositories::RegistruFreshnessChecker>(*routing_);
    // From here to the end of the method the repositories have no public accessor and are reached
    // only through the generators that receive them.
    stock_report_ = std::make_unique<repositories::GestiuneRepository>(*routing_);
    daily_stock_ = std::make_unique<repositories::GestiuneZilnicRepository>(*routing_);
    goods_received_ = std::make_unique<repositories::NirRepository>(*routing_);
    consumption_ = std::make_unique<repositories::BonConsumRepository>(*routing_);
    supplies_ = std::make_unique<repositories::AprovizionariRepository>(*routing_);
    sales_ = std::make_unique<repositories::VanzariRepository>(*routing_);
    fixed_assets_ = std::make_unique<repositories::PvrRepository>(*routing_);
    month_closings_ = std::make_unique<repositories::InchideriRepository>(*routing_);
    payroll_ = std::make_unique<repositories::StatSalariiRepository>(*routing_);
    withholdings_ = std::make_unique<repositories::RetineriRepository>(*routing_);
    vouchers_ = std::make_unique<repositories::TicheteRepository>(*routing_);
    timesheets_ = std::make_unique<repositories::PontajRepository>(*routing_);
    leaves_ = std::make_unique<repositories::ConcediiRepository>(*routing_);
    closing_checks_ = std::make_unique<repositories::ClosingCheckRepository>(*routing_);
    activity_ = std::make_unique<repositories::ActivityRepository>(*routing_);
    d112_ = std::make_unique<repositories::OpD112Repository>(*routing_);
    vat_registrations_ = std::make_unique<repositories::VatRegistrationRepository>(*routing_);
    treasury_flows_ = std::make_unique<repositories::FluxTrezorerieRepository>(*routing_);
    tax_regimes_ = std::make_unique<repositories::TaxRegimeRepository>(*routing_);
}

// Creates one generator for each of the 38 keys in kRegistrationOrder and returns them sorted by
// that list. Adding a report takes two edits, a push_back here and a key in the list: without the
// key, construction throws. The generators receive references to objects owned by this class, so
// they must not be used after it is gone.
std::vector<std::shared_ptr<reports::IReportGenerator>> SagaReportingServices::AddReportGenerators() {
    std::vector<std::shared_ptr<reports::IReportGenerator>> generators;
    // Each report's step adds its generator here; the sort below keeps the registration order.
    generators.push_back(std::make_shared<reports::TrialBalanceSinteticGenerator>(*trial_balances_, *chart_of_accounts_,
                                                                                  *signatures_, *file_writer_));
    generators.push_back(std::make_shared<reports::TrialBalanceAnaliticGenerator>(*trial_balances_, *chart_of_accounts_,
                                                                                  *signatures_, *file_writer_));
    generators.push_back(std::make_shared<reports::DiferenteCursGenerator>(*exchange_differences_, *file_writer_));
    generators.push_back(std::make_shared<reports::RegistruJurnalGenerator>(*journal_, *signatures_, *file_writer_));
    generators.push_back(std::make_shared<reports::RegistruJurnalSinteticGenerator>(*journal_, *chart_of_accounts_,
                                                                                    *signatures_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::RegistruInventarGenerator>(*trial_balances_, *chart_of_accounts_, *file_writer_));
    generators.push_back(std::make_shared<reports::PlanConturiGenerator>(*chart_of_accounts_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::RegistruIncasariPlatiGenerator>(*receipts_and_payments_, *file_writer_));
    // The cash register is given the signatures repository, while the bank register below works
    // from the same two data sources without it.
    generators.push_back(std::make_shared<reports::CashRegisterGenerator>(*chart_of_accounts_, *cash_bank_registers_,
                                                                          *signatures_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::BankRegisterGenerator>(*chart_of_accounts_, *cash_bank_registers_, *file_writer_));
    generators.push_back(std::make_shared<reports::DeferredAccountsGenerator>(*deferred_accounts_, *file_writer_));
    generators.push_back(std::make_shared<reports::FiseDeContGenerator>(*account_sheets_, *file_writer_));
    generators.push_back(std::make_shared<reports::BalantaClientiGenerator>(*partner_balances_, *file_writer_));
    generators.push_back(std::make_shared<reports::BalantaFurnizoriGenerator>(*partner_balances_, *file_writer_));
    generators.push_back(std::make_shared<reports::RegistruFiscalGenerator>(*fiscal_closings_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::ContProfitPierdereGenerator>(*account_sheets_, *chart_of_accounts_, *file_writer_));
    generators.push_back(std::make_shared<reports::MicroTaxGenerator>(*micro_tax_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::FacturiVanzareGenerator>(*sales_journal_, *signatures_, *file_writer_));
    generators.push_back(std::make_shared<reports::SituatieImpozitGenerator>(*income_tax_statements_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::SituatieImpozitDetaliataGenerator>(*detailed_income_tax_statements_, *file_writer_));
    // Draws on the same repository as SituatieImpozitGenerator, not on the fiscal closings that
    // RegistruFiscalGenerator reads, so a change to the income tax statements can affect both
    // reports.
    generators.push_back(
        std::make_shared<reports::RegistruEvidentaFiscalaGenerator>(*income_tax_statements_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::JurnalCumparariGenerator>(*purchase_journal_, *signatures_, *file_writer_));
    // Shares the goods_received_ repository with NirGenerator further down, so a change to its
    // queries can touch both reports.
    generators.push_back(std::make_shared<reports::RaportGestiuneGenerator>(*stock_report_, *daily_stock_,
                                                                            *goods_received_, *file_writer_));
    generators.push_back(std::make_shared<reports::BonConsumGenerator>(*consumption_, *signatures_, *file_writer_));
    generators.push_back(std::make_shared<reports::AprovizionariGenerator>(*supplies_, *file_writer_));
    generators.push_back(std::make_shared<reports::VanzariGenerator>(*sales_, *file_writer_));
    generators.push_back(std::make_shared<reports::ImobilizariGenerator>(*account_sheets_, *fixed_assets_,
                                                                         *month_closings_, *file_writer_));
    generators.push_back(std::make_shared<reports::NirGenerator>(*goods_received_, *signatures_, *file_writer_));
    // payroll_ feeds this generator and the next two; check all three when changing that
    // repository.
    generators.push_back(std::make_shared<reports::StatSalariiGenerator>(*payroll_, *signatures_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::CentralizatorSalariiGenerator>(*payroll_, *signatures_, *file_writer_));
    generators.push_back(
        std::make_shared<reports::FluturasiGenerator>(*payroll_, *withholdings_, *vouchers_, *file_writer_));
    generators.push_back(std::make_shared<reports::PontajGenerator>(*timesheets_, *leaves_, *file_writer_));
    // journal_ also serves the two journal generators above and the firm activity generator below.
    generators.push_back(std::make_shared<reports::NoteCountGenerator>(*journal_, *file_writer_));
    generators.push_back(std::make_shared<reports::FirmActivityGenerator>(*activity_, *journal_, *file_writer_));
    generators.push_back(std::make_shared<reports::ClosingCheckGenerator>(
        *trial_balances_, *chart_of_accounts_, *cash_bank_registers_, *closing_checks_, *file_writer_));
    // The two synthesis generators are the only ones not given the file writer, so the formats set
    // by PrepareOutputFor do not reach them through it.
    generators.push_back(std::make_shared<reports::SintezaFinanciaraGenerator>(
        *trial_balances_, *partner_balances_, *sales_journal_, *vat_registrations_, *stock_variation_, *treasury_flows_,
        *tax_regimes_, *monthly_pnl_));
    // Takes everything the shorter synthesis takes plus five more sources, and the order differs:
    // open_items_ stands before monthly_pnl_ here. The state obligations repository is passed as a
    // plain pointer, unlike the others, and stays owned by this class.
    generators.push_back(std::make_shared<reports::SintezaExtinsaGenerator>(
        *trial_balances_, *partner_balances_, *sales_journal_, *vat_registrations_, *stock_variation_, *treasury_flows_,
        *tax_regimes_, *open_items_, *monthly_pnl_, *open_payables_, *balance_sheet_formulas_, *dividends_,
        state_obligations_.get()));
    generators.push_back(std::make_shared<reports::OpD112Generator>(*d112_, *file_writer_));
    // Decides the final order, so the order of the push_back calls above has no effect on the
    // result unless two generators share a key; those keep their insertion order because the sort
    // is stable. Every generator takes part in at least one comparison, which is how a key missing
    // from the list is found here. The rank is looked up anew for each comparison, which is cheap
    // for a list this short and sorted once.
    std::stable_sort(generators.begin(), generators.end(),
                     [](const auto& a, const auto& b) { return RegistrationIndex(*a) < RegistrationIndex(*b); });
    return generators;
}

}  // namespace tallyvane::run
