#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tallyvane::app {

//! The program's daily log file: "Tallyvane-yyyyMMdd.log" in the log folder, a new file at the first
//! event after local midnight, the 30 newest files of that pattern kept. The file belongs to one
//! process (an exclusive lock): when another process holds the day's file, "_001", "_002" ... goes
//! before ".log". Each event is written through at once; events past 1 GiB in one file are dropped
//! until the next file starts. Write failures are absorbed: logging never stops the program.
class DailyLogFile {
public:
    static constexpr int kRetainedFiles = 30;
    static constexpr std::uint64_t kSizeLimit = 1073741824;
    //! Sequence numbers tried for one day before events are dropped until the next day.
    static constexpr int kMaxSequence = 99;

    struct Options {
        std::filesystem::path folder;
        int retained_files = kRetainedFiles;
        std::uint64_t size_limit = kSizeLimit;
    };

    explicit DailyLogFile(Options options);
    ~DailyLogFile();
    DailyLogFile(const DailyLogFile&) = delete;
    DailyLogFile& operator=(const DailyLogFile&) = delete;

    //! Writes one event as its line. `level` is the three-letter code ("INF"); `source` the logging
    //! category, may be empty. Never throws.
    void Write(std::chrono::system_clock::time_point time, std::string_view level, std::string_view source,
               std::string_view message) noexcept;
    //! Closes the file for good: later events are dropped.
    void Close() noexcept;
    //! The file now open, if any.
    std::optional<std::filesystem::path> CurrentPath() const;

    //! "2025-01-31 14:05:09.042 [INF] Source Message" and CR LF, the time in local time; line feeds
    //! inside the message become CR LF too.
    static std::string FormatLine(std::chrono::system_clock::time_point time, std::string_view level,
                                  std::string_view source, std::string_view message);
    //! "Tallyvane-20250131.log", or "Tallyvane-20250131_001.log" for sequence 1.
    static std::string FileName(std::chrono::year_month_day date, int sequence);
    //! True for a name FileName can give.
    static bool IsLogFileName(std::string_view name);

private:
    void OpenFor(std::chrono::year_month_day date);
    void CloseFile();
    void DeleteOldFiles() const;

    const Options options_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    bool closed_ = false;
    std::optional<std::chrono::year_month_day> date_;  //!< the day the open (or failed) file is for
    std::filesystem::path path_;
    std::uint64_t size_ = 0;
};

}  // namespace tallyvane::app
