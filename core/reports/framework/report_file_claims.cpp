#include "core/reports/framework/report_file_claims.h"

#include <stdexcept>
#include <system_error>
#include <vector>

#include "core/common/ro_culture.h"
#include "core/reports/framework/output_folder_collision.h"
#include "core/reports/framework/report_descriptor.h"

namespace tallyvane::reports {

namespace {

//! The current job's claims and job on this thread; null outside a job.
thread_local ReportFileClaims* current_claims = nullptr;
thread_local const ReportFileClaims::Job* current_job = nullptr;

//! One spelling per file: absolute, with "." and ".." and links resolved as far as they exist.
std::filesystem::path Normalised(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) absolute = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute.lexically_normal() : resolved;
}

//! "martie 2024" for a whole calendar month, else "01.01.2024 - 31.03.2024".
std::string SpanWords(std::chrono::year_month_day from, std::chrono::year_month_day to) {
    const std::chrono::year_month_day month_end{from.year() / from.month() / std::chrono::last};
    if (from.day() == std::chrono::day{1} && to == month_end) {
        return std::string(common::RoCulture::MonthName(from.month())) + " " +
               std::to_string(static_cast<int>(from.year()));
    }
    return common::RoCulture::Format(from, "dd.MM.yyyy") + " - " + common::RoCulture::Format(to, "dd.MM.yyyy");
}

}  // namespace

void ReportFileClaims::Claim(std::span<const std::filesystem::path> paths, const Job& job) {
    std::vector<std::filesystem::path> normalised;
    normalised.reserve(paths.size());
    for (const auto& path : paths) normalised.push_back(Normalised(path));

    const std::scoped_lock lock(mutex_);
    for (std::size_t i = 0; i < normalised.size(); ++i) {
        const auto held = holders_.find(normalised[i]);
        if (held == holders_.end()) continue;
        const Holder& holder = held->second;
        const bool same_report = holder.key == job.report.key;
        if (holder.firm != job.firm && holder.firm && job.firm) {
            // Two firms whose folders and file names meet: the second is told whose file it is.
            const auto labels = OutputFolderCollision::DistinctLabels({holder.firm.get(), job.firm.get()});
            throw std::runtime_error("Fișierul „" + paths[i].string() + "” a fost scris deja în această rulare de " +
                                     "raportul „" + holder.label + "” al firmei " + labels[0] + "; " +
                                     (same_report ? "același raport" : "raportul „" + job.report.label + "”") +
                                     " al firmei " + labels[1] + " nu îl suprascrie.");
        }
        const std::string file = "Fișierul „" + paths[i].filename().string() + "” a fost scris deja în această rulare ";
        if (same_report && holder.from == job.from && holder.to == job.to) {
            if (holder.serial == job.serial) continue;
            // The same report of the firm and span made a second time: its file is already there.
            throw std::runtime_error(file + "de raportul „" + holder.label + "” pentru " +
                                     SpanWords(holder.from, holder.to) +
                                     "; același raport, făcut a doua oară pentru aceeași perioadă, nu îl suprascrie.");
        }
        if (same_report) {
            // One report made month by month under a name that leaves the month out.
            throw std::runtime_error(file + "de raportul „" + holder.label + "” pentru " +
                                     SpanWords(holder.from, holder.to) + "; același raport pentru " +
                                     SpanWords(job.from, job.to) + " nu îl suprascrie.");
        }
        throw std::runtime_error(file + "de raportul „" + holder.label + "”; raportul „" + job.report.label +
                                 "” nu îl suprascrie.");
    }
    for (auto& path : normalised) {
        holders_.try_emplace(std::move(path),
                             Holder{job.report.key, job.report.label, job.from, job.to, job.serial, job.firm});
    }
}

ReportFileClaims::JobScope::JobScope(std::shared_ptr<ReportFileClaims> claims, const Job& job)
    : claims_(std::move(claims)), job_(job), previous_claims_(current_claims), previous_job_(current_job) {
    if (claims_) {
        const std::scoped_lock lock(claims_->mutex_);
        job_.serial = ++claims_->opened_jobs_;
    }
    current_claims = claims_.get();
    current_job = &job_;
}

ReportFileClaims::JobScope::~JobScope() {
    current_claims = previous_claims_;
    current_job = previous_job_;
}

void ReportFileClaims::ClaimForCurrentJob(std::span<const std::filesystem::path> paths) {
    if (current_claims == nullptr || current_job == nullptr) return;
    current_claims->Claim(paths, *current_job);
}

}  // namespace tallyvane::reports
