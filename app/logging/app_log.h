#pragma once

#include <filesystem>
#include <memory>
#include <optional>

namespace tallyvane::config {
class ConfigurationSection;
}

namespace tallyvane::app {

class DailyLogFile;

//! The program's log while it exists: every source's events go to the daily log file (Debug and up;
//! Warning and up for sources named "Microsoft" or "System" and below them), with every registered
//! secret and every password-like value masked, and, when standard error is a terminal, to standard
//! error under the Logging:LogLevel rules (Information without a rule). Building it makes it the
//! process's default log; destroying it closes the file for good (a logger kept elsewhere then
//! writes nowhere) and gives the process back the log it had before.
class AppLog {
public:
    //! Resolves the log folder (LogFolder) and creates it. Throws std::filesystem::filesystem_error
    //! when the folder is empty or cannot be created.
    static std::unique_ptr<AppLog> Build(const config::ConfigurationSection& configuration);

    ~AppLog();
    AppLog(const AppLog&) = delete;
    AppLog& operator=(const AppLog&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    //! The log file now open, if any (it opens at the first event).
    std::optional<std::filesystem::path> CurrentFile() const;

private:
    struct Installed;
    AppLog(std::filesystem::path folder, const config::ConfigurationSection& configuration);

    std::filesystem::path folder_;
    std::shared_ptr<DailyLogFile> file_;
    std::unique_ptr<Installed> installed_;
};

}  // namespace tallyvane::app
