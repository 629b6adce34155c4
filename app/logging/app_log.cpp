/*
 * Puts a process-wide spdlog logger in place and takes it away again with the object's lifetime.
 * An event passes from the logger to each sink, which filters it by level and source, masks the
 * message text and writes the line. The log file object is shared between the file sink and
 * AppLog, so the destructor can close it even while loggers kept elsewhere still hold the sink.
 */
#include "app/logging/app_log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/logging/daily_log_file.h"
#include "app/logging/log_folder.h"
#include "app/logging/log_level_rules.h"
#include "app/logging/secret_redactor.h"
#include "core/common/text_case.h"
#include "core/config/configuration_section.h"

namespace tallyvane::app {

namespace fs = std::filesystem;

namespace {

std::string_view LevelCode(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::trace: return "VRB";
        case spdlog::level::debug: return "DBG";
        case spdlog::level::info: return "INF";
        case spdlog::level::warn: return "WRN";
        case spdlog::level::err: return "ERR";
        case spdlog::level::critical: return "FTL";
        default: return "INF";
    }
}

std::string_view View(spdlog::string_view_t text) { return {text.data(), text.size()}; }

//! "Microsoft" and "System", alone or followed by a dot, start at Warning.
bool IsFrameworkSource(std::string_view source) {
    for (const std::string_view framework : {std::string_view("Microsoft"), std::string_view("System")}) {
        // The size test comes first so the index stays in range. "Microsoft.Hosting" matches
        // through its dot, while "Microsoftish" has an 'i' at that position and is an ordinary
        // source.
        if (source.starts_with(framework) && (source.size() == framework.size() || source[framework.size()] == '.')) {
            return true;
        }
    }
    return false;
}

// The base class takes its mutex around sink_it_ and flush_, so neither needs a lock of its own.
class DailyFileSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit DailyFileSink(std::shared_ptr<DailyLogFile> file) : file_(std::move(file)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        const auto source = View(message.logger_name);
        // Two thresholds apply in turn: trace is dropped for every source, then debug and info are
        // dropped for framework sources.
        if (message.level < spdlog::level::debug) return;
        if (message.level < spdlog::level::warn && IsFrameworkSource(source)) return;
        file_->Write(message.time, LevelCode(message.level), source, SecretRedactor::Redact(View(message.payload)));
    }
    // Pure virtual in the base class, so it has to be defined; this sink holds no buffer of its
    // own.
    void flush_() override {}

private:
    std::shared_ptr<DailyLogFile> file_;
};

//! The developer's view of the log on a terminal, under the level rules.
class TerminalSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit TerminalSink(LogLevelRules rules) : rules_(std::move(rules)) {}

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        const auto source = View(message.logger_name);
        if (!rules_.Allows(source, message.level)) return;
        const std::string line = DailyLogFile::FormatLine(message.time, LevelCode(message.level), source,
                                                          SecretRedactor::Redact(View(message.payload)));
        // Written by length in a single call, since the text may contain anything, including a
        // null character.
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    void flush_() override { std::fflush(stderr); }

private:
    LogLevelRules rules_;
};

}  // namespace

// Defined here so that the header needs no spdlog types.
struct AppLog::Installed {
    std::shared_ptr<spdlog::logger> previous;
};

std::unique_ptr<AppLog> AppLog::Build(const config::ConfigurationSection& configuration) {
    fs::path folder = LogFolder::Resolve(&configuration);
    // Checked before anything is created or installed, so a failed build leaves the process's
    // current log untouched.
    if (folder.empty()) {
        throw fs::filesystem_error("The log folder is empty", folder,
                                   std::make_error_code(std::errc::invalid_argument));
    }
    fs::create_directories(folder);
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<AppLog>(new AppLog(std::move(folder), configuration));
}

// The file's options read folder_, not the moved-from parameter; this relies on folder_ being
// declared before file_ in the class.
AppLog::AppLog(fs::path folder, const config::ConfigurationSection& configuration)
    : folder_(std::move(folder)),
      file_(std::make_shared<DailyLogFile>(DailyLogFile::Options{.folder = folder_})),
      installed_(std::make_unique<Installed>()) {
    std::vector<spdlog::sink_ptr> sinks{std::make_shared<DailyFileSink>(file_)};
    if (::isatty(STDERR_FILENO) == 1) {
        sinks.push_back(std::make_shared<TerminalSink>(LogLevelRules(configuration.GetSection("Logging"))));
    }
    auto logger = std::make_shared<spdlog::logger>("", sinks.begin(), sinks.end());
    // Lets everything through to the sinks, which apply different rules; spdlog's default of info
    // would discard debug events before the file sink saw them.
    logger->set_level(spdlog::level::trace);
    // Must be taken before drop_all, which also clears the default logger; this pointer keeps the
    // old one alive until the destructor.
    installed_->previous = spdlog::default_logger();
    // Loggers made for sources before now write where the previous log wrote; dropping them makes
    // every source take the new sinks at its next look-up.
    spdlog::drop_all();
    spdlog::set_default_logger(std::move(logger));
}

AppLog::~AppLog() {
    // Closed first, because dropping loggers from the registry does not destroy those that callers
    // still hold.
    file_->Close();
    spdlog::drop_all();
    if (installed_->previous) spdlog::set_default_logger(installed_->previous);
}

std::optional<fs::path> AppLog::CurrentFile() const { return file_->CurrentPath(); }

}  // namespace tallyvane::app
