/*
 * Runs the work of a register inside one frame of timing, logging and error handling. Run creates
 * the folder, calls the body and turns its output into a result. Exceptions from either step reach
 * the same handlers, so callers see a failed result for everything but a cancellation.
 */
#include "core/reports/ledger/ledger_report_job.h"

#include <chrono>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

#include "core/common/operation_canceled.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/models/firm_info.h"

namespace tallyvane::reports {

namespace {

//! The log lines' head: "{Report} for {Firm} {From}" with the period's month, or without it.
std::string Head(const LedgerReportJob::Identity& identity) {
    return identity.names_period ? "{Report} for {Firm} {From}" : "{Report} for {Firm}";
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    // The separator depends on the text gathered so far: "a" and "b" give "a b".
    for (const std::string& text : texts) joined += (joined.empty() ? "" : " ") + text;
    return joined;
}

}  // namespace

ReportResult LedgerReportJob::Run(const ReportRequest& request, const std::filesystem::path& folder,
                                  const common::Logger& logger, const Identity& identity,
                                  const std::function<LedgerReportOutput(const std::filesystem::path&)>& body) {
    // A steady clock keeps the duration right even if the system time is changed during the run.
    const auto started = std::chrono::steady_clock::now();
    const auto elapsed = [&] { return std::chrono::steady_clock::now() - started; };
    const std::string firm = request.firm ? request.firm->name : std::string();
    const std::string from = common::RoCulture::YearMonth(request.from.year() / request.from.month());
    try {
        std::filesystem::create_directories(folder);
        LedgerReportOutput output = body(folder);
        const auto took = elapsed();
        // With a noun of "rows" this ends as ": {Rows} rows in {Elapsed}ms". The noun becomes part
        // of the format string, so it must not contain braces.
        const std::string success = Head(identity) + ": {Rows} " + std::string(identity.rows_noun) + " in {Elapsed}ms";
        logger->info(fmt::runtime(success), fmt::arg("Report", identity.key), fmt::arg("Firm", firm),
                     fmt::arg("From", from), fmt::arg("Rows", output.row_count),
                     fmt::arg("Elapsed", std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
        // Only the paths are moved out; the warnings are a separate member and can still be read
        // below.
        ReportResult result{
            .request = request, .files = std::move(output.files.paths), .row_count = output.row_count, .elapsed = took};
        if (!output.files.warnings.empty()) result.warning = Joined(output.files.warnings);
        return result;
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        const auto took = elapsed();
        // The message line as the template gives it, then the whole exception chain.
        const std::string failed = Head(identity) + " failed: {Message}\n{Exception}";
        logger->error(fmt::runtime(failed), fmt::arg("Report", identity.key), fmt::arg("Firm", firm),
                      fmt::arg("From", from), fmt::arg("Message", failure.what()),
                      fmt::arg("Exception", common::DescribeException(failure)));
        // A write error knows which files were finished, so they stay in the result, with a row
        // count of 0.
        if (const auto* partial = dynamic_cast<const ReportFilesWriteError*>(&failure)) {
            return ReportResult::Fail(request, partial->Files(), 0, took, failure);
        }
        return ReportResult::Fail(request, took, failure);
    }
}

}  // namespace tallyvane::reports
