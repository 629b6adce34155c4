/*
 * Exercises the fallback to the " (2)" name with real files in a temporary folder, where a hold
 * taken through FileLockProbe plays the part of the viewer. It also pins the exact user message
 * and shows that failures other than a held file pass through unchanged.
 */
#include "core/output/files/lock_aware_file.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "testing/files/temp_folder_test.h"

#include "platform/file_lock_probe.h"

namespace tallyvane::output {
namespace {

using testing::ReadAll;
using testing::Writes;

using platform::FileLockProbe;

class FileSafetyTest : public testing::TempFolderTest {};

TEST_F(FileSafetyTest, SuffixedPathAndLockedMessage) {
    EXPECT_EQ(LockAwareFile::SuffixedPath("/r/Jurnal.pdf"), std::filesystem::path("/r/Jurnal (2).pdf"));
    EXPECT_EQ(LockAwareFile::SuffixedPath("Jurnal.pdf"), std::filesystem::path("Jurnal (2).pdf"));
    // A dot inside the name stays in the stem, so the suffix lands before the last extension only.
    EXPECT_EQ(LockAwareFile::SuffixedPath("/r/A.B_2024.xlsx"), std::filesystem::path("/r/A.B_2024 (2).xlsx"));
    EXPECT_EQ(LockAwareFile::LockedMessage("/r/Jurnal.pdf"),
              "Fișierul „Jurnal.pdf” este deschis în altă aplicație (de ex. vizualizatorul PDF/Excel) și nu a putut "
              "fi suprascris. Închideți-l și rulați din nou.");
}

TEST_F(FileSafetyTest, HeldTargetIsWrittenUnderTheSuffixedNameAndBothHeldFails) {
    const auto target = dir_ / "Jurnal.xlsx";
    EXPECT_EQ(LockAwareFile::Write(target, Writes("one")), target);
    EXPECT_EQ(ReadAll(target), "one");
    EXPECT_FALSE(LockAwareFile::IsLocked(target));

    // The hold lasts while this variable lives, so the target stays held for all the writes below.
    auto viewer = FileLockProbe::TryHold(target);
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(LockAwareFile::IsLocked(target));
    EXPECT_EQ(LockAwareFile::Write(target, Writes("two")), dir_ / "Jurnal (2).xlsx");
    // The held file must keep its old content; only the suffixed one receives "two".
    EXPECT_EQ(ReadAll(target), "one");
    EXPECT_EQ(ReadAll(dir_ / "Jurnal (2).xlsx"), "two");
    // A " (2)" left from before is simply overwritten.
    EXPECT_EQ(LockAwareFile::Write(target, Writes("three")), dir_ / "Jurnal (2).xlsx");
    EXPECT_EQ(ReadAll(dir_ / "Jurnal (2).xlsx"), "three");

    // With both names held, Place has no name left and must throw.
    auto second_viewer = FileLockProbe::TryHold(dir_ / "Jurnal (2).xlsx");
    ASSERT_TRUE(second_viewer);
    try {
        LockAwareFile::Write(target, Writes("four"));
        FAIL() << "expected a locked-file failure";
    } catch (const LockedFileException& e) {
        // The message names the file that was asked for, not the suffixed one.
        EXPECT_EQ(std::string(e.what()), LockAwareFile::LockedMessage(target));
        EXPECT_TRUE(LockAwareFile::IsFileLockedException(e));
    }
}

TEST_F(FileSafetyTest, OtherFailuresPropagateWithoutTryingTheSuffixedName) {
    int calls = 0;
    EXPECT_THROW(LockAwareFile::Write(dir_ / "x.csv",
                                      [&](const std::filesystem::path&) {
                                          // Throwing here fails the temporary's stage, before
                                          // Place looks at any name; one call shows that the
                                          // procedure is not retried for the suffixed name.
                                          ++calls;
                                          throw std::runtime_error("disk full");
                                      }),
                 std::runtime_error);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x (2).csv"));
    // std::runtime_error is the base of LockedFileException, so this shows that the derived type
    // is what counts.
    EXPECT_FALSE(LockAwareFile::IsFileLockedException(std::runtime_error("x")));
}

}  // namespace
}  // namespace tallyvane::output
