// Office benchmark: an accounting office's year. Every registered report, in
// every format, month by month over a year, for an office of 200 firms: 150
// small ones (about 5,000 ledger lines a year), 40 medium (50,000) and 10
// large (250,000), at the firm concurrency the main window starts with, or
// at each of several side by side. Prints the wall time, the peak memory, the
// memory the run keeps for the files it writes (its file claims), and
// each report key's share of the time spent in generators; then, for the
// registers that list ledger lines, one firm at a time over the office's
// first firm of each size, their year by months against the same year as one
// period and against a one-read floor of their own; asserts nothing.
//
//   office_year [--firms N] [--concurrency N[,N...]] [--register-firms N] [--no-office] [--no-registers]
//               [--folder PATH] [--rebuild] [--keep-output] [--memory-log FILE]
//
// The registers' figures, per register and size of firm:
//   per period  the months, each period a run of its own: every period reads its lines
//   months      the months as one run: the lines of the year read once and sliced
//   year        the year as one period
//   floor       the year's lines fetched once (a year run twice on one cache, the first
//               less the second) plus the months written from memory (the months run
//               again on the cache the first months run filled)
//
// The office is built once with the Saga fixture builder and kept in the
// folder (default $TALLYVANE_OFFICE_DIR or /var/tmp/tallyvane-office-<user>,
// where the Firebird server can read it); later runs reuse it while its
// recipe is unchanged. The first N firms are a smaller office of the same
// mix, for a quick look. It reads through the Firebird server, as the
// bulk-run harness does by default: TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD
// (eval "$(scripts/firebird-server start)"). The syntheses' browser works in
// the user's runtime folder when XDG_RUNTIME_DIR names one in memory, as a
// desktop session's does, and in the temporary folder's disk otherwise: set
// it (a folder of mode 0700 on /dev/shm) where a session has none.

#include <pwd.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_command_line.h"
#include "bench/bench_process.h"
#include "core/connection/firm_connection_scope.h"
#include "core/connection/routing_connection_provider.h"
#include "core/connection/saga_installs.h"
#include "core/models/firm_info.h"
#include "core/output/files/output_formats.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_file_claims.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/framework/report_result.h"
#include "core/reports/synthesis/browser_pdf.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "platform/allocator_tuning.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/saga_installation_builder.h"
#include "testing/saga/temp_folder.h"

namespace {

using namespace tallyvane;
using Clock = std::chrono::steady_clock;
using bench::LoadAverage;
using bench::Seconds;
using std::chrono::year_month_day;

constexpr const char* kUsage =
    "usage: office_year [--firms N] [--concurrency N[,N...]] [--register-firms N] [--no-office] [--no-registers]\n"
    "                   [--folder PATH] [--rebuild] [--keep-output]\n"
    "  --firms N        run the first N firms of the office only (the same mix of sizes); all 200 by default\n"
    "  --concurrency N  firms at once; by default what the main window starts with: cores / 2, from 1 to 4;\n"
    "                   several (4,8) run the office once at each and print them side by side\n"
    "  --register-firms N  the registers' figures over the office's first N firms of each size, one at a\n"
    "                   time (1 by default)\n"
    "  --no-office      skip the office's run: only the registers' figures\n"
    "  --no-registers   skip the registers' figures\n"
    "  --folder PATH    where the office is built and kept ($TALLYVANE_OFFICE_DIR or "
    "/var/tmp/tallyvane-office-<user>)\n"
    "  --rebuild        build the office again even when the folder holds it\n"
    "  --memory-log FILE  every second of the office's runs: seconds, resident MB, heap held MB\n"
    "  --keep-output    keep the reports in <folder>-rapoarte instead of a temporary folder\n"
    "Runs every registered report in every format, month by month over a year, through the Firebird server of\n"
    "TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD, and prints the wall time, the peak memory and where the time goes.\n";

constexpr int kYear = 2024;
constexpr std::uint64_t kSeed = 16;

//! A kind of firm in the office: how many and how busy.
struct SizeClass {
    const char* name;
    int firms;
    int lines_per_year;
};
constexpr std::array<SizeClass, 3> kClasses = {{{"small", 150, 5000}, {"medium", 40, 50000}, {"large", 10, 250000}}};

//! What the office is made of; a folder holding another recipe is built again.
std::string Recipe() {
    std::ostringstream text;
    text << "office_year 1: seed " << kSeed << ", year " << kYear;
    for (const SizeClass& size : kClasses) text << ", " << size.firms << " x " << size.lines_per_year;
    return text.str();
}

//! The size class of every firm, spread so that any first N firms hold the
//! classes in the office's proportions (largest deficit first).
std::vector<int> ClassOrder() {
    int total = 0;
    for (const SizeClass& size : kClasses) total += size.firms;
    std::vector<int> order;
    std::array<int, kClasses.size()> given{};
    for (int i = 0; i < total; ++i) {
        std::size_t best = 0;
        double best_deficit = -1e9;
        for (std::size_t c = 0; c < kClasses.size(); ++c) {
            const double deficit = (i + 1) * static_cast<double>(kClasses[c].firms) / total - given[c];
            if (given[c] < kClasses[c].firms && deficit > best_deficit) {
                best = c;
                best_deficit = deficit;
            }
        }
        ++given[best];
        order.push_back(static_cast<int>(best));
    }
    return order;
}

//! Documents a month for a firm of the class: about one per twenty ledger
//! lines, so that busy firms are busy in their journals too.
int DocumentsPerMonth(const SizeClass& size) { return std::max(6, size.lines_per_year / 12 / 20); }

testing::SagaFixtureOptions BooksOptions(std::uint64_t seed, int notes_per_month, const SizeClass& size) {
    return {.seed = seed,
            .firms = 1,
            .months = 12,
            .year = kYear,
            .notes_per_month = notes_per_month,
            .documents_per_month = DocumentsPerMonth(size)};
}

int LinesInYear(const testing::SagaFirm& firm) {
    return firm.LedgerLinesIn(std::chrono::year{kYear} / 1 / 1, std::chrono::year{kYear} / 12 / 31);
}

//! The notes a month that give a firm of the class its ledger lines a year:
//! the generator's lines grow in step with the notes, so two trials fix the line.
int NotesPerMonth(const SizeClass& size, std::uint64_t seed) {
    const int low = std::max(1, size.lines_per_year / 12 / 4);
    const int high = 2 * low;
    const int at_low = LinesInYear(testing::SagaDataGenerator(BooksOptions(seed, low, size)).Generate().firms.front());
    const int at_high =
        LinesInYear(testing::SagaDataGenerator(BooksOptions(seed, high, size)).Generate().firms.front());
    const double per_note = static_cast<double>(at_high - at_low) / (high - low);
    if (per_note <= 0) return low;
    return std::max(1, static_cast<int>(low + (size.lines_per_year - at_low) / per_note + 0.5));
}

//! The office's books: the master with every firm, each firm's database
//! written from books of its class made just before (memory holds only the
//! firms being written).
void BuildOffice(const std::filesystem::path& root) {
    const auto started = Clock::now();
    const std::vector<int> order = ClassOrder();
    std::array<int, kClasses.size()> notes{};
    for (std::size_t c = 0; c < kClasses.size(); ++c) {
        notes[c] = NotesPerMonth(kClasses[c], kSeed * 1000 + c);
        std::printf("  %s firms: %d notes and %d documents a month\n", kClasses[c].name, notes[c],
                    DocumentsPerMonth(kClasses[c]));
    }

    const testing::SagaFixtureOptions identities{
        .seed = kSeed, .firms = static_cast<int>(order.size()), .months = 0, .year = kYear};
    testing::SagaInstallationData data = testing::SagaDataGenerator(identities).Generate();
    for (auto& firm : data.firms) firm.blocked = false;  // a blocked firm would sit the run out
    std::atomic<long long> lines{0};
    const auto books = [&](const testing::SagaFirm& master_record) {
        const auto index = static_cast<std::size_t>(master_record.id - 1);
        const SizeClass& size = kClasses[static_cast<std::size_t>(order[index])];
        testing::SagaFirm firm =
            testing::SagaDataGenerator(BooksOptions(kSeed * 1000 + 100 + index, notes[order[index]], size))
                .Generate()
                .firms.front();
        firm.id = master_record.id;
        firm.code = master_record.code;
        firm.name = master_record.name;
        firm.cif = master_record.cif;
        firm.registry_number = master_record.registry_number;
        firm.taxpayer_kind = master_record.taxpayer_kind;
        firm.blocked = false;
        firm.company = master_record.company;
        lines += static_cast<long long>(firm.ledger.size());
        return firm;
    };
    testing::SagaInstallationBuilder(identities).Build(root, std::move(data), books);
    std::printf("  %zu firms, %lld ledger lines in all (earlier years included), built in %.1f s\n", order.size(),
                lines.load(), Seconds(Clock::now() - started));
}

//! The office in `folder`, built when it is missing, of another recipe or asked for.
void EnsureOffice(const std::filesystem::path& folder, bool rebuild) {
    const std::filesystem::path stamp = folder / "office.txt";
    std::string kept;
    if (std::ifstream in(stamp); in) std::getline(in, kept);
    if (!rebuild && kept == Recipe()) {
        std::printf("office: %s (kept in %s)\n", kept.c_str(), folder.c_str());
        return;
    }
    std::printf("office: building %s in %s\n", Recipe().c_str(), folder.c_str());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder.parent_path());
    BuildOffice(folder / "saga");
    std::ofstream(stamp) << Recipe() << "\n";
}

std::filesystem::path DefaultFolder() {
    if (const char* set = std::getenv("TALLYVANE_OFFICE_DIR"); set != nullptr && *set != '\0') return set;
    const passwd* user = getpwuid(getuid());
    return std::filesystem::path("/var/tmp") /
           ("tallyvane-office-" + std::string(user != nullptr ? user->pw_name : std::to_string(getuid())));
}

//! What the run's results of one report key took.
struct KeyFigures {
    double seconds = 0;
    int succeeded = 0;
    int skipped = 0;
    int failed = 0;
};

//! What one run of the office took.
struct OfficeFigures {
    int concurrency = 0;
    double wall = 0;
    double peak_mb = 0;
    //! What the run's file claims took at its end: the memory the run keeps for each file it writes.
    reports::ReportFileClaims::Usage claims;
    double cpu = 0;
    double in_generators = 0;
    int results = 0;
    int failed = 0;
    std::int64_t prints = 0;  //!< the browser's prints
    double print_seconds = 0;
    int prints_at_once = 0;
};

//! The resident memory and the heap's held bytes once a second while a run
//! goes, into a log when one is named: a resident peak well above the heap
//! held is memory the allocator keeps, not the run's own data.
class MemorySampler {
public:
    //! `in_flight` words the firms in progress; it is asked whenever the heap holds more than ever before.
    MemorySampler(const std::string* log_path, std::function<std::string()> in_flight)
        : in_flight_(std::move(in_flight)) {
        if (log_path != nullptr) log_.open(*log_path, std::ios::app);
        worker_ = std::jthread([this](std::stop_token stop) {
            const auto started = Clock::now();
            while (!stop.stop_requested()) {
                Sample(Seconds(Clock::now() - started));
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, stop, std::chrono::seconds(1), [] { return false; });
            }
        });
    }
    //! Stops sampling and prints what the heap held.
    void Print() {
        worker_.request_stop();
        worker_.join();
        const double resident = ResidentMb();
        // What stays resident once the allocator hands back what it keeps free
        // is what the run left behind: caches, and pages its freed memory was
        // scattered over.
        platform::ReturnFreedMemory();
        std::printf(
            "the heap held at most %.0f MB (%.0f s into the run); at the end %.0f MB, with %.0f MB resident "
            "(%.0f MB once the allocator hands back what it keeps free)\n",
            most_held_ / 1e6, most_held_at_, static_cast<double>(platform::AllocatedBytes()) / 1e6, resident,
            ResidentMb());
        std::printf("the firms in progress when the heap held the most: %s\n", in_flight_at_most_.c_str());
    }

private:
    static double ResidentMb() { return static_cast<double>(platform::ResidentBytes()) / (1024.0 * 1024.0); }
    void Sample(double at) {
        const double held = static_cast<double>(platform::AllocatedBytes());
        if (held > most_held_) {
            most_held_ = held;
            most_held_at_ = at;
            in_flight_at_most_ = in_flight_();
        }
        if (log_)
            log_ << static_cast<long>(at) << ' ' << static_cast<long>(ResidentMb()) << ' '
                 << static_cast<long>(held / (1024 * 1024)) << '\n'
                 << std::flush;
    }

    std::ofstream log_;
    double most_held_ = 0;
    double most_held_at_ = 0;
    std::function<std::string()> in_flight_;
    std::string in_flight_at_most_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::jthread worker_;
};

//! Runs every report over the firms by months, `concurrency` firms at once,
//! and prints where the time went.
OfficeFigures RunOffice(const run::SagaReportingServices& services, const std::vector<std::string>& codes,
                        const std::vector<std::string>& keys, int concurrency, const std::filesystem::path& out,
                        const std::string* memory_log) {
    std::printf("\nrun: %zu firms, %zu reports (", codes.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) std::printf("%s%s", i > 0 ? ", " : "", keys[i].c_str());
    std::printf("), every format, 12 months of %d, %d firms at once\n", kYear, concurrency);
    std::printf("load average at start: %s\n", LoadAverage().c_str());

    const run::RunOptions options{.from = std::chrono::year{kYear} / 1 / 1,
                                  .to = std::chrono::year{kYear} / 12 / 31,
                                  .report_keys = keys,
                                  .output_root = out.string(),
                                  .firm_filter = codes,
                                  .firm_concurrency = concurrency,
                                  .granularity = common::PeriodGranularity::Month};
    std::map<std::string, KeyFigures> by_key;
    const std::vector<int> class_of = ClassOrder();
    std::array<double, kClasses.size()> by_class{};
    std::array<int, kClasses.size()> firms_of_class{};
    for (const std::string& code : codes) ++firms_of_class[static_cast<std::size_t>(class_of[std::stoul(code) - 1])];
    std::map<std::string, double> first_result;  // firm code -> seconds into the run
    OfficeFigures figures{.concurrency = concurrency};
    bench::ResetPeakMemory();
    reports::BrowserPdf::ResetTally();
    reports::ReportFileClaims::ResetTally();
    const double cpu_before = bench::CpuSeconds();
    // The firms whose results have begun to come and not all come yet: the firms the run holds at once.
    std::mutex progress_mutex;
    std::map<std::string, std::size_t> results_of_firm;
    const std::size_t results_per_firm = keys.size() * 12;
    const auto in_flight = [&] {
        const std::scoped_lock lock(progress_mutex);
        std::array<int, kClasses.size()> of_class{};
        std::string listed;
        for (const auto& [code, results] : results_of_firm) {
            const auto size = static_cast<std::size_t>(class_of[std::stoul(code) - 1]);
            ++of_class[size];
            listed += (listed.empty() ? "" : ", ") + code + " " + kClasses[size].name;
        }
        std::string text = std::to_string(results_of_firm.size()) + " (";
        for (std::size_t c = kClasses.size(); c-- > 0;) {
            text += std::to_string(of_class[c]) + " " + kClasses[c].name + (c > 0 ? ", " : "): ");
        }
        return text + listed;
    };
    MemorySampler sampler(memory_log, in_flight);
    const auto started = Clock::now();
    services.Runner().Run(options, {}, [&](const reports::ReportResult& result) {
        KeyFigures& key = by_key[result.request.report_key];
        const double seconds = Seconds(result.elapsed);
        key.seconds += seconds;
        figures.in_generators += seconds;
        by_class[static_cast<std::size_t>(class_of[std::stoul(result.request.firm->code) - 1])] += seconds;
        first_result.emplace(result.request.firm->code, Seconds(Clock::now() - started));
        {
            const std::scoped_lock lock(progress_mutex);
            if (++results_of_firm[result.request.firm->code] == results_per_firm)
                results_of_firm.erase(result.request.firm->code);
        }
        ++figures.results;
        if (result.Succeeded()) {
            ++key.succeeded;
        } else if (result.status == reports::ReportStatus::Skipped) {
            ++key.skipped;
        } else {
            ++key.failed;
            if (key.failed <= 3) {
                std::fprintf(stderr, "  failed: %s %s: %s\n", result.request.firm->code.c_str(),
                             result.request.report_key.c_str(), result.error.value_or("").c_str());
            }
        }
        return true;
    });
    figures.wall = Seconds(Clock::now() - started);
    figures.cpu = bench::CpuSeconds() - cpu_before;
    figures.peak_mb = bench::PeakMemoryMb();
    figures.claims = reports::ReportFileClaims::LargestTally();
    double last_start = 0;
    for (const auto& [code, at] : first_result) last_start = std::max(last_start, at);

    const double wall = figures.wall;
    std::printf("\nwall time: %.1f s (%.1f min) for %d results; peak memory %.0f MB; load average at end: %s\n", wall,
                wall / 60, figures.results, figures.peak_mb, LoadAverage().c_str());
    std::printf("the run's own memory: its file claims, %zu files of %zu jobs, %.1f MB (%.0f bytes a file)\n",
                figures.claims.files, figures.claims.jobs, static_cast<double>(figures.claims.bytes) / 1e6,
                static_cast<double>(figures.claims.bytes) /
                    static_cast<double>(std::max<std::size_t>(1, figures.claims.files)));
    sampler.Print();
    std::printf(
        "time inside generators: %.1f s, %.0f%% of the %d workers' time; the rest is the run's own work\n"
        "(freshness checks, manifest, status matrix) and workers left idle once no firm is left to start\n"
        "(the last firm gave its first result %.1f s into the run)\n",
        figures.in_generators, 100 * figures.in_generators / (wall * concurrency), concurrency, last_start);
    std::printf(
        "this program's processor time: %.1f s (%.0f%% of the workers' time); the Firebird server's\n"
        "statements and waiting for a processor take the rest\n",
        figures.cpu, 100 * figures.cpu / (wall * concurrency));
    const reports::BrowserPdf::PrintTally prints = reports::BrowserPdf::Tally();
    figures.prints = prints.prints;
    figures.print_seconds = Seconds(prints.took);
    figures.prints_at_once = prints.most_at_once;
    std::printf(
        "the browser's prints (the syntheses' PDFs): %lld, %.1f s in all (%.0f%% of the time inside generators),\n"
        "%.2f s each, at most %d at once\n",
        static_cast<long long>(prints.prints), figures.print_seconds,
        figures.in_generators > 0 ? 100 * figures.print_seconds / figures.in_generators : 0.0,
        prints.prints > 0 ? figures.print_seconds / static_cast<double>(prints.prints) : 0.0, prints.most_at_once);
    std::printf("\n%-8s %6s %10s %9s\n", "firms", "count", "seconds", "per firm");
    for (std::size_t c = 0; c < kClasses.size(); ++c) {
        std::printf("%-8s %6d %10.1f %9.2f\n", kClasses[c].name, firms_of_class[c], by_class[c],
                    by_class[c] / std::max(1, firms_of_class[c]));
    }
    std::printf("\n%-14s %10s %7s %9s %8s %7s %7s\n", "report", "seconds", "share", "per firm", "results", "skipped",
                "failed");
    for (const std::string& key : keys) {
        const KeyFigures& k = by_key[key];
        figures.failed += k.failed;
        std::printf("%-14s %10.1f %6.1f%% %9.2f %8d %7d %7d\n", key.c_str(), k.seconds,
                    figures.in_generators > 0 ? 100 * k.seconds / figures.in_generators : 0.0,
                    k.seconds / static_cast<double>(std::max<std::size_t>(1, codes.size())), k.succeeded, k.skipped,
                    k.failed);
    }
    return figures;
}

//! The registers that list ledger lines, whose periods can come from one read of the run's days.
constexpr std::array<const char*, 7> kRegisters = {"fisa", "rj", "rcasa", "rbanca", "rip", "jc", "facturi"};

//! What one register's passes over the measured firms took, in seconds.
struct RegisterFigures {
    double per_period = 0;
    double months = 0;
    double year = 0;
    double months_warm = 0;
    double year_cold = 0;
    double year_warm = 0;
    int failed = 0;
    int skipped = 0;

    double Floor() const { return std::max(0.0, year_cold - year_warm) + months_warm; }
};

//! The months of the benchmark's year.
std::vector<std::pair<year_month_day, year_month_day>> Months() {
    std::vector<std::pair<year_month_day, year_month_day>> months;
    for (unsigned m = 1; m <= 12; ++m) {
        const std::chrono::year_month month = std::chrono::year{kYear} / std::chrono::month{m};
        months.emplace_back(month / 1, year_month_day(month / std::chrono::last));
    }
    return months;
}

//! One firm's register over `periods`, each with `cache`, or a cache of its
//! own made by `fresh_cache` when `cache` is null; the seconds it took.
double Pass(reports::IReportGenerator& generator, reports::ReportRequest request,
            const std::vector<std::pair<year_month_day, year_month_day>>& periods,
            const std::shared_ptr<repositories::BalanceAggregateCache>& cache, const std::filesystem::path& folder,
            RegisterFigures& figures) {
    const auto started = Clock::now();
    for (const auto& [from, to] : periods) {
        request.from = from;
        request.to = to;
        request.balance_cache = cache != nullptr
                                    ? cache
                                    : std::make_shared<repositories::BalanceAggregateCache>(
                                          repositories::BalanceAggregateCache::RunSpan{.from = from, .to = to});
        const reports::ReportResult result = generator.Generate(request, folder.string(), {});
        if (result.status == reports::ReportStatus::Failed) {
            if (++figures.failed <= 2)
                std::fprintf(stderr, "  failed: %s %s: %s\n", request.firm->code.c_str(), request.report_key.c_str(),
                             result.error.value_or("").c_str());
        } else if (result.status == reports::ReportStatus::Skipped) {
            ++figures.skipped;
        }
    }
    const double took = Seconds(Clock::now() - started);
    std::filesystem::remove_all(folder);
    return took;
}

//! The registers' figures over the firms, one firm and one register at a
//! time, for each size of firm.
void MeasureRegisters(const run::SagaReportingServices& services, const std::vector<models::FirmInfoPtr>& firms,
                      const std::filesystem::path& out) {
    const std::vector<int> class_of = ClassOrder();
    std::array<int, kClasses.size()> mix{};
    for (const auto& firm : firms) ++mix[static_cast<std::size_t>(class_of[std::stoul(firm->code) - 1])];
    std::printf("\nregisters: %zu firms one at a time (%d small, %d medium, %d large), every format, 12 months of %d\n",
                firms.size(), mix[0], mix[1], mix[2], kYear);
    std::printf("load average at start: %s\n", LoadAverage().c_str());
    const year_month_day first = std::chrono::year{kYear} / 1 / 1;
    const year_month_day last = std::chrono::year{kYear} / 12 / 31;
    const std::vector<std::pair<year_month_day, year_month_day>> months = Months();
    const std::vector<std::pair<year_month_day, year_month_day>> whole_year = {{first, last}};
    const repositories::BalanceAggregateCache::RunSpan run_of_months{
        .from = first, .to = last, .several_periods = true};
    std::map<std::pair<int, std::string>, RegisterFigures> by_register;  // (size class, register)
    for (const models::FirmInfoPtr& listed : firms) {
        const models::FirmInfoPtr firm = services.Firms().EnrichWithLetterhead(listed, {});
        const int size = class_of[std::stoul(firm->code) - 1];
        for (const char* key : kRegisters) {
            reports::IReportGenerator* generator = services.Registry().TryGet(key);
            if (generator == nullptr) continue;
            RegisterFigures& figures = by_register[{size, key}];
            const reports::ReportRequest request{
                .firm = firm,
                .report_key = key,
                .granularity = common::PeriodGranularity::Month,
                .scope = std::make_shared<connection::FirmConnectionScope>(services.Connections(), firm)};
            figures.per_period += Pass(*generator, request, months, nullptr, out / "per-period", figures);
            auto year_request = request;
            year_request.granularity = common::PeriodGranularity::Year;
            figures.year += Pass(*generator, year_request, whole_year, nullptr, out / "year", figures);
            const auto months_cache = std::make_shared<repositories::BalanceAggregateCache>(run_of_months);
            figures.months += Pass(*generator, request, months, months_cache, out / "months", figures);
            figures.months_warm += Pass(*generator, request, months, months_cache, out / "months-warm", figures);
            const auto year_cache = std::make_shared<repositories::BalanceAggregateCache>(run_of_months);
            figures.year_cold += Pass(*generator, year_request, whole_year, year_cache, out / "year-cold", figures);
            figures.year_warm += Pass(*generator, year_request, whole_year, year_cache, out / "year-warm", figures);
        }
    }
    std::printf("\n%-8s %-7s %11s %9s %9s %9s %12s %12s %12s %7s %7s\n", "register", "firms", "per period", "months",
                "year", "floor", "months/year", "months/floor", "per period/", "failed", "skipped");
    std::printf("%-8s %-7s %11s %9s %9s %9s %12s %12s %12s\n", "", "", "s", "s", "s", "s", "(goal 1.3)", "", "months");
    for (const char* key : kRegisters) {
        for (std::size_t size = 0; size < kClasses.size(); ++size) {
            const auto found = by_register.find({static_cast<int>(size), key});
            if (found == by_register.end()) continue;
            const RegisterFigures& f = found->second;
            const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
            std::printf("%-8s %-7s %11.1f %9.1f %9.1f %9.1f %12.2f %12.2f %12.2f %7d %7d\n", key, kClasses[size].name,
                        f.per_period, f.months, f.year, f.Floor(), ratio(f.months, f.year), ratio(f.months, f.Floor()),
                        ratio(f.per_period, f.months), f.failed, f.skipped);
        }
    }
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
}

//! "4,8" as {4, 8}.
std::vector<int> Concurrencies(const bench::BenchCommandLine& command_line, int fallback) {
    const std::string* given = command_line.Option("--concurrency");
    if (given == nullptr) return {fallback};
    std::vector<int> values;
    std::stringstream list(*given);
    for (std::string item; std::getline(list, item, ',');) {
        const int value = std::atoi(item.c_str());
        if (value < 1) command_line.Refuse("'" + *given + "' is not a list of whole numbers above zero");
        values.push_back(value);
    }
    if (values.empty()) command_line.Refuse("--concurrency needs a value");
    return values;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine command_line(
        argc, argv, kUsage, 0, {"--firms", "--concurrency", "--folder", "--register-firms", "--memory-log"},
        {"--rebuild", "--keep-output", "--no-office", "--no-registers"});
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int firm_limit = command_line.OptionCount("--firms", 0);
    const std::vector<int> concurrencies = Concurrencies(command_line, std::clamp(static_cast<int>(cores / 2), 1, 4));
    const int register_firms = command_line.OptionCount("--register-firms", 1);
    const std::filesystem::path folder = command_line.Option("--folder") != nullptr
                                             ? std::filesystem::path(*command_line.Option("--folder"))
                                             : DefaultFolder();
    spdlog::set_level(spdlog::level::err);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    EnsureOffice(std::filesystem::absolute(folder), command_line.Flag("--rebuild"));
    const std::filesystem::path root = std::filesystem::absolute(folder) / "saga";

    auto saga = connection::TestServerOptions(root.string(), connection::ReadMode::Auto);
    if (!saga) {
        std::fprintf(stderr, "no Firebird server in the environment: eval \"$(scripts/firebird-server start)\"\n");
        return 1;
    }
    saga->installs = std::make_shared<const connection::SagaInstallList>(
        connection::SagaInstallList{{root.string(), models::SagaProduct::ContabilitateFinanciara}});
    run::SagaReportingSettings settings{.saga = std::move(*saga)};
    settings.output.file_formats = output::OutputFormats::All();
    const run::SagaReportingServices services(std::move(settings));

    auto firms = services.Firms().ListFirms({});
    // The office's order: the size classes spread evenly.
    std::sort(firms.begin(), firms.end(), [](const auto& a, const auto& b) { return a->code < b->code; });
    std::vector<std::string> codes;
    for (const auto& firm : firms) codes.push_back(firm->code);
    if (firm_limit > 0 && static_cast<std::size_t>(firm_limit) < codes.size())
        codes.resize(static_cast<std::size_t>(firm_limit));
    const std::vector<std::string>& keys = services.Registry().Keys();
    std::printf("cores (hardware threads): %u\n", cores);

    int failed = 0;
    std::vector<OfficeFigures> runs;
    if (!command_line.Flag("--no-office")) {
        for (const int concurrency : concurrencies) {
            std::unique_ptr<testing::TempFolder> temporary;
            std::filesystem::path out;
            if (command_line.Flag("--keep-output")) {
                out = std::filesystem::absolute(folder).string() + "-rapoarte";
                std::filesystem::remove_all(out);
            } else {
                temporary = std::make_unique<testing::TempFolder>("tallyvane-office-out");
                out = temporary->Path();
            }
            runs.push_back(RunOffice(services, codes, keys, concurrency, out, command_line.Option("--memory-log")));
            failed += runs.back().failed;
        }
    }
    if (runs.size() > 1) {
        std::printf("\n%-14s", "firms at once");
        for (const OfficeFigures& run : runs) std::printf(" %10d", run.concurrency);
        std::printf("\n%-14s", "wall, min");
        for (const OfficeFigures& run : runs) std::printf(" %10.1f", run.wall / 60);
        std::printf("\n%-14s", "peak MB");
        for (const OfficeFigures& run : runs) std::printf(" %10.0f", run.peak_mb);
        std::printf("\n%-14s", "claims MB");
        for (const OfficeFigures& run : runs) std::printf(" %10.1f", static_cast<double>(run.claims.bytes) / 1e6);
        std::printf("\n%-14s", "processor, s");
        for (const OfficeFigures& run : runs) std::printf(" %10.0f", run.cpu);
        std::printf("\n%-14s", "prints");
        for (const OfficeFigures& run : runs) std::printf(" %10lld", static_cast<long long>(run.prints));
        std::printf("\n%-14s", "prints, s");
        for (const OfficeFigures& run : runs) std::printf(" %10.0f", run.print_seconds);
        std::printf("\n%-14s", "prints at once");
        for (const OfficeFigures& run : runs) std::printf(" %10d", run.prints_at_once);
        std::printf("\n%-14s", "failed");
        for (const OfficeFigures& run : runs) std::printf(" %10d", run.failed);
        std::printf("\n");
    }

    if (!command_line.Flag("--no-registers")) {
        // The office's first firms of each size.
        const std::vector<int> class_of = ClassOrder();
        std::array<int, kClasses.size()> taken{};
        std::vector<models::FirmInfoPtr> measured;
        for (const models::FirmInfoPtr& firm : firms) {
            int& count = taken[static_cast<std::size_t>(class_of[std::stoul(firm->code) - 1])];
            if (count < register_firms) {
                ++count;
                measured.push_back(firm);
            }
        }
        const testing::TempFolder out("tallyvane-office-registers");
        MeasureRegisters(services, measured, out.Path());
    }
    return failed > 0 ? 2 : 0;
}
