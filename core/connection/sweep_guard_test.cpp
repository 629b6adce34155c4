// A read never makes the engine sweep the books: through a server that has
// never had them open, which starts a transaction of its own at the attach, and
// through the embedded engine. Books past their sweep interval are left as they
// are, with a reason that says what to do; books that only look past it
// because Saga keeps a transaction running are read.

#include "core/connection/sweep_guard.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "core/connection/connection_failure_classifier.h"
#include "core/connection/fb_connection.h"
#include "core/connection/fb_scalar_query.h"
#include "core/connection/fb_service_manager.h"
#include "core/connection/sweep_counters.h"
#include "core/connection/sweep_due_exception.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/database_pages.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/neglected_books.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kDeadUpdate = "UPDATE REGISTRU SET SUMA = SUMA";

std::vector<FbRoute> Routes() { return {FbRoute::Server, FbRoute::Embedded}; }

//! Waits until the server has no attachment to `database` left (a sweep it
//! started runs on one, and writes its pages when it ends), for up to ten seconds.
void WaitUntilTheServerLetsGo(const fs::path& database) {
    const auto options = TestConnectionOptions(FbRoute::Server, database);
    if (!options) return;
    std::this_thread::sleep_for(1s);  // a sweep starts on a thread of its own, a little later
    FbServiceManager service = FbServiceManager::Attach(*options, {});
    for (const auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        const auto in_use = service.DatabasesInUse();
        if (std::find(in_use.begin(), in_use.end(), database.string()) == in_use.end()) return;
        std::this_thread::sleep_for(100ms);
    }
}

class SweepGuardTest : public ::testing::TestWithParam<FbRoute> {
protected:
    void SetUp() override {
        if (!TestConnectionOptions(GetParam(), folder_.Path())) GTEST_SKIP() << "no Firebird server in the environment";
    }

    //! A copy of a firm's books of the shared installation, for this test alone, readable by the server.
    fs::path Books(const std::string& name) {
        const fs::path copy = folder_.Path() / name / "cont_baza.fdb";
        fs::create_directories(copy.parent_path());
        fs::copy_file(SharedSagaInstallation().FirmDatabase(SharedSagaInstallation().data.firms[0]), copy);
        testing::ShareWithFirebirdServer(copy.parent_path());
        return copy;
    }

    testing::TempFolder folder_{"tallyvane-sweep"};
};

TEST_P(SweepGuardTest, BooksPastTheirSweepIntervalAreLeftUnreadAndUnchanged) {
    const fs::path books = Books("due");
    testing::LeaveSweepDue(books, kDeadUpdate);
    const auto before = testing::DatabasePages::Of(books);
    const auto counters = testing::ReadTransactionCounters(books);

    try {
        FbConnection connection = FbConnection::Open(*TestConnectionOptions(GetParam(), books));
        fb::QueryInt64(connection.Attachment(), "SELECT COUNT(*) FROM REGISTRU");
        ADD_FAILURE() << "books past their sweep interval were read";
    } catch (const SweepDueException& due) {
        EXPECT_TRUE(std::string(due.what())
                        .starts_with("Baza de date „" + books.string() +
                                     "” nu a fost citită: a trecut de intervalul ei de curățare (sweep), iar serverul "
                                     "Firebird ar porni curățarea chiar la citire, rescriind paginile cu date. "
                                     "Deschideți-o întâi în Saga, care face curățarea, sau rugați administratorul "
                                     "bazei de date să o curețe (gfix -sweep), apoi generați din nou rapoartele."))
            << due.what();
        EXPECT_EQ(due.Counters().oldest_interesting, counters.oldest_interesting);
        EXPECT_EQ(ConnectionFailureClassifier::Classify(due), models::FailureReason::Other);
    }

    WaitUntilTheServerLetsGo(books);
    const auto changed = testing::DatabasePages::Of(books).ChangedInDataSince(before);
    EXPECT_TRUE(changed.empty()) << testing::DatabasePages::Describe(changed);
    EXPECT_EQ(testing::ReadTransactionCounters(books).oldest_interesting, counters.oldest_interesting)
        << "a sweep moved the oldest interesting transaction on";
}

TEST_P(SweepGuardTest, BooksThatSagaKeepsATransactionRunningOnAreRead) {
    // Saga keeps a transaction running while a firm is open: the oldest interesting transaction stays where it
    // started while others pass, yet the engine sweeps nothing, for the snapshot the running one needs is as old.
    const fs::path books = Books("busy");
    if (!TestConnectionOptions(FbRoute::Server, books)) GTEST_SKIP() << "Saga's session runs through the server";
    testing::SetSweepInterval(books, 20);
    const auto before = testing::DatabasePages::Of(books);
    {
        testing::RunningSagaSession saga(books);
        saga.CommitOtherTransactions(40);
        const auto counters = testing::ReadTransactionCounters(books);
        ASSERT_GT(counters.next_transaction - counters.oldest_interesting, 20);

        FbConnection connection = FbConnection::Open(*TestConnectionOptions(GetParam(), books));
        EXPECT_GT(fb::QueryInt64(connection.Attachment(), "SELECT COUNT(*) FROM REGISTRU").value_or(0), 0);
    }
    WaitUntilTheServerLetsGo(books);
    const auto changed = testing::DatabasePages::Of(books).ChangedInDataSince(before);
    EXPECT_TRUE(changed.empty()) << testing::DatabasePages::Describe(changed);
}

INSTANTIATE_TEST_SUITE_P(Routes, SweepGuardTest, ::testing::ValuesIn(Routes()),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST(SweepCountersTest, TheNextTransactionSweepsOnceItsSnapshotIsPastTheIntervalFromTheOldestInteresting) {
    struct Case {
        const char* name;
        SweepCounters counters;
        bool sweeps;
    };
    const Case cases[] = {
        {"no_sweep_interval", {.oldest_interesting = 8, .next_transaction = 5000, .sweep_interval = 0}, false},
        {"alone_within", {.oldest_interesting = 8, .next_transaction = 27, .sweep_interval = 20}, false},
        {"alone_past", {.oldest_interesting = 8, .next_transaction = 28, .sweep_interval = 20}, true},
        {"running_one_holds_it",
         {.oldest_interesting = 8,
          .oldest_active = 8,
          .next_transaction = 5000,
          .sweep_interval = 20,
          .active_transactions = 1},
         false},
        {"running_ones_past",
         {.oldest_interesting = 8,
          .oldest_active = 29,
          .next_transaction = 5000,
          .sweep_interval = 20,
          .active_transactions = 2},
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.counters.WouldStartSweep(), c.sweeps) << c.name;
}

TEST(SweepCountersTest, TheHeaderStatisticsOfTheServerGiveTheCounters) {
    const std::vector<std::string> lines = {"Database \"/srv/saga/0001/cont_baza.fdb\"",
                                            "Database header page information:",
                                            "\tFlags\t\t\t0 ",
                                            "\tOldest transaction\t8 ",
                                            "\tOldest active\t\t49 ",
                                            "\tOldest snapshot\t\t48 ",
                                            "\tNext transaction\t50 ",
                                            "    Variable header data:",
                                            "\tSweep interval:\t\t20 ",
                                            "\t*END*"};
    const auto counters = SweepCounters::FromHeaderStatistics(lines);
    ASSERT_TRUE(counters.has_value());
    EXPECT_EQ(counters->oldest_interesting, 8);
    EXPECT_EQ(counters->oldest_active, 49);
    EXPECT_EQ(counters->oldest_snapshot, 48);
    EXPECT_EQ(counters->next_transaction, 50);
    EXPECT_EQ(counters->sweep_interval, 20);

    // A header that never had an interval set sweeps at the engine's default.
    std::vector<std::string> no_interval(lines.begin(), lines.end() - 2);
    EXPECT_EQ(SweepCounters::FromHeaderStatistics(no_interval)->sweep_interval, 20000);
    // Output without the counters (an error text) gives none.
    EXPECT_FALSE(SweepCounters::FromHeaderStatistics({"I/O error during \"open\" operation"}).has_value());
}

}  // namespace
}  // namespace tallyvane::connection
