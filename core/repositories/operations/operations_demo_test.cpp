// The closing-check and activity readers over the demo books of both kinds,
// as the fixture writes them the way Saga does.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/models/firm_info.h"
#include "core/repositories/operations/activity_repository.h"
#include "core/repositories/operations/closing_check_repository.h"
#include "testing/connection/embedded_saga_provider.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;

// Runs once for each kind of books. Orphans, unvalidated documents, logs and writers are gathered
// over the firms and asserted after the loop, so a single firm may lack any of them.
TEST(OperationsDemoBooks, EveryKindOfFirmHasOperatorsUnlistedPartnersAndUnvalidatedDocuments) {
    for (const auto product :
         {testing::FixtureProduct::ContabilitateFinanciara, testing::FixtureProduct::PartidaSimpla}) {
        // The fixed seed is there to make the generated books repeatable, which the counts
        // asserted below rely on.
        const testing::SagaFixture saga({.seed = 7, .firms = 6, .months = 3, .product = product});
        testing::EmbeddedSagaProvider provider;
        const ClosingCheckRepository closing(provider);
        const ActivityRepository activity(provider);
        const ActivityOperatorMap operators = activity.GetOperators(saga.Installation().root.string(), {});
        // Operators are read once from the installation root and not per firm, so their number is
        // compared with the people of the whole installation.
        ASSERT_EQ(operators.size(), saga.Installation().data.people.size());
        for (const auto& [code, op] : operators) EXPECT_TRUE(op.login.has_value()) << code;

        std::set<std::string> writers;
        int orphans = 0, unvalidated = 0, logs = 0;
        for (const testing::SagaFirm& data : saga.Installation().data.firms) {
            SCOPED_TRACE(data.name);
            const models::FirmInfo firm{.code = data.code, .install_root = saga.Installation().root.string()};
            // Three calendar months, the same number as the fixture is asked to write.
            const year_month_day from = 2024y / 1 / 1, to = 2024y / 3 / 31;
            orphans += static_cast<int>(closing.GetOrphanPartners(firm, from, to, {}).size());
            for (const auto& kind : closing.GetUnvalidatedDocuments(firm, from, to, {})) unvalidated += kind.count;
            const auto operations = activity.GetOperations(firm, from, to, {});
            // No value means that the firm has no activity log, which is different from a log
            // without operations in the period.
            EXPECT_EQ(operations.has_value(), data.tables.activity_log);
            if (!operations) continue;
            ++logs;
            for (const ActivityOperation& operation : *operations) {
                writers.insert(operation.user);
                EXPECT_NE(operation.operation, U'X');
            }
            // Fails only when the books say that months were posted and the reader finds none; a
            // firm with nothing posted may return an empty list.
            EXPECT_FALSE(closing.GetPostedMonths(firm, {}).empty() && data.posted_through.has_value());
        }
        EXPECT_GT(orphans, 0);
        EXPECT_GT(unvalidated, 0);
        EXPECT_GT(logs, 0);
        // The set holds each user code once across the firms, so this counts distinct writers and
        // not operations.
        EXPECT_GE(writers.size(), 3u) << "several operators, one of them no longer listed";
        // At least one code in the logs must be missing from the operator map, so code that looks
        // up a writer's name has to cope with finding none.
        EXPECT_TRUE(std::any_of(writers.begin(), writers.end(),
                                [&](const std::string& code) { return !operators.contains(code); }));
    }
}

}  // namespace
}  // namespace tallyvane::repositories
