#include "core/output/files/replaceable_file.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "core/output/files/appended_file.h"
#include "core/output/files/lock_aware_file.h"
#include "platform/file_lock_probe.h"
#include "testing/files/small_file_system.h"
#include "testing/files/temp_folder_test.h"
#include "testing/files/unwritable_folder.h"

namespace tallyvane::output {
namespace {

using platform::FileLockProbe;
using testing::ReadAll;
using testing::Writes;

class ReplaceableFileTest : public testing::TempFolderTest {};

TEST_F(ReplaceableFileTest, ReplaceableFileReplacesWholeOrFallsBackOrReportsFailure) {
    const auto target = dir_ / "_Stare-generare.xlsx";
    std::filesystem::path seen;
    auto outcome = ReplaceableFile::Write(target, [&](const std::filesystem::path& p) {
        seen = p;
        Writes("new")(p);
    });
    EXPECT_EQ(seen.parent_path(), dir_);
    EXPECT_TRUE(seen.filename().string().starts_with("_Stare-generare.tmp-"));
    EXPECT_EQ(seen.extension(), ".xlsx");
    EXPECT_EQ(seen.stem().string().size(), std::string("_Stare-generare.tmp-").size() + 8);
    EXPECT_EQ(outcome.written, target);
    EXPECT_EQ(ReadAll(target), "new");

    // A failing write leaves the old file and no temporary behind.
    outcome = ReplaceableFile::Write(target, [&](const std::filesystem::path& p) {
        Writes("half")(p);
        throw std::runtime_error("boom");
    });
    EXPECT_FALSE(outcome.written.has_value());
    EXPECT_TRUE(outcome.target_exists);
    EXPECT_EQ(outcome.error, "boom");
    EXPECT_EQ(ReadAll(target), "new");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);

    // A target held open stays; this run's content goes to the time-stamped name.
    auto viewer = FileLockProbe::TryHold(target);
    outcome = ReplaceableFile::Write(target, Writes("newer"));
    ASSERT_TRUE(outcome.written.has_value());
    const std::filesystem::path fallback(*outcome.written);
    EXPECT_NE(fallback, target);
    EXPECT_TRUE(fallback.filename().string().starts_with("_Stare-generare-"));
    EXPECT_EQ(fallback.stem().string().size(), std::string("_Stare-generare-").size() + 6);
    EXPECT_EQ(ReadAll(fallback), "newer");
    EXPECT_EQ(ReadAll(target), "new");
}

//! The temporary file is made here, empty and new, before the content goes
//! in, each call under a name of its own.
TEST_F(ReplaceableFileTest, TheTemporaryFileIsCreatedNewUnderANameOfItsOwn) {
    const auto target = dir_ / "_Sinteza-inchidere.csv";
    const auto first = ReplaceableFile::CreateTemporary(target);
    const auto second = ReplaceableFile::CreateTemporary(target);
    EXPECT_NE(first, second);
    for (const auto& made : {first, second}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(made)));
        EXPECT_EQ(std::filesystem::file_size(made), 0u);
    }
    std::uintmax_t seen_size = 1;
    const auto outcome = ReplaceableFile::Write(target, [&](const std::filesystem::path& p) {
        seen_size = std::filesystem::file_size(p);
        Writes("x")(p);
    });
    EXPECT_EQ(seen_size, 0u);
    EXPECT_EQ(outcome.written, target);
}

//! A folder where nothing can be created fails the write before the content
//! is made, and the old file stays; the user reads which file could not be
//! written where, and why, in Romanian.
TEST_F(ReplaceableFileTest, AFolderThatRefusesTheTemporaryFileKeepsTheOldOne) {
    const auto closed = dir_ / "inchis";
    std::filesystem::create_directories(closed);
    Writes("old")(closed / "_Note-contabile.csv");
    std::optional<ReplaceableFile::Outcome> refused;
    bool called = false;
    {
        const testing::UnwritableFolder unwritable(closed);
        if (!unwritable.Refuses()) GTEST_SKIP() << "no way to make a folder unwritable for this account";
        refused = ReplaceableFile::Write(closed / "_Note-contabile.csv", [&](const auto&) { called = true; });
    }
    EXPECT_FALSE(called);
    EXPECT_FALSE(refused->written.has_value());
    EXPECT_TRUE(refused->target_exists);
    EXPECT_EQ(refused->error, "Fișierul „_Note-contabile.csv” nu a putut fi scris în folderul „" + closed.string() +
                                  "”: " + (::geteuid() == 0 ? "operație nepermisă." : "acces refuzat."));
    EXPECT_EQ(ReadAll(closed / "_Note-contabile.csv"), "old");
}

//! A disk that fills up while a file is written: whatever the writer made of
//! the failure (an error that names the cause, or a library's own words), the
//! user reads that the disk is full, the previous file stays and nothing half
//! written is left; the lock-aware report writer takes the same path.
TEST_F(ReplaceableFileTest, AFullDiskLeavesThePreviousFileAndSaysTheDiskIsFull) {
    const testing::SmallFileSystem small(dir_ / "mic", 256 * 1024);
    if (!small.Mounted()) GTEST_SKIP() << "mounting a small file system needs the rights of root";
    const auto target = small.Path() / "Jurnal.json";
    Writes("{\"ieri\":1}")(target);
    small.FillLeaving("umplutura", 16 * 1024);
    const std::string big(128 * 1024, 'r');
    const std::pair<const char*, ReplaceableFile::WriteProcedure> writers[] = {
        {"error with its cause",
         [&](const std::filesystem::path& p) {
             std::FILE* file = std::fopen(p.c_str(), "wb");
             const bool whole = std::fwrite(big.data(), 1, big.size(), file) == big.size();
             const int error = errno;
             std::fclose(file);
             if (!whole)
                 throw std::filesystem::filesystem_error("cannot write", p,
                                                         std::error_code(error, std::generic_category()));
         }},
        {"the library's own words",
         [&](const std::filesystem::path& p) {
             std::ofstream out(p, std::ios::binary);
             out << big;
             out.close();
             if (!out) throw std::runtime_error("zip archive error");
         }},
    };
    const auto expect_full = [&](const std::function<void()>& write) {
        try {
            write();
            ADD_FAILURE() << "the write succeeded on a full disk";
        } catch (const DiskFullException& e) {
            EXPECT_EQ(std::string(e.what()), ReplaceableFile::DiskFullMessage(target));
            EXPECT_EQ(std::string(e.what()).rfind("Discul este plin: fișierul „Jurnal.json”", 0), 0u) << e.what();
        }
        EXPECT_EQ(ReadAll(target), "{\"ieri\":1}");
        EXPECT_EQ(testing::FolderNames(small.Path()), (std::vector<std::string>{"Jurnal.json", "umplutura"}));
    };
    for (const auto& [name, writer] : writers) {
        SCOPED_TRACE(name);
        expect_full([&] { ReplaceableFile::WriteWhole(target, writer); });
        expect_full([&] { LockAwareFile::Write(target, writer); });
        const auto outcome = ReplaceableFile::Write(target, writer);
        EXPECT_FALSE(outcome.written.has_value());
        EXPECT_EQ(outcome.error, ReplaceableFile::DiskFullMessage(target));
    }
    // A log that only grows keeps its whole lines when an append is cut short.
    const auto log = small.Path() / "_manifest.jsonl";
    std::filesystem::remove(target);
    AppendedFile::Append(log, "{\"a\":1}\r\n", "the run manifest", std::chrono::milliseconds(100), {});
    EXPECT_THROW(AppendedFile::Append(log, big, "the run manifest", std::chrono::milliseconds(100), {}),
                 std::filesystem::filesystem_error);
    EXPECT_EQ(ReadAll(log), "{\"a\":1}\r\n");
}

//! The content is on the disk before it takes the target's name, and a
//! folder that went away while the file was made fails without a trace.
TEST_F(ReplaceableFileTest, ALostFolderFailsTheWriteAndLeavesNothing) {
    const auto folder = dir_ / "pierdut";
    std::filesystem::create_directories(folder);
    EXPECT_THROW(ReplaceableFile::WriteWhole(folder / "Balanta.csv",
                                             [&](const std::filesystem::path& p) {
                                                 Writes("a;b\r\n")(p);
                                                 std::filesystem::remove_all(folder);
                                             }),
                 std::filesystem::filesystem_error);
    EXPECT_FALSE(std::filesystem::exists(folder));
}

}  // namespace
}  // namespace tallyvane::output
