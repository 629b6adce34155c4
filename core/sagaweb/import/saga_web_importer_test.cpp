/*
 * Runs Saga Web backups through SagaWebImporter against a Firebird server and checks the store,
 * the catalogue and the Romanian texts the user reads. A test typically builds a zip or .fbk from
 * a generated installation, imports it, and compares the resulting SnapshotRecord with the firm's
 * generated data. The importer and the store share one folder under the test's temp folder, so a
 * test can look at the catalogue, the database files and the staging folder directly. Tests that
 * need a special server start a private one, and refusals are compared as text through RefusalOf.
 * Without a test server the fixture skips its tests; the message tests at the end use no server.
 */
#include "core/sagaweb/import/saga_web_importer.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

#include "core/common/operation_canceled.h"
#include "core/connection/fb_exception.h"
#include "core/connection/firebird_connection_provider.h"
#include "core/data/db_reader.h"
#include "core/sagaweb/gbak_header.h"
#include "core/sagaweb/import/snapshot_firm_source.h"
#include "core/sagaweb/private_store_folder.h"
#include "core/sagaweb/saga_web_archive.h"
#include "core/sagaweb/snapshot_store.h"
#include "platform/folder_access.h"
#include "platform/known_folders.h"
#include "testing/connection/saga_test_server.h"
#include "testing/files/temp_folder_test.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/win1250_text.h"
#include "testing/sagaweb/private_firebird_server.h"
#include "testing/sagaweb/saga_web_backup.h"

namespace tallyvane::sagaweb {
namespace {

using namespace std::chrono;
using testing::SagaWebBackup;
using testing::SagaWebBackupOptions;

// Built at the first call and kept for the rest of the process, so the tests share its two firms
// and get them as const.
const testing::SagaInstallation& CInstallation() {
    static const testing::SagaFixture fixture({.seed = 62, .firms = 2, .months = 1});
    return fixture.Installation();
}

// A second fixture because the product belongs to the whole installation. It has one firm, so 0 is
// the one index Zip accepts for it.
const testing::SagaInstallation& PsInstallation() {
    static const testing::SagaFixture fixture(
        {.seed = 63, .firms = 1, .months = 1, .product = testing::FixtureProduct::PartidaSimpla});
    return fixture.Installation();
}

// The default hour is where the "10:00" in the expected refusals comes from: On(2025y / 3 / 5)
// reads "05.03.2025, 10:00".
local_seconds On(year_month_day day, hours h = hours(10)) { return local_days{day} + h; }

// Catches just the importer's own refusals; another exception type passes through and fails the
// calling test. An action that succeeds yields "(no refusal)", which then shows up in the failed
// comparison instead of an empty text.
std::string RefusalOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const SagaWebImportException& refusal) {
        return refusal.what();
    }
    return "(no refusal)";
}

// Holds a store under the temp folder and an importer working on it. Tests that need other
// settings build their own importer over the same store_.
class SagaWebImporterTest : public testing::TempFolderTest {
protected:
    // The order matters: the temp folder has to exist before its rights and the store are set up,
    // and options_ is dereferenced after the check that it holds a value.
    void SetUp() override {
        TempFolderTest::SetUp();
        options_ = connection::TestServerOptions(CInstallation().root.string());
        // A skip in SetUp also keeps the test body from running, so no test meets the null store_
        // and importer_ this return leaves behind.
        if (!options_ || !SagaWebBackup::ServerAvailable()) GTEST_SKIP() << "no test Firebird server";
        // The server opens backups and databases by path and may run under another account, so
        // that account must be able to pass through the test's folder.
        std::filesystem::permissions(dir_, std::filesystem::perms(0755));
        store_ = SnapshotStore::ForLocation((dir_ / "store").string(), {}, 0, std::nullopt, nullptr);
        importer_ = std::make_shared<SagaWebImporter>(store_, *options_, nullptr);
    }

    // Makes a zip of the firm at index `firm` under "downloads". An index past the end throws from
    // at().
    std::filesystem::path Zip(const testing::SagaInstallation& installation, std::size_t firm, local_seconds taken_at,
                              SagaWebBackupOptions options = {}, std::string name = "") {
        // Set after the caller's options are taken over, so `taken_at` wins over a time given
        // inside `options`.
        options.taken_at = taken_at;
        const auto& saga_firm = installation.data.firms.at(firm);
        // The counter keeps two backups of one firm apart: the first zip of a test ends in
        // "-1.zip", the next in "-2.zip", whatever the firm.
        if (name.empty()) name = saga_firm.code + "-" + std::to_string(++zips_) + ".zip";
        return SagaWebBackup::MakeZip(installation, saga_firm, dir_ / "downloads" / name, options);
    }

    // Imports with the fixture's importer and a stop token that is never triggered. `progress` may
    // be null; otherwise each text is copied into it, since a string_view need not outlive the
    // callback.
    SagaWebImportResult Import(const std::filesystem::path& path, std::vector<std::string>* progress = nullptr) {
        return importer_->Import(path,
                                 [progress](std::string_view text) {
                                     if (progress) progress->emplace_back(text);
                                 },
                                 {});
    }

    // A missing folder counts as empty and has to be tested first, because is_empty throws on a
    // path that does not exist.
    bool StagingIsEmpty() const {
        return !std::filesystem::exists(store_->StagingFolder()) || std::filesystem::is_empty(store_->StagingFolder());
    }

    // Has a value in every test body, since SetUp skips the test otherwise.
    std::optional<connection::SagaOptions> options_;
    // Shared with importer_. A test that puts another store here must rebuild importer_ as well,
    // or Import would go on filling the earlier one.
    std::shared_ptr<SnapshotStore> store_;
    std::shared_ptr<SagaWebImporter> importer_;
    // Zips named so far by Zip; counted up before use, so numbering starts at 1.
    int zips_ = 0;
};

// Follows one firm the whole way: import, record, progress texts, listing, opening by a report's
// connection, and a second import of the same file.
TEST_F(SagaWebImporterTest, ImportsAFirmOnceAndListsIt) {
    const auto& firm = CInstallation().data.firms.at(0);
    const auto zip = Zip(CInstallation(), 0, On(2025y / 3 / 5));
    std::vector<std::string> progress;
    const SagaWebImportResult result = Import(zip, &progress);

    EXPECT_EQ(result.outcome, SagaWebImportOutcome::Added);
    const SnapshotRecord& record = result.record;
    EXPECT_EQ(record.product, "C");
    EXPECT_EQ(record.code, "0001");
    EXPECT_EQ(record.cui, SnapshotStore::NormalizeCui(firm.cif));
    // The generated name is put through the same Windows-1250 folding as the backup's text, so
    // letters that code page lacks do not make the comparison fail.
    EXPECT_EQ(record.name, testing::FoldToWin1250(firm.name));
    EXPECT_EQ(record.name_source, "du");
    EXPECT_EQ(record.registry_number, firm.registry_number);
    EXPECT_EQ(record.taken_at, LocalClock::Time(On(2025y / 3 / 5)));
    // The name is that of the backup inside the zip, while the size checked next is that of the
    // zip itself.
    EXPECT_EQ(record.source_file_name, SagaWebBackup::DefaultEntryName(firm));
    EXPECT_EQ(record.source_file_size, static_cast<std::int64_t>(std::filesystem::file_size(zip)));
    EXPECT_EQ(record.registru_rows, static_cast<std::int64_t>(firm.ledger.size()));
    EXPECT_FALSE(result.Warning());
    // Comparing the whole list shows both that the record was saved as returned and that nothing
    // else was added beside it.
    EXPECT_EQ(store_->Load(), std::vector<SnapshotRecord>{record});
    EXPECT_TRUE(std::filesystem::exists(store_->DatabasePath(record)));
    EXPECT_TRUE(StagingIsEmpty());

    // Five texts are fixed: server check, preparation, restore, verification, adding. The indexes
    // below rely on this, so a shorter list has to end the test here.
    ASSERT_GE(progress.size(), 5u);
    EXPECT_EQ(progress.front(), "Se verifică serverul Firebird de pe acest calculator (127.0.0.1 și ::1, portul " +
                                    std::to_string(options_->port) + ")…");
    EXPECT_EQ(progress[1], "Se pregătește copia…");
    EXPECT_EQ(progress[2], "Se restaurează baza de date…");
    EXPECT_EQ(progress[progress.size() - 2], "Se verifică baza restaurată…");
    EXPECT_EQ(progress.back(), "Se adaugă copia firmei…");
    // Covers what lies between the first three texts and the last two, which are the elapsed-time
    // lines. With 5 texts the body does not run (3 + 2 < 5 is false); with 7 it checks the texts
    // at 3 and 4.
    for (std::size_t i = 3; i + 2 < progress.size(); ++i) {
        // rfind with position 0 can match at the start alone, so a result of 0 means "begins
        // with".
        EXPECT_EQ(progress[i].rfind("Se restaurează baza de date… ", 0), 0u) << progress[i];
        EXPECT_EQ(progress[i].substr(progress[i].size() - 2), " s") << progress[i];
    }

    // The imported firm is served by the server, opened like a firm of a Saga server.
    SnapshotFirmSource source(store_, *options_);
    const auto firms = source.ListFirms();
    ASSERT_EQ(firms.size(), 1u);
    // The firm's root is the server address, a colon and the absolute store folder with the
    // product's subfolder, the form in which a firm of a Saga server is named too.
    EXPECT_EQ(firms[0]->install_root, "127.0.0.1:" + (std::filesystem::absolute(store_->Root()) / "C").string());
    EXPECT_EQ(firms[0]->code, "0001");
    EXPECT_TRUE(firms[0]->snapshot_taken_at);
    // The search normalises its argument: the RO prefix, the blank and the leading zeros do not
    // keep the firm from being found. A blank code, tried below, finds nothing.
    ASSERT_TRUE(source.FindByCui("RO 00" + record.cui));
    EXPECT_EQ(source.FindByCui("RO 00" + record.cui)->code, "0001");
    EXPECT_FALSE(source.FindByCui(" "));
    connection::FirebirdConnectionProvider provider(*options_, common::NullLogger());
    auto connection = provider.OpenFirm(*firms[0], {});
    // Counted anew in the stored database, so the recorded number is checked against the file that
    // reports will read.
    EXPECT_EQ(data::DbReader::QueryScalar<std::int64_t>(connection, "SELECT COUNT(*) FROM registru"),
              record.registru_rows);

    // The same file again is found in the catalogue before any server is asked.
    connection::SagaOptions no_server = *options_;
    // With this password a login would be refused, so a successful result shows that no login took
    // place. The empty progress list shows the same, as its first text would announce the server
    // check.
    no_server.password = "not-the-password";
    progress.clear();
    SagaWebImporter offline(store_, no_server, nullptr);
    const auto again = offline.Import(zip, [&progress](std::string_view text) { progress.emplace_back(text); }, {});
    EXPECT_EQ(again.outcome, SagaWebImportOutcome::AlreadyImported);
    EXPECT_EQ(again.record, record);
    EXPECT_TRUE(progress.empty());
}

// Walks one slot through the cases the backup time decides: same time, older, newer, and same time
// with the database file missing.
TEST_F(SagaWebImporterTest, NewerBackupsReplaceTheCopyOlderOnesAreRefused) {
    const auto first = Import(Zip(CInstallation(), 0, On(2025y / 3 / 5)));
    ASSERT_EQ(first.outcome, SagaWebImportOutcome::Added);

    // The same backup saved under another name: restored, then recognised; nothing changes.
    const auto fbk = SagaWebBackup::MakeFbk(CInstallation(), CInstallation().data.firms.at(0), dir_ / "renamed",
                                            {.taken_at = On(2025y / 3 / 5), .entry_name = "copie.fbk"});
    // Both the file name and the container differ from the first import, so the backup has to be
    // recognised by what it holds.
    const auto same = Import(fbk);
    EXPECT_EQ(same.outcome, SagaWebImportOutcome::AlreadyImported);
    EXPECT_EQ(store_->Load(), std::vector<SnapshotRecord>{first.record});
    EXPECT_TRUE(StagingIsEmpty());

    // 1 March lies before the stored 5 March, so the import is refused and the text quotes both
    // times.
    EXPECT_EQ(RefusalOf([&] { Import(Zip(CInstallation(), 0, On(2025y / 3 / 1))); }),
              "Pentru firma „" + first.record.name +
                  "” este deja importată o copie mai nouă (din 05.03.2025, 10:00) decât aceasta (din 01.03.2025, "
                  "10:00); copia mai veche nu a înlocuit-o.");

    // Gives the firm a typed name, which the replacement below has to leave alone.
    store_->Rename("C", first.record.code, "Numele meu");
    std::vector<std::string> progress;
    // 10 March is later than 5 March, so the copy is replaced. Without DU the backup brings no
    // firm name, so the name checked below can come from the catalogue alone.
    const auto newer = Import(Zip(CInstallation(), 0, On(2025y / 3 / 10), {.with_du = false}), &progress);
    EXPECT_EQ(newer.outcome, SagaWebImportOutcome::Replaced);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "Se înlocuiește copia firmei…");
    EXPECT_EQ(newer.record.code, first.record.code);
    EXPECT_EQ(newer.record.name, "Numele meu");
    EXPECT_EQ(newer.record.name_source, "typed");
    EXPECT_EQ(newer.record.registry_number, first.record.registry_number);

    // The same backup time with the slot's database gone: restored into the same slot.
    std::filesystem::remove(store_->DatabasePath(newer.record));
    // An equal time normally gives AlreadyImported, as with the renamed file above. Here the slot
    // has no database to keep, so the outcome is Replaced and the file is there again.
    const auto restored = Import(Zip(CInstallation(), 0, On(2025y / 3 / 10), {.with_du = false}, "again.zip"));
    EXPECT_EQ(restored.outcome, SagaWebImportOutcome::Replaced);
    EXPECT_EQ(restored.record.code, first.record.code);
    EXPECT_TRUE(std::filesystem::exists(store_->DatabasePath(restored.record)));
    EXPECT_EQ(store_->Load().size(), 1u);
}

// Two forms of the fiscal code are kept side by side: the normalised one for matching and the one
// written in the books for display.
TEST_F(SagaWebImporterTest, TheCopyKeepsTheFiscalCodeAndRegistryNumberAsItsBooksWriteThem) {
    // Without DU, as many Saga Web copies come: SOCIET alone names the firm's identity.
    bool vat_payer = false;
    for (std::size_t i = 0; i < CInstallation().data.firms.size(); ++i) {
        const auto& firm = CInstallation().data.firms.at(i);
        SCOPED_TRACE(firm.cif);
        // Remembers whether a code with the RO prefix was seen. Without one, the written and the
        // normalised code could be equal and the loop would not tell them apart.
        vat_payer = vat_payer || firm.cif.starts_with("RO");
        const SnapshotRecord record = Import(Zip(CInstallation(), i, On(2025y / 3 / 5), {.with_du = false})).record;
        EXPECT_EQ(record.cui, SnapshotStore::NormalizeCui(firm.cif));  // matching keeps the normalised code
        EXPECT_EQ(record.fiscal_code, firm.cif);
        EXPECT_EQ(record.registry_number, firm.registry_number);
        // Each round imports a firm not yet in the store, so its record is expected at the end of
        // the catalogue.
        EXPECT_EQ(store_->Load().back().fiscal_code, firm.cif);  // kept in the catalogue
        const auto listed = SnapshotFirmSource(store_, *options_).FindByCui(firm.cif);
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->cif, firm.cif);
        EXPECT_EQ(listed->registry_number, firm.registry_number);
    }
    EXPECT_TRUE(vat_payer) << "the fixture has no VAT payer";

    // A copy imported before the code was kept shows the normalised one.
    SnapshotRecord earlier = store_->Load().front();
    earlier.fiscal_code.reset();
    EXPECT_EQ(SnapshotFirmSource(store_, *options_).ToFirm(earlier)->cif, earlier.cui);
}

//! Every file of the store but its lock and staging folder, with its bytes.
std::map<std::string, std::string> StoreContents(const std::filesystem::path& root) {
    // Keyed by path relative to the root and sorted by the map, so two readings compare equal
    // whatever order the folder is walked in.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        const std::string name = std::filesystem::relative(entry.path(), root).string();
        // Compares the start of the relative path, which covers the staging folder and everything
        // below it.
        if (!entry.is_regular_file() || name.starts_with("staging") || name == "snapshots.lock") continue;
        std::ifstream stream(entry.path(), std::ios::binary);
        files.emplace(name, std::string(std::istreambuf_iterator<char>(stream), {}));
    }
    return files;
}

//! The Saga settings that reach a server of the test's own.
connection::SagaOptions OptionsFor(const connection::SagaOptions& shared,
                                   const testing::PrivateFirebirdServer& server) {
    // Starts from a copy, so settings other than port, user and password stay as the shared
    // server's.
    connection::SagaOptions options = shared;
    options.port = server.Port();
    options.user = server.User();
    options.password = server.Password();
    return options;
}

//! What a server's restore asks when its backup ends before gbak is done with it.
bool HoldsTheNextVolumePrompt(const std::filesystem::path& file) {
    // Reads the file as raw bytes, so the prompt is found inside binary files too. Either of its
    // two fragments is enough.
    const std::string bytes = testing::ReadAll(file);
    return bytes.find("Press return") != std::string::npos || bytes.find("Done with volume") != std::string::npos;
}

// Works in three stages: restore the backup cut at many sizes and find where it becomes whole,
// send a few cuts through the full import, then check that the server's own files were not
// touched.
TEST_F(SagaWebImporterTest, EveryCutOfABackupIsRefusedAndNoFileOfTheServerChanges) {
    std::string why_not;
    // A private server, because the test reads its output file and security database, and other
    // users of a shared server could change both.
    const auto server = testing::PrivateFirebirdServer::Start(dir_ / "server", "127.0.0.1", why_not);
    if (!server) GTEST_SKIP() << why_not;
    SagaWebImporter importer(store_, OptionsFor(*options_, *server), nullptr);
    // The address found here is passed to the direct Restore calls and compared again at the end,
    // when the server must still answer and accept the login.
    const std::string host = importer.EnsureLocalServer({});
    const auto& firm = CInstallation().data.firms.at(0);
    const auto first = importer.Import(Zip(CInstallation(), 0, On(2025y / 3 / 5)), {}, {});
    ASSERT_EQ(first.outcome, SagaWebImportOutcome::Added);
    // Measured after one complete import, so what an ordinary import does to this file is already
    // included.
    const auto security_size = std::filesystem::file_size(server->Root() / "security3.fdb");

    // A later backup of the firm, and the files a download broken off at `size` bytes leaves.
    const auto whole = SagaWebBackup::MakeFbk(CInstallation(), firm, dir_ / "whole", {.taken_at = On(2025y / 3 / 10)});
    const std::string bytes = testing::ReadAll(whole);
    // Writes the first `size` bytes into a folder named after the size. The file keeps its own
    // name, which the refusals quote, and parallel cuts do not overwrite each other.
    const auto cut_file = [&](std::size_t size) {
        const auto file = dir_ / "cuts" / std::to_string(size) / whole.filename();
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary and is closed at the end of this statement, so the bytes are
        // written out before the server opens the file.
        std::ofstream(file, std::ios::binary) << bytes.substr(0, size);
        return file;
    };
    // Whether the server restores the backup cut at `size` whole; the files are deleted.
    const auto restores_whole = [&](std::size_t size) {
        const auto file = cut_file(size);
        // The size is part of the name because four restores share the staging folder, and a
        // restore does not write over an existing database.
        const auto database = store_->StagingFolder() / ("cut-" + std::to_string(size) + ".fdb");
        const bool restored = importer.Restore(host, file, database, {}, {});
        SnapshotStore::TryDelete(database);
        std::filesystem::remove_all(file.parent_path());
        return restored;
    };

    // A cut every few hundred bytes up to the last kilobyte, and every 64 bytes of that last
    // kilobyte, four restores at a time.
    constexpr std::size_t kStep = 499;
    // Width of the finely sampled end. With 499 as the coarse step, cuts fall at changing offsets
    // within a 512-byte block: 499, 998 and 1497 lie at 499, 486 and 473.
    constexpr std::size_t kLastPart = 1024;
    // Also keeps `bytes.size() - kLastPart` from wrapping around below zero, as the sizes are
    // unsigned: the file has more than 49,900 bytes here.
    ASSERT_GT(bytes.size(), 100 * kStep);
    std::vector<std::size_t> sizes;
    for (std::size_t size = kStep; size < bytes.size() - kLastPart; size += kStep) sizes.push_back(size);
    // Index of the first fine cut; the coarse ones lie before it.
    const std::size_t last_part = sizes.size();
    // The bound is inclusive: 1024 / 64 gives 16 steps and so 17 sizes, the last of them the
    // complete file.
    for (std::size_t size = bytes.size() - kLastPart; size <= bytes.size(); size += 64) sizes.push_back(size);
    // Restore is called without Import here, so the folder its databases go into has to be made by
    // hand.
    std::filesystem::create_directories(store_->StagingFolder());
    // Sized in advance: each worker writes elements of its own and the vector does not grow, so no
    // lock is needed.
    std::vector<std::string> outcomes(sizes.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([&] {
            // The atomic increment gives each index to one worker. A worker stops at the first
            // index past the end.
            for (std::size_t at; (at = next++) < sizes.size();) {
                try {
                    outcomes[at] = restores_whole(sizes[at]) ? "whole" : "cut";
                } catch (const std::exception& error) {
                    outcomes[at] = error.what();
                }
            }
        });
    }
    // The outcomes may be read only after every worker has finished.
    for (auto& worker : workers) worker.join();
    // The server asks for more than each cut holds, and its restore fails to read on...
    for (std::size_t at = 0; at < last_part; ++at) EXPECT_EQ(outcomes[at], "cut") << sizes[at];
    // ...until the cut keeps every record of the backup and loses only what gbak's last block holds
    // after its end mark: whole from there on.
    const auto first_whole = static_cast<std::size_t>(
        std::find(outcomes.begin() + static_cast<std::ptrdiff_t>(last_part), outcomes.end(), "whole") -
        outcomes.begin());
    // If no cut came out whole, find returned the end and first_whole equals the size; the
    // accesses by this index below would then run past the vector.
    ASSERT_LT(first_whole, outcomes.size());
    // At least one fine cut must fail, so the entry just before first_whole is a fine cut as well,
    // at most 64 bytes shorter than a whole one.
    ASSERT_GT(first_whole, last_part);
    // The cut at exactly 512 bytes before the end must still fail; the earliest one allowed to
    // succeed is the next, 448 bytes before the end.
    EXPECT_GT(sizes[first_whole], bytes.size() - 512);
    // There is a single turning point: no cut after the first whole one may fail again.
    for (std::size_t at = last_part; at < outcomes.size(); ++at) {
        EXPECT_EQ(outcomes[at], at < first_whole ? "cut" : "whole") << sizes[at];
    }

    // Through the import: a cut in the header is no backup; every other one is refused as incomplete
    // and leaves the store as it was.
    const auto stored = StoreContents(store_->Root());
    // 40 bytes end inside the header, so the file is turned away as no backup at all instead of as
    // an incomplete one.
    EXPECT_EQ(RefusalOf([&] { importer.Import(cut_file(40), {}, {}); }), GbakHeader::NotABackup().what());
    // Cuts early, in the middle and late, and last the longest one that still failed above, which
    // is the hardest to tell from a complete backup.
    for (const std::size_t size :
         {bytes.size() / 10, bytes.size() * 3 / 10, bytes.size() * 3 / 4, sizes[first_whole - 1]}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(RefusalOf([&] { importer.Import(cut_file(size), {}, {}); }),
                  "Copia de siguranță „" + whole.filename().string() +
                      "” este incompletă (fișierul pare tăiat, de exemplu de o descărcare întreruptă). Copia nu a "
                      "fost importată, iar copiile importate mai devreme au rămas neschimbate; descărcați-o din nou "
                      "din Saga Web.");
        // Compared inside EXPECT_TRUE so that a failure prints the short message and not the bytes
        // of whole databases.
        EXPECT_TRUE(StoreContents(store_->Root()) == stored) << "the store changed";
        EXPECT_EQ(store_->Load(), std::vector<SnapshotRecord>{first.record});
        EXPECT_TRUE(StagingIsEmpty());
    }
    // The uncut file goes through the same importer afterwards, so the refusals came from the cuts
    // and left nothing behind that blocks a later import.
    const auto newer = importer.Import(whole, {}, {});
    EXPECT_EQ(newer.outcome, SagaWebImportOutcome::Replaced);
    EXPECT_EQ(newer.record.code, first.record.code);
    EXPECT_EQ(newer.record.registru_rows, static_cast<std::int64_t>(firm.ledger.size()));

    // Nothing reached the server's own files: its output is empty, its security database as large
    // as before and still serving logins, and no file of its root holds a question for a next volume.
    EXPECT_EQ(std::filesystem::file_size(server->OutputFile()), 0u) << testing::ReadAll(server->OutputFile());
    EXPECT_EQ(std::filesystem::file_size(server->Root() / "security3.fdb"), security_size);
    for (const auto& file : server->Files()) EXPECT_FALSE(HoldsTheNextVolumePrompt(file)) << file;
    EXPECT_EQ(importer.EnsureLocalServer({}), host);
}

// Covers the other product, and a backup that is valid but holds no bookings.
TEST_F(SagaWebImporterTest, FirmsOfBothProductsAndEmptyBooks) {
    const auto ps = Import(Zip(PsInstallation(), 0, On(2025y / 2 / 1)));
    EXPECT_EQ(ps.record.product, "PS");
    EXPECT_EQ(ps.record.SagaProduct(), models::SagaProduct::PartidaSimpla);
    EXPECT_EQ(ps.record.code, "0001");

    const auto empty = Import(Zip(CInstallation(), 1, On(2025y / 2 / 1), {.with_du = false, .empty_registru = true}));
    EXPECT_EQ(empty.record.registru_rows, 0);
    // Without DU there is no firm name to take, so the name is made from the fiscal code and its
    // source says so.
    EXPECT_EQ(empty.record.name, "CUI " + empty.record.cui);
    EXPECT_EQ(empty.record.name_source, "cui");
    // Empty books are a warning on a finished import, not a refusal: the record exists and the
    // user is told to check the download.
    EXPECT_EQ(empty.Warning(),
              "Atenție: copia firmei „" + empty.record.name +
                  "” nu conține nicio înregistrare contabilă (REGISTRU este gol), deci rapoartele ei vor ieși goale. "
                  "Verificați că ați descărcat copia firmei potrivite și cea mai recentă.");
}

// Shows that the import's verification and the provider's connection both open the copy with
// database triggers off.
TEST_F(SagaWebImporterTest, ABackupIsOpenedWithoutItsConnectTriggers) {
    // A database whose connect trigger refuses every connection: the verification and the reports still read it.
    const std::vector<std::string> trap = {
        "CREATE EXCEPTION NO_ENTRY 'connections are refused'",
        "CREATE TRIGGER REFUSE_CONNECT ACTIVE ON CONNECT AS BEGIN EXCEPTION NO_ENTRY; END"};
    const auto result = Import(Zip(CInstallation(), 0, On(2025y / 3 / 5), {.extra_statements = trap}));
    ASSERT_EQ(result.outcome, SagaWebImportOutcome::Added);
    SnapshotFirmSource source(store_, *options_);
    connection::FirebirdConnectionProvider provider(*options_, common::NullLogger());
    auto connection = provider.OpenFirm(*source.ListFirms().at(0), {});
    EXPECT_EQ(data::DbReader::QueryScalar<std::int64_t>(connection, "SELECT COUNT(*) FROM registru"),
              result.record.registru_rows);
    // Opened as an ordinary firm, the same database refuses the connection.
    auto options = importer_->ServiceConnectionOptions(
        "127.0.0.1", std::filesystem::absolute(store_->DatabasePath(result.record)).string());
    // The counter-check: with triggers on, the same file refuses the connection. Without it, the
    // test would also pass if the trap had not survived the backup.
    options.no_db_triggers = false;
    EXPECT_THROW(connection::FbConnection::Open(options), connection::FbException);
}

// Tries a refused password, a password given by an environment variable, and a port where no
// server answers. The texts must lead the user to the settings that need changing.
TEST_F(SagaWebImporterTest, RefusalsOfTheServer) {
    // One zip serves all three refusals: none of them adds it to the catalogue, so each import has
    // to ask the server again.
    const auto zip = Zip(CInstallation(), 0, On(2025y / 3 / 5));
    const std::string port = std::to_string(options_->port);
    // No window has the connection's keys: the refusal names the file and the keys to change.
    const std::string settings = (platform::KnownFolders::UserDataFolder() / "appsettings.json").string();
    // The administrator's file, behind the install folder's link (none in a build tree: the link's own path).
    const std::string administrators = (platform::KnownFolders::ProgramFolder() / "appsettings.Local.json").string();
    // The closing hint shared by the refused login and the missing server.
    const std::string debian =
        " Serverul din Debian (firebird3.0-server) ascultă pe portul 3050, iar parola lui SYSDBA este în "
        "/etc/firebird/3.0/SYSDBA.password; pașii sunt la „Install” în /usr/share/doc/tallyvane/README.md.gz (se "
        "citește cu zcat /usr/share/doc/tallyvane/README.md.gz | more).";
    connection::SagaOptions wrong_password = *options_;
    wrong_password.password = "not-the-password";
    EXPECT_EQ(RefusalOf([&] { SagaWebImporter(store_, wrong_password, nullptr).Import(zip, {}, {}); }),
              "Serverul Firebird de pe acest calculator (127.0.0.1, portul " + port +
                  ") a răspuns, dar a refuzat utilizatorul sau parola. Copia nu a fost importată. Utilizatorul și "
                  "parola sunt cheile Saga:User și Saga:Password din fișierul de setări al contului (" +
                  settings + ") sau, pentru toate conturile, din " + administrators +
                  "; fereastra Setări nu le are. Sunt aceleași cu care Tallyvane citește firmele Saga." + debian);
    // A password a variable gives is named by that variable, the user still by the files to set it in.
    ::setenv("TALLYVANE_Saga__Password", "not-the-password", 1);
    // The text is fetched while the variable is set and checked after it is removed, so a failed
    // check cannot leave the variable behind for later tests.
    const std::string refused =
        RefusalOf([&] { SagaWebImporter(store_, wrong_password, nullptr).Import(zip, {}, {}); });
    ::unsetenv("TALLYVANE_Saga__Password");
    EXPECT_NE(refused.find("cheile Saga:User și Saga:Password (Saga:User din fișierul de setări al contului (" +
                           settings + ") sau, pentru toate conturile, din " + administrators +
                           "; Saga:Password din variabila de mediu TALLYVANE_Saga__Password); fereastra Setări nu le "
                           "are."),
              std::string::npos)
        << refused;
    connection::SagaOptions no_server = *options_;
    // Both loopback addresses are tried on this port, so the refusal names the two of them, unlike
    // the refused login, which names the address that answered.
    no_server.port = 1;
    EXPECT_EQ(RefusalOf([&] { SagaWebImporter(store_, no_server, nullptr).Import(zip, {}, {}); }),
              "Serverul Firebird nu răspunde pe acest calculator (127.0.0.1 și ::1, portul 1). Copiile Saga Web se "
              "restaurează prin serverul Firebird 3 al acestui calculator: instalați-l (sudo apt install "
              "firebird3.0-server), porniți-l și treceți portul, utilizatorul și parola lui la cheile Saga:Port, "
              "Saga:User și Saga:Password din fișierul de setări al contului (" +
                  settings + ") sau, pentru toate conturile, din " + administrators + "; fereastra Setări nu le are." +
                  debian);
    // Checked once for all the refusals above: none left a record or a file in staging.
    EXPECT_TRUE(store_->Load().empty());
    EXPECT_TRUE(StagingIsEmpty());
}

TEST_F(SagaWebImporterTest, AServerListeningOnTheIpv6LoopbackOnlyRestoresTheCopy) {
    // As Debian's firebird3.0-server listens: bound to "localhost", which Debian's hosts file gives as ::1.
    std::string why_not;
    const auto server = testing::PrivateFirebirdServer::Start(dir_ / "server", "::1", why_not);
    if (!server) GTEST_SKIP() << why_not;
    SagaWebImporter importer(store_, OptionsFor(*options_, *server), nullptr);
    // The brackets keep the colons of the IPv6 address apart from the colon that separates host
    // and path in a connection string.
    EXPECT_EQ(importer.EnsureLocalServer({}), "[::1]");
    const auto result = importer.Import(Zip(CInstallation(), 0, On(2025y / 3 / 5)), {}, {});
    EXPECT_EQ(result.outcome, SagaWebImportOutcome::Added);
    EXPECT_EQ(result.record.registru_rows, static_cast<std::int64_t>(CInstallation().data.firms.at(0).ledger.size()));
    EXPECT_TRUE(std::filesystem::exists(store_->DatabasePath(result.record)));

    // A run reads the copy through the same server, although its firm names 127.0.0.1.
    const auto firms = SnapshotFirmSource(store_, *options_).ListFirms();
    ASSERT_EQ(firms.size(), 1u);
    connection::FirebirdConnectionProvider provider(OptionsFor(*options_, *server), common::NullLogger());
    auto connection = provider.OpenFirm(*firms[0], {});
    EXPECT_EQ(data::DbReader::QueryScalar<std::int64_t>(connection, "SELECT COUNT(*) FROM registru"),
              result.record.registru_rows);

    // The server that answers is the one whose login is refused: named by its address.
    connection::SagaOptions wrong_password = OptionsFor(*options_, *server);
    wrong_password.password = "not-the-password";
    EXPECT_EQ(
        RefusalOf([&] {
            // Firm 1 is not in the catalogue yet, so the import cannot end early as already
            // imported and has to reach the login.
            SagaWebImporter(store_, wrong_password, nullptr).Import(Zip(CInstallation(), 1, On(2025y / 3 / 5)), {}, {});
        }),
        SagaWebImporter::RefusedLoginMessage("::1", server->Port()));
}

TEST_F(SagaWebImporterTest, AStoreTheServerCannotWriteIsNamedInTheRefusal) {
    const auto closed = dir_ / "closed";
    std::filesystem::create_directories(closed);
    // Open to its owner alone, so a server under another account cannot create files in it.
    std::filesystem::permissions(closed, std::filesystem::perms(0700));
    auto store = SnapshotStore::ForLocation(closed.string(), {}, 0, std::nullopt, nullptr);
    // Run as root, the tests talk to a server under a different account, which the closed folder
    // keeps out. Otherwise the server may share the account and write there without trouble.
    if (::geteuid() != 0) GTEST_SKIP() << "the server runs as this account";
    const std::string refusal = RefusalOf(
        [&] { SagaWebImporter(store, *options_, nullptr).Import(Zip(CInstallation(), 0, On(2025y / 3 / 5)), {}, {}); });
    // Compares the beginning alone, because the text goes on with advice and with the server's own
    // words after "Detalii".
    EXPECT_EQ(
        refusal.rfind(
            "Restaurarea copiei „" + SagaWebBackup::DefaultEntryName(CInstallation().data.firms.at(0)) +
                "” a eșuat: serverul Firebird al acestui calculator nu poate scrie în folderul copiilor Saga Web (" +
                closed.string() + ").",
            0),
        0u)
        << refusal;
    EXPECT_NE(refusal.find(". Detalii: "), std::string::npos);
}

// Sends the importer files that are no usable backup and checks that each gets its own
// explanation.
TEST_F(SagaWebImporterTest, DamagedAndForeignDownloads) {
    const auto zip = Zip(CInstallation(), 0, On(2025y / 3 / 5));
    // A zip bomb: the archive declares a tenth of what its backup inflates to.
    const auto bomb = dir_ / "downloads" / "bomb.zip";
    std::filesystem::copy_file(zip, bomb);
    // Forged on the copy, so Describe still reads the true length from the first zip. A backup of
    // 500,000 bytes would be declared as 50,000, and unpacking has to stop on the mismatch.
    SagaWebBackup::ForgeDeclaredSize(bomb, static_cast<std::uint32_t>(SagaWebArchive::Describe(zip).length / 10));
    const std::string refusal = RefusalOf([&] { Import(bomb); });
    EXPECT_EQ(refusal.rfind("Arhiva „bomb.zip” este deteriorată (descărcare incompletă?): ", 0), 0u) << refusal;
    EXPECT_TRUE(StagingIsEmpty());
    EXPECT_TRUE(store_->Load().empty());

    std::ofstream(dir_ / "garbage.fbk") << "this is no backup at all";
    EXPECT_EQ(RefusalOf([&] { Import(dir_ / "garbage.fbk"); }),
              "Fișierul nu este o copie de siguranță Firebird (.FBK) validă.");
    EXPECT_EQ(RefusalOf([&] { Import(dir_ / "gone.zip"); }), "Fișierul „gone.zip” nu mai există.");

    // The length is given because the bytes contain zeros; without it the string would end at the
    // first one and be empty. The fourth byte, 7, is the format the refusal quotes, below the
    // accepted 8–10.
    std::string header("\x00\x02\x01\x07\x00", 5);
    header.resize(600, 'x');
    std::ofstream(dir_ / "old.fbk", std::ios::binary) << header;
    // Caught by hand because the reason code is checked along with the text, and RefusalOf returns
    // the text alone.
    try {
        Import(dir_ / "old.fbk");
        FAIL();
    } catch (const SagaWebImportException& refusal) {
        EXPECT_EQ(refusal.Reason(), models::FailureReason::SnapshotUnsupportedVersion);
        EXPECT_STREQ(refusal.what(),
                     "Copia „old.fbk” a fost făcută cu o versiune Firebird pe care serverul Saga de pe acest "
                     "calculator nu o poate restaura (format 7; acceptat: 8–10).");
    }
    // Format 10 is the upper end of the accepted range, so this header passes the version check
    // and fails at the next one: the 'x' filling holds no readable date.
    header = std::string("\x00\x02\x01\x0A\x00", 5);
    header.resize(600, 'x');
    std::ofstream(dir_ / "undated.fbk", std::ios::binary) << header;
    EXPECT_EQ(RefusalOf([&] { Import(dir_ / "undated.fbk"); }),
              "Data copiei „undated.fbk” nu poate fi citită din fișier; copia nu a fost importată.");
}

// The path check comes before any folder is made, so a refused location leaves no trace on the
// disk.
TEST_F(SagaWebImporterTest, AStorePathTheServerDoesNotTakeIsRefusedBeforeAnything) {
    // The letters "ă" in the folder name are what the refusal is about.
    auto store = SnapshotStore::ForLocation((dir_ / "Descărcări").string(), {}, 0, std::nullopt, nullptr);
    const std::string refusal = RefusalOf(
        [&] { SagaWebImporter(store, *options_, nullptr).Import(Zip(CInstallation(), 0, On(2025y / 3 / 5)), {}, {}); });
    EXPECT_EQ(refusal.rfind("Copia nu poate fi restaurată în folderul copiilor Saga Web (" +
                                (dir_ / "Descărcări").string() + "): calea conține litere cu diacritice",
                            0),
              0u)
        << refusal;
    // Neither opening the store nor the refused import may have created the folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Descărcări"));
}

TEST_F(SagaWebImporterTest, TheRestoreOnlyEverCreatesANewFile) {
    const auto fbk = SagaWebBackup::MakeFbk(CInstallation(), CInstallation().data.firms.at(0), dir_ / "work", {});
    // The test calls Restore on its own, so the folders an import would prepare are made here
    // first.
    store_->EnsureRoot();
    std::filesystem::create_directories(store_->StagingFolder());
    const auto backup = store_->StagingFolder() / "b.fbk";
    SagaWebArchive::Extract(fbk, backup, {});
    const auto existing = store_->StagingFolder() / "there.fdb";
    std::ofstream(existing) << "not to be replaced";
    // An existing target is reported as an exception, unlike a cut backup, for which Restore
    // returns false.
    EXPECT_THROW(importer_->Restore("127.0.0.1", backup, existing, {}, {}), connection::FbException);
    // The error alone would not show that the file survived, so its content is read back.
    EXPECT_EQ(testing::ReadAll(existing), "not to be replaced");
}

// The stop is requested from the progress callback, at the text that announces the restore. That
// places it in the middle of the import, when its disk space is already reserved.
TEST_F(SagaWebImporterTest, CancellingDuringTheRestoreReleasesTheReservation) {
    std::stop_source stop;
    EXPECT_THROW(importer_->Import(
                     Zip(CInstallation(), 0, On(2025y / 3 / 5)),
                     [&stop](std::string_view text) {
                         if (text == "Se restaurează baza de date…") stop.request_stop();
                     },
                     stop.get_token()),
                 common::OperationCanceled);
    EXPECT_TRUE(store_->Load().empty());
    // A new ticket can be alone, with nothing reserved by others, only if the cancelled import
    // gave its own back.
    auto ticket = importer_->EnterImport(10);
    EXPECT_TRUE(ticket.Alone());
    EXPECT_EQ(ticket.ReservedByOthers(), 0);
}

// Checks the bookkeeping between parallel imports first, then the limit for free disk space with a
// made-up disk.
TEST_F(SagaWebImporterTest, ReservationsAndDiskSpace) {
    {
        auto first = importer_->EnterImport(300);
        auto second = importer_->EnterImport(30);
        EXPECT_TRUE(first.Alone());
        EXPECT_FALSE(second.Alone());
        // A ticket counts what the others hold and leaves out its own 30.
        EXPECT_EQ(second.ReservedByOthers(), 300);
        first.Dispose();
        // Disposing twice must not subtract twice. After one release 330 - 300 leaves the 30 that
        // the third ticket sees; a second subtraction would make it -270.
        first.Dispose();
        auto third = importer_->EnterImport(3);
        EXPECT_EQ(third.ReservedByOthers(), 30);
    }
    constexpr std::int64_t kMiB = 1024 * 1024;
    // Captured by reference in the importer's disk query, so changing this variable changes what
    // the next check finds.
    std::int64_t free = 2999 * kMiB;
    SagaWebImporter importer(store_, *options_, nullptr, [&free](const std::filesystem::path&) { return free; });
    // The import needs three times the given size: 1000 MiB ask for 3000, and 2999 are free.
    EXPECT_EQ(RefusalOf([&] { importer.EnsureDiskSpace(1000 * kMiB, 0); }),
              "Spațiu insuficient pe disc pentru import: sunt necesari cel puțin 3.000 MB liberi, sunt 2.999 MB.");
    // The limit itself is enough, so exactly 3000 MiB pass. In the next check a single byte
    // reserved by another import tips it back to a refusal.
    free = 3000 * kMiB;
    EXPECT_NO_THROW(importer.EnsureDiskSpace(1000 * kMiB, 0));
    EXPECT_EQ(RefusalOf([&] { importer.EnsureDiskSpace(1000 * kMiB, 1); }).rfind("Spațiu insuficient", 0), 0u);
}

// Calls Accept directly with made-up facts, so cases no test backup provides can be tried without
// a restore.
TEST_F(SagaWebImporterTest, TheDecisionRefusesWhatIsNoSagaFirm) {
    const BackupEntry entry{"X.FBK", 10, std::nullopt};
    const auto file = dir_ / "x.zip";
    std::ofstream(file) << "x";
    const LocalClock::Time time(On(2025y / 1 / 1));
    // Acceptable as it stands. The checks below spoil one fact at a time and put it right before
    // the next, so each refusal has a single cause.
    RestoredFacts facts{
        .ods_major = 12, .registru_rows = 1, .product = models::SagaProduct::ContabilitateFinanciara, .cui = "RO 0042"};
    // "RO 0042" becomes "42": the prefix, the blank and the leading zeros go.
    EXPECT_EQ(importer_->Accept(facts, time, entry, file).first.cui, "42");
    facts.ods_major = 13;
    EXPECT_EQ(RefusalOf([&] { importer_->Accept(facts, time, entry, file); }),
              "Baza restaurată are formatul ODS 13, nu 12 (Firebird 3, formatul bazelor Saga); copia nu a fost "
              "importată. Serverul Firebird de pe acest calculator nu este cel al Saga.");
    facts.ods_major = 12;
    facts.product.reset();
    EXPECT_EQ(RefusalOf([&] { importer_->Accept(facts, time, entry, file); }),
              "Baza restaurată nu este o bază de firmă Saga C sau Saga PS; copia nu a fost importată.");
    facts.product = models::SagaProduct::PartidaSimpla;
    // Nothing is left of "RO" once the prefix is gone, so it counts as a missing code.
    facts.cui = "RO";
    EXPECT_EQ(RefusalOf([&] { importer_->Accept(facts, time, entry, file); }),
              "Baza restaurată nu are codul fiscal al firmei completat (SOCIET); copia nu a fost importată.");
}

//! A program named firebird that runs for a while under another account, as a server started by
//! hand or in a container does; it ends with the object.
class ForeignFirebird {
public:
    // A bare number is enough, as setuid does not look the account up. The test searches the
    // folder's access list for the same number.
    static constexpr unsigned kAccount = 51003;

    // Returns once the program runs under its new name or the waiting time is over, so the caller
    // has to check Name() before relying on it.
    explicit ForeignFirebird(const std::filesystem::path& folder) {
        std::filesystem::create_directories(folder);
        const auto program = folder / "firebird";
        // Linux takes a process's name from the file it executes, so a copy of sleep stored as
        // "firebird" is listed as firebird.
        std::filesystem::copy_file("/bin/sleep", program);
        std::filesystem::permissions(program, std::filesystem::perms(0755));
        pid_ = ::fork();
        // The child makes a few system calls and leaves through _exit, so it does not run the test
        // program's exit handlers a second time.
        if (pid_ == 0) {
            // Groups and group id come before the user id: after setuid the process no longer has
            // the right to change them.
            if (::setgroups(0, nullptr) == 0 && ::setgid(kAccount) == 0 && ::setuid(kAccount) == 0) {
                ::execl(program.c_str(), "firebird", "600", static_cast<char*>(nullptr));
            }
            ::_exit(127);
        }
        // Running once its name is the program's.
        for (int waited = 0; waited < 200 && Name() != "firebird"; ++waited) ::usleep(10000);
    }
    ~ForeignFirebird() { End(); }

    // Returns an empty string when the process is gone, since the file can then no longer be
    // opened.
    std::string Name() const {
        std::ifstream comm("/proc/" + std::to_string(pid_) + "/comm");
        std::string name;
        std::getline(comm, name);
        return name;
    }
    void End() {
        // Makes a second call harmless, such as the destructor's after an explicit End. It also
        // covers a failed fork: kill with -1 would signal every process this account may reach.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        // The process has been waited for, so its number may be given to another one and must not
        // be signalled again.
        pid_ = -1;
    }

private:
    // -1 while there is no process to end.
    pid_t pid_ = -1;
};

// The grant made for a running server stays in the folder's access list after that server is gone.
// The next start must still accept the folder and list the copies in it.
TEST_F(SagaWebImporterTest, ACopyImportedWhileAnotherAccountRanAFirebirdIsListedAfterARestart) {
    if (::geteuid() != 0) GTEST_SKIP() << "running a program under another account needs root";
    // The store as the program keeps it: the account's private folder in the machine-wide folder,
    // granted to the accounts that run a Firebird server at the import.
    const auto open_store = [this] {
        // A lambda because the store is opened twice with the same arguments; the second opening
        // stands for the restarted program.
        return SnapshotStore::ForLocation(std::nullopt, dir_ / "tallyvane", ::geteuid(), std::nullopt, nullptr);
    };
    // Started before the store is opened and the copy imported, as the grant goes to accounts
    // running a Firebird server at that time.
    ForeignFirebird foreign(dir_ / "bin");
    ASSERT_EQ(foreign.Name(), "firebird");
    // Replaces the fixture's store and, on the next line, its importer, since Import works through
    // importer_.
    store_ = open_store();
    importer_ = std::make_shared<SagaWebImporter>(store_, *options_, nullptr);
    const SagaWebImportResult result = Import(Zip(CInstallation(), 0, On(2025y / 3 / 5)));
    ASSERT_EQ(result.outcome, SagaWebImportOutcome::Added);
    const auto access = platform::FolderAccess::Read(store_->Root());
    ASSERT_TRUE(access);
    // Makes sure the foreign account really was granted access; otherwise the restart below would
    // prove nothing.
    EXPECT_TRUE(std::any_of(access->entries.begin(), access->entries.end(), [](const auto& entry) {
        return entry.kind == platform::FolderAccessEntry::Kind::User && entry.id == ForeignFirebird::kAccount;
    }));
    foreign.End();

    const auto restarted = open_store();
    // No complaint about the folder, although its list names an account that no longer runs a
    // server.
    EXPECT_EQ(restarted->PrivateFolder()->Verify(), std::nullopt);
    EXPECT_EQ(restarted->Load(), std::vector<SnapshotRecord>{result.record});
    SnapshotFirmSource source(restarted, *options_);
    EXPECT_EQ(source.ListFirms().size(), 1u);
}

// Needs neither the fixture nor a server: the message is made by a static function from the file
// name, the server's detail and the folder.
TEST(SagaWebImporterMessagesTest, TheServerCannotWriteTheStore) {
    const std::string head = "Restaurarea copiei „X.FBK” a eșuat: ";
    const std::string permission =
        head +
        "serverul Firebird al acestui calculator nu poate scrie în folderul copiilor Saga Web (/s). Serverul rulează "
        "sub contul „firebird”: folderul trebuie să fie al contului dumneavoastră și să dea contului firebird drept "
        "de scriere în lista lui de acces (setfacl -m u:firebird:rwx /s), iar folderele de deasupra trebuie să-l "
        "lase să treacă. Rugați administratorul calculatorului să verifice proprietarul și lista de acces a "
        "folderului (getfacl /s). Detalii: ";
    // The flag says whether the detail speaks of missing rights. Those get the long advice on
    // owner and access list; a failed read or an existing target gets just the short head.
    const std::pair<const char*, bool> details[] = {
        {"CreateFile (create) failed", true},
        {"Access is denied.", true},
        {"I/O error during \"open O_CREAT\" operation for file \"/s/x.fdb\"", true},
        {"cannot open backup file /s/staging/x.fbk", true},
        {"Error while trying to create file\n-Permission denied", true},
        {"I/O error during \"read\" operation", false},
        {"database /s/x.fdb already exists.  To replace it, use the -REP switch", false},
    };
    for (const auto& [detail, about_rights] : details) {
        // The detail goes in with blanks before it and a line break after it and is expected
        // without them. A line break inside it, as in "Permission denied", stays.
        EXPECT_EQ(SagaWebImporter::RestoreFailureMessage("X.FBK", std::string("  ") + detail + "\n", "/s"),
                  (about_rights ? permission : head) + detail)
            << detail;
    }
}

}  // namespace
}  // namespace tallyvane::sagaweb
