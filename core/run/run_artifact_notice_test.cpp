/*
 * Checks the notices against real files in a scratch folder, since Written decides on staleness by
 * looking at the disk. Failed and the text methods work from the values given to them, so their
 * tests need no file. The Romanian messages are compared in full, so a change of wording, spacing
 * or punctuation in Describe has to be made here too.
 */
#include "core/run/run_artifact_notice.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace tallyvane::run {
namespace {

namespace fs = std::filesystem;

class RunArtifactNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder name, so that tests of this fixture running at the
        // same time do not share files.
        dir_ = fs::temp_directory_path() /
               ("tv-notice-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, which would otherwise count as an
        // old file at the target.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string PathOf(const char* name, bool create) const {
        const auto path = dir_ / name;
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before its path is returned. With create false an existing file is not removed.
        if (create) std::ofstream(path) << "x";
        return path.string();
    }

    fs::path dir_;
};

TEST_F(RunArtifactNoticeTest, WrittenInPlaceIsNoProblem) {
    const auto target = PathOf("_Stare-generare.xlsx", true);
    const auto notice = RunArtifactNotice::Written(RunArtifactKind::StatusMatrix, target, target);
    EXPECT_FALSE(notice.IsProblem());
    EXPECT_FALSE(notice.stale_file_remains);
    EXPECT_EQ(notice.Describe(), "");
    EXPECT_EQ(notice.FileName(), "_Stare-generare.xlsx");
}

TEST_F(RunArtifactNoticeTest, PathsDifferingOnlyInCaseAreTheSame) {
    const auto target = PathOf("_Sinteza-inchidere.xlsx", true);
    // The upper-case file is never created: the match rests on the text of the paths. The target
    // does exist, yet it is not stale, because it counts as the file just written.
    const auto notice =
        RunArtifactNotice::Written(RunArtifactKind::ClosingDashboard, target, PathOf("_SINTEZA-INCHIDERE.XLSX", false));
    EXPECT_FALSE(notice.IsProblem());
    EXPECT_FALSE(notice.stale_file_remains);
}

TEST_F(RunArtifactNoticeTest, WrittenUnderAnotherName) {
    struct Case {
        bool old_file_present;
        std::string expected;
    };
    // The same write with and without an old file at the target; only the closing warning differs.
    const Case cases[] = {
        {true,
         "Fișierul _Note-contabile.xlsx nu a putut fi înlocuit (este deschis în Excel sau protejat la scriere). "
         "Rezultatul acestei rulări a fost salvat în _Note-contabile (2).xlsx. Atenție: _Note-contabile.xlsx "
         "rămâne cel de la o rulare anterioară."},
        {false,
         "Fișierul _Note-contabile.xlsx nu a putut fi înlocuit (este deschis în Excel sau protejat la scriere). "
         "Rezultatul acestei rulări a fost salvat în _Note-contabile (2).xlsx."},
    };
    for (const auto& c : cases) {
        const auto target = PathOf("_Note-contabile.xlsx", c.old_file_present);
        const auto notice = RunArtifactNotice::Written(RunArtifactKind::NoteCountDashboard, target,
                                                       PathOf("_Note-contabile (2).xlsx", true));
        EXPECT_TRUE(notice.IsProblem());
        EXPECT_EQ(notice.stale_file_remains, c.old_file_present);
        EXPECT_EQ(notice.Describe(), c.expected);
        // The first case leaves its target on disk, and the second, which creates none, would then
        // find it and be reported as stale.
        fs::remove(target);
    }
}

TEST_F(RunArtifactNoticeTest, NotWritten) {
    const std::string target = (dir_ / "_Activitate-utilizatori.csv").string();
    const auto fresh = RunArtifactNotice::Failed(RunArtifactKind::ActivityDashboard, target, false, "Disc plin.");
    EXPECT_TRUE(fresh.IsProblem());
    EXPECT_EQ(fresh.Describe(), "Fișierul _Activitate-utilizatori.csv nu a putut fi scris: Disc plin.");

    // No file exists at the target here: Failed takes the caller's flag as it is. With no error,
    // nothing follows the colon and its space, and the warning brings its own space, hence the two
    // in a row.
    const auto stale = RunArtifactNotice::Failed(RunArtifactKind::ActivityDashboard, target, true, std::nullopt);
    EXPECT_EQ(stale.Describe(),
              "Fișierul _Activitate-utilizatori.csv nu a putut fi scris:  Atenție: _Activitate-utilizatori.csv din "
              "folder este de la o rulare anterioară, nu de la aceasta.");
}

TEST_F(RunArtifactNoticeTest, EqualityAndLogText) {
    const auto a = RunArtifactNotice::Failed(RunArtifactKind::EmailSendLog, "/r/log.csv", false, "x");
    EXPECT_EQ(a, RunArtifactNotice::Failed(RunArtifactKind::EmailSendLog, "/r/log.csv", false, "x"));
    // Differs from the first notice in the stale flag alone, which is enough to make them unequal.
    EXPECT_NE(a, RunArtifactNotice::Failed(RunArtifactKind::EmailSendLog, "/r/log.csv", true, "x"));
    EXPECT_EQ(a.ToString(),
              "RunArtifactNotice { Kind = EmailSendLog, IntendedPath = /r/log.csv, WrittenPath = , "
              "StaleFileRemains = false, Error = x, IsProblem = true, FileName = log.csv }");
}

}  // namespace
}  // namespace tallyvane::run
