/*
 * Works out the shape of a run from its options: which firms take part, which report keys cover
 * which spans of days, and in which folders the files land. The two Run overloads hand the work to
 * a RunStream; the rest are static functions that keep no state in the runner. Keys go from
 * PartitionByPeriodCapability into SpansWithin and DescribeFan, folders from FirmFolder into
 * BuildOutputFolder and the collision check. ValidateReportKeys belongs ahead of the steps that
 * look up descriptors, because those lookups expect registered keys.
 */
#include "core/run/bulk_runner.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "core/common/text.h"
#include "core/common/text_case.h"
#include "core/connection/firm_connection_planner.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_file_name.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/framework/report_result.h"
#include "core/run/firm_folder_names.h"

namespace tallyvane::run {

namespace {

// Stands in for unusable text as well as for an absent setting, so a mistyped value behaves like
// no value.
constexpr int kDefaultSlowReportSeconds = 15;

using KeySet = std::set<std::string, common::OrdinalIgnoreCaseLess>;

}  // namespace

// An empty logger or describer is replaced here, so later code can use both without checking them.
BulkRunner::BulkRunner(repositories::IFirmRepository& firms, connection::IConnectionProvider& provider,
                       const reports::ReportRegistry& registry, repositories::RegistruFreshnessChecker& freshness,
                       common::Logger logger, OptionsDescriber describe_options)
    : firms_(firms),
      provider_(provider),
      registry_(registry),
      freshness_(freshness),
      logger_(logger ? std::move(logger) : common::GetLogger("Tallyvane.BulkRunner")),
      describe_options_(describe_options
                            ? std::move(describe_options)
                            : OptionsDescriber([](const RunOptions& options) { return options.ToString(); })) {}

RunStream BulkRunner::Run(RunOptions options, std::stop_token stop) const {
    return RunStream(*this, std::move(options), std::move(stop));
}

void BulkRunner::Run(RunOptions options, std::stop_token stop,
                     const std::function<bool(const reports::ReportResult&)>& on_result) const {
    RunStream stream = Run(std::move(options), std::move(stop));
    // An empty result marks the end of the stream. A refusal by the callback leaves through the
    // same door: the local stream is destroyed on return.
    while (auto result = stream.Next()) {
        if (!on_result(*result)) return;  // the stream's end runs the end-of-run steps
    }
}

// The options decide together with the descriptor, because one report can fall on either side. In
// a quarterly run "rj" is a whole-period key, but splitting into monthly files moves it to the
// second list; in a monthly run even a report that cannot cover longer periods goes into the
// first. Each key lands in exactly one list, and a repeated key stays repeated.
std::pair<std::vector<std::string>, std::vector<std::string>> BulkRunner::PartitionByPeriodCapability(
    const RunOptions& options, const reports::ReportRegistry& registry) {
    std::pair<std::vector<std::string>, std::vector<std::string>> keys;
    for (const auto& key : options.report_keys) {
        auto& list =
            options.CoversPeriodInThisRun(registry.Get(key).Descriptor().covers_period) ? keys.first : keys.second;
        list.push_back(key);
    }
    return keys;
}

std::vector<ReportSpan> BulkRunner::SpansWithin(const DateRange& period, const RunOptions& options,
                                                const std::vector<std::string>& whole_period_keys,
                                                const std::vector<std::string>& month_only_keys) {
    std::vector<ReportSpan> spans;
    // This span carries the run's granularity, while the ones below are marked Month whatever the
    // run uses. An empty key list adds nothing, so no span is without keys. A full quarter with
    // keys in both lists gives 1 + 3 = 4 spans.
    if (!whole_period_keys.empty()) spans.push_back({period.from, period.to, whole_period_keys, options.granularity});
    if (!month_only_keys.empty()) {
        for (const auto& month : RunOptions::MonthsWithin(period.from, period.to)) {
            spans.push_back({month.from, month.to, month_only_keys, common::PeriodGranularity::Month});
        }
    }
    return spans;
}

std::string BulkRunner::FirmFolder(const RunOptions& options, const models::FirmInfo& firm,
                                   std::string_view folder_name) {
    // The second value tells whether the root already names the firm, in which case a sub-folder
    // would name it twice. For code 0007, "/out/{cod}" is complete as "/out/0007", while plain
    // "/out" still needs the firm's name below it.
    auto [folder, names_firm] = options.RootFor(firm, folder_name);
    if (names_firm) return folder;
    // The firm's name comes from Saga's data: it must stay one folder name
    // (never "..", never a separator), so it goes through the folder rule.
    std::string name = output::OutputDestination::PathComponent(folder_name.empty() ? firm.name : folder_name);
    // A name like ".." comes back empty from the folder rule. Joining an empty part would leave
    // the firm in the root shared with the others, so the code takes its place, as in "/out/0008".
    if (name.empty()) name = output::OutputDestination::PathComponent(firm.code);
    return (std::filesystem::path(folder) / name).string();
}

std::string BulkRunner::BuildOutputFolder(const RunOptions& options, const models::FirmInfo& firm,
                                          std::chrono::year_month_day period_start, std::string_view folder_name) {
    // The token follows the run's granularity, not that of a single span: in a quarterly run a
    // start of 1 April 2024 gives "2024/T2" under the firm's folder.
    return (std::filesystem::path(FirmFolder(options, firm, folder_name)) /
            std::to_string(static_cast<int>(period_start.year())) /
            common::FolderToken(options.granularity, period_start))
        .string();
}

std::optional<std::string> BulkRunner::MonthlyFilesRefusal(const RunOptions& options,
                                                           const reports::ReportRegistry& registry) {
    // A template that tells months apart settles the question whatever the keys and periods are,
    // so the registry is not consulted.
    if (reports::ReportFileName::TellsMonthsApart(options.file_name_template)) return std::nullopt;
    const std::vector<std::string> month_only = PartitionByPeriodCapability(options, registry).second;
    const auto periods = options.Periods();
    // One period with two or more months is enough to refuse the run; a period of a single month
    // cannot put two months into one folder.
    const bool months_share_a_folder = std::any_of(periods.begin(), periods.end(), [](const DateRange& period) {
        return RunOptions::MonthsWithin(period.from, period.to).size() > 1;
    });
    if (month_only.empty() || !months_share_a_folder) return std::nullopt;

    std::vector<std::string> labels;
    for (const auto& key : month_only) labels.push_back("„" + registry.Get(key).Descriptor().label + "”");
    const bool one = labels.size() == 1;
    const std::string_view period = options.granularity == common::PeriodGranularity::Quarter    ? "trimestru"
                                    : options.granularity == common::PeriodGranularity::Semester ? "semestru"
                                                                                                 : "an";
    // Doubled braces are fmt's escape, so the user reads {luna} and {perioada} literally. The
    // single pairs are filled in order: template, noun, report labels, verb, period word. Noun and
    // verb must agree in number, which is why both depend on `one`.
    return fmt::format(
        "Rularea nu pornește: șablonul de nume al fișierelor, din Setări › General, nu deosebește lunile: „{}” nu "
        "conține {{luna}} sau {{perioada}}. {} {} {} lună de lună, iar lunile unui {} stau în același folder, așa că "
        "fișierele lor ar ieși cu același nume și s-ar suprascrie unele pe altele. Adăugați {{luna}} sau "
        "{{perioada}} în șablon, sau alegeți perioada „Lunar”.",
        reports::ReportFileName::Normalize(options.file_name_template), one ? "Raportul" : "Rapoartele",
        reports::OutputFolderCollision::JoinRomanian(labels), one ? "se face" : "se fac", period);
}

void BulkRunner::ValidateReportKeys(const std::vector<std::string>& report_keys,
                                    const reports::ReportRegistry& registry) {
    // Collects the unknown keys before throwing, so one failed start names them all and not just
    // the first.
    std::vector<std::string> unknown;
    for (const auto& key : report_keys) {
        if (registry.TryGet(key) == nullptr) unknown.push_back(key);
    }
    if (unknown.empty()) return;
    throw std::invalid_argument(
        fmt::format("Unknown report keys: {}. Known: {}", fmt::join(unknown, ", "), registry.KnownKeys()));
}

std::vector<models::FirmInfoPtr> BulkRunner::FilterFirms(const std::vector<models::FirmInfoPtr>& firms,
                                                         const std::optional<std::vector<std::string>>& filter) {
    if (!filter || filter->empty()) return firms;
    // Nothing marks what kind of entry the user gave, so each is tried as all three. Tax ids need
    // a set of their own because they compare without "RO": the entry "RO123" is stored as "RO123"
    // here and as "123" in the other set.
    KeySet entries;
    KeySet cifs;
    for (const auto& entry : *filter) {
        entries.insert(common::Trim(entry));
        cifs.insert(NormalizeCif(entry));
    }
    std::vector<models::FirmInfoPtr> kept;
    // Walking the firms, not the filter, keeps a firm once even when several entries match it.
    for (const auto& firm : firms) {
        if (entries.contains(firm->IdentityKey()) || entries.contains(common::Trim(firm->code)) ||
            cifs.contains(NormalizeCif(firm->cif))) {
            kept.push_back(firm);
        }
    }
    return kept;
}

std::string BulkRunner::NormalizeCif(std::string_view text) {
    std::string cif = common::Trim(text);
    // The size test guards the two index reads, so a lone "R" stays as it is. What follows the
    // prefix is not checked for digits: "ROMA" becomes "MA". The filter applies this to both
    // sides, so they still compare equal.
    if (cif.size() >= 2 && (cif[0] == 'r' || cif[0] == 'R') && (cif[1] == 'o' || cif[1] == 'O')) {
        cif = common::TrimStart(std::string_view(cif).substr(2));
    }
    return cif;
}

std::vector<models::FirmInfoPtr> BulkRunner::WithoutCloudHusks(const std::vector<models::FirmInfoPtr>& firms) {
    const connection::FileExistsFunction file_exists = [](const std::string& path) {
        std::error_code error;
        // The error_code overload answers false when the lookup fails, where the other overload
        // would throw and end the whole filtering.
        return std::filesystem::exists(path, error);
    };
    std::vector<models::FirmInfoPtr> kept;
    for (const auto& firm : firms) {
        if (!connection::FirmConnectionPlanner::IsCloudFirm(*firm, file_exists)) kept.push_back(firm);
    }
    return kept;
}

std::vector<reports::OutputFolderCollision> BulkRunner::DetectOutputFolderCollisions(
    const RunOptions& options, const std::vector<models::FirmInfoPtr>& firms, const FirmFolderNames* names) {
    // Asks FirmFolder, which BuildOutputFolder uses too, so the check sees the folders the run
    // builds on. Null `names` gives an empty override, and FirmFolder then falls back to the
    // firm's own name.
    return reports::OutputFolderCollision::Detect(
        firms,
        [&options, names](const models::FirmInfo& firm) {
            return FirmFolder(options, firm, names != nullptr ? names->For(firm) : std::string_view());
        },
        options.file_name_template);
}

std::string_view BulkRunner::PeriodUnitWord(common::PeriodGranularity granularity) {
    switch (granularity) {
        case common::PeriodGranularity::Quarter: return "quarters";
        case common::PeriodGranularity::Semester: return "semesters";
        case common::PeriodGranularity::Year: return "years";
        default: return "months";
    }
}

std::string BulkRunner::DescribeFan(const RunOptions& options, const std::vector<std::string>& month_only_keys) {
    // In a monthly run every report is monthly anyway, so there is nothing to note. The texts
    // below begin with a blank so they can be appended directly to a line.
    if (options.granularity == common::PeriodGranularity::Month || month_only_keys.empty()) return {};
    if (options.split_into_monthly_files) return " [monthly files, one folder per period]";
    return fmt::format(" [{} report(s) still monthly: {}]", month_only_keys.size(), fmt::join(month_only_keys, ", "));
}

int BulkRunner::SlowReportSeconds() {
    // A function-local static is initialised once even when several threads arrive together;
    // changing the environment variable after the first call has no effect on this process.
    static const int seconds = [] {
        const char* text = std::getenv("TALLYVANE_SlowReportSeconds");
        return ParseSlowReportSeconds(text == nullptr ? std::nullopt : std::optional<std::string>(text));
    }();
    return seconds;
}

int BulkRunner::ParseSlowReportSeconds(const std::optional<std::string>& text) {
    if (!text) return kDefaultSlowReportSeconds;
    std::string trimmed = common::Trim(*text);
    // std::from_chars does not accept a plus sign, so "+4" would fail without this. It does accept
    // a minus, and "-5" is then turned down by the range test.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.erase(0, 1);
    int seconds = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), seconds);
    // The parse must consume the whole text, otherwise "7s" would pass as 7. A number too large
    // for int sets the error and also gives the default.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() || seconds < 1) {
        return kDefaultSlowReportSeconds;
    }
    return seconds;
}

}  // namespace tallyvane::run
