#include "app/startup/startup_sequence.h"

#include "app/startup/startup_failure.h"

namespace tallyvane::app {

StartupSequence::Outcome StartupSequence::Run(const Steps& steps) {
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        StartupFailure failure;
        try {
            Outcome outcome;
            outcome.build = steps.build_host();
            // An early exit above queues nothing; only a start that reaches its window is counted.
            if (steps.report_start) steps.report_start(outcome.build);
            steps.open_main_window(outcome.build);
            return outcome;
        } catch (...) {
            failure = StartupFailure::Classify(std::current_exception());
        }
        if (!failure.LeadsToSetup()) {
            // The message stays until the user closes it; only then does the program end.
            steps.show_failure(failure.message);
            return {1, {}};
        }
        if (!steps.prompt_setup(failure.message)) return {0, {}};
    }
    // The location saved at the second setup still did not do: no third attempt.
    return {0, {}};
}

}  // namespace tallyvane::app
