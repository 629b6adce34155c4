// Financial synthesis benchmark: the standard synthesis of every firm of the
// demo's Saga C installation (seed 1001, 24 firms, a year of books) for a
// month, a quarter and the year, first one at a time, then several at once.
// For each synthesis it times the model's build and the rendering of the page
// apart from the writing and the browser's print, and prints the seconds per
// synthesis and the share spent in the browser. At the end it counts the
// browser processes and staged files left behind (there should be none).
// Asserts nothing.
//
//   sinteza_bench [threads] [firms]   (defaults 4 and 24)
//
// Reads through the Firebird server, as a run does
// (eval "$(scripts/firebird-server start)"). Prints through
// the system's Chromium; its temporary files go to a private folder under
// /tmp that the bench makes and removes.

#include <spdlog/spdlog.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "core/reports/framework/report_request.h"
#include "core/reports/synthesis/sinteza_document.h"
#include "core/reports/synthesis/sinteza_financiara_generator.h"
#include "core/reports/synthesis/sinteza_html.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/repositories/ledger/flux_trezorerie_repository.h"
#include "core/repositories/ledger/monthly_pnl_repository.h"
#include "core/repositories/ledger/partner_balance_repository.h"
#include "core/repositories/ledger/trial_balance_repository.h"
#include "core/repositories/ledger/variatie_stocuri_repository.h"
#include "core/repositories/tax/facturi_vanzare_repository.h"
#include "core/repositories/tax/tax_regime_repository.h"
#include "core/repositories/tax/vat_registration_repository.h"
#include "testing/ledger/contabil_test_books.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace {

using namespace tallyvane;
using namespace std::chrono;
using Clock = steady_clock;
namespace fs = std::filesystem;

struct Job {
    models::FirmInfoPtr firm;
    year_month_day from, to;
    std::string name;
};

//! The time of one synthesis: building and rendering, then writing and printing.
struct Timing {
    double build = 0;
    double write = 0;
    bool printed = false;
};

int ProcessesNaming(const std::string& text) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(text) != std::string::npos && std::stoi(name) != ::getpid()) ++count;
    }
    return count;
}

int FilesUnder(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (!entry.is_directory()) ++count;
    return count;
}

}  // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    const int firm_count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 24;
    spdlog::set_level(spdlog::level::warn);

    const auto made = Clock::now();
    const tallyvane::testing::SagaFixture saga({.seed = 1001, .firms = firm_count, .months = 12, .year = 2025});
    std::printf("demo books: %d firms, made in %.1f s\n", firm_count, duration<double>(Clock::now() - made).count());

    const tallyvane::testing::TempFolder out("tallyvane-sinteza-bench");
    // The prints' temporary files go to a folder of the bench's own, counted at the end.
    char staging[] = "/tmp/tvsb-XXXXXX";
    if (::mkdtemp(staging) == nullptr) return 1;
    ::setenv("TMPDIR", staging, 1);

    // Through the server, as a run reads: the threads below read at once.
    repositories::test::TestConnectionProvider provider(connection::FbRoute::Server);
    const repositories::TrialBalanceRepository trial_balance(provider);
    const repositories::PartnerBalanceRepository partners(provider);
    const repositories::FacturiVanzareRepository sales(provider);
    const repositories::VatRegistrationRepository vat(provider);
    const repositories::VariatieStocuriRepository variation(provider);
    const repositories::FluxTrezorerieRepository treasury(provider);
    const repositories::TaxRegimeRepository regime(provider);
    const repositories::MonthlyPnlRepository monthly(provider);
    const reports::SintezaRepositories repositories{trial_balance, partners, sales,  vat,
                                                    variation,     treasury, regime, monthly};

    std::vector<Job> jobs;
    for (const tallyvane::testing::SagaFirm& data : saga.Installation().data.firms) {
        const models::FirmInfoPtr firm = repositories::test::FirmOf(saga.Installation(), data);
        jobs.push_back({firm, 2025y / March / 1, 2025y / March / 31, data.code + "-luna"});
        jobs.push_back({firm, 2025y / April / 1, 2025y / June / 30, data.code + "-trimestru"});
        jobs.push_back({firm, 2025y / January / 1, 2025y / December / 31, data.code + "-an"});
    }

    const auto run = [&](const Job& job, const fs::path& folder) {
        reports::ReportRequest request{.firm = job.firm, .from = job.from, .to = job.to, .report_key = "sinteza"};
        request.balance_cache = std::make_shared<repositories::BalanceAggregateCache>();
        Timing timing;
        const auto started = Clock::now();
        const reports::SintezaModel model = reports::SintezaDocument::BuildModel(repositories, request, {});
        const std::string html = reports::SintezaHtml::Render(model);
        const auto built = Clock::now();
        const reports::SintezaDocument::Written written = reports::SintezaDocument::Write(
            request, folder / job.name, reports::SintezaFinanciaraGenerator::kFileStem, html, {});
        timing.build = duration<double>(built - started).count();
        timing.write = duration<double>(Clock::now() - built).count();
        timing.printed = !written.warning;
        return timing;
    };
    const auto report = [&](const char* title, const std::vector<Timing>& timings, double wall) {
        double build = 0, write = 0;
        int printed = 0;
        for (const Timing& t : timings) {
            build += t.build;
            write += t.write;
            printed += t.printed ? 1 : 0;
        }
        const double n = static_cast<double>(timings.size());
        std::printf(
            "%s: %zu syntheses (%d printed) in %.1f s wall: %.2f s per synthesis of wall time; per synthesis "
            "%.2f s model and page + %.2f s HTML and browser = %.2f s, browser share %.0f %%\n",
            title, timings.size(), printed, wall, wall / n, build / n, write / n, (build + write) / n,
            100.0 * write / (build + write));
    };

    // One at a time: the cost of one synthesis and the browser's part of it.
    std::vector<Timing> alone;
    auto started = Clock::now();
    for (const Job& job : jobs) alone.push_back(run(job, out.Path() / "alone"));
    report("one at a time", alone, duration<double>(Clock::now() - started).count());

    // Several at once, as a run of many firms prints them.
    std::vector<Timing> together(jobs.size());
    std::atomic<std::size_t> next = 0;
    started = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++)
                together[i] = run(jobs[i], out.Path() / "together");
        });
    }
    for (std::thread& worker : workers) worker.join();
    report(fmt::format("{} at once", threads).c_str(), together, duration<double>(Clock::now() - started).count());

    std::printf("left behind: %d browser processes, %d staged files\n", ProcessesNaming(staging), FilesUnder(staging));
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return 0;
}
