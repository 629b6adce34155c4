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
#include "testing/saga/firebird_server_access.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::data {
namespace {

using connection::FbConnection;
using connection::FbRoute;

// Firebird's page types (the first byte of every page).
constexpr unsigned char kHeaderPage = 1;
constexpr unsigned char kTransactionInventoryPage = 3;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), {});
}

std::set<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

//! The numbers and types of the pages that differ between two images of a database.
std::vector<std::pair<std::size_t, unsigned char>> ChangedPages(const std::string& before, const std::string& after) {
    // The header page starts with the page size, two bytes at offset 16.
    const std::size_t page_size =
        static_cast<unsigned char>(before[16]) | (static_cast<unsigned char>(before[17]) << 8);
    std::vector<std::pair<std::size_t, unsigned char>> changed;
    for (std::size_t page = 0; page * page_size < before.size(); ++page) {
        const std::size_t at = page * page_size;
        if (before.compare(at, page_size, after, at, page_size) != 0) {
            changed.emplace_back(page, static_cast<unsigned char>(before[at]));
        }
    }
    return changed;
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

TEST(ReadOnlyGuarantee, OnlyTheHeaderAndTransactionPagesChange) {
    const testing::SagaFixture saga({.seed = 3, .firms = 1, .months = 2});
    const auto& install = saga.Installation();
    const auto database = install.FirmDatabase(install.data.firms.front());
    const std::string before = ReadFile(database);
    const auto entries_before = FolderEntries(database.parent_path());

    for (const FbRoute route : AvailableRoutes(database)) {
        SCOPED_TRACE(connection::ToString(route));
        RunStatements(route, database);
    }

    const std::string after = ReadFile(database);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [page, type] : ChangedPages(before, after)) {
        EXPECT_TRUE(type == kHeaderPage || type == kTransactionInventoryPage)
            << "page " << page << " of type " << int(type) << " changed";
    }
    EXPECT_EQ(FolderEntries(database.parent_path()), entries_before);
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
