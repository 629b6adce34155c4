// Journal register benchmark: the yearly journal register ("rj") of a firm
// of about a million ledger lines, written once in each format (CSV, JSON,
// xlsx, PDF), against the time the register's statement takes to fetch
// alone. Prints per format the time, its ratio to the fetch, the peak memory
// of the process while it ran and, for the PDF, the pages and pages per
// second; asserts nothing.
//
//   journal_register_bench [notes-per-month] [--formats Pdf,...] [--keep DIR]
//                                                 (default 86400, every format)
//
// The notes per month set the ledger's size (86400 makes about a million
// lines in 2024, the register's year, and as many in the year before);
// fewer make a quick run.
// Reads through the Firebird server: TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD
// (eval "$(scripts/firebird-server start)").

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_command_line.h"
#include "bench/bench_process.h"
#include "core/connection/fb_connection.h"
#include "core/connection/firm_connection_scope.h"
#include "core/connection/routing_connection_provider.h"
#include "core/data/db_reader.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/pdf_report_writer.h"
#include "core/reports/framework/report_file_writer.h"
#include "core/reports/framework/report_request.h"
#include "core/reports/ledger/registru_jurnal_generator.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/repositories/ledger/registru_jurnal_repository.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/pdf_test_reader.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_data_generator.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace {

using namespace tallyvane;
using bench::LoadAverage;
using bench::Seconds;
using Clock = std::chrono::steady_clock;
using std::chrono::year_month_day;

constexpr const char* kUsage =
    "usage: journal_register_bench [notes-per-month] [--formats LIST] [--keep DIR]\n"
    "  notes-per-month  accounting notes a month in the firm's books; 86400 makes about a million ledger lines in the "
    "year\n"
    "  --formats LIST   the formats to write, among Csv,Json,Xlsx,Pdf joined by commas (all four)\n"
    "  --keep DIR       copies the written files into DIR, to compare the output of two builds\n"
    "Reads through the Firebird server of TALLYVANE_TEST_FB_HOST/PORT/USER/PASSWORD and prints the figures.\n";

constexpr int kYear = 2024;
//! The seed whose first firm keeps books for a year before kYear.
constexpr std::uint64_t kSeed = 4;

}  // namespace

int main(int argc, char** argv) {
    const bench::BenchCommandLine command_line(argc, argv, kUsage, 1, {"--formats", "--keep"});
    const int notes_per_month = command_line.Count(0, 86400);
    const std::string* listed = command_line.Option("--formats");
    const std::string format_list = listed != nullptr ? *listed : "Csv,Json,Xlsx,Pdf";
    std::vector<std::string> formats;
    for (std::string_view rest = format_list; !rest.empty();) {
        const std::size_t comma = std::min(rest.find(','), rest.size());
        const std::string format(rest.substr(0, comma));
        if (format != "Csv" && format != "Json" && format != "Xlsx" && format != "Pdf")
            command_line.Refuse("unknown format " + format);
        formats.push_back(format);
        rest.remove_prefix(std::min(comma + 1, rest.size()));
    }
    const std::string* keep = command_line.Option("--keep");
    spdlog::set_level(spdlog::level::warn);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    const auto build_started = Clock::now();
    testing::SagaFixtureOptions books{
        .seed = kSeed, .firms = 1, .months = 12, .year = kYear, .notes_per_month = notes_per_month};
    testing::SagaInstallationData data = testing::SagaDataGenerator(books).Generate();
    for (auto& firm : data.firms) firm.blocked = false;
    const auto fixture = std::make_unique<testing::SagaFixture>(std::move(data), books);
    const testing::SagaInstallation& installation = fixture->Installation();
    testing::ShareWithFirebirdServer(installation.root);
    const testing::SagaFirm& firm_books = installation.data.firms.front();
    const year_month_day from = std::chrono::year{kYear} / 1 / 1;
    const year_month_day to = std::chrono::year{kYear} / 12 / 31;
    const int in_year = firm_books.LedgerLinesIn(from, to);
    std::printf("firm: %zu ledger lines, %d of them in %d (the register), built in %.1f s\n", firm_books.ledger.size(),
                in_year, kYear, Seconds(Clock::now() - build_started));

    auto saga = connection::TestServerOptions(installation.root.string(), connection::ReadMode::Auto);
    if (!saga) {
        std::fprintf(stderr, "no Firebird server in the environment: eval \"$(scripts/firebird-server start)\"\n");
        return 1;
    }
    saga->installs = std::make_shared<const connection::SagaInstallList>(
        connection::SagaInstallList{{installation.root.string(), models::SagaProduct::ContabilitateFinanciara}});
    run::SagaReportingSettings settings{.saga = std::move(*saga)};
    const run::SagaReportingServices services(std::move(settings));
    const auto firms = services.Firms().ListFirms({});
    const auto found = std::find_if(firms.begin(), firms.end(),
                                    [&](const models::FirmInfoPtr& firm) { return firm->code == firm_books.code; });
    if (found == firms.end()) {
        std::fprintf(stderr, "the catalogue does not list firm %s\n", firm_books.code.c_str());
        return 1;
    }
    const models::FirmInfoPtr firm = *found;
    std::printf("cores (hardware threads): %u; load average at start: %s\n", std::thread::hardware_concurrency(),
                LoadAverage().c_str());

    // The bare fetch: the register's statement read row by row, nothing kept.
    double fetch = 0;
    for (int round = 1; round <= 2; ++round) {
        connection::FirmConnectionScope scope(services.Connections(), firm);
        const auto started = Clock::now();
        long rows = 0;
        data::DbReader::Execute(
            scope.GetConnection({}), repositories::RegistruJurnalRepository::kJurnalSql,
            {{"d1", data::Midnight(from)}, {"d2", data::Midnight(to)}}, {},
            [](void* count, const data::DbRow&) { ++*static_cast<long*>(count); }, &rows, false);
        const double took = Seconds(Clock::now() - started);
        if (round == 1 || took < fetch) fetch = took;
        std::printf("bare fetch, round %d: %ld rows in %.2f s\n", round, rows, took);
    }

    const testing::TempFolder out("tallyvane-rjbench");
    // The books themselves stay in the process's memory: each format's figure
    // is its peak above what the process held when it started.
    std::printf("\n%-5s %9s %8s %14s %s\n", "form", "seconds", "/fetch", "peak growth MB", "");
    for (const std::string& format : formats) {
        const reports::ReportFileWriter writer(std::vector<std::string>{format},
                                               std::make_shared<reports::PdfReportWriter>());
        reports::RegistruJurnalGenerator generator(services.Journal(), services.Signatures(), writer);
        const reports::ReportRequest request{.firm = firm, .from = from, .to = to, .report_key = "rj"};
        bench::ResetPeakMemory();
        const double before = bench::PeakMemoryMb();
        const auto started = Clock::now();
        const double cpu_started = bench::CpuSeconds();
        const reports::ReportResult result = generator.Generate(request, (out.Path() / format).string(), {});
        const double took = Seconds(Clock::now() - started);
        const double cpu = bench::CpuSeconds() - cpu_started;
        const double peak = bench::PeakMemoryMb();
        if (!result.Succeeded() || result.files.empty()) {
            std::printf("%-5s FAILED: %s\n", format.c_str(), result.error.value_or("no file").c_str());
            continue;
        }
        std::string extra = std::to_string(result.row_count) + " lines, " + std::to_string(static_cast<int>(cpu)) +
                            " s of processor, " +
                            std::to_string(std::filesystem::file_size(result.files.front()) >> 20) + " MB file";
        if (format == "Pdf") {
            const int pages = std::stoi(testing::PdfInfo(result.files.front(), "Pages"));
            char rate[160];
            // Processor seconds tell the work apart from the wait for a processor on a busy machine.
            std::snprintf(rate, sizeof rate, ", %d pages, %.1f pages/s, %.1f pages per processor second", pages,
                          pages / took, pages / cpu);
            extra += rate;
        }
        std::printf("%-5s %9.2f %8.2f %14.1f %s (peak %.1f MB over %.1f MB at its start)\n", format.c_str(), took,
                    took / fetch, peak - before, extra.c_str(), peak, before);
        if (keep != nullptr) {
            std::filesystem::create_directories(*keep);
            for (const auto& file : result.files) {
                std::filesystem::copy_file(file, std::filesystem::path(*keep) / std::filesystem::path(file).filename(),
                                           std::filesystem::copy_options::overwrite_existing);
            }
        }
    }
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
    return 0;
}
