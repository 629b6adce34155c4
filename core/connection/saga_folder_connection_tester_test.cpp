/*
 * Runs the folder test against the test server, with a small counting function in place of the
 * firm catalogue, and checks the settings it derives through OptionsFor. The cases cover success
 * in both folder forms, an undetectable product, an unreachable server, a refused login and a stop
 * request. Where a count fails, the result must keep its default count and product, because
 * classification never ran.
 */
#include "core/connection/saga_folder_connection_tester.h"

#include <gtest/gtest.h>

#include "core/common/operation_canceled.h"
#include "core/connection/fb_scalar_query.h"
#include "core/connection/i_connection_provider.h"
#include "testing/connection/saga_test_server.h"
#include "testing/net/loopback_tcp_listener.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::connection {
namespace {

//! Stands in for the firm catalogue: counts the master table's firms.
int CountFirms(IConnectionProvider& provider, const SagaOptions& options, std::stop_token stop) {
    // Opens the folder named in the options it receives, so a right count also shows that the
    // tester passed on its derived options and not the current ones.
    FbConnection master = provider.OpenMaster(options.saga_folder, stop);
    return static_cast<int>(fb::QueryInt64(master.Attachment(), "SELECT COUNT(*) FROM FIRME").value_or(0));
}

class SagaFolderConnectionTesterTest : public ::testing::Test {
protected:
    // The starting folder and Fast mode differ from what a test run needs, so a successful result
    // depends on OptionsFor replacing the folder.
    void SetUp() override {
        auto options = TestServerOptions("/somewhere/else", ReadMode::Fast);
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        current_ = std::move(*options);
    }
    SagaOptions current_;
};

// The same installation is reached as a plain path and as a server form with a host before the
// colon; both must give its three firms and the double-entry product.
TEST_F(SagaFolderConnectionTesterTest, AFolderWithFirmsIsOkWithItsCountAndProduct) {
    const SagaFolderConnectionTester tester(current_, &CountFirms);
    for (const std::string& folder :
         {SharedSagaInstallation().root.string(), "127.0.0.1:" + SharedSagaInstallation().root.string()}) {
        const SagaFolderTestResult result = tester.Test(folder, {});
        EXPECT_EQ(result, (SagaFolderTestResult{true, 3, std::nullopt, models::SagaProduct::ContabilitateFinanciara}))
            << folder << ": " << result.ToString();
    }
}

// The counter answers 2 without opening anything, so the empty folder first matters in
// TryClassify. Its failed open is swallowed: Ok stays True and Product prints as nothing.
TEST_F(SagaFolderConnectionTesterTest, AProductThatCannotBeToldIsLeftOut) {
    testing::TempFolder empty("tallyvane-nomaster");
    const SagaFolderConnectionTester tester(
        current_, [](IConnectionProvider&, const SagaOptions&, std::stop_token) { return 2; });
    const SagaFolderTestResult result = tester.Test(empty.Path().string(), {});
    EXPECT_EQ(result.ToString(), "SagaFolderTestResult { Ok = True, FirmCount = 2, Error = , Product =  }");
}

TEST_F(SagaFolderConnectionTesterTest, AnUnreachableServerIsAFailureWithTheProvidersMessage) {
    // A port that refuses connections makes the open inside CountFirms fail, before the product is
    // looked for.
    current_.port = testing::LoopbackTcpListener::RefusingPort();
    const SagaFolderConnectionTester tester(current_, &CountFirms);
    const SagaFolderTestResult result = tester.Test("127.0.0.1:" + SharedSagaInstallation().root.string(), {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.firm_count, 0);
    EXPECT_EQ(result.product, std::nullopt);
    ASSERT_TRUE(result.error);
    // This is not a login failure, so the provider's own message is passed on; only a part of it
    // is compared, as the rest can vary.
    EXPECT_NE(result.error->find("Unable to complete network request"), std::string::npos) << *result.error;
}

//! A server that answers and refuses the login is told in the user's words, whatever form the folder
//! takes; the server's English words are only logged.
TEST_F(SagaFolderConnectionTesterTest, ARefusedLoginIsAFailureInTheUsersWords) {
    // The count is the first step to attach, so the login is refused there and no product is
    // found.
    current_.password = "not-the-password";
    const SagaFolderConnectionTester tester(current_, &CountFirms);
    for (const std::string& folder :
         {SharedSagaInstallation().root.string(), "127.0.0.1:" + SharedSagaInstallation().root.string()}) {
        const SagaFolderTestResult result = tester.Test(folder, {});
        EXPECT_FALSE(result.ok) << folder;
        EXPECT_EQ(result.error, "serverul Firebird a refuzat utilizatorul sau parola din setări.") << folder;
        EXPECT_EQ(result.product, std::nullopt) << folder;
    }
}

// The stop is requested before the test starts. Since the token reports it, the cancellation is
// rethrown instead of becoming a failure result.
TEST_F(SagaFolderConnectionTesterTest, ACancelledTestIsNeverAResult) {
    std::stop_source stop;
    stop.request_stop();
    const SagaFolderConnectionTester tester(current_, &CountFirms);
    EXPECT_THROW(tester.Test(SharedSagaInstallation().root.string(), stop.get_token()), common::OperationCanceled);
}

// "/srv/b/" matches the configured "/srv/b" despite its trailing slash and keeps the single-entry
// product, while "/srv/a" is dropped. "/srv/c" matches nothing, so it becomes an install of its
// own with the double-entry default.
TEST_F(SagaFolderConnectionTesterTest, TheTestReadsSafeWithTheMatchingInstallOnly) {
    current_.installs = std::make_shared<const SagaInstallList>(SagaInstallList{
        {"/srv/a", models::SagaProduct::ContabilitateFinanciara}, {"/srv/b", models::SagaProduct::PartidaSimpla}});
    const SagaFolderConnectionTester tester(current_, &CountFirms);
    const SagaOptions matching = tester.OptionsFor("/srv/b/");
    EXPECT_EQ(matching.saga_folder, "/srv/b/");
    EXPECT_EQ(matching.read_mode, ReadMode::Safe);
    EXPECT_EQ(*matching.installs, (SagaInstallList{{"/srv/b", models::SagaProduct::PartidaSimpla}}));
    EXPECT_EQ(*tester.OptionsFor("/srv/c").installs,
              (SagaInstallList{{"/srv/c", models::SagaProduct::ContabilitateFinanciara}}));
    // Settings that OptionsFor does not replace, such as the port, carry over from the current
    // ones.
    EXPECT_EQ(matching.port, current_.port);
}

}  // namespace
}  // namespace tallyvane::connection
