#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "core/models/firm_info.h"
#include "core/reports/framework/report_result.h"
#include "core/run/firm_result_stream.h"

namespace tallyvane::run {

//! Firms processed several at once: worker threads take the firms in list
//! order, at most `concurrency` in progress, and write every result into one
//! unbounded queue that one reader drains, so a slow reader never holds a
//! firm up. The first error (or the run's cancellation) stops the firms in
//! progress, no new firm starts, and the reader gets the results already
//! queued, then the error.
class ParallelFirmRun {
public:
    using ProcessFirm = std::function<FirmResultStream(const models::FirmInfoPtr& firm, std::stop_token stop)>;

    //! Starts the workers at once. `run_stop` cancels them too.
    ParallelFirmRun(std::vector<models::FirmInfoPtr> firms, int concurrency, ProcessFirm process,
                    std::stop_token run_stop);
    //! Cancels the firms in progress and waits for the workers.
    ~ParallelFirmRun();
    ParallelFirmRun(const ParallelFirmRun&) = delete;
    ParallelFirmRun& operator=(const ParallelFirmRun&) = delete;

    //! The next result in the order the workers wrote them; none once every
    //! worker ended normally. Throws the first error of the workers after the
    //! queued results, and common::OperationCanceled as soon as `reader_stop` is cancelled.
    std::optional<reports::ReportResult> Next(std::stop_token reader_stop);
    //! Cancels the firms in progress and waits for every worker to end. Idempotent.
    void StopAndJoin() noexcept;

private:
    void Work();
    void Fail(std::exception_ptr error);

    const std::vector<models::FirmInfoPtr> firms_;
    const ProcessFirm process_;
    std::stop_source loop_stop_;
    std::stop_callback<std::function<void()>> run_stop_link_;
    std::atomic<std::size_t> next_firm_{0};

    std::mutex mutex_;
    std::condition_variable_any changed_;
    // Guarded by mutex_.
    std::deque<reports::ReportResult> queue_;
    std::size_t running_workers_ = 0;
    std::exception_ptr error_;

    std::vector<std::jthread> workers_;  //!< last, so they start once everything above exists
};

}  // namespace tallyvane::run
