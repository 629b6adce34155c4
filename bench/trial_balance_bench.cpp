// Trial-balance benchmark: a year of both trial balances ("balVerS" and
// "balVerAnalit", month by month, CSV and xlsx) through the bulk runner over
// a firm of about a million ledger lines, against the one-pass floor: the
// prior-years statement once and the current-year statement over the whole
// year once, one scan of each; beside it the old floor, the current-year
// statement once per month up to its end. Then the same run over eight such
// firms, one at a time and all at once. Prints the figures and their ratios;
// asserts nothing.
//
//   trial_balance_bench [notes-per-month] [firms]   (defaults 43200 and 8)
//
// The notes per month set the ledger's size (43200 makes the first firm's
// 1,012,194 lines: a year before 2024 and 2024 itself); fewer make a quick
// run for a profiler, and one firm leaves the second part out. It reads
// through the Firebird server, as the bulk-run harness does by default:
// TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD
// (eval "$(scripts/firebird-server start)").

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_command_line.h"
#include "bench/bench_process.h"
#include "core/connection/fb_connection.h"
#include "core/connection/firm_connection_scope.h"
#include "core/connection/routing_connection_provider.h"
#include "core/data/db_reader.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_result.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/repositories/firms/registru_firm_facts.h"
#include "core/repositories/firms/registru_freshness_checker.h"
#include "core/repositories/firms/signatures_repository.h"
#include "core/repositories/ledger/account_selection.h"
#include "core/repositories/ledger/chart_of_accounts_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace {

using namespace tallyvane;
using Clock = std::chrono::steady_clock;
using bench::LoadAverage;
using bench::Seconds;

constexpr const char* kUsage =
    "usage: trial_balance_bench [notes-per-month] [firms]\n"
    "  notes-per-month  accounting notes a month in each firm's books; 43200 makes about a million ledger lines\n"
    "  firms            firms of such books (8); with 1 only the first part runs\n"
    "Reads through the Firebird server of TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD and prints the figures.\n";
using std::chrono::year_month_day;

constexpr int kYear = 2024;
//! The seed whose first firm keeps books for a year before kYear, so that the
//! prior-years aggregate has a year of postings to sum.
constexpr std::uint64_t kSeed = 4;
const std::vector<std::string> kReports = {"balVerS", "balVerAnalit"};

//! An installation of `firms` firms with the same books: the first firm's,
//! about a million lines, written once and its database copied to the
//! others, which keep their own codes, names and tax ids in the master. Equal
//! books give every worker of the parallel run the same work, and copying
//! the file is much quicker than writing the rows again.
std::unique_ptr<testing::SagaFixture> BuildInstallation(int notes_per_month, int firms) {
    testing::SagaFixtureOptions books{
        .seed = kSeed, .firms = 1, .months = 12, .year = kYear, .notes_per_month = notes_per_month};
    testing::SagaFixtureOptions identities{.seed = kSeed, .firms = firms, .months = 0, .year = kYear};
    testing::SagaInstallationData data = testing::SagaDataGenerator(identities).Generate();
    data.firms.front() = std::move(testing::SagaDataGenerator(books).Generate().firms.front());
    for (auto& firm : data.firms) firm.blocked = false;  // a blocked firm would sit the run out

    auto fixture = std::make_unique<testing::SagaFixture>(std::move(data), books);
    const testing::SagaInstallation& installation = fixture->Installation();
    const auto source = installation.FirmDatabase(installation.data.firms.front());
    for (std::size_t i = 1; i < installation.data.firms.size(); ++i) {
        std::filesystem::copy_file(source, installation.FirmDatabase(installation.data.firms[i]),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    testing::ShareWithFirebirdServer(installation.root);
    return fixture;
}

//! What one bulk run took.
struct RunFigures {
    double wall = 0;           //!< from the call to its return, run roll-up files included
    double in_generators = 0;  //!< the results' own times, summed
    int succeeded = 0;
    int other = 0;  //!< failed or skipped: the figures are void then
};

RunFigures TimedRun(const run::SagaReportingServices& services, const std::filesystem::path& out,
                    std::optional<std::vector<std::string>> firms, int concurrency) {
    const run::RunOptions options{.from = std::chrono::year{kYear} / 1 / 1,
                                  .to = std::chrono::year{kYear} / 12 / 31,
                                  .report_keys = kReports,
                                  .output_root = out.string(),
                                  .firm_filter = std::move(firms),
                                  .firm_concurrency = concurrency,
                                  .granularity = common::PeriodGranularity::Month};
    RunFigures figures;
    const auto started = Clock::now();
    services.Runner().Run(options, {}, [&](const reports::ReportResult& result) {
        figures.in_generators += Seconds(result.elapsed);
        if (result.Succeeded()) {
            ++figures.succeeded;
        } else {
            ++figures.other;
            std::fprintf(stderr, "  %s %s: %s\n", result.request.firm->code.c_str(), result.request.report_key.c_str(),
                         result.error.value_or(result.skip_note.value_or("skipped")).c_str());
        }
        return true;
    });
    figures.wall = Seconds(Clock::now() - started);
    return figures;
}

//! What the run's statements take alone, on one connection opened beforehand.
struct SqlFigures {
    //! The old floor: the prior-years aggregate once and the current-year
    //! aggregate once per month (January, January to February, and so on), as
    //! the trial balances read the ledger before the year was read in one pass.
    double floor = 0;
    //! The one-pass floor: the prior-years aggregate once and the current-year
    //! aggregate of the whole year once, one statement of each. The ledger
    //! work of the twelve months; the run's other statements come on top.
    double one_pass = 0;
    //! The run's own one-pass statement of the year, timed alone.
    double year_months = 0;
    //! The prior-years statement alone.
    double prior = 0;
    //! The other statements of the run, timed apart: per month the journal
    //! freshness counts (the register's last date once), per report the
    //! account names, the chart and the signature lines.
    double other = 0;
    //! Opening the firm's connection once per month, as the run does for each period.
    double opens = 0;
};

//! The statements a 12-month run of both trial balances sends, in its order,
//! each month on a connection of its own as the run's periods are.
SqlFigures TimedStatements(const run::SagaReportingServices& services, const models::FirmInfoPtr& firm) {
    using repositories::TrialBalanceRepository;
    const repositories::AccountSelection all;
    repositories::RegistruFirmFacts facts;

    const year_month_day year_start = std::chrono::year{kYear} / 1 / 1;
    const year_month_day year_end = std::chrono::year{kYear} / 12 / 31;
    SqlFigures figures;
    for (unsigned month = 1; month <= 12; ++month) {
        const year_month_day from = std::chrono::year{kYear} / month / 1;
        const year_month_day to = std::chrono::year{kYear} / std::chrono::month{month} / std::chrono::last;
        auto started = Clock::now();
        connection::FirmConnectionScope scope(services.Connections(), firm);
        connection::FbConnection& connection = scope.GetConnection({});
        figures.opens += Seconds(Clock::now() - started);
        if (month == 1) {
            started = Clock::now();
            TrialBalanceRepository::LoadPriorYears(connection, std::chrono::year{kYear - 1} / 12 / 31, all, {});
            figures.prior = Seconds(Clock::now() - started);
            figures.floor += figures.prior;
            figures.one_pass += figures.prior;
            started = Clock::now();
            TrialBalanceRepository::LoadCurrentPeriod(connection, year_start, year_end, all, {});
            figures.one_pass += Seconds(Clock::now() - started);
            started = Clock::now();
            TrialBalanceRepository::LoadCurrentYear(connection, std::chrono::year{kYear}, std::chrono::December, all,
                                                    {});
            figures.year_months += Seconds(Clock::now() - started);
        }
        started = Clock::now();
        services.Freshness().Check(*firm, from, to, {}, &scope, &facts);
        figures.other += Seconds(Clock::now() - started);
        started = Clock::now();
        TrialBalanceRepository::LoadCurrentPeriod(connection, from, to, all, {});
        figures.floor += Seconds(Clock::now() - started);
        for (std::size_t report = 0; report < kReports.size(); ++report) {
            started = Clock::now();
            data::DbReader::Query(connection, TrialBalanceRepository::NamesSql(), &TrialBalanceRepository::MapName);
            data::DbReader::Query(connection, repositories::ChartOfAccountsRepository::kSql,
                                  &repositories::ChartOfAccountsRepository::MapAccount);
            services.Signatures().Get(*firm, "BAL", {}, &scope);
            figures.other += Seconds(Clock::now() - started);
        }
    }
    return figures;
}

void PrintRun(const char* what, const RunFigures& figures) {
    std::printf("%s: %.2f s wall, %.2f s inside the generators, %d results%s\n", what, figures.wall,
                figures.in_generators, figures.succeeded,
                figures.other > 0 ? " (SOME FAILED OR WERE SKIPPED: figures void)" : "");
}

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine command_line(argc, argv, kUsage, 2);
    const int notes_per_month = command_line.Count(0, 43200);
    const int firm_count = command_line.Count(1, 8);
    spdlog::set_level(spdlog::level::warn);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show as they come, also into a file

    const auto build_started = Clock::now();
    const auto fixture = BuildInstallation(notes_per_month, firm_count);
    const testing::SagaInstallation& installation = fixture->Installation();
    const testing::SagaFirm& books = installation.data.firms.front();
    const year_month_day year_start = std::chrono::year{kYear} / 1 / 1;
    const int in_year = books.LedgerLinesIn(year_start, std::chrono::year{kYear} / 12 / 31);
    std::printf("installation: %d firms of %zu ledger lines each (%d in %d, %zu before), built in %.1f s\n", firm_count,
                books.ledger.size(), in_year, kYear, books.ledger.size() - in_year,
                Seconds(Clock::now() - build_started));

    auto saga = connection::TestServerOptions(installation.root.string(), connection::ReadMode::Auto);
    if (!saga) {
        std::fprintf(stderr, "no Firebird server in the environment: eval \"$(scripts/firebird-server start)\"\n");
        return 1;
    }
    saga->installs = std::make_shared<const connection::SagaInstallList>(
        connection::SagaInstallList{{installation.root.string(), models::SagaProduct::ContabilitateFinanciara}});
    run::SagaReportingSettings settings{.saga = std::move(*saga)};
    settings.output.file_formats = {"Csv", "Xlsx"};
    const run::SagaReportingServices services(std::move(settings));

    const auto firms = services.Firms().ListFirms({});
    const auto first = std::find_if(firms.begin(), firms.end(),
                                    [&](const models::FirmInfoPtr& firm) { return firm->code == books.code; });
    if (first == firms.end()) {
        std::fprintf(stderr, "the catalogue does not list firm %s\n", books.code.c_str());
        return 1;
    }
    const testing::TempFolder out("tallyvane-tbbench");
    std::printf("route: Firebird server at %s:%d (the bulk-run harness's default), read mode Auto\n",
                services.Settings().saga.server.c_str(), services.Settings().saga.port);
    std::printf("cores (hardware threads): %u; load average at start: %s\n", std::thread::hardware_concurrency(),
                LoadAverage().c_str());

    std::printf("\n1 firm, 12 months x %zu trial balances, CSV and xlsx\n", kReports.size());
    // One firm: the run against its statements alone, taking turns for three
    // rounds and keeping each one's best: the machine's other load makes
    // single figures swing by a fifth either way.
    RunFigures best_run;
    SqlFigures best_sql;
    for (int round = 1; round <= 3; ++round) {
        const SqlFigures sql = TimedStatements(services, *first);
        const RunFigures run = TimedRun(services, out.Path() / ("one-firm-" + std::to_string(round)),
                                        std::vector<std::string>{books.code}, 1);
        std::printf(
            "  round %d: run %.2f s (%.2f s inside the generators), one-pass floor %.2f s (ratio %.2f), old floor "
            "%.2f s (ratio %.2f), the year's one-pass statement %.2f s, other statements %.2f s, connection opens "
            "%.2f s\n",
            round, run.wall, run.in_generators, sql.one_pass, run.wall / sql.one_pass, sql.floor, run.wall / sql.floor,
            sql.year_months, sql.other, sql.opens);
        if (round == 1 || sql.one_pass < best_sql.one_pass) best_sql = sql;
        if (round == 1 || run.wall < best_run.wall) best_run = run;
    }
    PrintRun("  best run (total)", best_run);
    std::printf("  one-pass floor (prior years once, the whole current year once): %.2f s\n", best_sql.one_pass);
    std::printf("  total / one-pass floor: %.2f (target 1.10 or less)\n", best_run.wall / best_sql.one_pass);
    std::printf(
        "  old floor (prior years once, the current year once per month, up to its end): %.2f s; total / it: %.2f\n",
        best_sql.floor, best_run.wall / best_sql.floor);
    std::printf(
        "  the run's statements alone: the prior years' %.2f s, the year's one pass (by pair of accounts and month) "
        "%.2f s\n",
        best_sql.prior, best_sql.year_months);
    std::printf(
        "  other statements of the run (freshness counts, names, chart, signatures): %.2f s; connection opens "
        "(one per month): %.2f s; total / all of them: %.2f\n",
        best_sql.other, best_sql.opens, best_run.wall / (best_sql.floor + best_sql.other + best_sql.opens));
    // The one-pass floor leaves out the run's other statements (freshness
    // counts and the register's last date, names, chart, signatures), which
    // every run of the two reports sends: the run against both together.
    std::printf("  total / (one-pass floor + other statements + connection opens): %.2f\n",
                best_run.wall / (best_sql.one_pass + best_sql.other + best_sql.opens));

    // Every firm, one at a time and then all at once.
    if (firm_count < 2) return best_run.other > 0 ? 2 : 0;
    std::printf("\n%d firms, load average before: %s\n", firm_count, LoadAverage().c_str());
    const RunFigures serial = TimedRun(services, out.Path() / "serial", std::nullopt, 1);
    std::printf("  load average between: %s\n", LoadAverage().c_str());
    const RunFigures parallel = TimedRun(services, out.Path() / "parallel", std::nullopt, firm_count);
    PrintRun("  one firm at a time", serial);
    PrintRun(("  " + std::to_string(firm_count) + " firms at once").c_str(), parallel);
    const unsigned cores = std::thread::hardware_concurrency();
    const unsigned counted = std::min({cores, 8u, static_cast<unsigned>(firm_count)});
    std::printf("  speed-up: %.2f on %u cores (target %.2f: 0.7 x %u)\n", serial.wall / parallel.wall, cores,
                0.7 * counted, counted);
    return best_run.other + serial.other + parallel.other > 0 ? 2 : 0;
}
