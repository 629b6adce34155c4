#include "core/reports/payroll/op_d112_generator.h"

#include <spdlog/spdlog.h>

#include <filesystem>
#include <span>
#include <vector>

#include "core/common/free_tab_messages.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/data/bic_catalog.h"
#include "core/data/free_tab_locator.h"
#include "core/models/firm_descriptor.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_folder.h"
#include "core/output/pdf/pdf_document.h"
#include "core/reports/framework/pdf_report.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_job.h"
#include "core/reports/framework/report_json.h"
#include "core/reports/framework/report_pdf_content.h"
#include "core/reports/payroll/op_d112_form.h"
#include "core/reports/payroll/op_d112_json_payload.h"
#include "core/reports/payroll/op_d112_print.h"
#include "core/reports/payroll/op_d112_row.h"
#include "core/reports/payroll/op_d112_rules.h"
#include "core/reports/payroll/op_d112_run_log.h"
#include "core/reports/payroll/payroll_options.h"
#include "core/repositories/payroll/op_d112_repository.h"
#include "core/sagaweb/local_clock.h"

namespace tallyvane::reports {

using common::Decimal;
using repositories::D112Creanta;

namespace {

constexpr std::string_view kBicTable = "FreeTab/bic.dbf";
constexpr std::string_view kBicTableDescription = "FreeTab\\bic.dbf (codurile BIC și trezoreriile)";
constexpr std::string_view kConsequence = "OP-ul nu poate fi completat";

std::chrono::year_month_day LocalToday() {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(sagaweb::LocalClock::Now())};
}

//! What a plan was made from, as the run's log describes it.
struct PlanInputs {
    const models::FirmInfo& firm;
    const repositories::OpD112Source& source;
    std::optional<std::int32_t> first_number;
    const data::BicCatalog& catalog;
    std::string from;  //!< the month, as the log names it
};

//! Why Saga's bank list did not load, for whoever reads the log.
void LogUnloadedCatalog(const common::Logger& logger, const models::FirmInfo& firm, const std::string& root,
                        const data::BicCatalog& catalog) {
    const auto& location = catalog.Location();
    if (catalog.Status() == data::CatalogStatus::Unreadable) {
        logger->warn("{Report} for {Firm}: {Path} (install root {Root}) exists but could not be read — {Error}",
                     fmt::arg("Report", OpD112Generator::kKey), fmt::arg("Firm", firm.name),
                     fmt::arg("Path", catalog.OpenedPath().value_or(std::string(kBicTable))),
                     fmt::arg("Root", firm.install_root), fmt::arg("Error", catalog.Error().value_or("")));
        return;
    }
    logger->warn(
        "{Report} for firm {Code}: {Table} {Status} at {Path} (FreeTab root {Root}, {Kind}{Folder})",
        fmt::arg("Report", OpD112Generator::kKey), fmt::arg("Code", firm.code), fmt::arg("Table", kBicTable),
        fmt::arg("Status", data::ToString(catalog.Status())),
        fmt::arg("Path", catalog.OpenedPath().value_or("(no local path)")), fmt::arg("Root", root),
        fmt::arg("Kind", location ? std::string(data::ToString(location->kind)) : std::string("(not resolved)")),
        fmt::arg("Folder", location && location->folder ? ", folder " + *location->folder : std::string()));
}

//! A plan that was not made: the outcome's word and what the rules read.
void LogNoPlan(const common::Logger& logger, const PlanInputs& inputs, std::string_view word) {
    logger->info("{Report} for firm {Code} {From}: {Outcome}, rules read — {Source}",
                 fmt::arg("Report", OpD112Generator::kKey), fmt::arg("Code", inputs.firm.code),
                 fmt::arg("From", inputs.from), fmt::arg("Outcome", word),
                 fmt::arg("Source", OpD112RunLog::Safe([&] {
                              return OpD112RunLog::DescribeSource(inputs.source, inputs.first_number, inputs.catalog,
                                                                  inputs.firm);
                          })));
}

void LogPlan(const common::Logger& logger, const PlanInputs& inputs, const repositories::OpD112Plan& plan) {
    logger->info("{Report} for firm {Code} {From}: plan — {Plan}", fmt::arg("Report", OpD112Generator::kKey),
                 fmt::arg("Code", inputs.firm.code), fmt::arg("From", inputs.from),
                 fmt::arg("Plan", OpD112RunLog::Safe([&] {
                              return OpD112RunLog::DescribePlan(plan, inputs.source, inputs.first_number,
                                                                inputs.catalog, inputs.firm);
                          })));
}

//! The plan's printed pages, their exported rows and the sum they pay.
struct PrintedOrders {
    std::vector<OpD112Print> pages;
    std::vector<OpD112Row> rows;
    Decimal total;
};

//! Every order of the plan as a page issued on `issued`.
PrintedOrders PrintOrders(const repositories::OpD112Plan& plan, std::chrono::year_month_day issued) {
    PrintedOrders printed;
    for (const repositories::OpD112Order& order : plan.orders) {
        printed.pages.push_back(
            OpD112Print{plan.payer, order, std::string(OpD112Form::ReprezentandText(order.account)), issued});
        printed.rows.push_back(OpD112Generator::ToRow(printed.pages.back()));
        printed.total += order.amount;
    }
    return printed;
}

std::vector<OpD112ExcludedCreanta> ExcludedOf(const repositories::OpD112Plan& plan) {
    std::vector<OpD112ExcludedCreanta> excluded;
    for (const D112Creanta& claim : plan.excluded) excluded.push_back({claim.cod, claim.denumire, claim.Net()});
    return excluded;
}

}  // namespace

OpD112Generator::OpD112Generator(repositories::OpD112Repository& repository, const ReportFileWriter& writer,
                                 common::Logger logger, Clock clock, data::FreeTabLocator* locator)
    : repository_(repository),
      writer_(writer),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.Reports.OpD112Generator")),
      clock_(clock ? std::move(clock) : Clock(&LocalToday)),
      locator_(locator != nullptr ? *locator : data::FreeTabLocator::Default()) {}

const ReportDescriptor& OpD112Generator::Descriptor() const {
    static const ReportDescriptor descriptor{
        .key = std::string(kKey),
        .label = std::string(kLabel),
        .applies_to = models::FirmKinds::Both,
        .aliases = {"ordin de plată", "OP", "d112", "trezorerie", "plată contribuții"},
        .covers_period = false,
        .is_document = true,
    };
    return descriptor;
}

OpD112Row OpD112Generator::ToRow(const OpD112Print& page) {
    return OpD112Row{.nr_op = page.order.number,
                     .suma = page.order.amount,
                     .platitor = page.payer.name,
                     .cif_platitor = page.payer.cif,
                     .iban_platitor = page.payer.iban,
                     .bic_platitor = page.payer.bic,
                     .banca_platitor = page.payer.bank_name,
                     .iban_beneficiar = page.order.beneficiary_iban,
                     .trezorerie = page.order.branch_name,
                     .reprezentand = page.reprezentand,
                     .data_emiterii = page.issued};
}

std::optional<std::string> OpD112Generator::ComposeOmissionNote(std::span<const D112Creanta> excluded) {
    if (excluded.empty()) return std::nullopt;
    std::string claims;
    for (const D112Creanta& claim : excluded) {
        if (!claims.empty()) claims += ", ";
        claims += std::to_string(claim.cod) + " " + common::Trim(claim.denumire) + " (" +
                  PdfReport::Money(claim.Net()) + " lei)";
    }
    return "Creanțe din D112 neincluse în OP, pentru că nu sunt bifate „Preluat”: " + claims + ".";
}

std::string OpD112Generator::BicTableFailure(data::CatalogStatus status,
                                             const std::optional<data::FreeTabLocation>& location) {
    switch (status) {
        case data::CatalogStatus::Missing:
            if (location && location->host && location->folder) {
                return common::FreeTabMessages::TableMissingFromLocalFolder(*location->host, kBicTableDescription,
                                                                            *location->folder, kConsequence);
            }
            break;
        case data::CatalogStatus::NotOnThisComputer:
            return common::FreeTabMessages::NoLocalSagaFolder(location && location->host ? *location->host : "",
                                                              kBicTableDescription, kConsequence);
        case data::CatalogStatus::Unreadable:
            return "Tabela Saga FreeTab\\bic.dbf (codurile BIC și trezoreriile) există, dar nu a putut fi citită "
                   "(este deschisă de alt program sau lipsește dreptul de citire), deci OP-ul nu poate fi completat. "
                   "Închideți Saga și generați din nou.";
        case data::CatalogStatus::Unrecognised:
            return "Tabela Saga FreeTab\\bic.dbf a fost citită, dar nu conține codurile BIC și trezoreriile în forma "
                   "așteptată (poate a fost schimbată de o versiune nouă de Saga), deci OP-ul nu poate fi completat. "
                   "Generați un pachet de diagnostic (.zip) și trimiteți-l pentru suport.";
        case data::CatalogStatus::Loaded: break;
    }
    return "Lipsește tabela Saga FreeTab\\bic.dbf (codurile BIC și trezoreriile), deci OP-ul nu poate fi completat. "
           "Verificați instalarea Saga.";
}

ReportResult OpD112Generator::Generate(const ReportRequest& request, const std::string& output_folder,
                                       std::stop_token stop) {
    const ReportJob::Identity identity{.descriptor = Descriptor(), .rows_noun = "OP(s)"};
    return ReportJob::Run(request, output_folder, logger_, identity,
                          [&](const std::filesystem::path& folder) { return Produce(request, folder, stop); });
}

ReportJobOutput OpD112Generator::Produce(const ReportRequest& request, const std::filesystem::path& folder,
                                         std::stop_token stop) {
    const models::FirmInfo& firm = *request.firm;
    // Saga's bank list first: without it no order can name a bank or a treasury.
    const std::string root = firm.free_tab_root ? *firm.free_tab_root : firm.install_root;
    const std::shared_ptr<const data::BicCatalog> catalog = data::BicCatalog::For(root, locator_);
    if (catalog->Status() != data::CatalogStatus::Loaded) {
        LogUnloadedCatalog(logger_, firm, root, *catalog);
        return ReportJobOutput{.refusal = BicTableFailure(catalog->Status(), catalog->Location())};
    }

    const repositories::OpD112Source source =
        repository_.Get(firm, static_cast<int>(request.from.year()),
                        static_cast<int>(static_cast<unsigned>(request.from.month())), stop, request.scope.get());
    const PlanInputs inputs{.firm = firm,
                            .source = source,
                            .first_number = PayrollOptions::From(request.options).op_first_number,
                            .catalog = *catalog,
                            .from = common::RoCulture::YearMonth(request.from.year() / request.from.month())};
    OpD112Outcome outcome = OpD112Rules::Plan(firm, source, *catalog, inputs.first_number);
    if (outcome.decline) {
        LogNoPlan(logger_, inputs, "declined");
        return ReportJobOutput{.declined = std::move(outcome.decline)};
    }
    if (outcome.failure) {
        LogNoPlan(logger_, inputs, "failed");
        return ReportJobOutput{.refusal = std::move(outcome.failure)};
    }
    LogPlan(logger_, inputs, *outcome.plan);
    return WriteOrders(request, folder, *outcome.plan, stop);
}

ReportJobOutput OpD112Generator::WriteOrders(const ReportRequest& request, const std::filesystem::path& folder,
                                             const repositories::OpD112Plan& plan, std::stop_token stop) {
    // One issue date for every order of the firm, read once.
    const PrintedOrders printed = PrintOrders(plan, clock_());
    output::OutputFolder::Create(folder);
    const std::filesystem::path base = folder / ReportFileName::Compose(request, kFileStem);
    const std::span<const OpD112Row> all(printed.rows);
    const OpD112JsonPayload payload{.firm = models::FirmDescriptor::From(*request.firm),
                                    .period = {request.from, request.to},
                                    .total = printed.total,
                                    .orders = ReportFileWriter::ViewOf(all),
                                    .excluded = ExcludedOf(plan)};
    const ReportPdfContent pdf = ReportPdfContent::FromDrawing([&printed](output::PdfDocument& document) {
        for (const OpD112Print& page : printed.pages) OpD112Form::AddPage(document, page);
    });
    const ReportProducers<OpD112Row> producers{.json = ReportJson::Writer(payload), .pdf = &pdf};

    ReportJobOutput output{.files = writer_.WriteAll(base.string(), all, producers, stop),
                           .row_count = static_cast<std::int32_t>(printed.rows.size())};
    output.figures = fmt::format("{} OP(s), {} lei, {} creanță/e excluded,", printed.rows.size(),
                                 OpD112RunLog::Lei(printed.total), plan.excluded.size());
    output.omission_note = ComposeOmissionNote(plan.excluded);
    if (output.omission_note) output.omission_setting = std::string(kOmissionSetting);
    return output;
}

}  // namespace tallyvane::reports
