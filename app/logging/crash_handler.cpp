/*
 * Turns a failure nobody handled into a text report on disk and, depending on the entry point, an
 * alert that names the report. Failures arrive through the terminate handler, the two Handle
 * functions or a direct TryWriteCrashReport, and these paths meet in WriteReport, which picks the
 * folder, has ComposeReport build the text and gives back the path. ShowCrashDialog takes that
 * optional path, so a failed write changes the alert's wording instead of stopping it. The state
 * shared across the process is the alert counter, the replaceable alert behind its mutex, and the
 * terminate handler that Install displaced.
 */
#include "app/logging/crash_handler.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <fmt/format.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeinfo>

#include "app/logging/log_folder.h"
#include "app/logging/secret_redactor.h"
#include "core/common/build_version.h"
#include "core/common/random_id.h"
#include "platform/native_alert.h"
#include "platform/safe_file.h"
#include "platform/system_facts.h"

namespace tallyvane::app {

namespace fs = std::filesystem;

namespace {

// The deepest depth still written; depths count from 0, so 0 to 10 makes eleven levels.
constexpr int kMaxDepth = 10;
constexpr int kMaxDialogs = 3;
constexpr const char* kNewline = "\r\n";

std::atomic<int> dialogs_shown{0};
std::mutex alert_mutex;
CrashHandler::Alert alert_override;
// Set by Install and called last by OnTerminate, so the process still ends the way it did before.
std::terminate_handler previous_terminate = nullptr;

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter. On failure the
    // status is not 0 and the raw name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && readable ? std::string(readable.get()) : std::string(name);
    // std::throw_with_nested wraps the thrown type in a library type; the reader wants the thrown one.
    constexpr std::string_view kNested = "std::_Nested_exception<";
    // "std::_Nested_exception<std::logic_error>" becomes "std::logic_error": the prefix and one
    // closing bracket go.
    if (text.starts_with(kNested) && text.ends_with('>'))
        text = text.substr(kNested.size(), text.size() - kNested.size() - 1);
    return text;
}

std::string LocalTime(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // strftime gives 0 when the result does not fit, and the array's content is then unspecified,
    // so that case yields an empty string.
    return std::strftime(text, sizeof text, format, &local) > 0 ? std::string(text) : std::string();
}

//! The frames of the calling thread, one a line.
std::string CurrentStackTrace() {
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    // One malloc'd block holds both the pointers and the strings they point to, so the single free
    // releases everything.
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, count), std::free);
    if (!symbols) return {};
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) text += kNewline;
        text += "   at ";
        text += symbols.get()[i];
    }
    return text;
}

std::string WithCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 32);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a line feed with no carriage return before it gains one, so lines already ended
        // with kNewline are not doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

//! A failure that is no exception object (or none at all) as the exception that stands in for it.
std::exception_ptr AsException(std::exception_ptr failure) {
    if (!failure) return std::make_exception_ptr(std::runtime_error("std::terminate was called without an exception"));
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception&) {
        return failure;
    } catch (...) {
        // The type can be asked for only while the object is being handled, so the replacement is
        // built inside this handler. A thrown 42 gives a message ending in "int".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return std::make_exception_ptr(std::runtime_error(
            "Non-exception crash object: " + (type != nullptr ? Demangle(type->name()) : std::string("unknown"))));
    }
}

std::string ComposeReport(std::string_view where, std::exception_ptr failure, std::string_view stack_trace) {
    std::string text = "Tallyvane crash report";
    text += kNewline;
    text += "When (local): " + LocalTime("%Y-%m-%d %H:%M:%S") + kNewline;
    text += fmt::format("{:<14}{}{}", "Where:", where, kNewline);
    text += fmt::format("{:<14}{}{}", "Version:", common::BuildVersion::AssemblyText(), kNewline);
    text += fmt::format("{:<14}{}{}", "OS:", platform::SystemFacts::OperatingSystem(), kNewline);
    text += fmt::format("{:<14}{}{}", "Runtime:", platform::SystemFacts::Runtime(), kNewline);
    text += std::string(72, '-') + kNewline;
    // AsException comes first because AppendException writes nothing for a null failure; this way
    // the report still says what happened.
    CrashHandler::AppendException(text, AsException(failure), 0, stack_trace);
    // Redaction runs over the finished text, so it covers exception messages and stack frames too.
    // Line endings are evened out last, as a what() text may hold bare line feeds.
    return WithCrLf(SecretRedactor::Redact(text));
}

std::optional<fs::path> WriteReport(std::string_view where, std::exception_ptr failure,
                                    const std::optional<fs::path>& folder, std::string_view stack_trace) noexcept {
    try {
        const fs::path target_folder = folder ? *folder : LogFolder::Resolve(nullptr);
        fs::create_directories(target_folder);
        const fs::path path =
            target_folder / ("crash-" + LocalTime("%Y%m%d-%H%M%S") + "-" + common::NewShortId() + ".log");
        platform::SafeFile::Replace(path, ComposeReport(where, failure, stack_trace), platform::LinkPolicy::Follow);
        return fs::absolute(path);
    } catch (...) {
        return std::nullopt;
    }
}

[[noreturn]] void OnTerminate() {
    static std::atomic<bool> entered{false};
    // The exchange lets one caller through. A second failing thread, or a terminate raised while
    // the report is being made, goes straight to the ending below instead of starting another
    // report.
    if (!entered.exchange(true)) {
        // The stack of a throw that found no handler is still the thrower's here.
        const std::string stack = CurrentStackTrace();
        const auto path = WriteReport(CrashHandler::kUncaught, std::current_exception(), std::nullopt, stack);
        CrashHandler::ShowCrashDialog(path);
    }
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

}  // namespace

void CrashHandler::Install() {
    const std::terminate_handler previous = std::set_terminate(OnTerminate);
    // On a repeated call the handler replaced is OnTerminate itself; storing it would make
    // OnTerminate call itself without end.
    if (previous != OnTerminate) previous_terminate = previous;
}

void CrashHandler::HandleDispatcherFailure(std::exception_ptr failure) noexcept {
    ShowCrashDialog(TryWriteCrashReport(kDispatcher, failure));
}

void CrashHandler::HandleUnobservedTaskFailure(std::exception_ptr failure) noexcept {
    TryWriteCrashReport(kUnobservedTask, failure);
}

std::optional<fs::path> CrashHandler::TryWriteCrashReport(std::string_view where, std::exception_ptr failure,
                                                          const std::optional<fs::path>& folder) noexcept {
    return WriteReport(where, failure, folder, {});
}

void CrashHandler::AppendException(std::string& text, std::exception_ptr failure, int depth,
                                   std::string_view stack_trace) {
    if (depth > kMaxDepth || !failure) return;
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::exception_ptr inner;
    try {
        // Rethrowing gives access to the object behind the pointer; typeid on the caught reference
        // then names its dynamic type, not std::exception.
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        text += indent + Demangle(typeid(error).name()) + ": " + error.what() + kNewline;
        // What std::throw_with_nested throws also derives from std::nested_exception. nested_ptr
        // is null when nothing was being handled at that throw, which ends the chain.
        if (const auto* nested = dynamic_cast<const std::nested_exception*>(&error)) inner = nested->nested_ptr();
    } catch (...) {
        const std::type_info* type = abi::__cxa_current_exception_type();
        text += indent + (type != nullptr ? Demangle(type->name()) : std::string("unknown")) + ": " + kNewline;
    }
    // This line is written even without a trace and then holds just the indent, so the layout is
    // the same for both cases.
    text += indent;
    text += stack_trace;
    text += kNewline;
    if (inner) {
        text += indent + "--- inner ---" + kNewline;
        // The trace is not passed on, since it belongs to the outermost failure.
        AppendException(text, inner, depth + 1);
    }
}

std::string CrashHandler::CrashDialogText(const std::optional<fs::path>& path) {
    std::string text = "A apărut o eroare neașteptată.\n\n";
    text += path ? "Detaliile au fost salvate în:\n" + path->string() : "Detaliile nu au putut fi salvate pe disc.";
    text += "\n\nTrimiteți acest fișier (sau pachetul „Diagnostic”) către furnizor.";
    return text;
}

bool CrashHandler::ShowCrashDialog(const std::optional<fs::path>& path) noexcept {
    try {
        // fetch_add gives the count before the call: 0, 1 and 2 go on, 3 and above return. An
        // attempt counts even if the alert then fails.
        if (dialogs_shown.fetch_add(1) >= kMaxDialogs) return false;
        Alert alert;
        {
            // The alert is copied under the lock and called after its release, so one that stays
            // open does not block SetAlertForTesting.
            std::lock_guard lock(alert_mutex);
            alert = alert_override;
        }
        const std::string title = "Tallyvane — eroare";
        const std::string text = CrashDialogText(path);
        return alert ? alert(title, text) : platform::NativeAlert::ShowError(title, text);
    } catch (...) {
        return false;
    }
}

void CrashHandler::SetAlertForTesting(Alert alert) {
    std::lock_guard lock(alert_mutex);
    alert_override = std::move(alert);
}

void CrashHandler::ResetAlertCountForTesting() { dialogs_shown = 0; }

}  // namespace tallyvane::app
