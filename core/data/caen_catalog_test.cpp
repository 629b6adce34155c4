/*
 * Checks parsing, lookup and the remembering of load outcomes for CAEN tables, on files written to
 * a temporary folder. The fixture gives each test its own folder and locator, but kept tables and
 * outcomes are shared by the whole process. Within a test the order of calls matters, because
 * Table retries a failed load while LoadOutcome repeats the stored result.
 */
#include "core/data/caen_catalog.h"

#include <gtest/gtest.h>

#include "core/data/free_tab_locator.h"
#include "testing/dbase/dbase_writer.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::data {
namespace {

namespace fs = std::filesystem;
using testing::DbaseWriter;

DbaseWriter CaenWriter() { return DbaseWriter({{"COD", 6}, {"DESCRIERE", 80}}); }

// The catalogue's state lives for the whole process: each test works on roots of its own.
class CaenCatalogTest : public ::testing::Test {
protected:
    // Several tests use the name Saga; the temporary folder in front keeps their roots, and so
    // their cache entries, apart.
    std::string Root(std::string_view name) const { return (temp_.Path() / name).string(); }

    testing::TempFolder temp_{"tv-caen"};
    FreeTabLocator locator_{[] { return std::vector<std::string>{}; },
                            [](std::string_view) { return false; },
                            [] { return std::chrono::system_clock::now(); },
                            std::nullopt,
                            {},
                            nullptr};
};

TEST_F(CaenCatalogTest, ParseKeepsRowsWithBothValuesAndTheLaterDescription) {
    const CaenTable table = CaenCatalog::Parse(CaenWriter()
                                                   .AddRow({"6920", "Activități de contabilitate"})
                                                   .AddRow({"0111", ""})
                                                   .AddRow({"", "Fără cod"})
                                                   .AddRow({"4711", "Comerț cu amănuntul"}, /*deleted=*/true)
                                                   .AddRow({"6920", "Activități de contabilitate și audit"})
                                                   .Bytes());
    // Of five rows one entry is left: 0111 has no description, one row has no code, 4711 is marked
    // deleted, and the second 6920 replaces the first description.
    EXPECT_EQ(table, (CaenTable{{"6920", "Activități de contabilitate și audit"}}));
}

TEST_F(CaenCatalogTest, DescribeFindsTrimmedCodesInAnyCase) {
    const std::string root = Root("Saga");
    CaenWriter()
        .AddRow({"6920", "Activități de contabilitate"})
        .AddRow({"01a", "Cod cu literă"})
        .WriteTo(fs::path(root) / "freetab" / "CAEN.dbf");
    EXPECT_EQ(CaenCatalog::Describe(root, " 6920 ", locator_), "Activități de contabilitate");
    EXPECT_EQ(CaenCatalog::Describe(root, "01A", locator_), "Cod cu literă");
    EXPECT_EQ(CaenCatalog::Describe(root, "4711", locator_), std::nullopt);
    EXPECT_EQ(CaenCatalog::Describe(root, "  ", locator_), std::nullopt);
    EXPECT_EQ(CaenCatalog::Describe(" ", "6920", locator_), std::nullopt);
    // Describe has already kept the table, so the answer comes from the cache and carries no
    // location.
    EXPECT_EQ(CaenCatalog::LoadOutcome(root, locator_),
              (CaenLoadOutcome{CatalogStatus::Loaded, std::nullopt, std::nullopt}));
}

TEST_F(CaenCatalogTest, AFailedLoadIsRememberedAndTriedAgain) {
    const std::string root = Root("Saga");
    fs::create_directories(root);
    const FreeTabLocation local{root, FreeTabRootKind::Local, root, std::nullopt, {}};

    // Nothing is stored for this root yet, so LoadOutcome loads by itself and records the location
    // it tried.
    EXPECT_EQ(CaenCatalog::LoadOutcome(root, locator_), (CaenLoadOutcome{CatalogStatus::Missing, std::nullopt, local}));
    EXPECT_TRUE(CaenCatalog::Table(root, locator_)->empty());

    CaenWriter().AddRow({"", "Doar descriere"}).WriteTo(fs::path(root) / "FreeTab" / "caen.dbf");
    EXPECT_EQ(CaenCatalog::LoadOutcome(root, locator_).status, CatalogStatus::Missing);  // the stored outcome
    // Empty tables are not kept, so this call reads the disk again and replaces the stored Missing
    // with Unrecognised.
    EXPECT_TRUE(CaenCatalog::Table(root, locator_)->empty());
    EXPECT_EQ(CaenCatalog::LoadOutcome(root, locator_),
              (CaenLoadOutcome{CatalogStatus::Unrecognised, std::nullopt, local}));

    CaenWriter().AddRow({"6920", "Contabilitate"}).WriteTo(fs::path(root) / "FreeTab" / "caen.dbf");
    const auto table = CaenCatalog::Table(root, locator_);
    EXPECT_EQ(table->size(), 1u);
    // With the folder gone, the same pointer can only come from the cache.
    fs::remove_all(fs::path(root) / "FreeTab");
    EXPECT_EQ(CaenCatalog::Table(root, locator_), table);  // kept for good
    EXPECT_EQ(CaenCatalog::LoadOutcome(root, locator_).status, CatalogStatus::Loaded);
}

TEST_F(CaenCatalogTest, LoadOutcomesNameTheFailure) {
    EXPECT_EQ(CaenCatalog::LoadOutcome("", locator_), CaenLoadOutcome{});

    // The temporary folder's name makes this root the test's own, so no earlier outcome is stored
    // under it.
    const std::string server_root = "srv-" + temp_.Path().filename().string() + ":C:\\SAGA";
    const auto nowhere = CaenCatalog::LoadOutcome(server_root, locator_);
    EXPECT_EQ(nowhere.status, CatalogStatus::NotOnThisComputer);
    EXPECT_EQ(nowhere.error, std::nullopt);
    EXPECT_EQ(nowhere.location->folder, std::nullopt);

    const std::string root = Root("Saga");
    // A record is 1 flag byte + 6 + 80 = 87 bytes; with the length set to 30, COD still ends at
    // byte 7 but DESCRIERE would end at 87.
    auto bytes = CaenWriter().AddRow({"6920", "Contabilitate"}).Bytes();
    bytes[10] = 30;  // DESCRIERE no longer fits in the record
    testing::WriteFileBytes(fs::path(root) / "FreeTab" / "caen.dbf", bytes);
    const auto broken = CaenCatalog::LoadOutcome(root, locator_);
    EXPECT_EQ(broken.status, CatalogStatus::Unreadable);
    EXPECT_TRUE(broken.error.value_or("").starts_with("std::out_of_range: field DESCRIERE")) << *broken.error;

    // Load bypasses the cache and reports the same failure; its table is an empty one, not null.
    const CaenLoad load = CaenCatalog::Load({root, FreeTabRootKind::Local, root, std::nullopt, {}});
    EXPECT_EQ(load.status, CatalogStatus::Unreadable);
    EXPECT_TRUE(load.table->empty());
}

}  // namespace
}  // namespace tallyvane::data
