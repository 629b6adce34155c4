#include "core/connection/saga_product_probe.h"

#include <gtest/gtest.h>

#include "core/common/operation_canceled.h"
#include "core/connection/firebird_connection_provider.h"
#include "testing/connection/saga_test_server.h"

namespace tallyvane::connection {
namespace {

using models::SagaProduct;

TEST(SagaProductProbeTest, Interpret) {
    EXPECT_EQ(SagaProductProbe::Interpret(std::nullopt), SagaProduct::ContabilitateFinanciara);
    EXPECT_EQ(SagaProductProbe::Interpret(0), SagaProduct::PartidaSimpla);
    EXPECT_EQ(SagaProductProbe::Interpret(-1), SagaProduct::PartidaSimpla);
    EXPECT_EQ(SagaProductProbe::Interpret(1), SagaProduct::ContabilitateFinanciara);
    EXPECT_EQ(SagaProductProbe::Interpret(2), SagaProduct::ContabilitateFinanciara);
}

TEST(SagaProductProbeTest, TellsBothMasterKindsApartThroughTheServer) {
    const testing::SagaFixture single_entry(
        {.seed = 11, .firms = 1, .months = 1, .product = testing::FixtureProduct::PartidaSimpla});
    const struct {
        const testing::SagaInstallation& installation;
        SagaProduct expected;
    } cases[] = {
        {SharedSagaInstallation(), SagaProduct::ContabilitateFinanciara},
        {single_entry.Installation(), SagaProduct::PartidaSimpla},
    };
    for (const auto& c : cases) {
        auto options = TestServerOptions(c.installation.root.string());
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        FirebirdConnectionProvider provider(*options, nullptr);
        FbConnection master = provider.OpenMaster({});
        EXPECT_EQ(SagaProductProbe::Classify(master), c.expected) << c.installation.root;
    }
}

TEST(SagaProductProbeTest, AStoppedProbeRunsNothing) {
    auto options = TestServerOptions(SharedSagaInstallation().root.string());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    FirebirdConnectionProvider provider(*options, nullptr);
    FbConnection master = provider.OpenMaster({});
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(SagaProductProbe::Classify(master, stop.get_token()), common::OperationCanceled);
    master.Close();
    EXPECT_ANY_THROW(SagaProductProbe::Classify(master));
}

}  // namespace
}  // namespace tallyvane::connection
