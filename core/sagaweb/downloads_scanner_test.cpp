/*
 * Checks the scanner on real zip files in a temporary folder, on imported copies built by hand and
 * on a batch with made-up identities. Backup writes just enough header bytes for a date and a
 * source path to be read, Download packs them into an archive and sets its time, and Scan gets a
 * fixed now so that ages do not depend on the day of the run. The last test follows the download
 * folder remembered by a SnapshotStore.
 */
#include "core/sagaweb/downloads_scanner.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>

#include "core/sagaweb/snapshot_store.h"
#include "testing/files/temp_folder_test.h"
#include "testing/sagaweb/saga_web_backup.h"

namespace tallyvane::sagaweb {
namespace {

using namespace std::chrono;

//! The first bytes of a backup with that date and source path.
std::string Backup(std::string_view date, std::string_view source) {
    // The length is given because a string built from the literal alone would stop at the zero
    // byte and be empty.
    std::string bytes("\x00", 1);
    const auto attribute = [&bytes](char number, std::string_view data) {
        bytes += number;
        // The length takes a single byte, so the data must stay under 256 bytes.
        bytes += static_cast<char>(data.size());
        bytes += data;
    };
    attribute(1, date);
    attribute(2, std::string_view("\x0A", 1));
    // Without a source path the fiscal code can only come from the entry's name, which is how
    // several tests below use it.
    if (!source.empty()) attribute(7, source);
    bytes += '\0';
    // Pads the result to 2048 bytes, whatever the length of the date and the source.
    bytes.resize(2048, 'd');
    return bytes;
}

LocalClock::Time At(year_month_day day, hours h, minutes m = minutes(0)) {
    return LocalClock::Time(local_days{day} + h + m);
}

class DownloadsScannerTest : public testing::TempFolderTest {
protected:
    //! A Saga Web archive of a backup downloaded at `written`.
    std::filesystem::path Download(const std::string& name, const std::string& entry, const std::string& backup,
                                   std::optional<LocalClock::Time> written = std::nullopt) {
        // The loose backup goes to a folder of its own, so that Scan finds only the archive in
        // downloads.
        const auto fbk = dir_ / "work" / entry;
        std::filesystem::create_directories(fbk.parent_path());
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before Zip reads them.
        std::ofstream(fbk, std::ios::binary) << backup;
        const auto zip = dir_ / "downloads" / name;
        std::filesystem::create_directories(zip.parent_path());
        testing::SagaWebBackup::Zip(zip, {{entry, fbk}});
        // Has to follow the packing, since writing the archive sets its time to the present.
        if (written) SetTime(zip, *written);
        return zip;
    }
    static void SetTime(const std::filesystem::path& path, LocalClock::Time time) {
        // The way back from what Scan reads: local time to system time here, then to the file
        // clock, whose epoch may differ.
        const auto moment = time_point_cast<system_clock::duration>(LocalClock::ToSystem(time));
        std::filesystem::last_write_time(path, file_clock::from_sys(moment));
    }
};

TEST_F(DownloadsScannerTest, FiscalCodeHints) {
    // The folder wins although the name would give 99.
    EXPECT_EQ(DownloadsScanner::CuiHint("/srv/data/12345678/CONT_BAZA.FDB", "X_99_FB3.FBK"), "12345678");
    // The leading zero rules the folder out, so the code comes from the name.
    EXPECT_EQ(DownloadsScanner::CuiHint("/data/0123/X.FDB", "FIRMA_4567_FB3.FBK"), "4567");
    EXPECT_EQ(DownloadsScanner::CuiHint("C:\\data\\123\\X.FDB", "none"), std::nullopt);
    // The refused names fail for a leading zero, a single digit, no digit after FB, and text after
    // .FBK, in that order.
    const std::pair<const char*, std::optional<std::string>> names[] = {
        {"SOCIETATE_12345678_FB3.FBK", "12345678"}, {"societate_12345678_fb3.fbk", "12345678"},
        {"X_0123_FB1.FBK", std::nullopt},           {"X_1_FB1.FBK", std::nullopt},
        {"X_12345678_FB.FBK", std::nullopt},        {"X_12345678_FB3.FBK.zip", std::nullopt},
    };
    for (const auto& [name, cui] : names) EXPECT_EQ(DownloadsScanner::CuiHint(std::nullopt, name), cui) << name;
}

TEST_F(DownloadsScannerTest, ListsRecentBackupsNotImportedYet) {
    // Sixty days before this noon is January 30 at 12:00, which puts edge.zip exactly on the limit
    // and late.zip one minute beyond it.
    const LocalClock::Time now = At(2025y / 3 / 31, 12h);
    Download("recent.zip", "ALFA_111_FB3.FBK", Backup("Mon Mar 24 10:00:00 2025", "/srv/data/111/CONT_BAZA.FDB"),
             At(2025y / 3 / 30, 8h));
    const auto imported_zip =
        Download("done.zip", "BETA_222_FB3.FBK", Backup("Mon Mar 24 10:00:00 2025", ""), At(2025y / 3 / 29, 8h));
    Download("old.zip", "GAMA_333_FB3.FBK", Backup("Mon Mar 24 10:00:00 2025", ""), At(2025y / 1 / 20, 8h));
    Download("edge.zip", "DELTA_444_FB3.FBK", Backup("Mon Mar 24 10:00:00 2025", ""), At(2025y / 1 / 30, 12h));
    Download("late.zip", "EPS_555_FB3.FBK", Backup("Mon Mar 24 10:00:00 2025", ""), At(2025y / 1 / 30, 11h, 59min));
    // Older than the limit but without a backup inside, so it must not be counted in older.
    Download("photos.zip", "poza.jpg", "jpeg", At(2025y / 1 / 1, 8h));
    // Left out because Scan takes only zip files, although the content is a backup.
    std::ofstream(dir_ / "downloads" / "bare.fbk") << Backup("Mon Mar 24 10:00:00 2025", "");

    SnapshotRecord done;
    done.cui = "222";
    // Lower case on purpose: the comparison with the entry's name ignores case.
    done.source_file_name = "beta_222_fb3.fbk";
    // The record holds the size of the archive, which is what Scan compares, not the size of the
    // backup in it.
    done.source_file_size = static_cast<std::int64_t>(std::filesystem::file_size(imported_zip));
    SnapshotRecord alfa;
    // The prefix must not prevent the match with the 111 found in the backup's path.
    alfa.cui = "RO111";
    alfa.taken_at = At(2025y / 3 / 24, 9h, 59min);

    // A value no scan can produce, so that the count below proves Scan sets it.
    int older = -1;
    const auto candidates = DownloadsScanner::Scan((dir_ / "downloads").string(), {done, alfa}, older, now);
    ASSERT_EQ(candidates.size(), 2u);
    EXPECT_EQ(older, 2);  // old.zip and late.zip; the photos are no backup
    EXPECT_EQ(candidates[0].file_name, "recent.zip");
    EXPECT_EQ(candidates[0].backup.entry_name, "ALFA_111_FB3.FBK");
    EXPECT_EQ(candidates[0].taken_at, local_days{2025y / 3 / 24} + 10h);
    ASSERT_TRUE(candidates[0].supersedes);  // a minute newer than the imported copy
    EXPECT_EQ(candidates[0].supersedes->cui, "RO111");
    EXPECT_FALSE(candidates[0].not_newer_than);
    EXPECT_EQ(candidates[1].file_name, "edge.zip");  // exactly 60 days old: still listed

    alfa.taken_at = At(2025y / 3 / 24, 10h);
    // With done left out, done.zip is listed too, but recent.zip is still the newest download and
    // stays first.
    const auto same = DownloadsScanner::Scan((dir_ / "downloads").string(), {alfa}, older, now);
    EXPECT_TRUE(same.at(0).not_newer_than);
    EXPECT_FALSE(same.at(0).supersedes);

    EXPECT_TRUE(DownloadsScanner::Scan(std::nullopt, {}, older, now).empty());
    // The previous scan left 2 here; a scan without a folder has to clear it.
    EXPECT_EQ(older, 0);
    EXPECT_TRUE(DownloadsScanner::Scan((dir_ / "missing").string(), {}, older, now).empty());
}

TEST_F(DownloadsScannerTest, TwoImportedCopiesOfOneFiscalCodeTellNothing) {
    SnapshotRecord c;
    c.cui = "111";
    SnapshotRecord ps = c;
    ps.product = "PS";
    const BackupIdentity identity{local_days{2025y / 1 / 1}, "111"};
    // Both copies carry the code and differ only in product, so neither can be chosen.
    EXPECT_FALSE(DownloadsScanner::ImportedFirmOf(identity, {c, ps}));
    EXPECT_EQ(DownloadsScanner::ImportedFirmOf(identity, {ps}), ps);
    EXPECT_FALSE(DownloadsScanner::ImportedFirmOf(BackupIdentity{}, {ps}));
}

TEST_F(DownloadsScannerTest, ABatchKeepsTheNewestBackupOfEachFirm) {
    const std::map<std::string, BackupIdentity> identities = {
        {"a", {local_days{2025y / 3 / 1}, "111"}}, {"b", {local_days{2025y / 3 / 5}, "111"}},
        {"c", {std::nullopt, std::nullopt}},       {"d", {local_days{2025y / 3 / 5}, "222"}},
        {"e", {local_days{2025y / 3 / 5}, "222"}},
    };
    const auto identify = [&identities](const std::string& path) {
        std::string key = path;
        key[0] = static_cast<char>(std::tolower(key[0]));
        return identities.at(key);
    };
    // b replaces a, being four days newer, and c stays because nothing is known about it. A is
    // dropped as a repeat of a and shows up in neither list. d and e have the same date, so the
    // first one stays.
    const auto plan = DownloadsScanner::PlanBatch({"a", "b", "c", "A", "d", "e"}, identify);
    EXPECT_EQ(plan.imports, (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(plan.skipped, (std::vector<std::pair<std::string, std::string>>{{"a", "b"}, {"e", "d"}}));
}

TEST_F(DownloadsScannerTest, TheWatchedFolder) {
    auto store = SnapshotStore::ForLocation((dir_ / "store").string(), {}, 0, std::vector<unsigned>{}, nullptr);
    // A new store remembers no choice, so the resolver is asked, and finding nothing is not
    // reported as a missing folder.
    EXPECT_EQ(DownloadsScanner::ResolveFolder(*store, [] { return std::optional<std::string>(); }), DownloadFolder{});
    EXPECT_EQ(DownloadsScanner::ResolveFolder(*store, [] { return std::optional<std::string>("/d"); }),
              (DownloadFolder{"/d", false, false}));
    store->WriteDownloadFolder((dir_ / "gone").string());
    EXPECT_EQ(DownloadsScanner::ResolveFolder(*store), (DownloadFolder{(dir_ / "gone").string(), true, true}));
    // Creating the folder is enough to clear is_missing: its existence is looked up at each call,
    // not stored with the choice.
    std::filesystem::create_directories(dir_ / "gone");
    EXPECT_EQ(DownloadsScanner::ResolveFolder(*store), (DownloadFolder{(dir_ / "gone").string(), true, false}));
}

}  // namespace
}  // namespace tallyvane::sagaweb
