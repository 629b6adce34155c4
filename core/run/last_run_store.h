#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/run/expected_run.h"
#include "core/run/kept_results.h"

namespace tallyvane::run {

//! The last run the user started, as what comes after it reads it: the files to send by e-mail, the
//! results a diagnostic bundle lists, the outcome the usage events count.
struct LastRun {
    //! The run's root folder (where its manifest and send log live), taken when it started.
    std::string run_root;
    //! What it was asked to make; none when that could not be listed.
    std::optional<ExpectedRun> expected_run;
    //! Every result, in the order the run made them; empty until the run has ended.
    KeptResults results;
    //! When it ended; none while it goes.
    std::optional<std::chrono::sys_time<std::chrono::nanoseconds>> completed_utc;

    //! At least one succeeded result wrote a file: there is something to send.
    bool KeptOutput() const;
    //! The accountant the run's "Întocmit" lines named (the office's, else Saga's operator), as the run
    //! resolved it once at its start; none when it named none or made no report.
    std::optional<std::string> Preparer() const;
};

//! Keeps the last run from its start until the next one starts, for whoever reads it after the run
//! (the send window now; an e-mail sent at the end of a run later). The one who runs it starts and
//! finishes it; readers take the run as it stands, which a later run never changes. Any thread.
class LastRunStore {
public:
    //! A run starts: the one before is forgotten.
    void Start(std::string run_root, std::optional<ExpectedRun> expected_run);
    //! The run that started last has ended with `results`.
    void Finish(KeptResults results, std::chrono::sys_time<std::chrono::nanoseconds> completed_utc);
    //! The last run as it stands; an empty one before the first run starts.
    std::shared_ptr<const LastRun> Last() const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const LastRun> last_ = std::make_shared<const LastRun>();
};

}  // namespace tallyvane::run
