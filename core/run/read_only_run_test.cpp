// A run reads the books of its firms and writes nothing into them: every
// report, in every format, through the server and through the embedded engine,
// over books that hold what every real Saga database holds, the old versions of
// rows that were changed or deleted.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/common/text.h"
#include "core/connection/connection_pool.h"
#include "core/connection/firm_connection_planner.h"
#include "core/output/files/output_formats.h"
#include "core/reports/framework/report_registry.h"
#include "core/reports/framework/report_result.h"
#include "core/run/bulk_runner.h"
#include "core/run/saga_reporting_services.h"
#include "testing/connection/saga_test_server.h"
#include "testing/saga/database_pages.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/neglected_books.h"
#include "testing/saga/raw_firebird_query.h"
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

//! What became of one firm's reports in a run.
struct FirmOutcome {
    int succeeded = 0;
    std::vector<std::string> failures;  //!< the error of each failed result
};

TEST(ReadOnlyRunTest, BooksAReadWouldChangeOrThatAreNotTheFirmsOwnAreNamedAndLeftAsTheyAreWhileTheOtherFirmsRun) {
    const testing::SagaFixture saga({.seed = 86, .firms = 3, .months = 1});
    const auto& install = saga.Installation();
    // As users run: the read mode is probed, and with Saga closed the reads are pooled.
    const auto saga_options = connection::TestServerOptions(install.root.string(), connection::ReadMode::Auto);
    if (!saga_options) GTEST_SKIP() << "no Firebird server in the environment";
    const auto& firms = install.data.firms;

    // Busy books after a rollback that could not undo its work, past their sweep interval; books whose
    // connect trigger writes a row; and two firms whose folder code is no folder of the installation:
    // none at all, and one that leads beside it, where another firm's books lie.
    const std::filesystem::path due = install.FirmDatabase(firms[1]);
    testing::LeaveSweepDue(due, "UPDATE SOCIET SET DENUMIRE = DENUMIRE");
    const std::filesystem::path triggered = install.FirmDatabase(firms[2]);
    testing::AddConnectTriggerThatInserts(triggered);
    const std::filesystem::path beside = install.root.parent_path() / "0007" / "cont_baza.fdb";
    std::filesystem::create_directories(beside.parent_path());
    std::filesystem::copy_file(install.FirmDatabase(firms[0]), beside);
    testing::ShareWithFirebirdServer(beside.parent_path());
    testing::RawExecute(install.master.string(),
                        {"INSERT INTO FIRME (COD, CALE, NUME, COD_FISCAL, ISFB) VALUES (901, '', 'Fără Folder SRL', "
                         "'RO901', '1')",
                         "INSERT INTO FIRME (COD, CALE, NUME, COD_FISCAL, ISFB) VALUES (902, '../0007', 'Alături SRL', "
                         "'RO902', '1')"});
    models::FirmInfo no_folder{.code = "", .name = "Fără Folder SRL", .cif = "RO901"};
    models::FirmInfo outside{.code = "../0007", .name = "Alături SRL", .cif = "RO902"};

    const std::vector<std::filesystem::path> books{install.master, install.FirmDatabase(firms[0]), due, triggered,
                                                   beside};
    std::vector<testing::DatabasePages> before;
    for (const auto& book : books) before.push_back(testing::DatabasePages::Of(book));
    const auto due_counters = testing::ReadTransactionCounters(due);

    // Through the server first, which has never had any of these files open.
    for (const auto server_type : {connection::FbServerType::Default, connection::FbServerType::Embedded}) {
        SCOPED_TRACE(server_type == connection::FbServerType::Embedded ? "embedded" : "server");
        std::map<std::string, FirmOutcome> outcomes;
        {
            SagaReportingSettings settings{.saga = *saga_options};
            settings.saga.server_type = server_type;
            const SagaReportingServices services(std::move(settings));
            const testing::TempFolder out("tallyvane-read-only-run");
            const RunOptions run{.from = year{2024} / 1 / 1,
                                 .to = year{2024} / 1 / 31,
                                 .report_keys = services.Registry().Keys(),
                                 .output_root = out.Path().string()};
            services.Runner().Run(run, {}, [&](const reports::ReportResult& result) {
                FirmOutcome& outcome = outcomes[common::TrimEnd(result.request.firm->name)];
                if (result.Succeeded()) ++outcome.succeeded;
                if (result.status == reports::ReportStatus::Failed)
                    outcome.failures.push_back(result.error.value_or(""));
                return true;
            });
        }
        connection::ConnectionPool::ClearAll();

        for (const auto* firm : {&firms[0], &firms[2]}) {
            const FirmOutcome& outcome = outcomes[firm->name];
            EXPECT_GT(outcome.succeeded, 10) << firm->name;
            EXPECT_TRUE(outcome.failures.empty()) << firm->name << ": " << outcome.failures.front();
        }
        const FirmOutcome& unread = outcomes[firms[1].name];
        EXPECT_EQ(unread.succeeded, 0);
        EXPECT_FALSE(unread.failures.empty());
        for (const std::string& error : unread.failures) {
            EXPECT_TRUE(error.starts_with("Baza de date „" + due.string() +
                                          "” nu a fost citită: a trecut de intervalul ei de curățare (sweep)"))
                << error;
        }
        for (const models::FirmInfo* refused : {&no_folder, &outside}) {
            const FirmOutcome& outcome = outcomes[refused->name];
            EXPECT_EQ(outcome.succeeded, 0) << refused->name;
            EXPECT_FALSE(outcome.failures.empty()) << refused->name;
            for (const std::string& error : outcome.failures) {
                EXPECT_EQ(error, connection::FirmConnectionPlanner::FolderCodeRefusal(*refused).value_or("")) << error;
            }
        }

        for (std::size_t i = 0; i < books.size(); ++i) {
            const auto changed = testing::DatabasePages::Of(books[i]).ChangedInDataSince(before[i]);
            EXPECT_TRUE(changed.empty()) << books[i] << "\n" << testing::DatabasePages::Describe(changed);
        }
        EXPECT_EQ(testing::CountRowsWithoutTriggers(triggered, testing::kConnectLogTable), 0);
        EXPECT_EQ(testing::ReadTransactionCounters(due).oldest_interesting, due_counters.oldest_interesting);
    }
}

}  // namespace
}  // namespace tallyvane::run
