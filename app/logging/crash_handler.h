#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::app {

//! The last resort for failures nothing else caught: writes a crash report file in the log folder
//! ("crash-yyyyMMdd-HHmmss-<8 hex>.log") and tells the user where it is with a native alert (at most
//! three alerts in the life of a process). It depends on no settings, so it can be installed first.
//! Every secret the SecretRedactor knows is masked in the report. Nothing here throws.
class CrashHandler {
public:
    //! Where a failure was caught, as line 3 of the report names it.
    static constexpr std::string_view kUncaught = "UnhandledException";
    static constexpr std::string_view kUnobservedTask = "UnobservedTaskException";
    static constexpr std::string_view kDispatcher = "Dispatcher.UnhandledException";

    //! Shows an alert: the title and the text. True when it was shown.
    using Alert = std::function<bool(const std::string& title, const std::string& text)>;

    //! Takes every exception that escapes a thread (std::terminate): writes the report, shows the
    //! alert, then lets the process end as it would have. Call once, first thing in main.
    static void Install();
    //! For the UI's event loop: a failure escaped one of its jobs. Writes the report and shows the
    //! alert; the loop goes on with its next job.
    static void HandleDispatcherFailure(std::exception_ptr failure) noexcept;
    //! For background work whose failure nobody waits for: writes the report, no alert.
    static void HandleUnobservedTaskFailure(std::exception_ptr failure) noexcept;

    //! Writes a report of `failure` caught at `where` into `folder` (none: the log folder resolved
    //! without settings) and gives its path, or none when it could not be written.
    static std::optional<std::filesystem::path> TryWriteCrashReport(
        std::string_view where, std::exception_ptr failure,
        const std::optional<std::filesystem::path>& folder = std::nullopt) noexcept;
    //! Writes the failure at `depth` (two blanks of indent a level): its type and message, its stack
    //! trace when it has one, then each exception nested in it one level deeper, 11 levels at most.
    static void AppendException(std::string& text, std::exception_ptr failure, int depth,
                                std::string_view stack_trace = {});
    //! Tells the user where the report is (or that none could be written). The fourth and later
    //! calls of a process show nothing. Gives whether an alert was shown.
    static bool ShowCrashDialog(const std::optional<std::filesystem::path>& path) noexcept;
    //! The alert's text for a report at `path`, or for none.
    static std::string CrashDialogText(const std::optional<std::filesystem::path>& path);

    //! Replaces the native alert (tests); none restores it.
    static void SetAlertForTesting(Alert alert);
    //! Sets the count of alerts shown back to zero (tests).
    static void ResetAlertCountForTesting();
};

}  // namespace tallyvane::app
