/*
 * Runs against a real Firebird database, with each test repeated over the server route and the
 * embedded one, and checks how a connection opens, moves and closes and how scopes and leases
 * share it. The suite makes one empty database up front and the tests only attach to it, so none
 * of them depends on what another left behind. A provider that counts its opens stands between the
 * scope or lease and the real attach; the counts show when a connection was reused and when a new
 * one was made.
 */
#include "core/connection/fb_connection.h"

#include <gtest/gtest.h>

#include "core/common/operation_canceled.h"
#include "core/connection/firm_connection_lease.h"
#include "core/connection/firm_connection_scope.h"
#include "core/connection/i_connection_provider.h"
#include "core/models/firm_info.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

//! One empty database for the whole suite, readable by the server too.
class FbConnectionTest : public ::testing::TestWithParam<FbRoute> {
protected:
    // The database is closed as soon as it is created, and the folder is shared only once the file
    // is in it.
    static void SetUpTestSuite() {
        folder_ = new testing::TempFolder("tallyvane-fbconnection");
        database_ = folder_->Path() / "empty.fdb";
        testing::FirebirdDatabase::Create(database_).Close();
        testing::ShareWithFirebirdServer(folder_->Path());
    }
    // The pointer is reset because GoogleTest can set the suite up again in the same process when
    // tests are repeated.
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }

    // SetUp has already skipped the test when there is no server, so the throw is a guard and not
    // the usual way out.
    FbConnectionOptions Options() {
        auto options = TestConnectionOptions(GetParam(), database_);
        if (!options) throw std::runtime_error("no test server");
        return *options;
    }
    // A skip raised here keeps GoogleTest from running the test's body, so the bodies call Options
    // without checking again.
    void SetUp() override {
        if (!TestConnectionOptions(GetParam(), database_)) GTEST_SKIP() << "no Firebird server in the environment";
    }

    static inline testing::TempFolder* folder_ = nullptr;
    static inline std::filesystem::path database_;
};

TEST_P(FbConnectionTest, OpensAndCloses) {
    FbConnection connection = FbConnection::Open(Options());
    EXPECT_TRUE(connection.IsOpen());
    EXPECT_NE(connection.Attachment(), nullptr);
    EXPECT_EQ(connection.Database(), database_.string());
    connection.CancelOperation();  // nothing running: no effect
    FbConnection moved = std::move(connection);
    // Reading the moved-from connection is deliberate: a move must leave it closed, not merely
    // unspecified.
    EXPECT_FALSE(connection.IsOpen());
    EXPECT_TRUE(moved.IsOpen());
    moved.Close();
    // The second Close must have no effect, as Close promises to be idempotent.
    moved.Close();
    EXPECT_FALSE(moved.IsOpen());
}

TEST_P(FbConnectionTest, AStopRequestBeforeTheAttachCancelsIt) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(FbConnection::Open(Options(), stop.get_token()), common::OperationCanceled);
}

//! A provider that really opens the suite's database and counts its opens.
class CountingProvider : public IConnectionProvider {
public:
    explicit CountingProvider(FbConnectionOptions options) : options_(std::move(options)) {}
    FbConnection OpenMaster(std::stop_token stop) override { return OpenFirm(models::FirmInfo{}, stop); }
    FbConnection OpenMaster(std::string_view, std::stop_token stop) override {
        return OpenFirm(models::FirmInfo{}, stop);
    }
    // Both OpenMaster overloads end here, so one counter covers every open. It rises before the
    // attach, so a failed attach counts too; the firm itself is ignored.
    FbConnection OpenFirm(const models::FirmInfo&, std::stop_token stop) override {
        ++opens;
        return FbConnection::Open(options_, stop);
    }
    int opens = 0;

private:
    FbConnectionOptions options_;
};

// The counter tells the story: 0 after the scope is built, since it opens lazily, 1 after two
// requests, 2 once the closed connection has been replaced, and still 2 after Dispose.
TEST_P(FbConnectionTest, AScopeOpensItsFirmOnceAndReopensAClosedConnection) {
    CountingProvider provider(Options());
    auto firm = std::make_shared<const models::FirmInfo>();
    FirmConnectionScope scope(provider, firm);
    EXPECT_EQ(provider.opens, 0);
    FbConnection& first = scope.GetConnection({});
    FbConnection& second = scope.GetConnection({});
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(provider.opens, 1);
    // `first` refers to the scope's own connection, so this closes it behind the scope's back and
    // the next request has to notice.
    first.Close();
    EXPECT_TRUE(scope.GetConnection({}).IsOpen());
    EXPECT_EQ(provider.opens, 2);
    scope.Dispose();
    EXPECT_EQ(provider.opens, 2);
}

TEST_P(FbConnectionTest, ALeaseBorrowsTheScopesConnectionOrOwnsItsOwn) {
    CountingProvider provider(Options());
    const auto firm = std::make_shared<const models::FirmInfo>();
    FirmConnectionScope scope(provider, firm);
    {
        const FirmConnectionLease lease = FirmConnectionLease::Acquire(provider, *firm, &scope, {});
        EXPECT_FALSE(lease.Owned());
        EXPECT_EQ(&lease.Connection(), &scope.GetConnection({}));
    }
    // The end of a borrowed lease must leave the scope's connection open.
    EXPECT_TRUE(scope.GetConnection({}).IsOpen());
    {
        FirmConnectionLease lease = FirmConnectionLease::Acquire(provider, *firm, nullptr, {});
        EXPECT_TRUE(lease.Owned());
        FirmConnectionLease moved = std::move(lease);
        EXPECT_TRUE(moved.Connection().IsOpen());
        EXPECT_NE(&moved.Connection(), &scope.GetConnection({}));
    }
    // One open served the scope and the lease that borrowed from it, the other the lease that was
    // given no scope; moving that lease opened nothing.
    EXPECT_EQ(provider.opens, 2);
}

// The generator puts the route's name in the test's name, where GoogleTest would otherwise use the
// index 0 or 1.
INSTANTIATE_TEST_SUITE_P(Routes, FbConnectionTest, ::testing::Values(FbRoute::Server, FbRoute::Embedded),
                         [](const auto& info) { return std::string(ToString(info.param)); });

}  // namespace
}  // namespace tallyvane::connection
