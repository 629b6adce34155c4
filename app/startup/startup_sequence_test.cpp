/*
 * Runs StartupSequence::Run against scripted steps instead of real windows, and checks how
 * StartupFailure sorts an exception and words it. A Script supplies the four callbacks: they take
 * the next planned failure or answer and record what was called, so a test runs the sequence once
 * and then compares counts and texts with what it expects. The StartupFailure tests need no Script
 * and pass an exception_ptr straight to Classify or FailureText.
 */
#include "app/startup/startup_sequence.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <stdexcept>

#include "app/host/options_validation_exception.h"
#include "app/logging/secret_redactor.h"
#include "app/startup/startup_failure.h"
#include "core/config/settings_file_unreadable_exception.h"
#include "core/connection/file_not_found_exception.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using Kind = StartupFailure::Kind;

// Carries two messages, so the Classify test can see them joined by a line break.
std::exception_ptr Invalid() {
    return std::make_exception_ptr(
        OptionsValidationException({"Saga:SagaFolder is required.", "Saga:User is required."}));
}

// The error code and the file name both matter to Classify: with this code "appsettings.json"
// leads to the setup window, while "/etc/other.json" is shown as an ordinary failure.
std::exception_ptr Missing(const std::string& file) {
    return std::make_exception_ptr(fs::filesystem_error("cannot open", fs::path(file),
                                                        std::make_error_code(std::errc::no_such_file_or_directory)));
}

//! A scripted start-up: each attempt's failure (none: it builds), the setup window's answers and
//! whether the main window fails; it records what the user saw.
struct Script {
    // Used from the front, one entry for each build. A null entry, like an empty queue, lets the
    // build succeed: {Invalid(), nullptr} fails once and then builds.
    std::deque<std::exception_ptr> attempts;
    // True means the user saved, false that the window was cancelled. An empty queue answers
    // false.
    std::deque<bool> setup_answers;
    bool main_window_fails = false;

    int builds = 0;
    std::vector<std::string> setups;
    std::vector<std::string> failures;
    int main_windows = 0;

    // The callbacks hold `this`, so the Script has to stay alive and in place until Run returns.
    StartupSequence::Steps Steps() {
        return {
            .build_host =
                [this] {
                    // Counted before the throw, so failed attempts are included in `builds`.
                    ++builds;
                    // Copied out before pop_front destroys the element; the copy keeps the
                    // exception alive for the rethrow.
                    std::exception_ptr failure = attempts.empty() ? nullptr : attempts.front();
                    if (!attempts.empty()) attempts.pop_front();
                    if (failure) std::rethrow_exception(failure);
                    AppHostBuild build;
                    // An empty provider is enough: the tests only ask whether `services` is null,
                    // which tells a finished build from a default one.
                    build.services = std::make_unique<ServiceProvider>();
                    return build;
                },
            .prompt_setup =
                [this](const std::string& message) {
                    setups.push_back(message);
                    const bool saved = setup_answers.empty() ? false : setup_answers.front();
                    if (!setup_answers.empty()) setup_answers.pop_front();
                    return saved;
                },
            .show_failure = [this](const std::string& text) { failures.push_back(text); },
            .open_main_window =
                [this](AppHostBuild& build) {
                    EXPECT_NE(build.services, nullptr);
                    // Thrown before the count goes up, so `main_windows` holds only windows that
                    // opened.
                    if (main_window_fails) throw std::runtime_error("the main window could not be made");
                    ++main_windows;
                },
        };
    }
};

// No exit code means that start-up reached the main window; 0 means that it ended at the setup
// window without an error.
TEST(StartupSequenceTest, SettingsFailuresLeadToTheSetupWindowAndAtMostOneMoreAttempt) {
    struct Case {
        const char* name;
        std::deque<std::exception_ptr> attempts;
        std::deque<bool> answers;
        std::optional<int> exit_code;
        int builds;
        int setups;
        int main_windows;
    };
    // In "saved again" the first build fails, the user saves, the second build fails and the user
    // saves once more. No third build follows: 2 builds, 2 setups and exit code 0, the same as
    // when the second window is cancelled.
    const std::vector<Case> cases = {
        {"no settings, cancelled", {Invalid()}, {false}, 0, 1, 1, 0},
        {"no settings, saved, then fine", {Invalid(), nullptr}, {true}, std::nullopt, 2, 1, 1},
        {"saved but still invalid, cancelled", {Invalid(), Invalid()}, {true, false}, 0, 2, 2, 0},
        {"saved but still invalid, saved again", {Invalid(), Invalid()}, {true, true}, 0, 2, 2, 0},
        {"missing file, saved, then fine",
         {Missing("/opt/t/appsettings.json"), nullptr},
         {true},
         std::nullopt,
         2,
         1,
         1},
        {"settings fine", {}, {}, std::nullopt, 1, 0, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Script script{.attempts = test.attempts, .setup_answers = test.answers};
        const auto outcome = StartupSequence::Run(script.Steps());
        EXPECT_EQ(outcome.exit_code, test.exit_code);
        // Services are handed back exactly when there is no exit code, so a caller that gets a
        // code has no host to run.
        EXPECT_EQ(outcome.build.services != nullptr, !test.exit_code.has_value());
        EXPECT_EQ(script.builds, test.builds);
        EXPECT_EQ(script.setups.size(), static_cast<std::size_t>(test.setups));
        EXPECT_EQ(script.main_windows, test.main_windows);
        // A settings failure goes to the setup window alone and is not shown a second time as a
        // failure text.
        EXPECT_TRUE(script.failures.empty());
    }
}

// Covers the three places where an ordinary failure can arise: the first build, the main window
// and the build after a save.
TEST(StartupSequenceTest, AnyOtherFailureIsShownThenEndsWithExitCodeOne) {
    Script other{.attempts = {std::make_exception_ptr(std::runtime_error("the log folder cannot be made"))}};
    EXPECT_EQ(StartupSequence::Run(other.Steps()).exit_code, 1);
    ASSERT_EQ(other.failures.size(), 1u);
    EXPECT_TRUE(other.failures[0].starts_with("Pornirea a eșuat:\n\nthe log folder cannot be made\n\n"))
        << other.failures[0];
    // The type name comes after the user's message, in the details.
    EXPECT_NE(other.failures[0].find("std::runtime_error"), std::string::npos);

    // With no planned attempts the host builds, so the failure comes from opening the window; it
    // is still shown once and ends with 1.
    Script main_window{.main_window_fails = true};
    EXPECT_EQ(StartupSequence::Run(main_window.Steps()).exit_code, 1);
    EXPECT_EQ(main_window.failures.size(), 1u);

    // On the second attempt too.
    Script second{.attempts = {Invalid(), Missing("/etc/other.json")}, .setup_answers = {true}};
    // The first build fails as Invalid and the user saves; the second misses a file that is not
    // the settings file. So there is one setup window, one shown failure and exit code 1.
    EXPECT_EQ(StartupSequence::Run(second.Steps()).exit_code, 1);
    EXPECT_EQ(second.setups.size(), 1u);
    EXPECT_EQ(second.failures.size(), 1u);
}

TEST(StartupFailureTest, Classify) {
    struct Case {
        std::exception_ptr failure;
        Kind kind;
        std::string message;
    };
    // A missing file counts as the settings file by its whole name, in any letter case:
    // "AppSettings.JSON" does, "appsettings.json.bak" does not. The right name with
    // permission_denied, an exception without a path and a thrown int all end as Other.
    const std::vector<Case> cases = {
        {Invalid(), Kind::SettingsInvalid, "Saga:SagaFolder is required.\nSaga:User is required."},
        {Missing("/opt/tallyvane/appsettings.json"), Kind::SettingsFileMissing,
         "Missing settings file: /opt/tallyvane/appsettings.json"},
        {std::make_exception_ptr(connection::FileNotFoundException("gone", "C:\\T\\AppSettings.JSON")),
         Kind::SettingsFileMissing, "Missing settings file: C:\\T\\AppSettings.JSON"},
        {std::make_exception_ptr(connection::FileNotFoundException("gone")), Kind::Other, ""},
        {std::make_exception_ptr(connection::FileNotFoundException("gone", "/s/config.fdb")), Kind::Other, ""},
        {Missing("/opt/tallyvane/appsettings.json.bak"), Kind::Other, ""},
        {std::make_exception_ptr(fs::filesystem_error("denied", fs::path("/x/appsettings.json"),
                                                      std::make_error_code(std::errc::permission_denied))),
         Kind::Other, ""},
        {std::make_exception_ptr(42), Kind::Other, ""},
    };
    for (const Case& test : cases) {
        const StartupFailure failure = StartupFailure::Classify(test.failure);
        EXPECT_EQ(failure.kind, test.kind) << failure.message;
        // For Other the message has to equal FailureText of the same exception, so those rows
        // leave their text empty.
        const std::string expected =
            test.kind == Kind::Other ? StartupFailure::FailureText(test.failure) : test.message;
        EXPECT_EQ(failure.message, expected);
    }
}

TEST(StartupFailureTest, TheFailureTextNamesNestedFailuresAndMasksSecrets) {
    // Registered before the text is made, since masking works on the secrets known at that time.
    SecretRedactor::Register("brindlevox-test");
    std::exception_ptr failure;
    try {
        try {
            throw std::runtime_error("password=brindlevox-test refused");
        } catch (...) {
            // throw_with_nested picks up the exception being handled, so it must be called inside
            // the catch block. The logic_error ends up outside, with the runtime_error nested in
            // it.
            std::throw_with_nested(std::logic_error("the services could not be made"));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const std::string text = StartupFailure::FailureText(failure);
    // The outer failure leads, first as a plain message and then with its type name; the nested
    // one follows after the "--- inner ---" mark.
    EXPECT_TRUE(text.starts_with("Pornirea a eșuat:\n\nthe services could not be made\n\nstd::logic_error: "));
    EXPECT_NE(text.find("--- inner ---"), std::string::npos);
    // The secret stands in the inner message, so this also shows that masking reaches nested
    // failures.
    EXPECT_EQ(text.find("brindlevox-test"), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The registration is static and would otherwise last into the tests that run later.
    SecretRedactor::Clear();
}

}  // namespace
}  // namespace tallyvane::app

namespace tallyvane::app {
namespace {

//! A settings file the account may not read (an account outside the program's group) is told in
//! the user's words, without a C++ type name or a stack of failures.
TEST(StartupFailureTest, ASettingsFileTheAccountMayNotReadIsToldInTheUsersWordsAlone) {
    const config::SettingsFileUnreadableException refused("/usr/lib/tallyvane/appsettings.Local.json",
                                                          std::make_error_code(std::errc::permission_denied));
    const StartupFailure classified = StartupFailure::Classify(std::make_exception_ptr(refused));
    EXPECT_EQ(classified.kind, StartupFailure::Kind::Other);
    // Equality leaves no room for anything after what(), unlike the log folder failure above,
    // whose text goes on with details.
    EXPECT_EQ(classified.message, "Pornirea a eșuat:\n\n" + std::string(refused.what()));
    EXPECT_TRUE(classified.message.starts_with("Pornirea a eșuat:\n\nContul ")) << classified.message;
    EXPECT_NE(classified.message.find("sudo adduser "), std::string::npos) << classified.message;
    // The search is case-sensitive; each of these words would betray a type name or a system error
    // text.
    for (const char* never : {"std::", "filesystem", "Exception", "Input/output", "error"}) {
        EXPECT_EQ(classified.message.find(never), std::string::npos) << never << " in " << classified.message;
    }
}

}  // namespace
}  // namespace tallyvane::app
