#include "core/reports/framework/report_file_claims.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/reports/framework/report_descriptor.h"

namespace tallyvane::reports {

namespace {

//! The current job's claims and report on this thread; null outside a job.
thread_local ReportFileClaims* current_claims = nullptr;
thread_local const ReportDescriptor* current_report = nullptr;

//! One spelling per file: absolute, with "." and ".." and links resolved as far as they exist.
std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

}  // namespace

void ReportFileClaims::Claim(std::span<const std::filesystem::path> paths, const ReportDescriptor& report) {
    std::vector<std::filesystem::path> normalised;
    normalised.reserve(paths.size());
    for (const auto& path : paths) normalised.push_back(Normalised(path));

    const std::scoped_lock lock(mutex_);
    for (std::size_t i = 0; i < normalised.size(); ++i) {
        const auto held = holders_.find(normalised[i]);
        if (held == holders_.end() || held->second.key == report.key) continue;
        throw std::runtime_error("Fișierul „" + paths[i].filename().string() + "” a fost scris deja în această " +
                                 "rulare de raportul „" + held->second.label + "”; raportul „" + report.label +
                                 "” nu îl suprascrie.");
    }
    for (auto& path : normalised) holders_.try_emplace(std::move(path), Holder{report.key, report.label});
}

ReportFileClaims::JobScope::JobScope(std::shared_ptr<ReportFileClaims> claims, const ReportDescriptor& report)
    : claims_(std::move(claims)), previous_claims_(current_claims), previous_report_(current_report) {
    current_claims = claims_.get();
    current_report = &report;
}

ReportFileClaims::JobScope::~JobScope() {
    current_claims = previous_claims_;
    current_report = previous_report_;
}

void ReportFileClaims::ClaimForCurrentJob(std::span<const std::filesystem::path> paths) {
    if (current_claims == nullptr || current_report == nullptr) return;
    current_claims->Claim(paths, *current_report);
}

}  // namespace tallyvane::reports
