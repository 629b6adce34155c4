/*
 * Turns a caught exception into the choice between the setup window and a failure message.
 * Classify rethrows the exception so that its type picks the catch block, where further tests may
 * still turn it down. What no rule claims goes to FailureText, which rethrows the same exception
 * to build the user's text. No state is kept between calls.
 */
#include "app/startup/startup_failure.h"

#include <filesystem>
#include <string_view>

#include "app/host/options_validation_exception.h"
#include "app/logging/crash_handler.h"
#include "app/logging/secret_redactor.h"
#include "core/common/text_case.h"
#include "core/config/configuration_format_exception.h"
#include "core/config/settings_file_unreadable_exception.h"
#include "core/connection/file_not_found_exception.h"

namespace tallyvane::app {

namespace {

bool EndsWithSettingsFile(std::string_view file) {
    constexpr std::string_view kName = "appsettings.json";
    // The size test comes first because the subtraction is unsigned: for a shorter name it would
    // wrap round and substr would throw. Only the tail counts, so "conf/AppSettings.json" and
    // "myappsettings.json" match, "appsettings.dev.json" does not.
    return file.size() >= kName.size() &&
           common::EqualsOrdinalIgnoreCase(file.substr(file.size() - kName.size()), kName);
}

std::string WithoutCarriageReturns(std::string text) {
    std::erase(text, '\r');
    return text;
}

}  // namespace

StartupFailure StartupFailure::Classify(std::exception_ptr failure) {
    try {
        // The pointer must not be null: rethrowing an empty one is undefined.
        std::rethrow_exception(failure);
    } catch (const OptionsValidationException& error) {
        std::string message;
        for (const auto& text : error.Failures()) message += (message.empty() ? "" : "\n") + text;
        return {Kind::SettingsInvalid, message};
    } catch (const connection::FileNotFoundException& error) {
        if (!error.FileName().empty() && EndsWithSettingsFile(error.FileName())) {
            return {Kind::SettingsFileMissing, "Missing settings file: " + error.FileName()};
        }
    } catch (const std::filesystem::filesystem_error& error) {
        const std::string file = error.path1().string();
        // Only the error's first path is looked at; access denied to the same file falls through
        // to Other.
        if (error.code() == std::errc::no_such_file_or_directory && !file.empty() && EndsWithSettingsFile(file)) {
            return {Kind::SettingsFileMissing, "Missing settings file: " + file};
        }
    } catch (...) {
    }
    return {Kind::Other, FailureText(failure)};
}

std::string StartupFailure::FailureText(std::exception_ptr failure) {
    std::string message;
    try {
        std::rethrow_exception(failure);
    } catch (const config::SettingsFileUnreadableException& error) {
        // The user's own words say all there is: which file, why, and what to do about it.
        return "Pornirea a eșuat:\n\n" + std::string(error.what());
    } catch (const config::ConfigurationFormatException& error) {
        // The same for a file that does not parse: the parser's own words are in the log.
        return "Pornirea a eșuat:\n\n" + std::string(error.what());
    } catch (const std::exception& error) {
        message = error.what();
    } catch (...) {
        message = "Eroare necunoscută.";
    }
    std::string trace;
    CrashHandler::AppendException(trace, failure, 0);
    // Redaction runs on the joined text, so it covers message and trace alike.
    return SecretRedactor::Redact("Pornirea a eșuat:\n\n" + message + "\n\n" + WithoutCarriageReturns(trace));
}

}  // namespace tallyvane::app
