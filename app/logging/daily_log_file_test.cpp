/*
 * Writes events with made-up times into a temporary folder and compares the resulting file names,
 * bytes and sizes with fixed expectations. The date in an event's time picks the file, so a test
 * crosses midnight just by passing a later time. Name and line formatting are checked through
 * static functions, the rest through Write, Close and CurrentPath. Several tests read a file while
 * its log is still open, which works only if a line has reached the file when Write returns.
 */
#include "app/logging/daily_log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

#include "testing/files/temp_folder_test.h"

namespace tallyvane::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono;

//! Local time is UTC in these tests, so that times and dates read the same everywhere.
class DailyLogFileTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const char* zone = std::getenv("TZ");
        // The value is copied because the setenv below may invalidate what getenv returned.
        // Nullopt keeps "not set" apart from "set but empty", which TearDown has to restore
        // differently.
        previous_zone_ = zone != nullptr ? std::optional<std::string>(zone) : std::nullopt;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    void TearDown() override {
        if (previous_zone_) {
            ::setenv("TZ", previous_zone_->c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
        TempFolderTest::TearDown();
    }

    static system_clock::time_point At(int year, unsigned month, unsigned day, int hour = 12, int minute = 0,
                                       int millisecond = 0) {
        // sys_days counts in UTC, which is local time here. The sixth argument is milliseconds, so
        // At(2025, 1, 31, 14, 5, 42) is 14:05:00.042 and a caller adds seconds itself.
        return sys_days{std::chrono::year{year} / month / day} + hours{hour} + minutes{minute} +
               milliseconds{millisecond};
    }
    std::optional<std::string> previous_zone_;
};

TEST(DailyLogFileNames, NamesAndTheirPattern) {
    EXPECT_EQ(DailyLogFile::FileName(2025y / 1 / 31, 0), "Tallyvane-20250131.log");
    EXPECT_EQ(DailyLogFile::FileName(2025y / 12 / 1, 7), "Tallyvane-20251201_007.log");
    // Each near miss breaks one part of the pattern, such as seven date digits, a two-digit
    // sequence, a dash for the underscore or something after the extension.
    const struct {
        const char* name;
        bool matches;
    } cases[] = {
        {"Tallyvane-20250131.log", true},
        {"Tallyvane-20250131_001.log", true},
        {"Tallyvane-2025013.log", false},
        {"Tallyvane-20250131_01.log", false},
        {"Tallyvane-20250131-001.log", false},
        {"tallyvane-20250131.log", false},
        {"crash-20250131-101010-abcdef12.log", false},
        {"Tallyvane-20250131.log.bak", false},
        {"Tallyvane-2025013a.log", false},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyLogFile::IsLogFileName(c.name), c.matches) << c.name;
}

TEST_F(DailyLogFileTest, LineFormat) {
    EXPECT_EQ(DailyLogFile::FormatLine(At(2025, 1, 31, 14, 5, 42) + seconds{9}, "INF", "Tallyvane.Data.X", "Gata"),
              "2025-01-31 14:05:09.042 [INF] Tallyvane.Data.X Gata\r\n");
    // An empty source keeps its separating blank, hence the two spaces before "a". A lone \n and a
    // ready \r\n both come out as one \r\n.
    EXPECT_EQ(DailyLogFile::FormatLine(At(2025, 1, 31), "WRN", "", "a\nb\r\nc"),
              "2025-01-31 12:00:00.000 [WRN]  a\r\nb\r\nc\r\n");
}

TEST_F(DailyLogFileTest, OneFileADayStartedAtTheFirstEventAfterMidnight) {
    DailyLogFile log({.folder = dir_});
    // The day comes from an event, so there is no path before the first Write.
    EXPECT_EQ(log.CurrentPath(), std::nullopt);
    log.Write(At(2025, 3, 1, 23, 59), "INF", "S", "before");
    // Midnight itself belongs to the new day.
    log.Write(At(2025, 3, 2, 0, 0), "INF", "S", "after");
    log.Write(At(2025, 3, 2, 10, 0), "DBG", "S", "later");
    EXPECT_EQ(log.CurrentPath(), dir_ / "Tallyvane-20250302.log");
    EXPECT_EQ(testing::ReadAll(dir_ / "Tallyvane-20250301.log"), "2025-03-01 23:59:00.000 [INF] S before\r\n");
    EXPECT_EQ(testing::ReadAll(dir_ / "Tallyvane-20250302.log"),
              "2025-03-02 00:00:00.000 [INF] S after\r\n2025-03-02 10:00:00.000 [DBG] S later\r\n");
}

TEST_F(DailyLogFileTest, AStartLaterTheSameDayAppends) {
    {
        // The inner scope ends the first log before the second one opens the file; a file still
        // held would lead to a sequence number instead of an append.
        DailyLogFile log({.folder = dir_});
        log.Write(At(2025, 3, 1, 8), "INF", "S", "first run");
    }
    DailyLogFile log({.folder = dir_});
    log.Write(At(2025, 3, 1, 9), "INF", "S", "second run");
    EXPECT_EQ(testing::ReadAll(dir_ / "Tallyvane-20250301.log"),
              "2025-03-01 08:00:00.000 [INF] S first run\r\n2025-03-01 09:00:00.000 [INF] S second run\r\n");
}

TEST_F(DailyLogFileTest, ADayFileHeldByAnotherProcessGetsASequenceNumber) {
    const fs::path held = dir_ / "Tallyvane-20250301.log";
    // An flock lock belongs to the open file description, so this descriptor conflicts with the
    // log's own even inside one process and can play the other program.
    const int other = ::open(held.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    {
        DailyLogFile log({.folder = dir_});
        log.Write(At(2025, 3, 1), "INF", "S", "mine");
        EXPECT_EQ(log.CurrentPath(), dir_ / "Tallyvane-20250301_001.log");
    }
    ::close(other);
    EXPECT_EQ(testing::ReadAll(held), "");
    EXPECT_EQ(testing::ReadAll(dir_ / "Tallyvane-20250301_001.log"), "2025-03-01 12:00:00.000 [INF] S mine\r\n");
}

TEST_F(DailyLogFileTest, KeepsTheThirtyNewestFiles) {
    // With the extra file for the 31st there are 32 logs, and the write below makes 33. The three
    // oldest, 1 to 3 December, have to go, which leaves 4 December as the oldest of 30.
    for (int day = 1; day <= 31; ++day) std::ofstream(dir_ / DailyLogFile::FileName(2024y / 12 / day, 0)) << "old";
    std::ofstream(dir_ / DailyLogFile::FileName(2024y / 12 / 31, 1)) << "old";
    std::ofstream(dir_ / "crash-20241201-101010-abcdef12.log") << "kept";
    std::ofstream(dir_ / "notes.txt") << "kept";
    DailyLogFile log({.folder = dir_});
    log.Write(At(2025, 1, 1), "INF", "S", "new year");
    const auto names = testing::FolderNames(dir_);
    EXPECT_EQ(std::count_if(names.begin(), names.end(), DailyLogFile::IsLogFileName), 30);
    EXPECT_TRUE(fs::exists(dir_ / "Tallyvane-20250101.log"));
    EXPECT_TRUE(fs::exists(dir_ / "Tallyvane-20241231_001.log"));
    EXPECT_TRUE(fs::exists(dir_ / "Tallyvane-20241204.log"));
    EXPECT_FALSE(fs::exists(dir_ / "Tallyvane-20241203.log"));
    EXPECT_TRUE(fs::exists(dir_ / "crash-20241201-101010-abcdef12.log"));
    EXPECT_TRUE(fs::exists(dir_ / "notes.txt"));
}

TEST_F(DailyLogFileTest, EventsBeyondTheSizeLimitAreDroppedUntilTheNextFile) {
    DailyLogFile log({.folder = dir_, .size_limit = 100});
    const std::string message(40, 'x');
    // A line takes 74 bytes: 23 for the time, 7 for the level with its blanks, 2 for the source,
    // 40 for the message and 2 for the line end. A second would make 148, past 100, so it is
    // dropped whole rather than cut.
    for (int i = 0; i < 5; ++i) log.Write(At(2025, 3, 1), "INF", "S", message);
    log.Write(At(2025, 3, 2), "INF", "S", message);
    EXPECT_EQ(fs::file_size(dir_ / "Tallyvane-20250301.log"), 74u);
    EXPECT_EQ(fs::file_size(dir_ / "Tallyvane-20250302.log"), 74u);
}

TEST_F(DailyLogFileTest, AClosedLogWritesNothingAndHoldsNoFile) {
    DailyLogFile log({.folder = dir_});
    log.Write(At(2025, 3, 1), "INF", "S", "one");
    log.Close();
    log.Write(At(2025, 3, 1), "INF", "S", "two");
    // Not even a new day opens a file after Close.
    log.Write(At(2025, 3, 2), "INF", "S", "three");
    EXPECT_EQ(log.CurrentPath(), std::nullopt);
    EXPECT_EQ(testing::FolderNames(dir_), std::vector<std::string>{"Tallyvane-20250301.log"});
    // Nobody holds the file any more.
    const int fd = ::open((dir_ / "Tallyvane-20250301.log").c_str(), O_RDONLY);
    // LOCK_NB makes a lock that is still held fail at once instead of hanging the test.
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST_F(DailyLogFileTest, AFolderThatCannotBeUsedLosesEventsWithoutFailing) {
    std::ofstream(dir_ / "file") << "x";
    // A regular file stands where the parent folder should be, so creating the folder fails for
    // every account, which missing permissions would not ensure for root.
    DailyLogFile log({.folder = dir_ / "file" / "logs"});
    log.Write(At(2025, 3, 1), "INF", "S", "lost");
    EXPECT_EQ(log.CurrentPath(), std::nullopt);
}

}  // namespace
}  // namespace tallyvane::app
