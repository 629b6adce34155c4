/*
 * Appends log events to a file per local day, moving to another file when an event's date differs
 * from the current one. Write formats the line, then under the mutex lets OpenFor switch files if
 * needed and writes the bytes. OpenFor claims a file with an exclusive lock, takes its present
 * size as the starting count, and has DeleteOldFiles prune the folder. The descriptor, date, path
 * and size are guarded by that mutex; OpenFor, CloseFile and DeleteOldFiles do not lock it
 * themselves and rely on the caller holding it.
 */
#include "app/logging/daily_log_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

namespace tallyvane::app {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "Tallyvane-";
constexpr std::string_view kExtension = ".log";

std::tm LocalTime(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    return local;
}

std::chrono::year_month_day LocalDate(std::chrono::system_clock::time_point time) {
    const std::tm local = LocalTime(time);
    // std::tm counts years from 1900 and months from 0, hence the two offsets.
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

DailyLogFile::DailyLogFile(Options options) : options_(std::move(options)) {}

DailyLogFile::~DailyLogFile() { Close(); }

std::string DailyLogFile::FileName(std::chrono::year_month_day date, int sequence) {
    std::string name = fmt::format("{}{:04}{:02}{:02}", kPrefix, static_cast<int>(date.year()),
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    if (sequence > 0) name += fmt::format("_{:03}", sequence);
    return name + std::string(kExtension);
}

bool DailyLogFile::IsLogFileName(std::string_view name) {
    if (!name.starts_with(kPrefix) || !name.ends_with(kExtension)) return false;
    name.remove_prefix(kPrefix.size());
    name.remove_suffix(kExtension.size());
    // What is left is either the 8 date digits or 12 characters: date, underscore and three
    // digits, as in "20250131_001". Names of another shape are never candidates for deletion.
    if (name.size() == 8) return AllDigits(name);
    return name.size() == 12 && AllDigits(name.substr(0, 8)) && name[8] == '_' && AllDigits(name.substr(9));
}

std::string DailyLogFile::FormatLine(std::chrono::system_clock::time_point time, std::string_view level,
                                     std::string_view source, std::string_view message) {
    const std::tm local = LocalTime(time);
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
    // An empty source still leaves its separator, so "[INF]" is then followed by two blanks.
    std::string line = fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03} [{}] {} ", local.tm_year + 1900,
                                   local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                                   milliseconds < 0 ? milliseconds + 1000 : milliseconds, level, source);
    line.reserve(line.size() + message.size() + 2);
    for (std::size_t i = 0; i < message.size(); ++i) {
        if (message[i] == '\n' && (i == 0 || message[i - 1] != '\r')) line += '\r';
        line += message[i];
    }
    line += "\r\n";
    return line;
}

void DailyLogFile::Write(std::chrono::system_clock::time_point time, std::string_view level, std::string_view source,
                         std::string_view message) noexcept {
    try {
        const std::string line = FormatLine(time, level, source, message);
        std::lock_guard lock(mutex_);
        // Checked under the lock, so an event that was waiting while Close ran cannot open a file
        // again.
        if (closed_) return;
        const auto date = LocalDate(time);
        // Any change of date switches files, also to an earlier day if an event carries an older
        // time.
        if (!date_ || *date_ != date) OpenFor(date);
        // A line is dropped whole, not cut: with a limit of 100 and 90 bytes used, a line of 11 is
        // dropped while a later one of 10 still fits.
        if (fd_ < 0 || size_ + line.size() > options_.size_limit) return;
        std::string_view rest = line;
        while (!rest.empty()) {
            const ssize_t written = ::write(fd_, rest.data(), rest.size());
            if (written < 0) {
                if (errno == EINTR) continue;
                return;
            }
            // write may take only part of the bytes; the loop goes on with the rest, and the size
            // counts what was really written.
            rest.remove_prefix(static_cast<std::size_t>(written));
            size_ += static_cast<std::uint64_t>(written);
        }
    } catch (...) {
        // A log that cannot be written is given up on for this event.
    }
}

void DailyLogFile::Close() noexcept {
    std::lock_guard lock(mutex_);
    closed_ = true;
    CloseFile();
}

std::optional<fs::path> DailyLogFile::CurrentPath() const {
    std::lock_guard lock(mutex_);
    // The descriptor decides, since path_ keeps its last value after the file is closed.
    if (fd_ < 0) return std::nullopt;
    return path_;
}

void DailyLogFile::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void DailyLogFile::OpenFor(std::chrono::year_month_day date) {
    CloseFile();
    // Set before any attempt, so a day whose files cannot be opened is not tried again at every
    // event.
    date_ = date;
    std::error_code error;
    // An error here is not looked at; if the folder is missing, the opens below fail and no file
    // is open for the day.
    fs::create_directories(options_.folder, error);
    for (int sequence = 0; sequence <= kMaxSequence; ++sequence) {
        const fs::path path = options_.folder / FileName(date, sequence);
        // O_APPEND continues an existing file after a restart, O_CLOEXEC keeps programs started
        // later from inheriting the descriptor and its lock, and O_NOFOLLOW makes a symbolic link
        // count as a failed attempt.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // Another process writes this file: take the next sequence number.
            ::close(fd);
            continue;
        }
        struct stat status {};
        // Starts from the bytes already there, so the size limit holds for the file and not just
        // for this run.
        size_ = ::fstat(fd, &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
        fd_ = fd;
        path_ = path;
        // Must come after path_ is set, because the pruning uses it to spare the file just opened.
        DeleteOldFiles();
        return;
    }
}

void DailyLogFile::DeleteOldFiles() const {
    std::error_code error;
    std::vector<std::string> names;
    for (fs::directory_iterator it(options_.folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (IsLogFileName(name)) names.push_back(name);
    }
    if (names.size() <= static_cast<std::size_t>(options_.retained_files)) return;
    // The date and the sequence number sort as text: the base name (".log") before "_001".
    std::sort(names.begin(), names.end(), std::greater<>());
    // Newest names come first, so with 32 names and 30 retained, the entries at 30 and 31 go.
    for (std::size_t i = static_cast<std::size_t>(options_.retained_files); i < names.size(); ++i) {
        // The open file can sort among the oldest when an event carries an old date; it is kept
        // even then.
        if (options_.folder / names[i] == path_) continue;
        fs::remove(options_.folder / names[i], error);
    }
}

}  // namespace tallyvane::app
