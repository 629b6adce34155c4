/*
 * Runs the archive rules on small files written to a temporary folder: bare backups, zips with
 * none, one or two backups, a zip cut in half and one with a forged size. The backup bytes carry a
 * real header followed by filler, so the same content serves for listing, header reading and
 * extraction. Refusals are compared as whole texts, because the user sees them.
 */
#include "core/sagaweb/saga_web_archive.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/common/operation_canceled.h"
#include "core/sagaweb/store_errors.h"
#include "testing/files/temp_folder_test.h"
#include "testing/sagaweb/saga_web_backup.h"

namespace tallyvane::sagaweb {
namespace {

using testing::SagaWebBackup;

//! The first bytes of a backup taken on 5 March 2024 at 09:07 from /srv/data/12345678/CONT_BAZA.FDB.
std::string BackupBytes(std::size_t total = 4096) {
    // The length is given because a string made from the literal alone would end at the zero byte
    // and be empty.
    std::string bytes("\x00", 1);
    // An attribute is its number, one byte of length and the data, so the data may have at most
    // 255 bytes. The date below becomes 1, 24 and its 24 characters.
    const auto attribute = [&bytes](char number, std::string_view data) {
        bytes += number;
        bytes += static_cast<char>(data.size());
        bytes += data;
    };
    attribute(1, "Tue Mar  5 09:07:00 2024");
    // Again with a length, for the zeros inside. The bytes are a little-endian 10, the format the
    // tests expect back.
    attribute(2, std::string_view("\x0A\x00\x00\x00", 4));
    attribute(7, "/srv/data/12345678/CONT_BAZA.FDB");
    bytes += '\0';
    // Fills up with 'd', or cuts. The header takes 68 bytes, so a smaller `total` would damage it.
    bytes.resize(total, 'd');
    return bytes;
}

class SagaWebArchiveTest : public testing::TempFolderTest {
protected:
    // `name` may contain folders. The temporary stream is closed at the end of its statement, so
    // the bytes are in the file before the path is returned.
    std::filesystem::path File(const std::string& name, const std::string& bytes) {
        const auto path = dir_ / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // `entries` are names inside the zip; the contents come from numbered files beside it,
    // content/0, content/1 and so on. That lets an entry have a name such as "a/x.fbk" without a
    // file of that name on disk.
    std::filesystem::path Archive(const std::string& name, const std::vector<std::string>& entries) {
        std::vector<std::pair<std::string, std::filesystem::path>> files;
        for (const auto& entry : entries)
            files.emplace_back(entry, File("content/" + std::to_string(files.size()), BackupBytes()));
        const auto zip = dir_ / name;
        SagaWebBackup::Zip(zip, files);
        return zip;
    }
    // Returns an empty text when nothing is refused, which then fails the comparison in the test.
    // Exceptions of another type pass through and fail it as well.
    static std::string Refusal(const std::filesystem::path& path) {
        try {
            SagaWebArchive::Describe(path);
        } catch (const SagaWebImportException& error) {
            EXPECT_EQ(error.Reason(), models::FailureReason::SnapshotRestoreFailed);
            return error.what();
        }
        return "";
    }
};

TEST_F(SagaWebArchiveTest, CandidateExtensions) {
    for (const auto& [path, expected] : std::initializer_list<std::pair<const char*, bool>>{{"/d/a.zip", true},
                                                                                            {"a.ZIP", true},
                                                                                            {"a.Fbk", true},
                                                                                            {"a.zipx", false},
                                                                                            {"a.fb", false},
                                                                                            {"a", false},
                                                                                            {"/d.zip/a", false},
                                                                                            {".zip", true}}) {
        EXPECT_EQ(SagaWebArchive::HasCandidateExtension(path), expected) << path;
    }
    EXPECT_TRUE(SagaWebArchive::IsBareBackup("x.FBK"));
    EXPECT_FALSE(SagaWebArchive::IsBareBackup("x.zip"));
}

TEST_F(SagaWebArchiveTest, TheOneBackupOfAnArchive) {
    // The text file is not counted, and the backup keeps its folder in `entry_name`.
    const auto nested = Archive("nested.zip", {"readme.txt", "export/FIRMA_12345678_FB3.FBK"});
    const BackupEntry entry = SagaWebArchive::Describe(nested);
    EXPECT_EQ(entry.entry_name, "export/FIRMA_12345678_FB3.FBK");
    EXPECT_EQ(entry.length, 4096);
    EXPECT_TRUE(entry.entry_time);
    const GbakHeader header = SagaWebArchive::ReadHeader(nested);
    EXPECT_EQ(header.format, 10);
    EXPECT_EQ(header.source_path, "/srv/data/12345678/CONT_BAZA.FDB");

    EXPECT_EQ(SagaWebArchive::Describe(Archive("upper.zip", {".FBK"})).entry_name, ".FBK");

    const std::string single = "” nu conține o copie de siguranță Saga (un singur fișier .FBK).";
    // Backups in different folders and with different letter case still count as two.
    EXPECT_EQ(Refusal(Archive("two.zip", {"a/x.fbk", "b/y.FBK"})), "„two.zip" + single);
    EXPECT_EQ(Refusal(Archive("none.zip", {"x.txt"})), "„none.zip" + single);
    // A file that is not there gets the same text as an archive without a backup, not the one
    // about a download in progress.
    EXPECT_EQ(Refusal(dir_ / "gone.zip"), "„gone.zip" + single);
    EXPECT_THROW(SagaWebArchive::ReadHeader(Archive("two-again.zip", {"x.fbk", "y.fbk"})), SagaWebImportException);
}

TEST_F(SagaWebArchiveTest, ADownloadThatIsNotCompleteYet) {
    const auto zip = Archive("whole.zip", {"x.fbk"});
    std::string bytes = testing::ReadAll(zip);
    // A zip keeps its directory at the end, so the first half has none and cannot be opened as an
    // archive, just like a download still under way.
    bytes.resize(bytes.size() / 2);
    const auto half = File("half.zip", bytes);
    EXPECT_EQ(Refusal(half),
              "„half.zip” nu este o arhivă zip completă: fișierul este încă în curs de descărcare sau descărcarea s-a "
              "întrerupt. Așteptați să se termine descărcarea sau descărcați copia din nou.");
    // The same failure that Describe throws as a message comes back here inside the listing.
    const auto listing = SagaWebArchive::TryListBackup(half);
    EXPECT_FALSE(listing.entry);
    EXPECT_TRUE(listing.error);
}

TEST_F(SagaWebArchiveTest, ABareBackup) {
    const auto fbk = File("SOCIETATE_12345678_FB3.FBK", BackupBytes(1000));
    const BackupEntry entry = SagaWebArchive::Describe(fbk);
    EXPECT_EQ(entry.entry_name, "SOCIETATE_12345678_FB3.FBK");
    EXPECT_EQ(entry.length, 1000);
    EXPECT_EQ(SagaWebArchive::ReadHeader(fbk).format, 10);
    // An empty stop token belongs to no source, so this copy cannot be stopped.
    SagaWebArchive::Extract(fbk, dir_ / "copy.fbk", {});
    EXPECT_EQ(testing::ReadAll(dir_ / "copy.fbk"), BackupBytes(1000));
    EXPECT_THROW(GbakHeader::Parse({}), SagaWebImportException);
}

TEST_F(SagaWebArchiveTest, ExtractionCreatesANewFileAndStopsWhenAsked) {
    const auto zip = Archive("backup.zip", {"x.fbk"});
    SagaWebArchive::Extract(zip, dir_ / "out.fbk", {});
    EXPECT_EQ(testing::ReadAll(dir_ / "out.fbk"), BackupBytes());
    // Never over a file that is there.
    EXPECT_THROW(SagaWebArchive::Extract(zip, dir_ / "out.fbk", {}), std::filesystem::filesystem_error);
    std::stop_source stop;
    stop.request_stop();
    // The stop was requested before the call, so the first check in the loop ends it, before a
    // block is copied.
    EXPECT_THROW(SagaWebArchive::Extract(zip, dir_ / "stopped.fbk", stop.get_token()), common::OperationCanceled);
}

TEST_F(SagaWebArchiveTest, AnEntryLargerThanItDeclaresIsRefusedAsDamaged) {
    // A zip bomb in small: the archive says 1000 bytes, the entry inflates to 4096.
    const auto zip = Archive("bomb.zip", {"x.fbk"});
    SagaWebBackup::ForgeDeclaredSize(zip, 1000);
    // Describe reports the declared size as it stands; the comparison with the real bytes happens
    // during extraction.
    EXPECT_EQ(SagaWebArchive::Describe(zip).length, 1000);
    EXPECT_THROW(SagaWebArchive::Extract(zip, dir_ / "bomb.fbk", {}), ZipFormatException);
    // The destination is still there, since Extract leaves it to its caller, but what exceeds the
    // declared size must not have reached the disk.
    EXPECT_LE(std::filesystem::file_size(dir_ / "bomb.fbk"), 1000u);
}

}  // namespace
}  // namespace tallyvane::sagaweb
