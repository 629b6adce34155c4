/*
 * Turns one request into the synthesis files: the repositories are read into a model, the model is
 * rendered to an HTML string, and the document writer stores that string and reports which files
 * it produced. This happens in a callback that the job frame runs with the output folder, so the
 * code here only translates the writer's outcome into paths, a warning and log figures. The
 * repositories, logger and clock are set in the constructor and not changed by the methods.
 */
#include "core/reports/synthesis/sinteza_financiara_generator.h"

#include <filesystem>

#include <fmt/format.h>

#include "core/reports/framework/report_job.h"
#include "core/reports/synthesis/sinteza_document.h"
#include "core/reports/synthesis/sinteza_html.h"

namespace tallyvane::reports {

// The braces fill SintezaRepositories by position, so their order must follow that type. The clock
// is kept as a callable, so the date is taken at each run and not when the generator is built.
SintezaFinanciaraGenerator::SintezaFinanciaraGenerator(const repositories::TrialBalanceRepository& trial_balance,
                                                       const repositories::PartnerBalanceRepository& partner_balances,
                                                       const repositories::FacturiVanzareRepository& sales,
                                                       const repositories::VatRegistrationRepository& vat_registration,
                                                       const repositories::VariatieStocuriRepository& stock_variation,
                                                       const repositories::FluxTrezorerieRepository& treasury,
                                                       const repositories::TaxRegimeRepository& tax_regime,
                                                       const repositories::MonthlyPnlRepository& monthly_pnl,
                                                       common::Logger logger)
    : repositories_{trial_balance,   partner_balances, sales,      vat_registration,
                    stock_variation, treasury,         tax_regime, monthly_pnl},
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.Synthesis.SintezaFinanciaraGenerator")),
      clock_(&SintezaDocument::Today) {}

const ReportDescriptor& SintezaFinanciaraGenerator::Descriptor() const {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers that hold on to it.
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::ContabilitateFinanciara,
        .not_applicable_note = std::string(kSingleEntryNote),
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"sinteză financiară", "raport client", "dashboard"},
    };
    return descriptor;
}

std::string SintezaFinanciaraGenerator::Figures(std::size_t files, bool printed) {
    return fmt::format("{} file(s){}", files, printed ? " (+PDF)" : " (HTML only)");
}

ReportResult SintezaFinanciaraGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                                  std::stop_token stop) {
    // The frame declines a single-entry firm before any folder is made, makes
    // the folder, times the job, logs its line and turns a failure into a
    // result; a cancellation passes through it.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "file(s)"};
    // The callback captures by reference, so the request, stop token and repositories must stay
    // alive until Run returns.
    ReportResult result = ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder) {
        const SintezaModel model = SintezaDocument::BuildModel(repositories_, request, stop, nullptr, clock_());
        const std::string html = SintezaHtml::Render(model);
        SintezaDocument::Written written = SintezaDocument::Write(request, folder, kFileStem, html, stop);
        // The row count is 1 for the one report made, whether or not a PDF lies beside the HTML.
        ReportJobOutput output{.row_count = 1};
        // A missing warning counts as printed: two files without one give "2 file(s) (+PDF)", one
        // file with one gives "1 file(s) (HTML only)".
        output.figures = Figures(written.files.size(), !written.warning);
        for (const std::filesystem::path& file : written.files) output.files.paths.push_back(file.string());
        if (written.warning) output.files.warnings.push_back(*written.warning);
        return output;
    });
    // A refusal takes no time of the report's own.
    if (result.status == ReportStatus::Skipped) result.elapsed = std::chrono::nanoseconds{0};
    return result;
}

}  // namespace tallyvane::reports
