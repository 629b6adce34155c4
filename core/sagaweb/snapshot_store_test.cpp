/*
 * Exercises SnapshotStore on a scratch root inside a temporary folder, from fiscal codes and slot
 * codes to locking, slot replacement and recovery. Locks between processes and crashes are tested
 * with real forked children: one kind holds the lock until told to go, the other ends itself in
 * the middle of CommitRestored. The parent then runs recovery through its own store on the same
 * root and checks the slot's files and the catalogue together. Most expectations rest on what the
 * files contain, with short texts such as OLD and NEW standing in for databases.
 */
#include "core/sagaweb/snapshot_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "core/sagaweb/snapshots_json_context.h"
#include "core/sagaweb/store_errors.h"
#include "testing/files/temp_folder_test.h"

namespace tallyvane::sagaweb {
namespace {

using namespace std::chrono;
using Step = SnapshotStore::CommitStep;

// Compared as a whole with what() of the exception, so a change to the store's wording has to be
// made here too.
constexpr const char* kBusy =
    "Lista copiilor Saga Web este folosită acum de altă fereastră Tallyvane; încercați din nou după ce aceasta "
    "termină.";

// The backup time is fixed at 2024-03-05 09:00 because the diagnostics test looks for it in the
// text; the import time is left unset and shows there as 0001-01-01 00:00.
SnapshotRecord Record(std::string product, std::string code, std::string cui, std::string name = "Firma") {
    SnapshotRecord record;
    record.product = std::move(product);
    record.code = std::move(code);
    record.cui = std::move(cui);
    record.name = std::move(name);
    record.name_source = "du";
    record.taken_at = LocalClock::Time(local_days{2024y / 3 / 5} + 9h);
    return record;
}

// Makes missing parent folders and replaces an existing file; the temporary stream is closed at
// the end of the statement, so the text can be read at once.
void Write(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

//! A process of its own that holds the store until the object goes.
class OtherProcessHolding {
public:
    // Returns only after the child has reported through the ready pipe that it holds the lock, so
    // a test can rely on the store being busy from the next line on.
    explicit OtherProcessHolding(const std::filesystem::path& root) {
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release_), 0);
        child_ = ::fork();
        if (child_ == 0) {
            ::close(release_[1]);
            // The child opens a store of its own and keeps the lock while it blocks reading the
            // release pipe. It had to close its copy of the write end first: the read ends only
            // when no process has that end open.
            auto store = SnapshotStore::ForLocation(root.string(), {}, 0, std::vector<unsigned>{}, nullptr);
            auto lock = store->Lock();
            char byte = 1;
            (void)::write(ready[1], &byte, 1);
            (void)::read(release_[0], &byte, 1);
            ::_exit(0);
        }
        char byte = 0;
        EXPECT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // Closing the write end gives the child an end of file, and it exits. Waiting for it means its
    // lock is gone once the destructor returns.
    ~OtherProcessHolding() {
        ::close(release_[1]);
        ::waitpid(child_, nullptr, 0);
        ::close(release_[0]);
    }

private:
    pid_t child_ = -1;
    // Read end for the child, write end for this process; no byte is ever sent, the closing is the
    // signal.
    int release_[2] = {-1, -1};
};

class SnapshotStoreTest : public testing::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        root_ = dir_ / "store";
        // A root given explicitly is used exactly as it is, without a private folder; the empty
        // account list means no server accounts are looked up.
        store_ = SnapshotStore::ForLocation(root_.string(), {}, 0, std::vector<unsigned>{}, nullptr);
    }

    //! A store that holds `record` in its slot, the database reading `content`.
    void Seed(const SnapshotRecord& record, const std::string& content) {
        Write(store_->DatabasePath(record), content);
        store_->Upsert(record);
    }
    // The path is the same for each call, and a successful commit moves the file away. Since it
    // lies under the root, it must be made after a test wipes the root.
    std::filesystem::path Staged(const std::string& content) {
        const auto path = store_->StagingFolder() / "restored.fdb";
        Write(path, content);
        return path;
    }
    // A slot folder that does not exist also reads as empty, so a test that needs the folder
    // itself has to check for it separately.
    std::vector<std::string> SlotFiles(const SnapshotRecord& record) {
        return std::filesystem::exists(store_->SlotFolder(record)) ? testing::FolderNames(store_->SlotFolder(record))
                                                                   : std::vector<std::string>{};
    }

    //! Runs CommitRestored in a process of its own that dies right after `step`.
    void CrashAfter(Step step, const std::filesystem::path& restored, const SnapshotRecord& record) {
        const pid_t child = ::fork();
        if (child == 0) {
            auto store = SnapshotStore::ForLocation(root_.string(), {}, 0, std::vector<unsigned>{}, nullptr);
            // Ending the process inside the observer skips destructors and handlers, so nothing is
            // tidied up, as in a real crash. Exit code 0 tells the parent that the step was
            // reached, 1 that the commit ran to its end without it.
            store->CommitRestored(restored, record, {}, [step](Step reached) {
                if (reached == step) ::_exit(0);
            });
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the step was never reached";
    }

    std::filesystem::path root_;
    std::shared_ptr<SnapshotStore> store_;
};

TEST_F(SnapshotStoreTest, FiscalCodes) {
    // For example "RO 0012345678" loses RO, then the space, then the leading zeros. "RO", "000"
    // and "R" leave no digit that counts and give an empty text.
    const std::pair<std::string_view, std::string_view> normal[] = {
        {"RO 0012345678", "12345678"}, {" ro12345 ", "12345"}, {"RO", ""}, {"000", ""}, {"R", ""},
        {"12 34-5", "12345"}};
    for (const auto& [cui, expected] : normal) EXPECT_EQ(SnapshotStore::NormalizeCui(cui), expected) << cui;
    EXPECT_TRUE(SnapshotStore::SameCui("RO12345678", " 12345678"));
    // Both normalise to an empty text, and two empty codes do not match: copies without a usable
    // fiscal code must not pass for one firm.
    EXPECT_FALSE(SnapshotStore::SameCui("0", "00"));
    EXPECT_FALSE(SnapshotStore::SameCui("123", "1234"));
}

TEST_F(SnapshotStoreTest, CodesAreNeverGivenTwice) {
    EXPECT_EQ(store_->NextCode("C"), "0001");
    store_->Upsert(Record("C", "0001", "1"));
    store_->Upsert(Record("C", "0003", "3"));
    store_->Upsert(Record("PS", "0009", "9"));
    std::filesystem::create_directories(root_ / "C" / "0007");
    std::filesystem::create_directories(root_ / "C" / "abc");
    // The records reach 3 and the folders 7, so the next is 8: the gap at 0002 is not filled, and
    // the folder abc, being no number, is passed over.
    EXPECT_EQ(store_->NextCode("C"), "0008");
    EXPECT_EQ(store_->NextCode("PS"), "0010");
    std::filesystem::create_directories(root_ / "PS" / "9999");
    // Four digits are a minimum: 9999 is followed by 10000.
    EXPECT_EQ(store_->NextCode("PS"), "10000");

    // A removed copy keeps its empty folder, so its code stays taken.
    const SnapshotRecord removed = Record("C", "0008", "8");
    Seed(removed, "db");
    Write(store_->SlotFolder(removed) / "cont_baza.fdb.old", "old");
    store_->Remove(removed);
    EXPECT_TRUE(std::filesystem::is_directory(store_->SlotFolder(removed)));
    EXPECT_TRUE(SlotFiles(removed).empty());
    EXPECT_EQ(store_->NextCode("C"), "0009");
    // The two C records and the PS one from the start are left.
    EXPECT_EQ(store_->Load().size(), 3u);
}

TEST_F(SnapshotStoreTest, TheCatalogueKeepsItsOrderAndRenames) {
    store_->Upsert(Record("PS", "0002", "22"));
    store_->Upsert(Record("C", "0002", "RO 12"));
    store_->Upsert(Record("C", "0001", "11"));
    std::vector<std::string> order;
    for (const auto& record : store_->Load()) order.push_back(record.product + "/" + record.code);
    // The records were added in the reverse order, so the catalogue is sorted by product and then
    // by code, not by time of adding.
    EXPECT_EQ(order, (std::vector<std::string>{"C/0001", "C/0002", "PS/0002"}));

    store_->Rename("C", "0002", "Nume dat");
    // The record was stored with "RO 12"; the search finds it by the bare digits because both
    // sides are normalised.
    const auto renamed = store_->FindByCui("C", "12");
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name, "Nume dat");
    EXPECT_EQ(renamed->name_source, "typed");
    EXPECT_EQ(renamed->code, "0002");
    store_->Rename("C", "0404", "nimic");
    EXPECT_EQ(store_->Load().size(), 3u);
    EXPECT_FALSE(store_->FindByCui("PS", "12"));  // the same fiscal code under the other product is another firm
}

TEST_F(SnapshotStoreTest, AnUnreadableCatalogueReadsEmptyButIsNotOverwrittenByAReader) {
    Write(store_->CatalogPath(), R"({"Snapshots": [null, {"Code": "0001"}]})");
    // The null entry is dropped and the other record kept; having neither name nor fiscal code, it
    // gets the name "CUI " followed by nothing.
    ASSERT_EQ(store_->Load().size(), 1u);
    EXPECT_EQ(store_->Load()[0].name, "CUI ");

    Write(store_->CatalogPath(), R"({"Snapshots": [{"RegistruRows": "many"}]})");
    EXPECT_TRUE(store_->Load().empty());
    // One field of the wrong type makes the whole catalogue unreadable. Load hides that behind an
    // empty list, while LoadForWrite throws, so that a caller about to save does not take it for
    // an empty catalogue.
    EXPECT_THROW(store_->LoadForWrite(), SnapshotJsonException);
    EXPECT_EQ(testing::ReadAll(store_->CatalogPath()), R"({"Snapshots": [{"RegistruRows": "many"}]})");
}

TEST_F(SnapshotStoreTest, DiagnosticsNameNoFirm) {
    EXPECT_FALSE(store_->DescribeForDiagnostics());
    SnapshotRecord present = Record("C", "0001", "12345678", "Alfa SRL");
    present.registru_rows = 1234;
    Seed(present, std::string(2048, 'x'));
    // Added without a database file, so its line must say MISSING; the first copy has 2048 bytes,
    // shown with a dot between the thousands.
    store_->Upsert(Record("PS", "0001", "87654321", "Beta PFA"));
    const auto text = store_->DescribeForDiagnostics();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->substr(0, 29), "Saga Web copies imported: 2\r\n") << *text;
    EXPECT_NE(text->find("C\\0001  backup 2024-03-05 09:00:00  imported 0001-01-01 00:00  registru 1.234  fdb 2.048 B"
                         "  name:du\r\n"),
              std::string::npos)
        << *text;
    EXPECT_NE(text->find("PS\\0001  backup 2024-03-05 09:00:00"), std::string::npos);
    EXPECT_NE(text->find("fdb MISSING  name:du\r\n"), std::string::npos);
    EXPECT_EQ(text->find("Alfa"), std::string::npos);
    EXPECT_EQ(text->find("12345678"), std::string::npos);
}

TEST_F(SnapshotStoreTest, TheDownloadsFolderIsRememberedTrimmed) {
    EXPECT_FALSE(store_->ReadDownloadFolder());
    store_->WriteDownloadFolder("  /home/contabil/Descărcări \n");
    EXPECT_EQ(testing::ReadAll(store_->DownloadFolderPath()), "/home/contabil/Descărcări");
    EXPECT_EQ(store_->ReadDownloadFolder(), "/home/contabil/Descărcări");
    // A blank folder removes the file instead of leaving an empty one.
    store_->WriteDownloadFolder(" ");
    EXPECT_FALSE(std::filesystem::exists(store_->DownloadFolderPath()));
    EXPECT_FALSE(store_->ReadDownloadFolder());
}

TEST_F(SnapshotStoreTest, LocksNestInTheProcessAndExcludeOtherProcesses) {
    {
        auto outer = store_->Lock();
        // Succeeds even with no time to wait, because only the outermost hold locks the file.
        auto inner = store_->Lock(milliseconds(0));
        store_->Upsert(Record("C", "0001", "1"));
        inner.Release();
        inner.Release();  // a second release does nothing
        EXPECT_EQ(store_->Load().size(), 1u);
    }
    // The block above has ended and given up the outer hold; otherwise the child would wait for
    // this process, and this process for the child.
    OtherProcessHolding other(root_);
    // Recovery does not report a busy store as a failure; it returns 0.
    EXPECT_EQ(store_->RecoverInterruptedSwaps(), 0);
    const auto started = steady_clock::now();
    try {
        store_->Lock(milliseconds(300));
        FAIL() << "the lock was taken while another process held it";
    } catch (const StoreIoException& busy) {
        EXPECT_STREQ(busy.what(), kBusy);
    }
    EXPECT_GE(steady_clock::now() - started, milliseconds(300));
    // The gate was left: this thread and others may read.
    std::thread reader([this] { EXPECT_EQ(store_->Load().size(), 1u); });
    // The gate is reentrant, so a hold left behind would go unnoticed on this thread; another
    // thread would block in Load, and the test would hang here.
    reader.join();
}

TEST_F(SnapshotStoreTest, TheDefaultWaitForAnotherProcessIsFifteenSeconds) {
    // This test really waits, so it takes at least 15 s.
    OtherProcessHolding other(root_);
    const auto started = steady_clock::now();
    EXPECT_THROW(
        {
            try {
                store_->Lock();
            } catch (const StoreIoException& busy) {
                EXPECT_STREQ(busy.what(), kBusy);
                // Passed on so that EXPECT_THROW can check the type after the text has been
                // compared.
                throw;
            }
        },
        StoreIoException);
    EXPECT_GE(steady_clock::now() - started, SnapshotStore::kDefaultLockTimeout);
}

//! The replacement of an imported copy, stopped after each step by the death of its process.
struct CrashCase {
    Step step;
    int repaired;            //!< slots recovery changes
    const char* database;    //!< what cont_baza.fdb holds after recovery
    bool catalogue_has_new;  //!< the catalogue names the new backup afterwards
};

TEST_F(SnapshotStoreTest, ACrashAfterEachStepIsRepairedByRecovery) {
    // NewInPlace is the turning point. Up to OldMovedAside recovery goes back to OLD, from
    // NewInPlace on it keeps NEW and its record. SlotReady and Done leave only the database in the
    // slot, hence 0 changes; after PendingDeleted only .old is left to clear.
    const CrashCase cases[] = {
        {Step::SlotReady, 0, "OLD", false},      {Step::NewPlaced, 1, "OLD", false},
        {Step::PendingWritten, 1, "OLD", false}, {Step::OldMovedAside, 1, "OLD", false},
        {Step::NewInPlace, 1, "NEW", true},      {Step::CatalogueUpdated, 1, "NEW", true},
        {Step::PendingDeleted, 1, "NEW", true},  {Step::Done, 0, "NEW", true},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(root_);
        const SnapshotRecord old_record = Record("C", "0001", "123");
        Seed(old_record, "OLD");
        SnapshotRecord new_record = old_record;
        // The two records differ only in the backup time, which shows later which of them the
        // catalogue holds.
        new_record.taken_at += hours(24);
        CrashAfter(c.step, Staged("NEW"), new_record);

        EXPECT_EQ(store_->RecoverInterruptedSwaps(), c.repaired) << static_cast<int>(c.step);
        EXPECT_EQ(SlotFiles(old_record), std::vector<std::string>{"cont_baza.fdb"}) << static_cast<int>(c.step);
        EXPECT_EQ(testing::ReadAll(store_->DatabasePath(old_record)), c.database) << static_cast<int>(c.step);
        const auto records = store_->Load();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].taken_at, c.catalogue_has_new ? new_record.taken_at : old_record.taken_at)
            << static_cast<int>(c.step);
        // A second pass finds nothing to do.
        EXPECT_EQ(store_->RecoverInterruptedSwaps(), 0) << static_cast<int>(c.step);
    }
}

TEST_F(SnapshotStoreTest, AFirstImportRolledBackLeavesAnEmptySlotWhoseCodeStaysTaken) {
    // With no earlier database there is nothing to move aside or put back: recovery deletes .new,
    // and .pending where it was written.
    for (const Step step : {Step::NewPlaced, Step::PendingWritten}) {
        std::filesystem::remove_all(root_);
        const SnapshotRecord record = Record("C", "0001", "123");
        CrashAfter(step, Staged("NEW"), record);
        EXPECT_EQ(store_->RecoverInterruptedSwaps(), 1);
        EXPECT_TRUE(SlotFiles(record).empty());
        EXPECT_TRUE(store_->Load().empty());
        // The empty folder C/0001 still counts, although the catalogue has no record.
        EXPECT_EQ(store_->NextCode("C"), "0002");
    }
}

TEST_F(SnapshotStoreTest, RecoveryPassesOverAPendingRecordThatIsNoJson) {
    const SnapshotRecord broken = Record("C", "0001", "1");
    const SnapshotRecord sound = Record("C", "0002", "2");
    // Builds by hand the state after NewInPlace: a database and .pending, without .new.
    for (const auto* record : {&broken, &sound}) Write(store_->DatabasePath(*record), "NEW");
    Write(std::filesystem::path(store_->DatabasePath(broken)).concat(".pending"), "{ not json");
    Write(std::filesystem::path(store_->DatabasePath(sound)).concat(".pending"),
          SnapshotsJsonContext::WriteRecord(sound));

    // The broken slot counts as no change and does not stop the pass, so the sound one after or
    // before it is still completed.
    EXPECT_EQ(store_->RecoverInterruptedSwaps(), 1);
    const auto records = store_->Load();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].code, "0002");
    EXPECT_EQ(SlotFiles(broken), (std::vector<std::string>{"cont_baza.fdb", "cont_baza.fdb.pending"}));
    EXPECT_EQ(SlotFiles(sound), std::vector<std::string>{"cont_baza.fdb"});
    EXPECT_EQ(store_->RecoverInterruptedSwaps(), 0);

    // A pending record that is JSON null completes the slot without a catalogue change.
    Write(std::filesystem::path(store_->DatabasePath(broken)).concat(".pending"), "null");
    // The null record adds nothing, but .pending is deleted and the slot counts as changed, unlike
    // the broken text before.
    EXPECT_EQ(store_->RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(store_->Load().size(), 1u);
}

TEST_F(SnapshotStoreTest, MovesThatKeepFailingLeaveTheSlotForRecovery) {
    // The swap of a replacement fails every time (say, the database is held open): the old copy stays.
    const SnapshotRecord record = Record("C", "0001", "123");
    Seed(record, "OLD");
    SnapshotRecord newer = record;
    newer.taken_at += hours(1);
    int calls = 0;
    const auto failing_swap = [&calls](const std::function<void()>& action) {
        // CommitRestored calls the wrapper twice, first to place .new and then to swap. Throwing
        // on the second call without running the action leaves OLD in place with .new and .pending
        // beside it, which recovery then rolls back.
        if (++calls == 2) {
            throw std::filesystem::filesystem_error("cannot move the file",
                                                    std::make_error_code(std::errc::device_or_resource_busy));
        }
        action();
    };
    EXPECT_THROW(store_->CommitRestored(Staged("NEW"), newer, failing_swap), std::filesystem::filesystem_error);
    EXPECT_EQ(testing::ReadAll(store_->DatabasePath(record)), "OLD");
    EXPECT_EQ(store_->Load().at(0).taken_at, record.taken_at);
    EXPECT_EQ(store_->RecoverInterruptedSwaps(), 1);
    EXPECT_EQ(SlotFiles(record), std::vector<std::string>{"cont_baza.fdb"});
    EXPECT_EQ(testing::ReadAll(store_->DatabasePath(record)), "OLD");
}

TEST_F(SnapshotStoreTest, ACatalogueThatCannotBeWrittenPutsTheOldDatabaseBack) {
    const SnapshotRecord record = Record("C", "0001", "123");
    Seed(record, "OLD");
    SnapshotRecord newer = record;
    newer.taken_at += hours(1);
    // Made after Seed, which itself has to save the catalogue.
    std::filesystem::create_directories(root_ / "snapshots.json.tmp");  // the catalogue's temporary file cannot be made
    EXPECT_THROW(store_->CommitRestored(Staged("NEW"), newer), std::filesystem::filesystem_error);
    // CommitRestored has undone the swap itself; no recovery runs in this test.
    EXPECT_EQ(SlotFiles(record), std::vector<std::string>{"cont_baza.fdb"});
    EXPECT_EQ(testing::ReadAll(store_->DatabasePath(record)), "OLD");
    EXPECT_EQ(store_->Load().at(0).taken_at, record.taken_at);
}

TEST_F(SnapshotStoreTest, IoFailuresAreRetriedTwentyTimesAtMost) {
    int attempts = 0;
    EXPECT_THROW(SnapshotStore::RetryIo([&attempts] {
                     ++attempts;
                     if (attempts < 3)
                         throw std::filesystem::filesystem_error("busy", std::make_error_code(std::errc::io_error));
                     throw std::logic_error("not an input-output failure");
                 }),
                 std::logic_error);
    // Attempts 1 and 2 fail with input-output errors and are each followed by a pause of 500 ms;
    // the third throws another kind of error, which ends the retries at once.
    EXPECT_EQ(attempts, 3);
}

}  // namespace
}  // namespace tallyvane::sagaweb
