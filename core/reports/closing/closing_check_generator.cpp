/*
 * Produces the closing check report of one firm and period. ReadContext gathers the accounting
 * data, ClosingCheckEngine runs its rules on it, and a freshness check built from the request goes
 * in front of their results. The findings are then flattened and sorted; the sorted list gives the
 * readiness, the JSON payload, the row count and the summary, while the PDF and the workbook are
 * laid out from the checks themselves. ReportJob::Run wraps all this, and the summary is attached
 * to the result only when the job succeeded.
 */
#include "core/reports/closing/closing_check_generator.h"

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/reports/closing/closing_check_json_payload.h"
#include "core/reports/closing/finding_columns.h"
#include "core/reports/closing/rules/closing_check_context.h"
#include "core/reports/closing/rules/closing_check_engine.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/synthesis/sinteza_identity.h"
#include "core/repositories/ledger/cash_bank_register_repository.h"
#include "core/repositories/ledger/chart_account.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/operations/closing_check.h"
#include "core/repositories/operations/closing_check_repository.h"

namespace tallyvane::reports {

using repositories::CheckResult;
using repositories::CloseReadiness;
using repositories::Finding;
using repositories::Severity;

namespace {

constexpr std::string_view kFreshnessId = "freshness";
constexpr std::string_view kFreshnessTitle = "Registrul este actualizat pentru perioadă";
constexpr std::string_view kPartidaSimplaNote =
    "Firmă în partidă simplă — verificările de dinaintea închiderii sunt egalitățile contabilității în partidă "
    "dublă (balanța, activul net, capitalurile proprii), care nu există în partidă simplă. Anul unui PFA se "
    "închide pe venitul net, din «Situație impozit».";

//! Reads what the closing rules look at, one read after the other on the job's connection.
ClosingCheckContext ReadContext(const ReportRequest& request, repositories::TrialBalanceRepository& trial_balances,
                                repositories::ChartOfAccountsRepository& chart,
                                repositories::CashBankRegisterRepository& cash_registers,
                                repositories::ClosingCheckRepository& closing, std::stop_token stop) {
    // The request must carry a firm: it is dereferenced here and again when the payload is built.
    const models::FirmInfo& firm = *request.firm;
    // The request keeps ownership of the scope and of the balance cache; the repositories get
    // plain pointers to them for each call.
    connection::FirmConnectionScope* scope = request.scope.get();
    ClosingCheckContext context;
    context.from = request.from;
    context.to = request.to;
    context.balanta = trial_balances.Get(firm, request.from, request.to, {}, stop, request.balance_cache.get(), scope);
    // Each account whose code begins with 5311 gets a ledger of its own, so a firm with several
    // cash accounts has them checked apart. With no such account, cash_ledgers stays empty.
    for (const repositories::ChartAccount& account : chart.GetByPrefix(firm, "5311", stop, scope)) {
        // Checked before each register read, so a stop request does not have to wait for the
        // remaining accounts. It throws, and the half-filled context is dropped.
        common::ThrowIfStopRequested(stop);
        repositories::CashBankRegisterRepository::RegisterResult register_lines =
            cash_registers.Get(firm, account.code, request.from, request.to, stop, scope, request.balance_cache.get());
        context.cash_ledgers.push_back(CashAccountLedger{.account_code = account.code,
                                                         .account_name = account.name.value_or(std::string()),
                                                         .rows = register_lines.rows.Rows()});
    }
    context.orphan_partners = closing.GetOrphanPartners(firm, request.from, request.to, stop, scope);
    context.undescribed_accounts = closing.GetUndescribedAccounts(firm, request.from, request.to, stop, scope);
    // Unlike the reads around it, this one and the capital read below take no period: they look at
    // the firm as a whole.
    context.posted_months = closing.GetPostedMonths(firm, stop, scope);
    context.unvalidated_documents = closing.GetUnvalidatedDocuments(firm, request.from, request.to, stop, scope);
    context.capital_all_time = closing.GetCapitalAllTime(firm, stop, scope);
    std::tie(context.has_settings, context.settings_capital) = ClosingCheckGenerator::SettingsOf(firm);
    return context;
}

}  // namespace

// A logger passed in is used as it is; an empty one is replaced by the logger named for this
// class.
ClosingCheckGenerator::ClosingCheckGenerator(repositories::TrialBalanceRepository& trial_balances,
                                             repositories::ChartOfAccountsRepository& chart,
                                             repositories::CashBankRegisterRepository& cash_registers,
                                             repositories::ClosingCheckRepository& closing,
                                             const ReportFileWriter& writer, common::Logger logger)
    : trial_balances_(trial_balances),
      chart_(chart),
      cash_registers_(cash_registers),
      closing_(closing),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.ClosingCheckGenerator")) {}

const ReportDescriptor& ClosingCheckGenerator::Descriptor() const {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kPartidaSimplaNote),
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"închidere", "inchidere", "verificare"},
    };
    return descriptor;
}

ReportResult ClosingCheckGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                             std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "findings"};
    // Declared outside the job because the callback fills it in while Run is working, and it is
    // needed after Run returns.
    std::optional<repositories::ClosingCheckSummary> summary;
    ReportResult result =
        ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
            const ClosingCheckContext context =
                ReadContext(request, trial_balances_, chart_, cash_registers_, closing_, stop);
            std::vector<CheckResult> checks;
            // One more than the engine's checks, for the freshness check that goes in first.
            checks.reserve(ClosingCheckEngine::kChecks + 1);
            checks.push_back(FreshnessCheck(request));
            for (CheckResult& check : ClosingCheckEngine::Run(context)) checks.push_back(std::move(check));

            std::vector<Finding> all;
            // The findings are copied, not moved, since the PDF and the workbook still read them
            // from the checks further down.
            for (const CheckResult& check : checks) all.insert(all.end(), check.findings.begin(), check.findings.end());
            // Everything below uses this sorted list, and TopProblem depends on it because it
            // takes the first entry.
            const std::vector<Finding> findings = ClosingCheckEngine::Sort(all);
            // The freshness finding is among these, so an outdated register counts towards the
            // readiness just as the rules' findings do.
            const CloseReadiness readiness = repositories::ClosingCheck::Readiness(findings);

            // The firm goes through PrintableFirm first, so the JSON gets its printable form and
            // not the record as loaded.
            const ClosingCheckJsonPayload payload{.firm = SintezaIdentity::PrintableFirm(*request.firm),
                                                  .period = {request.from, request.to},
                                                  .readiness = readiness,
                                                  .findings = findings};
            // The layout captures heading, readiness and checks by reference, and producers keeps
            // only a pointer to this object. All of them must therefore live until WriteAll has
            // returned, which their place in this callback ensures.
            const ReportPdfContent pdf = ReportPdfContent::FromLayout(
                [&](output::PdfDocument& document) { BuildPdf(document, heading, readiness, checks); });
            ReportProducers<Finding> producers;
            producers.json = ReportJson::Writer(payload);
            // The span of findings is ignored: the workbook is grouped by check, which the flat
            // list cannot give.
            producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const Finding>) {
                BuildXlsx(workbook, heading, readiness, checks);
            };
            producers.pdf = &pdf;
            const auto base = folder / ReportFileName::Compose(request, kFileStem);
            ReportJobOutput output{.files = writer_.WriteAll(base.string(), FindingColumns::Columns(),
                                                             std::span<const Finding>(findings), producers, stop),
                                   .row_count = static_cast<std::int32_t>(findings.size())};
            // Walks the whole list once per severity; two critical findings and one warning give
            // 2, 1 and 0.
            const auto count = [&](Severity severity) {
                return static_cast<std::int32_t>(std::count_if(
                    findings.begin(), findings.end(), [&](const Finding& f) { return f.severity == severity; }));
            };
            // Set only after WriteAll has returned, so an exception while writing leaves the
            // summary empty.
            summary = repositories::ClosingCheckSummary{.readiness = readiness,
                                                        .errors = count(Severity::Critical),
                                                        .warnings = count(Severity::Warning),
                                                        .infos = count(Severity::Info),
                                                        .top_problem = TopProblem(findings)};
            // For example "Check (3 findings)", with the plain name from ReadinessName and not the
            // dashboard's Romanian status.
            output.figures = fmt::format("{} ({} findings)", ReadinessName(readiness), findings.size());
            return output;
        });
    // A job that did not succeed carries no summary, even if the callback had already filled one
    // in.
    if (result.Succeeded()) result.closing_summary = std::move(summary);
    return result;
}

// The flag and the capital are separate so that a rule can tell settings that were not loaded from
// loaded settings with no capital in them.
std::pair<bool, std::optional<common::Decimal>> ClosingCheckGenerator::SettingsOf(const models::FirmInfo& firm) {
    return {firm.letterhead_loaded, firm.capital_social};
}

// Gives a warning when the request says the register is out of date for the period, and nothing
// when the warning text is missing or blank. The text is appended to the message exactly as
// received; trimming serves only the test for blank.
std::optional<Finding> ClosingCheckGenerator::FreshnessFinding(
    const std::optional<std::string>& staleness_warning,
    const std::optional<repositories::StalenessKind>& staleness_kind) {
    if (!staleness_warning || common::Trim(*staleness_warning).empty()) return std::nullopt;
    // Unvalidated documents alone raise nothing here; ReadContext reads them separately for the
    // engine. An unset kind does not equal UnvalidatedOnly, so a warning without a kind still
    // becomes a finding.
    if (staleness_kind == repositories::StalenessKind::UnvalidatedOnly) return std::nullopt;
    return Finding{
        .severity = Severity::Warning,
        .rule_id = "A5",
        .account = "(registru)",
        .message =
            "Registrul nu este actualizat pentru această perioadă, deci verificările de mai jos pot fi "
            "incomplete. " +
            *staleness_warning,
        .headline = "Registru neactualizat",
        .fix_location = "Saga — operați/închideți luna sau rulați Verificare date.",
    };
}

// Holds one finding or none. The check is returned in both cases, so the list of checks starts
// with it in every report.
CheckResult ClosingCheckGenerator::FreshnessCheck(const ReportRequest& request) {
    std::vector<Finding> findings;
    if (auto finding = FreshnessFinding(request.staleness_warning, request.staleness_kind)) {
        findings.push_back(std::move(*finding));
    }
    return ClosingCheckEngine::Check(std::string(kFreshnessId), std::string(kFreshnessTitle), std::move(findings));
}

// Looks at the first finding only, so the caller must pass them sorted. With no findings the fixed
// kNoProblem text is returned, and a finding without a headline is represented by its full
// message.
std::string ClosingCheckGenerator::TopProblem(std::span<const Finding> sorted_findings) {
    if (sorted_findings.empty()) return std::string(kNoProblem);
    const Finding& first = sorted_findings.front();
    return first.headline.empty() ? first.message : first.headline;
}

std::string_view ClosingCheckGenerator::ReadinessName(CloseReadiness readiness) noexcept {
    switch (readiness) {
        case CloseReadiness::NotReady: return "NotReady";
        case CloseReadiness::Check: return "Check";
        case CloseReadiness::Ready: return "Ready";
    }
    // As in the dashboard's Status, a value outside the enumerators counts as not ready.
    return "NotReady";
}

}  // namespace tallyvane::reports
