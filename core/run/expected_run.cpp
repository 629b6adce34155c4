/*
 * Lists the cells a run should produce by using BulkRunner's own partition and span functions, so
 * the expectation follows the same rules for periods and months.
 */
#include "core/run/expected_run.h"

#include "core/run/bulk_runner.h"
#include "core/run/run_options.h"

namespace tallyvane::run {

ExpectedRun ExpectedRun::Of(const RunOptions& options, const reports::ReportRegistry& registry,
                            std::vector<models::FirmInfoPtr> firms) {
    ExpectedRun expected{.firms = std::move(firms), .cells = {}};
    // The split depends on the options and registry alone, so one result serves every period.
    const auto [whole_period, month_only] = BulkRunner::PartitionByPeriodCapability(options, registry);
    for (const DateRange& period : options.Periods()) {
        for (const ReportSpan& span : BulkRunner::SpansWithin(period, options, whole_period, month_only)) {
            for (const std::string& key : span.keys) expected.cells.push_back({key, span.from, span.to});
        }
    }
    return expected;
}

}  // namespace tallyvane::run
