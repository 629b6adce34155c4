// A run reads the books of its firms and writes nothing into them: every
// report, in every format, through the server and through the embedded engine,
// over books that hold what every real Saga database holds, the old versions of
// rows that were changed or deleted.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/connection/connection_pool.h"
#include "core/output/files/output_formats.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/framework/report_result.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/database_pages.h"
#include "testing/saga/saga_fixture.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::run {
namespace {

using std::chrono::year;

//! Each change commits on its own; a change is undone by the next or sets what was there, so that
//! the figures stay and the earlier versions of the rows remain on their pages.
const std::vector<std::string> kFirmChanges = {
    "UPDATE SOCIET SET DENUMIRE = DENUMIRE || ' (vechi)'",
    "UPDATE SOCIET SET DENUMIRE = TRIM(TRAILING ' (vechi)' FROM DENUMIRE)",
    "UPDATE REGISTRU SET SUMA = SUMA + 1",
    "UPDATE REGISTRU SET SUMA = SUMA - 1",
    "UPDATE CLIENTI SET DENUMIRE = DENUMIRE",
    "UPDATE FURNIZORI SET DENUMIRE = DENUMIRE",
    "UPDATE IESIRI SET TOTAL = TOTAL",
    "UPDATE INTRARI SET TOTAL = TOTAL",
    "UPDATE SALARIATI SET NUME = NUME",
    "UPDATE STATE SET LUNA = LUNA",
    "UPDATE MISCARI SET CANTITATE = CANTITATE",
    "DELETE FROM REGISTRU WHERE MOD(PK, 11) = 0",
};
const std::vector<std::string> kMasterChanges = {
    "UPDATE FIRME SET NUME = NUME",
    "UPDATE FIRME SET CS = CS",
};

TEST(ReadOnlyRunTest, EveryReportLeavesTheDataPagesOfTheBooksAsTheyWere) {
    const testing::SagaFixture saga({.seed = 75, .firms = 2, .months = 2});
    const auto& install = saga.Installation();
    const auto saga_options = connection::TestServerOptions(install.root.string());
    if (!saga_options) GTEST_SKIP() << "no Firebird server in the environment";

    std::vector<std::filesystem::path> books{install.master};
    testing::LeaveOldRecordVersions(install.master, kMasterChanges);
    for (const testing::SagaFirm& firm : install.data.firms) {
        books.push_back(install.FirmDatabase(firm));
        testing::LeaveOldRecordVersions(books.back(), kFirmChanges);
    }
    std::vector<testing::DatabasePages> before;
    for (const auto& book : books) before.push_back(testing::DatabasePages::Of(book));

    for (const auto server_type : {connection::FbServerType::Default, connection::FbServerType::Embedded}) {
        SCOPED_TRACE(server_type == connection::FbServerType::Embedded ? "embedded" : "server");
        {
            SagaReportingSettings settings{.saga = *saga_options};
            settings.saga.server_type = server_type;
            settings.output.file_formats = output::OutputFormats::All();
            const SagaReportingServices services(std::move(settings));
            const testing::TempFolder out("tallyvane-read-only-run");
            const RunOptions run{.from = year{2024} / 1 / 1,
                                 .to = year{2024} / 2 / 29,
                                 .report_keys = services.Registry().Keys(),
                                 .output_root = out.Path().string()};
            int succeeded = 0;
            services.Runner().Run(run, {}, [&](const reports::ReportResult& result) {
                succeeded += result.Succeeded() ? 1 : 0;
                return true;
            });
            EXPECT_GT(succeeded, 20);
        }
        connection::ConnectionPool::ClearAll();
        for (std::size_t i = 0; i < books.size(); ++i) {
            const auto changed = testing::DatabasePages::Of(books[i]).ChangedInDataSince(before[i]);
            EXPECT_TRUE(changed.empty()) << books[i] << "\n" << testing::DatabasePages::Describe(changed);
        }
    }
}

}  // namespace
}  // namespace tallyvane::run
