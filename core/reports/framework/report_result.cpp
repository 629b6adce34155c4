#include "core/reports/framework/report_result.h"

#include "core/connection/connection_failure_classifier.h"
#include "core/connection/saga_server_unreachable_exception.h"

namespace tallyvane::reports {

ReportResult ReportResult::Fail(ReportRequest request, std::chrono::nanoseconds elapsed,
                                const std::exception& exception) {
    return Fail(std::move(request), {}, 0, elapsed, exception);
}

ReportResult ReportResult::Fail(ReportRequest request, std::vector<std::string> files, std::int32_t row_count,
                                std::chrono::nanoseconds elapsed, const std::exception& exception) {
    ReportResult result{.request = std::move(request),
                        .files = std::move(files),
                        .row_count = row_count,
                        .elapsed = elapsed,
                        .error = exception.what(),
                        .status = ReportStatus::Failed};
    result.reason = connection::ConnectionFailureClassifier::Classify(exception);
    // Only the exception itself names the server: an unreachable server nested
    // inside another failure gives the reason but is not this job's server.
    if (const auto* unreachable = dynamic_cast<const connection::SagaServerUnreachableException*>(&exception)) {
        result.failed_server = unreachable->Server();
    }
    return result;
}

ReportResult ReportResult::Skipped(ReportRequest request, SkipReason reason, std::optional<std::string> note) {
    return ReportResult{
        .request = std::move(request), .status = ReportStatus::Skipped, .skip = reason, .skip_note = std::move(note)};
}

}  // namespace tallyvane::reports
