// A database's connect trigger never runs for a read: the server turns it off
// for SYSDBA and the database's owner, and refuses the attach for any other
// user, who is then told so (in the log once) and the database is not opened
// with the trigger on, for the trigger writes in a transaction of its own.

#include "core/connection/database_triggers_refused_exception.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/connection/connection_failure_classifier.h"
#include "core/connection/firebird_connection_provider.h"
#include "testing/connection/captured_log.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/database_pages.h"
#include "testing/saga/neglected_books.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

namespace fs = std::filesystem;

class DatabaseTriggersRefusedTest : public ::testing::Test {
protected:
    //! A Saga folder of this test's own whose master database writes a row on every connect.
    fs::path FolderWithConnectTrigger(const std::string& name, const std::optional<std::string>& owner) {
        const fs::path folder = folder_.Path() / name;
        fs::create_directories(folder);
        if (owner) {
            testing::CreateDatabaseOwnedBy(folder / "config.fdb", *owner);
        } else {
            fs::copy_file(SharedSagaInstallation().master, folder / "config.fdb");
        }
        testing::AddConnectTriggerThatInserts(folder / "config.fdb");
        return folder;
    }

    //! The embedded engine takes the user as given: no account of the server need exist.
    std::unique_ptr<FirebirdConnectionProvider> ProviderAs(const std::string& user, ReadMode mode = ReadMode::Safe) {
        SagaOptions options;
        options.server_type = FbServerType::Embedded;
        options.user = user;
        options.read_mode = mode;
        return std::make_unique<FirebirdConnectionProvider>(options, log_.Logger());
    }

    testing::TempFolder folder_{"tallyvane-triggers"};
    CapturedLog log_;
};

TEST_F(DatabaseTriggersRefusedTest, AUserWhoMayNotTurnTriggersOffIsRefusedAndNamedInTheLogOnce) {
    const fs::path folder = FolderWithConnectTrigger("sysdba", std::nullopt);
    const fs::path master = folder / "config.fdb";
    const auto before = testing::DatabasePages::Of(master);
    auto provider = ProviderAs("CONTABIL");
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            provider->OpenMaster(folder.string(), {});
            ADD_FAILURE() << "opened for a user who may not turn its triggers off";
        } catch (const DatabaseTriggersRefusedException& refused) {
            EXPECT_EQ(std::string(refused.what()),
                      "Utilizatorul Firebird „CONTABIL” nu poate deschide baza de date „" + master.string() +
                          "” cu declanșatoarele de conectare (triggerele ON CONNECT) oprite: serverul le permite asta "
                          "doar lui SYSDBA și proprietarului bazei de date. Tallyvane nu o deschide cu ele pornite, "
                          "pentru că un astfel de declanșator poate scrie în baza de date la fiecare conectare. "
                          "Folosiți în setări (Saga:User) utilizatorul SYSDBA al serverului Saga.");
            // Not a wrong password: nothing should send the user to check it.
            EXPECT_EQ(ConnectionFailureClassifier::Classify(refused), models::FailureReason::Other);
        }
    }
    const std::string line =
        "Firebird user 'CONTABIL' may not open '127.0.0.1:" + master.string() + "' with its database triggers off";
    EXPECT_EQ(log_.Count(spdlog::level::warn, line), 1) << log_.All();
    EXPECT_EQ(log_.Count(spdlog::level::debug, line), 1) << log_.All();
    EXPECT_EQ(testing::CountRowsWithoutTriggers(master, testing::kConnectLogTable), 0);
    const auto changed = testing::DatabasePages::Of(master).ChangedInDataSince(before);
    EXPECT_TRUE(changed.empty()) << testing::DatabasePages::Describe(changed);
}

TEST_F(DatabaseTriggersRefusedTest, SysdbaAndTheOwnerReadWithoutFiringTheTriggerInEitherReadMode) {
    const struct {
        const char* user;
        std::optional<std::string> owner;
    } cases[] = {{"SYSDBA", std::nullopt}, {"CONTABIL", "CONTABIL"}};
    for (const auto& c : cases) {
        const fs::path folder = FolderWithConnectTrigger(c.user, c.owner);
        for (const ReadMode mode : {ReadMode::Fast, ReadMode::Safe}) {
            SCOPED_TRACE(std::string(c.user) + " " + ToString(mode));
            EXPECT_TRUE(ProviderAs(c.user, mode)->OpenMaster(folder.string(), {}).IsOpen());
            EXPECT_EQ(testing::CountRowsWithoutTriggers(folder / "config.fdb", testing::kConnectLogTable), 0);
        }
    }
}

}  // namespace
}  // namespace tallyvane::connection
