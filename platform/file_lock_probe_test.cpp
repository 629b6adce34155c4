/*
 * Tries FileLockProbe on a real file, first against holds of this same process, then against a
 * forked child that takes one kind of lock at a time. Each test gets its own folder with one small
 * file in it, removed again at the end.
 */
#include "platform/file_lock_probe.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

namespace tallyvane::platform {
namespace {

class FileLockProbeTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            std::filesystem::temp_directory_path() / ("tv-lock-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        file_ = dir_ / "Jurnal.xlsx";
        std::ofstream(file_) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;
    std::filesystem::path file_;
};

TEST_F(FileLockProbeTest, MissingOrFreeFileIsNotHeld) {
    EXPECT_FALSE(FileLockProbe::IsHeld(dir_ / "missing.pdf"));
    EXPECT_FALSE(FileLockProbe::IsHeld(file_));
}

TEST_F(FileLockProbeTest, OwnHoldExcludesEveryOtherHolderUntilReleased) {
    {
        auto hold = FileLockProbe::TryHold(file_);
        ASSERT_TRUE(hold.has_value());
        EXPECT_TRUE(FileLockProbe::IsHeld(file_));
        // This opens the file anew, and both kinds of lock belong to the open file description, so
        // the two attempts conflict although one process makes them.
        EXPECT_FALSE(FileLockProbe::TryHold(file_).has_value());
        // A move keeps the claim.
        auto moved = std::move(*hold);
        EXPECT_TRUE(FileLockProbe::IsHeld(file_));
    }
    // At the end of the block `moved` closes the descriptor, which drops both locks; the emptied
    // `hold` has -1 and closes nothing.
    EXPECT_FALSE(FileLockProbe::IsHeld(file_));
    EXPECT_TRUE(FileLockProbe::TryHold(file_).has_value());
}

TEST_F(FileLockProbeTest, TryHoldCreatesAMissingFile) {
    const auto fresh = dir_ / "nou.csv";
    ASSERT_TRUE(FileLockProbe::TryHold(fresh).has_value());
    EXPECT_TRUE(std::filesystem::exists(fresh));
}

// Another program taking either kind of lock: a child process holds it while
// the parent probes.
TEST_F(FileLockProbeTest, LocksOfOtherProgramsCount) {
    for (const bool posix_kind : {true, false}) {
        // `ready` tells the parent that the lock is taken, `release` tells the child that it may
        // go. Without them the probe could run before the lock exists or after it is gone.
        int ready[2];
        int release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int fd = ::open(file_.c_str(), O_RDWR);
            int ok = 0;
            if (posix_kind) {
                // Start and length stay 0, which covers the whole file. This kind belongs to the
                // process, yet it conflicts with the per-description locks the probe asks about.
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                ok = ::fcntl(fd, F_SETLK, &lock);
            } else {
                ok = ::flock(fd, LOCK_EX);
            }
            // A failed open is reported here too: locking descriptor -1 fails, and the parent
            // reads 'n'.
            char byte = ok == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ASSERT_EQ(byte, 'y');
        EXPECT_TRUE(FileLockProbe::IsHeld(file_)) << (posix_kind ? "fcntl" : "flock");
        EXPECT_FALSE(FileLockProbe::TryHold(file_).has_value());
        (void)!::write(release[1], &byte, 1);
        ::waitpid(child, nullptr, 0);
        // The child's exit releases its lock, so this may be asked only after waitpid has
        // returned.
        EXPECT_FALSE(FileLockProbe::IsHeld(file_));
        for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
    }
}

}  // namespace
}  // namespace tallyvane::platform
