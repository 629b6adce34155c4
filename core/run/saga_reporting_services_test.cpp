#include "core/run/saga_reporting_services.h"

#include <gtest/gtest.h>

#include <set>

#include "core/common/text_case.h"
#include "core/reports/framework/report_registry.h"
#include "core/repositories/firms/firm_repository.h"
#include "core/run/bulk_runner.h"
#include "testing/connection/saga_test_server.h"

namespace tallyvane::run {
namespace {

TEST(SagaReportingServicesTest, TheRegistryKeepsTheReportListsOrder) {
    const SagaReportingServices services(SagaReportingSettings{.saga = {.saga_folder = "/tallyvane-nowhere"}});
    const auto& order = SagaReportingServices::kRegistrationOrder;
    std::size_t next = 0;
    for (const auto& key : services.Registry().Keys()) {
        while (next < order.size() && !common::EqualsOrdinalIgnoreCase(order[next], key)) ++next;
        ASSERT_LT(next, order.size()) << key << " is out of the report list's order";
        ++next;
    }
    EXPECT_EQ(std::set<std::string_view>(order.begin(), order.end()).size(), order.size());
}

TEST(SagaReportingServicesTest, TheWiredRunnerReadsTheConfiguredInstallation) {
    const testing::SagaFixture saga({.seed = 81, .firms = 2, .months = 1});
    auto options = connection::TestServerOptions(saga.Installation().root.string());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    const SagaReportingServices services(SagaReportingSettings{.saga = *options});

    const auto firms = services.Firms().ListFirms({});
    ASSERT_EQ(firms.size(), 2u);
    EXPECT_TRUE(services.Firms().EnrichWithLetterhead(firms[0], {})->letterhead_loaded);

    // A key without a generator is refused by the wired runner with the registry's own list.
    auto stream = services.Runner().Run(RunOptions{.report_keys = {"nu-exista"}, .output_root = "/tmp"}, {});
    try {
        stream.Next();
        FAIL() << "an unregistered key must be refused";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Unknown report keys: nu-exista. Known: " + services.Registry().KnownKeys());
    }
}

}  // namespace
}  // namespace tallyvane::run
