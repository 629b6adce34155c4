// The bulk-run harness: runs BulkRunner over a Saga installation from the
// command line, for benchmarks and for the demo until the desktop window
// exists. It reads the program's layered settings and TALLYVANE_ variables,
// and the run settings the window reads (the file-name template, the reports'
// options, the per-firm folders) from the same layers, lists the firms the
// window lists (the account's Saga Web copies beside the installation's)
// and, without --firm, runs those the window ticks: a firm blocked in Saga is
// left out, in one line that names it, and runs only when --firm names it;
// prints one line per result and a summary, and leaves the run manifest and
// the status matrix in the run root however the run ends: SIGINT and SIGTERM
// cancel the run's stop source instead of killing the process. A settings file
// that does not parse is told as the window tells it: the account's own stops
// the run, the machine-wide one is left out with a warning.
//
// Exit codes: 0 the run completed (some reports may have failed: the result
// lines say which); 1 the run could not start, found no firm, or ended with
// an error or without a run-level file; 2 a usage error, refused before any
// report runs; 130 interrupted.

#include <pthread.h>
#include <signal.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>

#include "app/host/app_host.h"
#include "app/settings/user_config.h"
#include "bulk_run_arguments.h"
#include "core/common/log.h"
#include "core/common/operation_canceled.h"
#include "core/common/text.h"
#include "core/config/app_configuration.h"
#include "core/config/machine_settings_file.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/connection/lost_server_message.h"
#include "core/connection/options_reader.h"
#include "core/connection/saga_installs.h"
#include "core/connection/saga_product_probe.h"
#include "core/data/statement_recorder.h"
#include "core/models/accounting_company_info.h"
#include "core/models/firm_info.h"
#include "core/models/firm_kinds_extensions.h"
#include "core/output/files/firm_output_folders.h"
#include "core/output/files/output_destination.h"
#include "core/output/files/output_options.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/ledger/ledger_options.h"
#include "core/reports/stock/stock_options.h"
#include "core/repositories/firms/firm_listing.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/bulk_runner.h"
#include "core/run/firm_roster.h"
#include "core/run/run_artifact_notice.h"
#include "core/run/run_manifest.h"
#include "core/run/saga_reporting_services.h"
#include "core/sagaweb/import/snapshot_firm_source.h"
#include "core/sagaweb/snapshot_store.h"
#include "platform/utf8_character_type.h"

namespace tallyvane::bench {
namespace {

constexpr int kCompleted = 0;
constexpr int kCouldNotRun = 1;
constexpr int kBadArguments = 2;
constexpr int kInterrupted = 130;

//! Turns SIGINT and SIGTERM into a stop request. The signals are blocked in
//! every thread and taken by one thread with sigwait, so the stop source is
//! never touched from a signal handler.
class InterruptWatch {
public:
    InterruptWatch() {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGUSR1);  // only to end the watch
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        watcher_ = std::thread([this] {
            int signal = 0;
            while (sigwait(&signals_, &signal) == 0) {
                if (signal == SIGUSR1) return;
                if (!source_.stop_requested()) {
                    std::fputs("bulk_run: interrupted, cancelling the run...\n", stderr);
                    source_.request_stop();
                }
            }
        });
    }
    ~InterruptWatch() {
        pthread_kill(watcher_.native_handle(), SIGUSR1);
        watcher_.join();
    }

    std::stop_token Token() const { return source_.get_token(); }
    bool Interrupted() const { return source_.stop_requested(); }

private:
    sigset_t signals_{};
    std::stop_source source_;
    std::thread watcher_;
};

//! The Saga settings with `folder` as the only installation: the run reads the
//! installation it was given and no other the settings list. Its product is
//! the one the settings give that folder, else its master database's. Without
//! a folder, the settings' installations, as the window reads them.
connection::SagaOptions SagaOptionsFor(const config::ConfigurationSection& settings, const std::string& folder) {
    connection::SagaOptions saga = connection::OptionsReader::BuildSagaOptions(settings.GetSection("Saga"));
    if (folder.empty()) return saga;
    const auto configured = saga.EffectiveInstalls();
    const auto listed = std::find_if(configured.begin(), configured.end(), [&](const connection::SagaInstall& install) {
        return connection::SagaInstalls::SameRoot(install.path, folder);
    });
    saga.saga_folder = folder;
    connection::SagaInstall only{common::Trim(folder)};
    if (listed != configured.end()) {
        only.product = listed->product;
    } else {
        try {
            connection::FirebirdConnectionProvider probe(saga, common::NullLogger());
            auto master = probe.OpenMaster(folder, {});
            only.product = connection::SagaProductProbe::Classify(master);
        } catch (const std::exception&) {
            // The run reports the installation's failure in its own words.
        }
    }
    saga.installs = std::make_shared<const connection::SagaInstallList>(connection::SagaInstallList{std::move(only)});
    return saga;
}

//! The reports' options a run from the window takes (the settings' Reports section), with those
//! the command line gives in their place.
reports::ReportOptions ReportOptionsFor(const BulkRunArguments& arguments, const app::UserConfig& saved) {
    reports::ReportOptions options = saved.ReadReportOptions();
    reports::LedgerOptions ledger = reports::LedgerOptions::From(options);
    if (arguments.layout) ledger.balanta_layout = *arguments.layout;
    if (arguments.keep_empty_registers) ledger.skip_empty_registers = false;
    ledger.WriteTo(options);
    // Read as the settings' Reports section is: a value not understood keeps the option's default.
    if (arguments.gestiune_layout) options.Set(reports::StockOptions::kGestiuneLayoutName, *arguments.gestiune_layout);
    if (arguments.nir_files) options.Set(reports::StockOptions::kNirFilesName, *arguments.nir_files);
    return options;
}

//! `firm_filter`: the firms to run (none: every firm listed). `saved`: the run settings the window reads. `problems`
//! counts the run-level files that could not be written.
run::RunOptions RunOptionsFor(const BulkRunArguments& arguments,
                              const std::optional<std::vector<std::string>>& firm_filter,
                              const config::ConfigurationSection& settings, const app::UserConfig& saved,
                              std::atomic<int>& problems) {
    run::RunOptions options{
        .from = arguments.from,
        .to = arguments.to,
        .report_keys = arguments.reports,
        .output_root = arguments.out,
        .firm_filter = firm_filter,
        .firm_concurrency = arguments.concurrency,
        .accounts = arguments.accounts,
        .report_options = ReportOptionsFor(arguments, saved),
        .office = std::make_shared<const models::AccountingCompanyInfo>(
            connection::OptionsReader::BuildAccountingCompany(settings.GetSection("AccountingCompany"))),
        .granularity = arguments.granularity,
        .split_into_monthly_files = arguments.split_monthly,
        .file_name_template = saved.ReadFileNameTemplate()};
    const auto firm_folders = output::FirmOutputFolders::ToMap(saved.ReadFirmOutputFolders());
    if (!firm_folders.empty()) options.firm_output_folders = firm_folders;
    options.on_artifact = [&problems](const run::RunArtifactNotice& notice) {
        if (!notice.IsProblem()) return;
        ++problems;
        std::cerr << "bulk_run: " << notice.Describe() << '\n';
    };
    // What the window lists before the run's first result: the firms that share a folder, in Romanian.
    options.on_folder_collision = [](const reports::OutputFolderCollision& collision) {
        std::cerr << "bulk_run: " << reports::OutputFolderCollision::Describe(collision) << '\n';
    };
    return options;
}

//! The one line that names the firms the run leaves out, `listed` less `ticked`, and why.
std::string LeftOutLine(const std::vector<models::FirmInfoPtr>& listed, const std::vector<models::FirmInfoPtr>& ticked,
                        bool hide_blocked) {
    std::vector<std::string> names;
    for (const auto& firm : listed) {
        if (std::find(ticked.begin(), ticked.end(), firm) != ticked.end()) continue;
        names.push_back(fmt::format("{} (code {}, tax id {})", common::Trim(firm->name), common::Trim(firm->code),
                                    common::Trim(firm->cif)));
    }
    const bool one = names.size() == 1;
    return fmt::format(
        "bulk_run: left out {} blocked in Saga, as the window {} (Firms:HideBlocked {}): {}; name {} with --firm to "
        "run {}",
        one ? std::string("1 firm") : fmt::format("{} firms", names.size()),
        hide_blocked ? (one ? "hides it" : "hides them") : (one ? "lists it unticked" : "lists them unticked"),
        hide_blocked ? "on" : "off", fmt::join(names, ", "), one ? "it" : "them", one ? "it" : "them");
}

//! `text` on one line.
std::string Flattened(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

//! A failure as one line: the message and its causes, joined.
std::string OneLine(const std::exception& error) { return Flattened(common::DescribeException(error)); }

//! Why the run did not start, as the window tells it: the failure's own message (Romanian), on
//! one line. The system's words nested in it are the run's log's.
std::string StartFailureLine(const std::exception& error) {
    return Flattened(connection::LostServerMessage::Of(error).value_or(error.what()));
}

//! Why --out cannot name the run's folder: it is no folder path, or a file. Making the folder is
//! the run's, as it is for the window: a refused run writes nothing, and a folder this account may
//! not make or write in is told in the run's words.
std::optional<std::string> OutputRootProblem(const std::string& out) {
    if (auto problem = output::OutputDestination::Validate(out)) return *problem;
    const std::filesystem::path root(output::OutputDestination::RunRoot(out));
    std::error_code error;
    if (std::filesystem::exists(root, error) && !std::filesystem::is_directory(root, error)) {
        return fmt::format("--out {} is a file, not a folder", root.string());
    }
    return std::nullopt;
}

std::string ResultLine(const reports::ReportResult& result) {
    const char* status = result.status == reports::ReportStatus::Succeeded ? "ok"
                         : result.status == reports::ReportStatus::Skipped ? "skip"
                                                                           : "fail";
    std::string line =
        fmt::format("{:<10} {:<8} {:<14} {:<4} {:>7} rows {:>3} files {:>8} ms", result.request.firm->code,
                    run::RunManifest::PeriodToken(result.request), result.request.report_key, status, result.row_count,
                    result.files.size(), std::chrono::duration_cast<std::chrono::milliseconds>(result.elapsed).count());
    if (result.error) line += "  " + *result.error;
    if (result.skip_note) line += "  " + *result.skip_note;
    if (result.omission_note) line += "  " + *result.omission_note;
    if (result.warning) line += "  " + *result.warning;
    return line;
}

//! Every distinct statement the run sent, with how often it ran and its
//! time in all, the costliest first: where a run's reading time went.
void PrintStatementTimes(const data::StatementRecorder& recorder) {
    struct Sent {
        int count = 0;
        std::chrono::nanoseconds took{0};
        std::chrono::nanoseconds longest{0};
    };
    std::map<std::string, Sent> by_text;
    std::chrono::nanoseconds all{0};
    for (const data::StatementRecorder::Run& run : recorder.Runs()) {
        Sent& sent = by_text[run.sql];
        ++sent.count;
        sent.took += run.took;
        sent.longest = std::max(sent.longest, run.took);
        all += run.took;
    }
    std::vector<std::pair<std::string, Sent>> costliest(by_text.begin(), by_text.end());
    std::stable_sort(costliest.begin(), costliest.end(),
                     [](const auto& a, const auto& b) { return a.second.took > b.second.took; });
    const auto ms = [](std::chrono::nanoseconds took) {
        return std::chrono::duration<double, std::milli>(took).count();
    };
    std::cerr << fmt::format("statements: {} distinct, {} sent, {:.0f} ms in all\n", costliest.size(),
                             recorder.Runs().size(), ms(all));
    for (const auto& [sql, sent] : costliest) {
        std::string text = sql;
        for (char& c : text) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        std::cerr << fmt::format("{:>6} x {:>10.1f} ms (longest {:>8.1f} ms)  {}\n", sent.count, ms(sent.took),
                                 ms(sent.longest), text);
    }
}

int Run(const BulkRunArguments& arguments) {
    InterruptWatch interrupt;
    const config::AppConfigurationPaths paths = config::AppConfiguration::DefaultPaths();
    config::MachineSettingsFile machine;
    const auto settings = config::AppConfiguration::Build(paths, &machine);
    // A machine-wide file that does not parse is left out, as the window leaves it out and says so.
    if (const auto notice = machine.LeftOutNotice()) std::cerr << "bulk_run: " << *notice << '\n';
    const app::UserConfig saved(app::AppHost::UserConfigPaths(paths));

    run::SagaReportingSettings core{.saga = SagaOptionsFor(settings, arguments.saga),
                                    .output = output::OutputOptions::Read(settings.GetSection("Output"))};
    if (arguments.formats) core.output.file_formats = *arguments.formats;
    // The account's imported Saga Web copies, listed beside the installation's firms as the window lists
    // them (TALLYVANE_SagaWebRoot points at another store).
    core.snapshot_firms = std::make_shared<sagaweb::SnapshotFirmSource>(
        sagaweb::SnapshotStore::CreateDefault(common::GetLogger("Tallyvane.SagaWeb.SnapshotStore")), core.saga);
    const run::SagaReportingServices services(std::move(core));

    if (arguments.list_reports) {
        for (const auto& generator : services.Registry().Generators()) {
            std::cout << generator->Key() << '\t' << generator->Label() << '\t'
                      << models::FirmKindsExtensions::ToBadge(generator->Descriptor().applies_to).value_or("") << '\n';
        }
        return kCompleted;
    }
    // What the user got wrong is refused before any report runs.
    try {
        run::BulkRunner::ValidateReportKeys(arguments.reports, services.Registry());
    } catch (const std::invalid_argument& error) {
        std::cerr << "bulk_run: " << error.what() << '\n';
        return kBadArguments;
    }
    if (auto problem = OutputRootProblem(arguments.out)) {
        std::cerr << "bulk_run: " << *problem << '\n';
        return kBadArguments;
    }
    // Without a readable installation the run itself says why.
    repositories::FirmListing listing;
    try {
        listing = services.Firms().ListFirmsWithInstallStatus(interrupt.Token());
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception&) {
    }
    if (arguments.firms && !listing.firms.empty() &&
        run::BulkRunner::FilterFirms(listing.firms, arguments.firms).empty()) {
        std::cerr << fmt::format("bulk_run: no firm matches --firm {} (firm codes, tax ids or identity keys)\n",
                                 fmt::join(*arguments.firms, ","));
        return kCouldNotRun;
    }
    // Without --firm, the firms the window ticks when it lists them: the firms blocked in Saga are left out.
    std::optional<std::vector<std::string>> firm_filter = arguments.firms;
    if (!arguments.firms && !listing.firms.empty()) {
        const bool hide_blocked = saved.ReadHideBlockedFirms();
        const std::vector<models::FirmInfoPtr> ticked = run::FirmRoster::Ticked(listing.firms, hide_blocked);
        if (ticked.size() < listing.firms.size()) {
            std::cerr << LeftOutLine(listing.firms, ticked, hide_blocked) << '\n';
            if (ticked.empty()) {
                std::cerr << "bulk_run: no firm left to run: every firm listed is blocked in Saga\n";
                return kCouldNotRun;
            }
            firm_filter.emplace();
            for (const auto& firm : ticked) firm_filter->push_back(firm->IdentityKey());
        }
    }

    std::optional<data::StatementRecorder> recorder;
    if (arguments.statement_times) recorder.emplace();
    struct PrintAtEnd {
        const std::optional<data::StatementRecorder>& recorder;
        ~PrintAtEnd() {
            if (recorder) PrintStatementTimes(*recorder);
        }
    } print_at_end{recorder};
    std::atomic<int> artifact_problems{0};
    const run::RunOptions options = RunOptionsFor(arguments, firm_filter, settings, saved, artifact_problems);
    int succeeded = 0, failed = 0, skipped = 0;
    std::size_t files = 0;
    std::set<std::string> firms;
    const auto started = std::chrono::steady_clock::now();
    const auto summary = [&] {
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
        std::cout << fmt::format("results: {} succeeded, {} failed, {} skipped; files: {}; firms: {}; wall: {:.1f} s\n",
                                 succeeded, failed, skipped, files, firms.size(), wall.count())
                  << std::flush;
    };
    bool started_reports = false;
    try {
        services.Runner().Run(options, interrupt.Token(), [&](const reports::ReportResult& result) {
            started_reports = true;
            std::cout << ResultLine(result) << '\n' << std::flush;
            (result.status == reports::ReportStatus::Succeeded ? succeeded
             : result.status == reports::ReportStatus::Skipped ? skipped
                                                               : failed)++;
            files += result.files.size();
            // Keyed as the manifest keys them: firms of blank folder code share an identity key.
            firms.insert(run::RunManifest::FirmKeyOf(*result.request.firm));
            return true;
        });
    } catch (const common::OperationCanceled&) {
        summary();
        if (artifact_problems > 0) {
            std::cerr << "bulk_run: the run was cancelled, and a run-level file of what was done could not be "
                         "written (above)\n";
        } else {
            std::cerr << "bulk_run: the run was cancelled; the manifest and the status matrix of what was done are in "
                      << options.RunRoot() << '\n';
        }
        return kInterrupted;
    } catch (const std::exception& error) {
        if (!started_reports) {
            std::cerr << "bulk_run: the run could not start: " << StartFailureLine(error) << '\n';
            return kCouldNotRun;
        }
        summary();
        std::cerr << "bulk_run: the run ended with an error: " << OneLine(error) << '\n';
        return kCouldNotRun;
    }
    summary();
    // The reports ran, but a run-level file the user relies on is missing.
    return artifact_problems > 0 ? kCouldNotRun : kCompleted;
}

}  // namespace
}  // namespace tallyvane::bench

int main(int argc, char** argv) {
    using tallyvane::bench::BulkRunArguments;
    // File names reach the Firebird client as UTF-8 whatever the locale; set before any worker starts.
    tallyvane::platform::Utf8CharacterType::Ensure();
    // Results go to standard output, the program's log to standard error.
    spdlog::set_default_logger(spdlog::stderr_color_mt("tallyvane"));
    BulkRunArguments arguments;
    try {
        arguments = BulkRunArguments::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& error) {
        std::cerr << "bulk_run: " << error.what() << " (bulk_run --help shows the usage)\n";
        return tallyvane::bench::kBadArguments;
    }
    if (arguments.help) {
        std::cout << BulkRunArguments::Usage();
        return 0;
    }
    try {
        return tallyvane::bench::Run(arguments);
    } catch (const std::exception& error) {
        std::cerr << "bulk_run: the run could not start: " << tallyvane::bench::OneLine(error) << '\n';
        return tallyvane::bench::kCouldNotRun;
    }
}
