/*
 * Runs one firm's reports lazily: each call to `Next` advances a cursor over periods, spans and
 * keys until it reaches a job, runs that job and returns its result. `Start` fixes the firm's data
 * and the list of periods once, `OpenPeriod` sets the folder, connection scope and spans that the
 * jobs of a period share, and `ClosePeriod` gives the connection back. Each job goes from
 * `BuildRequest` through `MakeReport` to `Record`, so declined, refused and failed reports reach
 * the manifest like successful ones. Side work such as the letterhead, the freshness check and the
 * census logs its standard failures and lets the reports go on.
 */
#include "core/run/firm_result_stream.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "core/common/decimal.h"
#include "core/common/log.h"
#include "core/common/number_format.h"
#include "core/common/operation_canceled.h"
#include "core/common/ro_culture.h"
#include "core/common/text.h"
#include "core/connection/firm_connection_scope.h"
#include "core/connection/i_connection_provider.h"
#include "core/connection/i_local_rescue_notifier.h"
#include "core/output/files/output_destination.h"
#include "core/reports/framework/i_report_generator.h"
#include "core/reports/framework/report_file_claims.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/i_firm_repository.h"
#include "core/repositories/firms/registru_freshness_checker.h"
#include "core/repositories/ledger/balance_aggregate_cache.h"
#include "core/run/bulk_runner.h"
#include "core/run/firm_folder_names.h"
#include "core/run/run_manifest.h"
#include "core/sagaweb/snapshot_freshness.h"

namespace tallyvane::run {

namespace {

using reports::ReportResult;
using repositories::RegistruFreshnessChecker;

// Told to the user in front of a result's other warnings, see `AddRunWarnings`.
constexpr const char* kLocalCopyWarning =
    "Raport generat dintr-o copie locală — serverul Saga configurat era inaccesibil.";

// Drops the day, so in the log a period or span is named by the month it starts in.
std::string YearMonth(std::chrono::year_month_day day) {
    return common::RoCulture::YearMonth(day.year() / day.month());
}

//! The invariant "n1" form of a number of seconds: "1,234.5".
std::string Seconds(std::chrono::nanoseconds elapsed) {
    // The count is in nanoseconds, so nine decimals make it seconds: 1234500000000 becomes 1234.5.
    // The formatter writes that with a decimal comma, "1.234,5", and the loop below swaps both
    // marks in one pass; two successive replacements would turn them all into the same mark.
    std::string text = common::FormatNumber(common::Decimal::FromScaled(elapsed.count(), 9), 1);
    for (char& c : text) c = c == '.' ? ',' : c == ',' ? '.' : c;
    return text;
}

//! `addition` alone when `warning` is blank, else both joined by a space.
void Append(std::optional<std::string>& warning, const std::string& addition) {
    // A warning that is present but blank counts as none, so the text never starts with a stray
    // space.
    warning = !warning || common::IsBlank(*warning) ? addition : *warning + " " + addition;
}

}  // namespace

// Keeps a pointer to the context, not a copy, so the context must outlive the stream. Nothing is
// read or opened here; the work begins with the first `Next`.
FirmResultStream::FirmResultStream(const FirmRunContext& context, models::FirmInfoPtr firm, std::stop_token stop)
    : context_(&context), firm_(std::move(firm)), stop_(std::move(stop)) {}

// Covers a stream dropped in the middle of a period. One that was moved from holds a null scope,
// so its destructor closes nothing.
FirmResultStream::~FirmResultStream() { ClosePeriod(); }

// Loops because a step may yield no job: a finished period, a finished span or a span without keys
// only moves the cursor. With one period of two spans holding two keys and one key, three calls
// return results and the fourth closes the period and returns none.
std::optional<reports::ReportResult> FirmResultStream::Next() {
    if (!started_) Start();
    while (true) {
        // A null scope doubles as the mark that no period is open; `OpenPeriod` sets it and
        // `ClosePeriod` clears it.
        if (!scope_) {
            // The index stays at the end, so further calls keep returning none.
            if (period_index_ == periods_.size()) return std::nullopt;
            OpenPeriod();
        }
        if (span_index_ == spans_.size()) {
            ClosePeriod();
            ++period_index_;
            continue;
        }
        const ReportSpan& span = spans_[span_index_];
        // Checked once per span, just before its first job, and only when some key of the span
        // reads the register. The old answer is cleared first, or a warning about the previous
        // span would be put on this one's reports.
        if (!span_checked_) {
            span_checked_ = true;
            staleness_ = {};
            if (std::ranges::any_of(span.keys, [this](const std::string& key) { return ReadsLedgerRegister(key); })) {
                staleness_ = CheckRegistruFreshness(span);
            }
        }
        if (key_index_ == span.keys.size()) {
            ++span_index_;
            key_index_ = 0;
            span_checked_ = false;
            continue;
        }
        // The key index moves on before the job runs, so a job that throws is not the one a later
        // call would pick up.
        return RunJob(span, span.keys[key_index_++]);
    }
}

void FirmResultStream::Start() {
    started_ = true;
    // Comes before the rest so that folders, scopes, checks and requests all work with the same
    // enriched firm.
    firm_ = EnrichLetterheadSafe();
    census_logged_ = false;
    registru_facts_ = {};
    std::tie(whole_period_keys_, month_only_keys_) =
        BulkRunner::PartitionByPeriodCapability(context_->options, context_->registry);
    periods_ = context_->options.Periods();
    // Counts the spans of all periods, not the periods: a single period with one whole-period span
    // and three monthly ones gives 4, which is enough for the shared facts and for
    // `several_periods`.
    std::size_t spans = 0;
    for (const DateRange& period : periods_) {
        spans += BulkRunner::SpansWithin(period, context_->options, whole_period_keys_, month_only_keys_).size();
    }
    // Several spans of the firm: their freshness counts come from one read of the run's days.
    if (spans > 1) registru_facts_ = repositories::RegistruFirmFacts(context_->options.from, context_->options.to);
    // Made once per firm, not per period: the notes go into each period's scope and the cache into
    // each request, so what one period has learned is there for the next.
    notes_ = std::make_shared<connection::FirmRunNotes>();
    balance_cache_ = std::make_shared<repositories::BalanceAggregateCache>(repositories::BalanceAggregateCache::RunSpan{
        .from = context_->options.from, .to = context_->options.to, .several_periods = spans > 1});
}

// Expects no open period and a `period_index_` within `periods_`. It leaves the cursor at the
// first key of the first span.
void FirmResultStream::OpenPeriod() {
    common::ThrowIfStopRequested(stop_);
    const DateRange& period = periods_[period_index_];
    // The period's start date goes into the folder, and so does the replacement name when the run
    // has one; an empty name means the firm's own stands.
    period_folder_ = BulkRunner::BuildOutputFolder(
        context_->options, *firm_, period.from,
        context_->folder_names != nullptr ? context_->folder_names->For(*firm_) : std::string_view());
    // The folder carries the firm's name from Saga's data; a link already on
    // disk under that name, or a template that climbs, would lead it out of
    // the folder the user chose.
    folder_refusal_.reset();
    const std::string root = context_->options.FixedRootFor(*firm_);
    // A refusal does not stop the period: it still opens and its jobs run through `MakeReport`,
    // which turns the refusal into a failed result for each report that applies to the firm.
    if (!output::OutputDestination::LiesInside(root, period_folder_)) {
        folder_refusal_.emplace("Folderul „" + period_folder_ + "” ar ieși din folderul rapoartelor „" + root +
                                "”; rapoartele firmei pentru această perioadă nu se scriu.");
        context_->logger.error("{Firm} {Period}: the output folder {Folder} lies outside {Root}; nothing is written",
                               fmt::arg("Firm", firm_->name), fmt::arg("Period", YearMonth(period.from)),
                               fmt::arg("Folder", period_folder_), fmt::arg("Root", root));
    }
    scope_ = std::make_shared<connection::FirmConnectionScope>(context_->provider, firm_, notes_);
    spans_ = BulkRunner::SpansWithin(period, context_->options, whole_period_keys_, month_only_keys_);
    // The cursor still holds the previous period's end position, so it has to go back to the start
    // together with the new spans.
    span_index_ = 0;
    key_index_ = 0;
    span_checked_ = false;
}

// Also runs from the destructor, hence `noexcept`; without an open period it does nothing.
void FirmResultStream::ClosePeriod() noexcept {
    // Results keep their request's scope alive, so the connection is closed
    // explicitly rather than when the last reference goes.
    if (scope_) scope_->Dispose();
    // Without this `Next` would take the period as still open and never open the following one.
    scope_.reset();
}

bool FirmResultStream::ReadsLedgerRegister(const std::string& key) const {
    const reports::ReportDescriptor& descriptor = context_->registry.Get(key).Descriptor();
    return descriptor.AppliesTo(firm_->product) && descriptor.ReadsLedgerRegisterOf(firm_->product);
}

reports::ReportResult FirmResultStream::RunJob(const ReportSpan& span, const std::string& key) {
    common::ThrowIfStopRequested(stop_);
    // The freshness answer belongs to the whole span, but a report that does not read the register
    // must not carry its warning.
    const bool staleness_applies = staleness_.warning && ReadsLedgerRegister(key);
    // Built outside the `try` because the failure path needs the request too.
    const reports::ReportRequest request = BuildRequest(span, key, staleness_applies);
    // Times only a failure that escapes the report; other results bring their own elapsed time.
    const auto started = std::chrono::steady_clock::now();
    reports::ReportResult result = [&] {
        try {
            return MakeReport(request, span, staleness_applies);
        } catch (const common::OperationCanceled&) {
            // Must stand before the catch-all, which would otherwise record a cancelled run as a
            // failed report and carry on.
            throw;
        } catch (...) {
            return EscapedFailure(request, std::chrono::steady_clock::now() - started, std::current_exception());
        }
    }();
    Record(result);
    return result;
}

// The order of the checks decides the outcome: a report that does not suit the firm is skipped
// even when the folder is refused, and both refusals come before the generator, so it writes
// nothing.
reports::ReportResult FirmResultStream::MakeReport(const reports::ReportRequest& request, const ReportSpan& span,
                                                   bool staleness_applies) {
    const std::string& key = request.report_key;
    reports::IReportGenerator& generator = context_->registry.Get(key);
    // A report the firm's bookkeeping has no use for is skipped before anything is read or written.
    if (auto decline = generator.Descriptor().DeclineFor(*firm_)) {
        context_->logger.info("{Report} for {Firm} {From}: skipped, {Why}", fmt::arg("Report", key),
                              fmt::arg("Firm", firm_->name), fmt::arg("From", YearMonth(span.from)),
                              fmt::arg("Why", decline->log_phrase));
        return reports::ReportResult::Skipped(request, decline->reason, std::move(decline->note));
    }
    if (folder_refusal_) return reports::ReportResult::Fail(request, std::chrono::nanoseconds{0}, *folder_refusal_);
    // Judged by the span's last day, so in one run a firm's earlier months may pass while a later
    // one is refused.
    if (auto refusal = sagaweb::SnapshotFreshness::Refusal(*firm_, span.to)) {
        return reports::ReportResult::Fail(request, std::chrono::nanoseconds{0}, *refusal);
    }

    // Generators turn their own failures into results; what one lets out
    // anyway fails this report alone (RunJob), never the other firms.
    auto result = generator.Generate(request, period_folder_, stop_);
    AddRunWarnings(result, span, staleness_applies);

    // At most one census per firm. The flag is set before the call, so a census that fails is not
    // tried again after the next slow report.
    if (!census_logged_ && ReadsLedgerRegister(key) &&
        std::chrono::duration<double>(result.elapsed).count() >= context_->slow_report_seconds) {
        census_logged_ = true;
        LogRegistruCensusSafe(key, result.elapsed);
    }
    return result;
}

// Rethrows the stored error to get its type back: a standard exception keeps its own message in
// the result, anything else gets a fixed text.
reports::ReportResult FirmResultStream::EscapedFailure(const reports::ReportRequest& request,
                                                       std::chrono::nanoseconds elapsed,
                                                       const std::exception_ptr& error) const {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& failure) {
        context_->logger.error(
            "{Report} for {Firm} {From}: an error the report did not turn into a result; this report fails and the "
            "run goes on {Error}",
            fmt::arg("Report", request.report_key), fmt::arg("Firm", firm_->name),
            fmt::arg("From", YearMonth(request.from)), fmt::arg("Error", common::DescribeException(failure)));
        return reports::ReportResult::Fail(request, elapsed, failure);
    } catch (...) {
        context_->logger.error(
            "{Report} for {Firm} {From}: an error of unknown type; this report fails and the run "
            "goes on",
            fmt::arg("Report", request.report_key), fmt::arg("Firm", firm_->name),
            fmt::arg("From", YearMonth(request.from)));
        return reports::ReportResult::Fail(request, elapsed,
                                           std::runtime_error("Raportul s-a oprit la o eroare necunoscută."));
    }
}

void FirmResultStream::Record(const reports::ReportResult& result) const {
    try {
        context_->manifest.AppendFromResult(result);
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        // The report is made and its files are on disk: a line that cannot be
        // written yet stays pending, and the run's last flush writes it or ends
        // the run with this failure once every firm has had its reports.
        context_->logger.warn(
            "Could not write the run manifest {Path}; its lines are kept for the end of the run {Error}",
            fmt::arg("Path", context_->manifest.Path().string()),
            fmt::arg("Error", common::DescribeException(failure)));
    }
}

// The request shares ownership of the period's scope. An absent account list becomes an empty one,
// so generators cannot tell the two apart.
reports::ReportRequest FirmResultStream::BuildRequest(const ReportSpan& span, const std::string& key,
                                                      bool staleness_applies) const {
    const RunOptions& options = context_->options;
    return reports::ReportRequest{
        .firm = firm_,
        .from = span.from,
        .to = span.to,
        .report_key = key,
        .staleness_warning = staleness_applies ? staleness_.warning : std::nullopt,
        .staleness_kind = staleness_applies ? staleness_.kind : std::nullopt,
        .accounts = options.accounts.value_or(std::vector<std::string>{}),
        .options = options.report_options,
        .granularity = span.granularity,
        .balance_cache = balance_cache_,
        .scope = scope_,
        .file_name_template = options.file_name_template,
        .activity_operators = context_->operators,
        .office = options.office,
        .preparer = context_->preparer,
        .file_claims = context_->file_claims,
    };
}

// The order of the steps sets the order of the text. With a staleness warning S, a run notice N, a
// local copy L and a caution C the user reads "L S N C"; without staleness, the generator's own
// warning stands in place of "S N".
void FirmResultStream::AddRunWarnings(reports::ReportResult& result, const ReportSpan& span,
                                      bool staleness_applies) const {
    // The staleness warning replaces the generator's own: it says the figures
    // may be wrong. A notice the run gives once would then reach no result,
    // so it stays after it.
    if (staleness_applies) {
        result.warning = staleness_.warning;
        if (result.run_notice) Append(result.warning, *result.run_notice);
    }
    // The rescue notice is an optional ability of the provider; one that does not implement it
    // simply adds no warning.
    const auto* rescue = dynamic_cast<const connection::ILocalRescueNotifier*>(&context_->provider);
    if (rescue != nullptr && rescue->WasServedFromLocalRescue(*firm_)) {
        result.warning = !result.warning || common::IsBlank(*result.warning)
                             ? std::string(kLocalCopyWarning)
                             : std::string(kLocalCopyWarning) + " " + *result.warning;
    }
    if (auto caution = sagaweb::SnapshotFreshness::Caution(*firm_, span.to)) Append(result.warning, *caution);
}

// On failure the firm comes back as it was, so the caller can assign the result without checking
// it.
models::FirmInfoPtr FirmResultStream::EnrichLetterheadSafe() {
    try {
        return context_->firms.EnrichWithLetterhead(firm_, stop_);
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        context_->logger.warn(
            "Could not load letterhead (SOCIET) for {Firm}; reports will use the basic header {Error}",
            fmt::arg("Firm", firm_->name), fmt::arg("Error", common::DescribeException(failure)));
        return firm_;
    }
}

// Reads through the open period's scope, so it must run after `OpenPeriod`. An empty answer means
// either that nothing was found stale or that the check failed.
FirmResultStream::Staleness FirmResultStream::CheckRegistruFreshness(const ReportSpan& span) {
    try {
        const auto freshness =
            context_->freshness.Check(*firm_, span.from, span.to, stop_, scope_.get(), &registru_facts_);
        auto warning = freshness.Warning();
        if (!warning) return {};
        context_->logger.warn("{Firm} {Period}: {Warning}", fmt::arg("Firm", firm_->name),
                              fmt::arg("Period", YearMonth(span.from)), fmt::arg("Warning", *warning));
        // The warning is moved out only after it has been logged.
        return {std::move(warning), freshness.Kind()};
    } catch (const common::OperationCanceled&) {
        throw;
    } catch (const std::exception& failure) {
        context_->logger.debug(
            "Registru-freshness check failed for {Firm} {Period}; skipping the staleness guard {Error}",
            fmt::arg("Firm", firm_->name), fmt::arg("Period", YearMonth(span.from)),
            fmt::arg("Error", common::DescribeException(failure)));
        // A failed check costs the reports their warning, not their results.
        return {};
    }
}

// Unlike the other helpers it does not pass a cancellation on, since it runs after the report is
// finished but before `RunJob` has recorded it.
void FirmResultStream::LogRegistruCensusSafe(const std::string& key, std::chrono::nanoseconds elapsed) {
    try {
        // On a connection of its own: the census reads the whole register.
        const auto census = context_->freshness.Census(*firm_, stop_, nullptr);
        context_->logger.warn(
            "Slow report: {Firm} ({Code}) {Report} took {Elapsed}s. Registru census: {Census}. Balance-family cost "
            "scales with the whole journal, not with the reported month.",
            fmt::arg("Firm", common::TrimEnd(firm_->name)), fmt::arg("Code", firm_->code), fmt::arg("Report", key),
            fmt::arg("Elapsed", Seconds(elapsed)), fmt::arg("Census", census.Describe()));
    } catch (const common::OperationCanceled&) {
        // The report is made and its files are written: its result still goes to the manifest and on,
        // and the firm's next step ends it.
        context_->logger.debug("Registru census for {Firm} cancelled", fmt::arg("Firm", firm_->name));
    } catch (const std::exception& failure) {
        context_->logger.debug("Registru census failed for {Firm} {Error}", fmt::arg("Firm", firm_->name),
                               fmt::arg("Error", common::DescribeException(failure)));
    }
}

}  // namespace tallyvane::run
