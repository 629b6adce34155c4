#include "core/reports/closing/firm_activity_generator.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/reports/closing/activity_day_columns.h"
#include "core/reports/closing/activity_texts.h"
#include "core/reports/closing/firm_activity_model.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/repositories/operations/activity_repository.h"

namespace tallyvane::reports {

namespace {

//! The JSON file's action: the model writes itself.
struct ModelPayload {
    const FirmActivityModel& model;
    void WriteJson(common::JsonWriter& writer) const { model.WriteJson(writer); }
};

}  // namespace

FirmActivityGenerator::FirmActivityGenerator(repositories::ActivityRepository& activity,
                                             repositories::RegistruJurnalRepository& journal,
                                             const ReportFileWriter& writer, common::Logger logger)
    : activity_(activity),
      journal_(journal),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.FirmActivityGenerator")) {}

const ReportDescriptor& FirmActivityGenerator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        // Only a double-entry firm's note counts come from the ledger register.
        .reads_ledger_register = models::FirmKinds::ContabilitateFinanciara,
        .aliases = {"activitate utilizatori", "ore lucrate", "operatori"},
    };
    return descriptor;
}

FirmActivityGenerator::ResolvedOperators FirmActivityGenerator::ResolveOperators(
    const ReportRequest& request, const repositories::ActivityOperatorCache::ReadOperators& read,
    const common::Logger& logger, std::stop_token stop) {
    std::shared_ptr<repositories::ActivityOperatorCache> cache = request.activity_operators;
    if (!cache) cache = std::make_shared<repositories::ActivityOperatorCache>();
    const std::string& root = request.firm->install_root;
    ResolvedOperators resolved{.entry = cache->Get(root, read, stop)};
    if (!resolved.entry->operators && resolved.entry->ClaimWarning()) {
        logger->warn("Could not read the Saga operators (OAMENI) of {Root}: {Error}; codes print without names",
                     fmt::arg("Root", root), fmt::arg("Error", resolved.entry->error.value_or("unknown error")));
        resolved.notice = ActivityTexts::UnreadNamesNotice(root);
    }
    return resolved;
}

ReportResult FirmActivityGenerator::Generate(const ReportRequest& request, const std::string& output_folder,
                                             std::stop_token stop) {
    // A firm without the log gets no folder: the folder is made once the log is found.
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "user-days"};
    std::optional<repositories::FirmActivitySummary> summary;
    ReportResult result =
        ReportJob::Run(request, output_folder, logger_, identity, [&](const auto& folder, const auto& heading) {
            ReportJobOutput output;
            const models::FirmInfo& firm = *request.firm;
            auto writes = activity_.GetOperations(firm, request.from, request.to, stop, request.scope.get());
            if (!writes) {
                output.declined = ProductDecline{.reason = SkipReason::NotApplicable,
                                                 .log_phrase = "the firm database has no MMOD table",
                                                 .note = std::string(kNoLog)};
                return output;
            }
            output::OutputFolder::Create(folder);
            const std::size_t write_count = writes->size();
            const ResolvedOperators operators = ResolveOperators(
                request,
                [this](const std::string& root, std::stop_token token) { return activity_.GetOperators(root, token); },
                logger_, stop);
            const bool partida_simpla = firm.product == models::SagaProduct::PartidaSimpla;
            std::optional<std::vector<repositories::NoteCountMonth>> note_counts;
            if (!partida_simpla) {
                note_counts = journal_.GetNoteCounts(firm, request.from, request.to, stop, request.scope.get());
            }
            FirmActivityModel model = FirmActivityModel::Build(request, std::move(*writes), operators.Operators(),
                                                               std::move(note_counts), partida_simpla);

            const ModelPayload payload{model};
            const ReportPdfContent pdf = ReportPdfContent::FromLayout(
                [&](output::PdfDocument& document) { BuildPdf(document, heading, model); });
            ReportProducers<repositories::ActivityDayRow> producers;
            producers.json = ReportJson::Writer(payload);
            producers.workbook = [&](output::XlsxWorkbook& workbook, std::span<const repositories::ActivityDayRow>) {
                BuildMonthsSheet(workbook, heading, model);
                BuildDaysSheet(workbook, heading, model);
            };
            producers.pdf = &pdf;
            const auto base = folder / ReportFileName::Compose(request, kFileStem);
            output.files = writer_.WriteAll(base.string(), ActivityDayColumns::Columns(),
                                            std::span<const repositories::ActivityDayRow>(model.rows), producers, stop);
            output.run_notice = operators.notice;
            output.row_count = static_cast<std::int32_t>(model.days.size());
            output.figures = fmt::format("{} writes, {} users, {} user-days, gap {} min", write_count,
                                         model.users.size(), model.days.size(), model.gap_minutes);
            summary = model.TakeSummary();
            return output;
        });
    if (result.Succeeded()) result.activity = std::move(summary);
    return result;
}

}  // namespace tallyvane::reports
