/*
 * Runs the pool against a real Firebird server and skips each test when the environment offers
 * none. Attachment ids tell whether a connection was reused or made anew. Tests attach on their
 * own and pass the result to Adopt, so the pool is seen apart from the factory, which only the
 * last test uses. All tests share one database file, but each makes its own pool or factory, so
 * idle counts do not carry over.
 */
#include "core/connection/connection_pool.h"

#include <gtest/gtest.h>

#include <thread>

#include "core/connection/connection_string.h"
#include "core/connection/fb_api.h"
#include "core/connection/fb_connection_factory.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/firebird_database.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

using namespace std::chrono_literals;

//! Ends another attachment from the server side, as a server restart or an administrator would.
void KillAttachment(FbConnection& admin, std::int64_t id) {
    fb::Status status;
    Firebird::ITransaction* transaction = admin.Attachment()->startTransaction(&status, 0, nullptr);
    // Firebird ends an attachment when its row is deleted from MON$ATTACHMENTS. It has to be done
    // from a second connection, so that the pool learns of the loss only when it pings.
    const std::string sql = "DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + std::to_string(id);
    admin.Attachment()->execute(&status, transaction, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
    transaction->commit(&status);
}

class ConnectionPoolTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The folder and the database are made once for the suite, and the folder is deleted in
        // TearDownTestSuite. The creating connection is closed before the folder is shared with
        // the server.
        folder_ = new testing::TempFolder("tallyvane-pool");
        database_ = (folder_->Path() / "pool.fdb").string();
        testing::FirebirdDatabase::Create(database_).Close();
        testing::ShareWithFirebirdServer(folder_->Path());
    }
    static void TearDownTestSuite() {
        delete folder_;
        folder_ = nullptr;
    }
    void SetUp() override {
        options_ = TestServerOptions(folder_->Path().string());
        // Skipping in SetUp keeps the test body from running, so the bodies may use options_
        // without checking it.
        if (!options_) GTEST_SKIP() << "no Firebird server in the environment";
        // Small enough for the limit test to exceed with four connections.
        options_->max_pool_size = 2;
    }

    ConnectionString Fast() const {
        return BuildConnectionString(*options_, database_, options_->server, options_->port, options_->password,
                                     ReadMode::Fast, 5);
    }
    // Attaches directly, without asking a pool, so each call makes a new attachment.
    FbConnection Attach(const ConnectionString& settings) { return FbConnection::Open(settings.attach); }

    static inline testing::TempFolder* folder_ = nullptr;
    static inline std::string database_;
    std::optional<SagaOptions> options_;
};

TEST_F(ConnectionPoolTest, AClosedConnectionIsLentAgainToTheSameSettingsOnly) {
    const auto pool = ConnectionPool::Create();
    const ConnectionString settings = Fast();
    EXPECT_FALSE(pool->Acquire(settings));
    FbConnection first = pool->Adopt(Attach(settings), settings);
    const std::int64_t id = CurrentConnection(first);
    first.Close();
    // The user's handle reads as closed although the attachment itself lives on in the pool, as
    // the idle count shows.
    EXPECT_FALSE(first.IsOpen());
    EXPECT_EQ(pool->IdleCount(), 1u);

    ConnectionString other = settings;
    // One differing attach option is enough for a bucket of its own, which starts out empty.
    other.attach.connect_timeout_seconds = 3;
    EXPECT_FALSE(pool->Acquire(other));  // other settings, other attachments

    std::optional<FbConnection> again = pool->Acquire(settings);
    ASSERT_TRUE(again);
    // The same id proves that the attachment was kept, not closed and made again.
    EXPECT_EQ(CurrentConnection(*again), id);
    EXPECT_EQ(pool->IdleCount(), 0u);
    again.reset();  // destroying it returns it too
    EXPECT_EQ(pool->IdleCount(), 1u);
}

TEST_F(ConnectionPoolTest, KeepsAtMostMaxPoolSizeCountingLentOnes) {
    const auto pool = ConnectionPool::Create();
    const ConnectionString settings = Fast();  // max 2
    std::vector<FbConnection> lent;
    for (int i = 0; i < 4; ++i) lent.push_back(pool->Adopt(Attach(settings), settings));
    // All four count as lent at first. The first two returns find 3 and 2 others against a limit
    // of 2 and detach; the last two find 1 and stay.
    lent.clear();  // four come back; two are kept, two detach
    EXPECT_EQ(pool->IdleCount(), 2u);
}

TEST_F(ConnectionPoolTest, NeitherOldNorDeadAttachmentsAreLent) {
    const auto pool = ConnectionPool::Create();
    ConnectionString settings = Fast();

    // A dead one: ended by the server while it was kept.
    FbConnection admin = Attach(settings);
    FbConnection victim = pool->Adopt(Attach(settings), settings);
    const std::int64_t victim_id = CurrentConnection(victim);
    victim.Close();
    KillAttachment(admin, victim_id);
    // The killed attachment is still on the idle list here. Acquire pings it, gets no answer,
    // drops it, finds nothing else and returns empty.
    std::optional<FbConnection> after_kill = pool->Acquire(settings);
    EXPECT_FALSE(after_kill) << "a dead attachment was lent";
    EXPECT_EQ(pool->IdleCount(), 0u);

    // An old one: past its lifetime it is not lent, and the sweep detaches it anyway.
    settings.connection_lifetime_seconds = 1;
    pool->Adopt(Attach(settings), settings).Close();
    EXPECT_EQ(pool->IdleCount(), 1u);  // came back young
    // The attachment expires after 1 second and the sweep looks once a second, so it should be
    // gone after about 2; the rest is margin.
    std::this_thread::sleep_for(2500ms);
    // Checked before the next Acquire, which would also drop an expired attachment and so hide
    // whether the sweep had worked.
    EXPECT_EQ(pool->IdleCount(), 0u);
    EXPECT_FALSE(pool->Acquire(settings));
}

TEST_F(ConnectionPoolTest, ClearAllEmptiesEveryPoolOfTheProcess) {
    const ConnectionString settings = Fast();
    const auto first = ConnectionPool::Create();
    const auto second = ConnectionPool::Create();
    first->Adopt(Attach(settings), settings).Close();
    second->Adopt(Attach(settings), settings).Close();
    // Adopt never takes from the idle list, so the connection closed just before stays idle and
    // the two pools still hold one each.
    std::optional<FbConnection> lent = second->Adopt(Attach(settings), settings);
    ASSERT_EQ(first->IdleCount() + second->IdleCount(), 2u);
    ConnectionPool::ClearAll();
    EXPECT_EQ(first->IdleCount() + second->IdleCount(), 0u);
    EXPECT_GT(CurrentConnection(*lent), 0);  // lent ones are their users' until they close them
}

TEST_F(ConnectionPoolTest, ConnectionsOutliveTheirPool) {
    const ConnectionString settings = Fast();
    std::optional<FbConnection> lent;
    {
        const auto pool = ConnectionPool::Create();
        // The pool's only shared pointer ends with this block, while the lent connection's Home
        // holds just a weak one.
        lent = pool->Adopt(Attach(settings), settings);
    }
    EXPECT_GT(CurrentConnection(*lent), 0);
    lent->Close();  // detaches: nobody takes it back
    EXPECT_FALSE(lent->IsOpen());
}

TEST_F(ConnectionPoolTest, TheFactoryServesPooledSettingsFromThePool) {
    FbConnectionFactory factory;
    const ConnectionString fast = Fast();
    std::int64_t first_id = 0;
    {
        FbConnection first = factory.Open(fast, std::nullopt, {});
        // Leaving the block destroys the connection, which returns it to the factory's pool with
        // no explicit Close.
        first_id = CurrentConnection(first);
    }
    EXPECT_EQ(factory.PooledIdleCount(), 1u);
    FbConnection second = factory.Open(fast, std::nullopt, {});
    EXPECT_EQ(CurrentConnection(second), first_id);

    const ConnectionString safe = BuildConnectionString(*options_, database_, options_->server, options_->port,
                                                        options_->password, ReadMode::Safe, 5);
    std::int64_t safe_id = 0;
    {
        FbConnection first = factory.Open(safe, std::nullopt, {});
        safe_id = CurrentConnection(first);
    }
    FbConnection again = factory.Open(safe, std::nullopt, {});
    // Settings built for the safe mode are not pooled: the first connection really detached, so
    // the second open gets a new id.
    EXPECT_NE(CurrentConnection(again), safe_id);
}

}  // namespace
}  // namespace tallyvane::connection
