#pragma once

// Test support only (no production code includes it): a bulk runner wired
// to the real connection layer, firm catalogue and freshness checker over a
// Saga-shaped installation, with report generators registered by the test.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "core/connection/firebird_connection_provider.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/repositories/firms/registru_freshness_checker.h"
#include "core/run/bulk_runner.h"
#include "core/run/run_manifest.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/saga_test_server.h"
#include "testing/run/test_report_generator.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::run {

//! The Firebird provider with every firm open counted, and firms the test
//! says were read from a local copy.
class CountingProvider : public connection::IConnectionProvider, public connection::ILocalRescueNotifier {
public:
    explicit CountingProvider(connection::FirebirdConnectionProvider& inner) : inner_(inner) {}

    connection::FbConnection OpenMaster(std::stop_token stop) override { return inner_.OpenMaster(stop); }
    connection::FbConnection OpenMaster(std::string_view folder, std::stop_token stop) override {
        return inner_.OpenMaster(folder, stop);
    }
    connection::FbConnection OpenFirm(const models::FirmInfo& firm, std::stop_token stop) override {
        ++firm_opens_;
        return inner_.OpenFirm(firm, stop);
    }
    bool WasServedFromLocalRescue(const models::FirmInfo& firm) const override {
        std::lock_guard lock(mutex_);
        return rescued_.contains(firm.code);
    }

    int FirmOpens() const { return firm_opens_; }
    void MarkRescued(std::string code) {
        std::lock_guard lock(mutex_);
        rescued_.insert(std::move(code));
    }

private:
    connection::FirebirdConnectionProvider& inner_;
    std::atomic<int> firm_opens_{0};
    mutable std::mutex mutex_;
    std::set<std::string> rescued_;
};

struct RunTestbedOptions {
    std::vector<connection::SagaInstall> installs;
    std::vector<std::shared_ptr<reports::IReportGenerator>> generators;
    std::shared_ptr<sagaweb::ISnapshotFirmSource> snapshot_firms;
    //! Replaces the real freshness checker when set.
    std::function<std::unique_ptr<repositories::RegistruFreshnessChecker>(connection::IConnectionProvider&)> freshness;
    BulkRunner::OptionsDescriber describe_options;
};

class RunTestbed {
public:
    //! None when the environment names no Firebird server.
    static std::unique_ptr<RunTestbed> Make(RunTestbedOptions options) {
        auto saga = connection::TestServerOptions(options.installs.front().path);
        if (!saga) return nullptr;
        saga->installs = std::make_shared<const connection::SagaInstallList>(options.installs);
        return std::unique_ptr<RunTestbed>(new RunTestbed(std::move(*saga), std::move(options)));
    }

    static connection::SagaInstall InstallOf(const testing::SagaInstallation& installation) {
        return {installation.root.string(), installation.data.product == testing::FixtureProduct::PartidaSimpla
                                                ? models::SagaProduct::PartidaSimpla
                                                : models::SagaProduct::ContabilitateFinanciara};
    }

    //! A run of the keys over the months of 2024 given, into a new output folder.
    RunOptions Options(std::vector<std::string> keys, unsigned first_month, unsigned last_month) const {
        using namespace std::chrono;
        return RunOptions{.from = year{2024} / month{first_month} / 1,
                          .to = year{2024} / month{last_month} / last,
                          .report_keys = std::move(keys),
                          .output_root = (out_.Path() / "rapoarte").string()};
    }

    std::vector<RunManifestEntry> ManifestOf(const RunOptions& options) const {
        return RunManifest(options.RunRoot(), false).LoadAll();
    }

    //! Every result of the run, pulled to its end.
    std::vector<reports::ReportResult> RunAll(RunOptions options, std::stop_token stop = {}) const {
        std::vector<reports::ReportResult> results;
        auto stream = runner_->Run(std::move(options), stop);
        while (auto result = stream.Next()) results.push_back(std::move(*result));
        return results;
    }

    const BulkRunner& Runner() const { return *runner_; }
    CountingProvider& Provider() { return *counting_; }
    connection::CapturedLog& Log() { return log_; }
    const std::filesystem::path& Out() const { return out_.Path(); }

private:
    RunTestbed(connection::SagaOptions saga, RunTestbedOptions options)
        : firebird_(std::make_unique<connection::FirebirdConnectionProvider>(saga, common::NullLogger())),
          counting_(std::make_unique<CountingProvider>(*firebird_)),
          firms_(std::make_unique<repositories::FirmRepository>(*counting_, saga, log_.Logger(),
                                                                std::move(options.snapshot_firms))),
          freshness_(options.freshness ? options.freshness(*counting_)
                                       : std::make_unique<repositories::RegistruFreshnessChecker>(*counting_)),
          registry_(std::make_unique<reports::ReportRegistry>(std::move(options.generators))),
          runner_(std::make_unique<BulkRunner>(*firms_, *counting_, *registry_, *freshness_, log_.Logger(),
                                               std::move(options.describe_options))) {}

    testing::TempFolder out_{"tallyvane-run"};
    connection::CapturedLog log_;
    std::unique_ptr<connection::FirebirdConnectionProvider> firebird_;
    std::unique_ptr<CountingProvider> counting_;
    std::unique_ptr<repositories::FirmRepository> firms_;
    std::unique_ptr<repositories::RegistruFreshnessChecker> freshness_;
    std::unique_ptr<reports::ReportRegistry> registry_;
    std::unique_ptr<BulkRunner> runner_;
};

}  // namespace tallyvane::run
