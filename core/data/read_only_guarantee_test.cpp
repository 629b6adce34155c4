// Nothing the query layer does writes to a Saga database. Firebird itself
// rewrites the header page and the transaction inventory pages of every
// database it attaches (transaction numbers live there), so the check is made
// page by page: only those pages may change, and no file may appear. A
// database set to read-only mode must be readable and stay byte for byte the same.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "core/common/decimal.h"
#include "core/data/db_reader.h"
#include "core/data/db_reader_extensions.h"
#include "testing/connection/fb_test_connection.h"
#include "testing/saga/database_pages.h"
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::data {
namespace {

using connection::FbConnection;
using connection::FbRoute;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

//! The statements of a report run: parameters, joins, aggregates, a failing
//! statement and a cancelled one, on a fresh attachment.
void RunStatements(FbRoute route, const std::filesystem::path& database) {
    const auto options = connection::TestConnectionOptions(route, database);
    ASSERT_TRUE(options.has_value());
    FbConnection connection = FbConnection::Open(*options);
    const DbParameters period = {{"dela", std::chrono::year_month_day(std::chrono::year{2024} / 1 / 1)},
                                 {"la", std::chrono::year_month_day(std::chrono::year{2024} / 2 / 29)}};
    const auto lines = DbReader::Query(
        connection,
        "SELECT DATA, CONT_D, CONT_C, SUMA, EXPLICATIE FROM REGISTRU WHERE DATA BETWEEN @dela AND @la ORDER BY DATA, "
        "PK",
        [](const DbRow& row) { return DbReaderExtensions::GetStringTrimmed(row, 1); }, period);
    EXPECT_FALSE(lines.empty());
    DbReader::QueryScalar<common::Decimal>(connection, "SELECT SUM(SUMA) FROM REGISTRU WHERE DATA >= @dela", period);
    DbReader::Query(connection,
                    "SELECT r.CONT_D, COUNT(*), SUM(r.SUMA) FROM REGISTRU r JOIN SOCIET s ON 1 = 1 GROUP BY r.CONT_D",
                    [](const DbRow& row) { return row.GetString(0); });
    DbReader::Query(connection, "SELECT * FROM INTRARI", [](const DbRow& row) { return row.FieldCount(); });
    EXPECT_THROW(DbReader::Query(connection, "SELECT NOPE FROM REGISTRU", [](const DbRow&) { return 0; }),
                 connection::InvalidOperationException);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_ANY_THROW(DbReader::Query(
        connection, "SELECT * FROM REGISTRU", [](const DbRow&) { return 0; }, {}, stop.get_token()));
}

std::vector<FbRoute> AvailableRoutes(const std::filesystem::path& database) {
    std::vector<FbRoute> routes{FbRoute::Embedded};
    if (connection::TestConnectionOptions(FbRoute::Server, database)) routes.push_back(FbRoute::Server);
    return routes;
}

//! Reads `database` by each route and expects no page but the header and
//! transaction pages to change, and no file to appear beside it.
void ExpectReadsLeaveTheDataAsItWas(const std::filesystem::path& database, const std::vector<FbRoute>& routes) {
    const auto before = testing::DatabasePages::Of(database);
    const auto entries_before = FolderEntries(database.parent_path());
    for (const FbRoute route : routes) {
        SCOPED_TRACE(connection::ToString(route));
        RunStatements(route, database);
        const auto changed = testing::DatabasePages::Of(database).ChangedInDataSince(before);
        EXPECT_TRUE(changed.empty()) << testing::DatabasePages::Describe(changed);
    }
    EXPECT_EQ(FolderEntries(database.parent_path()), entries_before);
}

TEST(ReadOnlyGuarantee, OnlyTheHeaderAndTransactionPagesChange) {
    const testing::SagaFixture saga({.seed = 3, .firms = 1, .months = 2});
    const auto& install = saga.Installation();
    const auto database = install.FirmDatabase(install.data.firms.front());
    ExpectReadsLeaveTheDataAsItWas(database, AvailableRoutes(database));
}

TEST(ReadOnlyGuarantee, OldRecordVersionsStayWhereTheyAre) {
    const testing::SagaFixture saga({.seed = 5, .firms = 1, .months = 2});
    const auto& install = saga.Installation();
    const auto database = install.FirmDatabase(install.data.firms.front());
    // As in every real Saga database: rows that were changed and rows that were deleted, their
    // earlier versions still on the pages, which a reader that collects garbage would remove.
    testing::LeaveOldRecordVersions(
        database,
        {"UPDATE SOCIET SET DENUMIRE = DENUMIRE || ' (vechi)'",
         "UPDATE SOCIET SET DENUMIRE = TRIM(TRAILING ' (vechi)' FROM DENUMIRE)", "UPDATE REGISTRU SET SUMA = SUMA + 1",
         "UPDATE REGISTRU SET SUMA = SUMA - 1", "DELETE FROM REGISTRU WHERE MOD(PK, 7) = 0"});
    // Each route reads a copy of its own: the first reader that collected them would leave no old
    // versions for the next.
    for (const FbRoute route : AvailableRoutes(database)) {
        const auto copy = saga.Folder() / connection::ToString(route) / database.filename();
        std::filesystem::create_directories(copy.parent_path());
        std::filesystem::copy_file(database, copy);
        testing::ShareWithFirebirdServer(copy.parent_path());
        ExpectReadsLeaveTheDataAsItWas(copy, {route});
    }
}

TEST(ReadOnlyGuarantee, ADatabaseInReadOnlyModeIsReadAndStaysTheSame) {
    const testing::SagaFixture saga({.seed = 4, .firms = 1, .months = 1});
    const auto& install = saga.Installation();
    const auto database = install.FirmDatabase(install.data.firms.front());
    const std::string command = "gfix -mode read_only -user SYSDBA '" + database.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    testing::ShareWithFirebirdServer(database.parent_path());
    const std::string before = ReadFile(database);
    const auto entries_before = FolderEntries(database.parent_path());

    for (const FbRoute route : AvailableRoutes(database)) {
        SCOPED_TRACE(connection::ToString(route));
        RunStatements(route, database);
    }

    EXPECT_TRUE(ReadFile(database) == before) << "the read-only database changed";
    EXPECT_EQ(FolderEntries(database.parent_path()), entries_before);
}

}  // namespace
}  // namespace tallyvane::data
