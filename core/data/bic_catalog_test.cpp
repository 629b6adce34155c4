/*
 * Checks the BIC catalogue from raw table bytes up to the catalogue kept for an install root.
 * Parse is fed tables built in memory, Load gets hand-made locations, and For runs with a locator
 * and files in a temporary folder. What For keeps lives as long as the process, so the tests that
 * load through it use roots under their own folder, and the order in which they change the disk
 * and ask again is part of what they check.
 */
#include "core/data/bic_catalog.h"

#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "core/data/free_tab_locator.h"
#include "testing/dbase/dbase_writer.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::data {
namespace {

namespace fs = std::filesystem;
using testing::DbaseWriter;

DbaseWriter BicWriter() { return DbaseWriter({{"BIC", 11}, {"DENUMIRE", 60}, {"LOCALITATE", 20}}); }

std::vector<std::uint8_t> BicTable(const std::vector<std::pair<std::string, std::string>>& rows) {
    DbaseWriter writer = BicWriter();
    for (const auto& [bic, name] : rows) writer.AddRow({bic, name, "București"});
    return writer.Bytes();
}

// A locator that finds nothing on this computer for server-form roots.
FreeTabLocator IsolatedLocator() {
    // The callbacks report an empty list and false, and the folder list is empty too, so a
    // server-form root has nothing to match.
    return FreeTabLocator([] { return std::vector<std::string>{}; }, [](std::string_view) { return false; },
                          [] { return std::chrono::system_clock::now(); }, std::nullopt, {}, nullptr);
}

// A treasury branch is TREZ plus three digits; a bank is a BIC of 8 or 11 characters that has a
// name and does not start with TREZ. Each row that yields nothing breaks one of these conditions.
TEST(BicCatalogTest, ParseSortsTreasuryBranchesFromBanks) {
    const BicCatalog catalog = BicCatalog::Parse(BicTable({
        {"TREZ701", "Trezorerie Sector 1"},
        {"TREZ70A", "Nu e trezorerie"},
        {"TREZ216", "Trezorerie Cluj"},
        {"trez216", "Trezoreria Operativă Cluj"},  // the later row of a code wins
        {"TREZRO22", "Opt litere, dar TREZ"},
        {"ABCDRO22", "Banca A"},
        {"ABCDRO22XXX", "Banca A, sediul central"},  // another BIC: ABCD is now ambiguous
        {"ABCDRO22", "Banca A"},                     // and stays so
        {"EFGHRO22", "Banca E"},
        {"efghro22", "Banca E"},  // the same BIC in other letters
        {"IJKLRO2", "Șapte litere"},
        {"MNOPRO22XX", "Zece litere"},
        {"QRSTRO22ȘȚĂ", "Unsprezece caractere"},
        {"UVWXRO22", ""},  // no name
        {"", "Fără BIC"},
    }));
    EXPECT_EQ(catalog.Status(), CatalogStatus::Loaded);
    EXPECT_EQ(catalog.TreasuryBranchName("701"), "Trezorerie Sector 1");
    EXPECT_EQ(catalog.TreasuryBranchName("216"), "Trezoreria Operativă Cluj");
    EXPECT_EQ(catalog.TreasuryBranchName("70A"), std::nullopt);
    // 701 and 216: both rows of 216 fall under one key, and TREZ70A adds none.
    EXPECT_EQ(catalog.TreasuryBranchCount(), 2);

    // ABCD had ABCDRO22 and ABCDRO22XXX; repeating the first of them does not make the code unique
    // again.
    EXPECT_EQ(catalog.Bank("ABCD"), BankEntry{});
    EXPECT_EQ(catalog.Bank("efgh"), (BankEntry{true, "EFGHRO22", "Banca E"}));
    // Length counts characters, not bytes: the three Romanian letters take two bytes each in
    // UTF-8, so this BIC is 14 bytes long but still 11 characters.
    EXPECT_EQ(catalog.Bank("QRST"), (BankEntry{true, "QRSTRO22ȘȚĂ", "Unsprezece caractere"}));
    for (const char* unknown : {"TREZ", "IJKL", "MNOP", "UVWX", "ZZZZ", ""}) {
        EXPECT_EQ(catalog.Bank(unknown), BankEntry{}) << unknown;
    }
    EXPECT_EQ(catalog.BankCount(), 2);
    EXPECT_EQ(catalog.AmbiguousBankCount(), 1);
}

TEST(BicCatalogTest, ATableWithoutTheNeededRowsIsUnrecognised) {
    const auto without_name = DbaseWriter({{"BIC", 11}, {"NUME", 60}}).AddRow({"ABCDRO22", "Banca A"}).Bytes();
    EXPECT_EQ(BicCatalog::Parse(without_name).Status(), CatalogStatus::Unrecognised);
    // Both columns exist, but 70A is not three digits and ABC is too short for a BIC.
    EXPECT_EQ(BicCatalog::Parse(BicTable({{"TREZ70A", "x"}, {"ABC", "y"}})).Status(), CatalogStatus::Unrecognised);
}

TEST(BicCatalogTest, LoadTellsWhyThereIsNoCatalogue) {
    const testing::TempFolder temp("tv-bic");
    const std::string folder = temp.Path().string();
    const auto location = [&](std::optional<std::string> at) {
        return FreeTabLocation{"srv:C:\\SAGA", FreeTabRootKind::ClientFolder, std::move(at), "srv", {}};
    };

    const BicCatalog nowhere = BicCatalog::Load(location(std::nullopt));
    EXPECT_EQ(nowhere.Status(), CatalogStatus::NotOnThisComputer);
    EXPECT_EQ(nowhere.Location(), location(std::nullopt));
    EXPECT_EQ(nowhere.OpenedPath(), std::nullopt);

    const BicCatalog missing = BicCatalog::Load(location(folder));
    EXPECT_EQ(missing.Status(), CatalogStatus::Missing);
    EXPECT_EQ(missing.Error(), std::nullopt);
    EXPECT_EQ(missing.OpenedPath(), folder + "/FreeTab/bic.dbf");

    fs::create_directories(temp.Path() / "FreeTab" / "bic.dbf");  // a folder where the file should be
    const BicCatalog unreadable = BicCatalog::Load(location(folder));
    EXPECT_EQ(unreadable.Status(), CatalogStatus::Unreadable);
    EXPECT_EQ(unreadable.Error(), "std::system_error: " + folder + "/FreeTab/bic.dbf: Is a directory");
    fs::remove(temp.Path() / "FreeTab" / "bic.dbf");

    // The record is 1 flag byte + 11 + 60 + 20 = 92 bytes. With the length set to 20, BIC still
    // fits (it ends at byte 12) but DENUMIRE would run to byte 72, so the error names DENUMIRE.
    auto bytes = BicTable({{"ABCDRO22", "Banca A"}});
    bytes[10] = 20;  // a record length the fields do not fit in
    testing::WriteFileBytes(temp.Path() / "FreeTab" / "bic.dbf", bytes);
    const BicCatalog broken = BicCatalog::Load(location(folder));
    EXPECT_EQ(broken.Status(), CatalogStatus::Unreadable);
    EXPECT_TRUE(broken.Error().value_or("").starts_with("std::out_of_range: field DENUMIRE")) << *broken.Error();
    EXPECT_EQ(broken.Location(), location(folder));
}

TEST(BicCatalogTest, ForKeepsOnlyLoadedCataloguesPerRoot) {
    const testing::TempFolder temp("tv-bic");
    auto locator = IsolatedLocator();

    const auto blank = BicCatalog::For("  ", locator);
    EXPECT_EQ(blank->Status(), CatalogStatus::Missing);
    // A blank root ends before the locator is asked, so there is no location to report.
    EXPECT_EQ(blank->Location(), std::nullopt);

    const std::string root = (temp.Path() / "SAGA C.3.0").string();
    fs::create_directories(root);
    const auto before = BicCatalog::For(root, locator);
    EXPECT_EQ(before->Status(), CatalogStatus::Missing);  // not kept: the next request looks again

    // The capitals differ from the FreeTab/bic.dbf the catalogue asks for, so on a case-sensitive
    // disk the name must be matched ignoring case.
    BicWriter().AddRow({"ABCDRO22", "Banca A", ""}).WriteTo(fs::path(root) / "FREETAB" / "BIC.DBF");
    const auto loaded = BicCatalog::For(root, locator);
    EXPECT_EQ(loaded->Status(), CatalogStatus::Loaded);
    EXPECT_EQ(loaded->Bank("ABCD").name, "Banca A");

    // With the table gone from disk, a Loaded answer can only be the kept catalogue.
    fs::remove_all(fs::path(root) / "FREETAB");
    const std::string other_case = (temp.Path() / "saga c.3.0").string();
    EXPECT_EQ(BicCatalog::For(other_case, locator), loaded);                            // kept, root case ignored
    EXPECT_EQ(BicCatalog::For(root + "/", locator)->Status(), CatalogStatus::Missing);  // roots are not normalised
}

TEST(BicCatalogTest, ConcurrentFirstRequestsShareOneCatalogue) {
    const testing::TempFolder temp("tv-bic");
    const std::string root = (temp.Path() / "Saga").string();
    BicWriter().AddRow({"ABCDRO22", "Banca A", ""}).WriteTo(fs::path(root) / "FreeTab" / "bic.dbf");
    auto locator = IsolatedLocator();

    // Sized before the threads start: each thread writes its own element, and the vector must not
    // reallocate while they hold references into it.
    std::vector<std::shared_ptr<const BicCatalog>> seen(8);
    std::vector<std::thread> threads;
    for (auto& slot : seen) threads.emplace_back([&] { slot = BicCatalog::For(root, locator); });
    for (auto& thread : threads) thread.join();
    // Comparing shared pointers compares identity, so separately loaded catalogues with equal
    // contents would fail.
    for (const auto& catalogue : seen) EXPECT_EQ(catalogue, BicCatalog::For(root, locator));
}

TEST(BicCatalogTest, AClientComputerReadsTheTableOfItsLocalSagaFolder) {
    const testing::TempFolder temp("tv-bic");
    // The server path names this test's own root, so the process-wide cache holds no answer for it yet.
    const std::string root = "SERVER-BIROU:C:\\SAGA C.3.0\\" + temp.Path().filename().string();
    const fs::path client = temp.Path() / "Saga C.3.0";
    fs::create_directories(client);
    std::ofstream(client / "CONFIGCS.TXT") << root << "\r\n";
    BicWriter()
        .AddRow({"TREZ701", "Trezorerie Sector 1", "București"})
        .AddRow({"BTRLRO22", "Banca Transilvania", "Cluj-Napoca"})
        .WriteTo(client / "FreeTab" / "Bic.dbf");
    FreeTabLocator locator([] { return std::vector<std::string>{}; }, [](std::string_view) { return false; },
                           [] { return std::chrono::system_clock::now(); }, std::nullopt, {client.string()}, nullptr);

    const auto catalogue = BicCatalog::For(root, locator);
    EXPECT_EQ(catalogue->Status(), CatalogStatus::Loaded);
    EXPECT_EQ(catalogue->Location()->kind, FreeTabRootKind::ClientFolder);
    // The path is joined from the folder and the table's standard name, so it says bic.dbf though
    // the file on disk is Bic.dbf.
    EXPECT_EQ(catalogue->OpenedPath(), (client / "FreeTab" / "bic.dbf").string());
    EXPECT_EQ(catalogue->Bank("BTRL"), (BankEntry{true, "BTRLRO22", "Banca Transilvania"}));
    EXPECT_EQ(catalogue->TreasuryBranchName("701"), "Trezorerie Sector 1");
}

}  // namespace
}  // namespace tallyvane::data
