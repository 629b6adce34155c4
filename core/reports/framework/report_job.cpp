/*
 * Runs one report job: asks whether the firm is declined, lets the body write its files, logs one
 * line about the outcome and turns it into a ReportResult. Both Run overloads lead to
 * RunAccumulating, whose ReportJobOutput gathers files, warnings and row counts as the body goes.
 * A failure keeps the files already written and lists them, while a cancellation removes them and
 * is thrown on. Folders that were absent at the start and end up empty are removed again.
 */
#include "core/reports/framework/report_job.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/common/operation_canceled.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"
#include "core/reports/framework/report_file_claims.h"

namespace tallyvane::reports {

namespace {

//! The log lines' head: "{Report} for {Firm} {From}" with the period's month, or without it.
std::string Head(const ReportJob::Identity& identity) {
    // The callers pass the From argument in both cases; fmt ignores a named argument that the
    // template does not use.
    return identity.names_period ? "{Report} for {Firm} {From}" : "{Report} for {Firm}";
}

//! The highest of `folder` and its parents that does not exist: where the
//! folders a job makes for it start. Empty when the folder exists.
std::filesystem::path FirstMissing(const std::filesystem::path& folder) {
    std::filesystem::path missing;
    std::error_code error;
    // Climbs while the path does not exist: with /r present and /r/Firma/2024/03 wanted, it ends
    // on /r/Firma. An error from exists also ends the climb, so a parent that cannot be examined
    // is not taken as absent.
    for (std::filesystem::path at = folder; !at.empty() && !std::filesystem::exists(at, error) && !error;
         at = at.parent_path()) {
        missing = at;
        // A root is its own parent, so without this check a root that does not exist would loop
        // forever.
        if (at == at.parent_path()) break;
    }
    return missing;
}

//! Removes the empty folders under `made` and `made` itself, deepest first:
//! the folders a job made and left without a file. A folder that holds
//! anything (another firm's report written meanwhile) stays.
void RemoveEmptyFolders(const std::filesystem::path& made) noexcept {
    if (made.empty()) return;
    try {
        std::vector<std::filesystem::path> folders;
        std::error_code error;
        for (std::filesystem::recursive_directory_iterator it(made, error), end; !error && it != end;
             it.increment(error)) {
            // Links to folders are left out, so a link is never removed as if it were an empty
            // folder.
            if (it->is_directory(error) && !it->is_symlink(error)) folders.push_back(it->path());
        }
        // More path components means deeper, so 2024/03 goes before 2024. The other way round the
        // parent would still hold its child and would stay.
        std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) {
            return std::distance(a.begin(), a.end()) > std::distance(b.begin(), b.end());
        });
        folders.push_back(made);
        for (const auto& folder : folders) std::filesystem::remove(folder, error);  // only an empty one goes
    } catch (...) {
        // A folder left behind is no reason to lose the job's outcome.
    }
}

//! Removes the files an unfinished job wrote.
void RemoveFiles(const std::vector<std::string>& files) noexcept {
    for (const std::string& file : files) {
        std::error_code error;
        // The overload with an error code does not throw, so one file that cannot be removed does
        // not keep the others from being tried.
        std::filesystem::remove(file, error);
    }
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

}  // namespace

// The output is assigned only once the body returns. If the body throws, the job knows of its
// files only through a ReportFilesWriteError; a body that must keep track of files across several
// steps belongs in RunAccumulating.
ReportResult ReportJob::Run(const ReportRequest& request, const std::filesystem::path& folder,
                            const common::Logger& logger, const Identity& identity, const Body& body) {
    return RunAccumulating(request, folder, logger, identity,
                           [&](const std::filesystem::path& created, const ReportHeading& heading,
                               ReportJobOutput& output) { output = body(created, heading); });
}

ReportResult ReportJob::Run(const ReportRequest& request, const std::filesystem::path& folder,
                            const common::Logger& logger, const Identity& identity,
                            const std::function<ReportJobOutput(const std::filesystem::path&)>& body) {
    return Run(request, folder, logger, identity,
               [&](const std::filesystem::path& created, const ReportHeading&) { return body(created); });
}

ReportResult ReportJob::RunAccumulating(const ReportRequest& request, const std::filesystem::path& folder,
                                        const common::Logger& logger, const Identity& identity,
                                        const AccumulatingBody& body) {
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::steady_clock::now() - started; };
    const std::string firm = request.firm ? request.firm->name : std::string();
    const std::string report = identity.descriptor.key + std::string(identity.qualifier);
    const std::string from = common::RoCulture::YearMonth(request.from.year() / request.from.month());
    // Declared outside the try block so that the handlers below can still see the files gathered
    // before a throw.
    ReportJobOutput output;
    // The folders this job makes start here; the file writer makes them with the first file.
    const std::filesystem::path made = FirstMissing(folder);
    try {
        // A firm the report is not meant for gets neither a folder nor a query.
        if (auto decline = identity.descriptor.DeclineFor(*request.firm)) output.declined = std::move(decline);
        if (!output.declined) {
            // The claims last until this block ends, so they are given up before the result is
            // built, and also when the body throws.
            const ReportFileClaims::JobScope claims(request.file_claims,
                                                    {identity.descriptor, request.from, request.to, request.firm});
            // Built once: every layout of the job draws this one value.
            const ReportHeading heading = ReportHeading::Of(request);
            body(folder, heading, output);
        }
        const auto took = elapsed();
        const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(took).count();
        // This covers a declined firm and a refusal without files as well as a body that wrote
        // nothing.
        if (output.files.paths.empty()) RemoveEmptyFolders(made);
        if (output.declined) {
            logger->info(fmt::runtime(Head(identity) + ": skipped, {Why}"), fmt::arg("Report", report),
                         fmt::arg("Firm", firm), fmt::arg("From", from), fmt::arg("Why", output.declined->log_phrase));
            ReportResult skipped =
                ReportResult::Skipped(request, output.declined->reason, std::move(output.declined->note));
            skipped.elapsed = took;
            return skipped;
        }
        // A refusal is an outcome the body reports without throwing. It is logged as a warning,
        // and files already written stay in the result.
        if (output.refusal) {
            logger->warn(fmt::runtime(Head(identity) + " failed: {Message}"),
                         fmt::arg("Report", identity.descriptor.key), fmt::arg("Firm", firm), fmt::arg("From", from),
                         fmt::arg("Message", *output.refusal));
            return ReportResult::Fail(request, std::move(output.files.paths), output.row_count, took,
                                      std::runtime_error(*output.refusal));
        }
        // One success line is logged, by priority: figures, else the summary, else the row count.
        if (output.figures) {
            logger->info(fmt::runtime(Head(identity) + ": {Figures} in {Elapsed}ms"), fmt::arg("Report", report),
                         fmt::arg("Firm", firm), fmt::arg("From", from), fmt::arg("Figures", *output.figures),
                         fmt::arg("Elapsed", milliseconds));
        } else if (output.summary) {
            logger->info(fmt::runtime(Head(identity) + ": {Summary}"), fmt::arg("Report", report),
                         fmt::arg("Firm", firm), fmt::arg("From", from), fmt::arg("Summary", *output.summary));
        } else {
            // The noun becomes part of the template, so it must not contain braces. The detail
            // follows it directly and has to bring its own leading space. With the noun "rows" the
            // end reads "{Rows} rows{Detail} in {Elapsed}ms".
            const std::string success =
                Head(identity) + ": {Rows} " + std::string(identity.rows_noun) + "{Detail} in {Elapsed}ms";
            logger->info(fmt::runtime(success), fmt::arg("Report", report), fmt::arg("Firm", firm),
                         fmt::arg("From", from), fmt::arg("Rows", output.row_count),
                         fmt::arg("Detail", output.rows_detail), fmt::arg("Elapsed", milliseconds));
        }
        // Only the paths are moved out here; the warnings stay in the output and are still needed
        // below.
        ReportResult result{
            .request = request, .files = std::move(output.files.paths), .row_count = output.row_count, .elapsed = took};
        // The notice is copied into the warnings before it is moved into the result. It comes
        // last, so a warning "w1" and a notice "n" join as "w1 n".
        if (output.run_notice) output.files.warnings.push_back(*output.run_notice);
        if (!output.files.warnings.empty()) result.warning = Joined(output.files.warnings);
        result.run_notice = std::move(output.run_notice);
        result.omission_note = std::move(output.omission_note);
        if (result.omission_note) result.omission_setting = std::move(output.omission_setting);
        return result;
    } catch (const common::OperationCanceled&) {
        // Files go before folders, since a folder that still holds a file would stay. The
        // exception is then passed on, so the caller sees a cancellation and not a failed result.
        RemoveFiles(output.files.paths);
        RemoveEmptyFolders(made);
        throw;
    } catch (const std::exception& failure) {
        const auto took = elapsed();
        // The message line as the template gives it, then the whole exception chain.
        const std::string failed = Head(identity) + " failed: {Message}\n{Exception}";
        logger->error(fmt::runtime(failed), fmt::arg("Report", report), fmt::arg("Firm", firm), fmt::arg("From", from),
                      fmt::arg("Message", failure.what()), fmt::arg("Exception", common::DescribeException(failure)));
        std::vector<std::string> files = std::move(output.files.paths);
        // The error lists what the failing write had finished, which the body had no chance to add
        // to the output. These files follow those of earlier steps.
        if (const auto* partial = dynamic_cast<const ReportFilesWriteError*>(&failure)) {
            files.insert(files.end(), partial->Files().begin(), partial->Files().end());
        }
        // Unlike after a cancellation, written files are kept here, so the folders go only when
        // there are none.
        if (files.empty()) RemoveEmptyFolders(made);
        if (files.empty() && output.row_count == 0) return ReportResult::Fail(request, took, failure);
        return ReportResult::Fail(request, std::move(files), output.row_count, took, failure);
    }
}

}  // namespace tallyvane::reports
