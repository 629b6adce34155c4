#pragma once

// Test support only (no production code includes it): a report generator the
// run-engine tests register themselves, which writes one small file per job
// and lets a test decide what a job does.

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/common/operation_canceled.h"
#include "core/reports/framework/i_report_generator.h"

namespace tallyvane::run {

class TestReportGenerator : public reports::IReportGenerator {
public:
    //! What a job does instead of the default; the default is DefaultJob.
    using Job =
        std::function<reports::ReportResult(const reports::ReportRequest&, const std::string& folder, std::stop_token)>;

    TestReportGenerator(std::string key, bool covers_period = true, Job job = nullptr)
        : TestReportGenerator(
              reports::ReportDescriptor{.key = key, .label = "Raport " + key, .covers_period = covers_period},
              std::move(job)) {}
    //! A report of that description, for the tests of what the engine makes of it.
    explicit TestReportGenerator(reports::ReportDescriptor descriptor, Job job = nullptr)
        : descriptor_(std::move(descriptor)), job_(std::move(job)) {}

    const reports::ReportDescriptor& Descriptor() const override { return descriptor_; }

    reports::ReportResult Generate(const reports::ReportRequest& request, const std::string& folder,
                                   std::stop_token stop) override {
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        return job_ ? job_(request, folder, stop) : DefaultJob(request, folder, stop);
    }

    //! Writes "<key> <code> <from> <to>.txt" into the folder, holding the
    //! firm's name and the span, and succeeds with one row per day.
    static reports::ReportResult DefaultJob(const reports::ReportRequest& request, const std::string& folder,
                                            std::stop_token stop) {
        common::ThrowIfStopRequested(stop);
        const auto from =
            fmt::format("{:04}{:02}{:02}", static_cast<int>(request.from.year()),
                        static_cast<unsigned>(request.from.month()), static_cast<unsigned>(request.from.day()));
        const auto to = fmt::format("{:04}{:02}{:02}", static_cast<int>(request.to.year()),
                                    static_cast<unsigned>(request.to.month()), static_cast<unsigned>(request.to.day()));
        std::filesystem::create_directories(folder);
        const auto path = std::filesystem::path(folder) /
                          fmt::format("{} {} {} {}.txt", request.report_key, request.firm->code, from, to);
        std::ofstream(path) << request.firm->name << '\n' << from << '-' << to << '\n';
        const auto days = (std::chrono::sys_days(request.to) - std::chrono::sys_days(request.from)).count() + 1;
        return reports::ReportResult{
            .request = request, .files = {path.string()}, .row_count = static_cast<std::int32_t>(days)};
    }

    std::vector<reports::ReportRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    reports::ReportDescriptor descriptor_;
    Job job_;
    mutable std::mutex mutex_;
    std::vector<reports::ReportRequest> requests_;
};

}  // namespace tallyvane::run
