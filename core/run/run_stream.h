#pragma once

#include <memory>
#include <optional>
#include <stop_token>

namespace tallyvane::reports {
struct ReportResult;
}

namespace tallyvane::run {

class BulkRunner;
struct RunOptions;

//! The results of one bulk run, pulled one at a time by one reader. The run
//! starts with the first Next(). However it ends (its last result, an error,
//! a cancellation, or the reader closing or dropping the stream) the firms in
//! progress are stopped and waited for, then the manifest is flushed and the
//! run status matrix written, before Next() returns its end or its error or
//! Close() returns.
class RunStream {
public:
    RunStream(RunStream&&) noexcept;
    RunStream& operator=(RunStream&&) noexcept;
    ~RunStream();

    //! The next result (already in the manifest), or none once the run has
    //! ended. The run's error is thrown once, after the end-of-run steps:
    //! std::invalid_argument for unknown report keys or a file-name template
    //! the run cannot use, the installations' failure when no firm is left to
    //! run, a run root this account may not write in (std::runtime_error, in
    //! the user's words), common::OperationCanceled, or the run manifest's write failure. An
    //! error one report lets out is that report's failed result, not the run's.
    std::optional<reports::ReportResult> Next();
    //! Abandons the run: the firms in progress are cancelled and waited for,
    //! and the end-of-run steps run. Does nothing once the run has ended.
    void Close() noexcept;

private:
    friend class BulkRunner;
    struct State;
    RunStream(const BulkRunner& runner, RunOptions options, std::stop_token stop);
    std::unique_ptr<State> state_;
};

}  // namespace tallyvane::run
