/*
 * Checks the file check and the parse summary of FreeTabTables against small dBASE files written
 * into a temporary folder. Each test builds its tables with DbaseWriter, saves them through the
 * fixture's Write and compares whole results, so a change in the wording of the summary fails here
 * too.
 */
#include "core/data/free_tab_tables.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "testing/dbase/dbase_writer.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::data {
namespace {

namespace fs = std::filesystem;
using testing::DbaseWriter;

class FreeTabTablesTest : public ::testing::Test {
protected:
    // Returns the full path so that a case table can create its file and name it in one
    // expression.
    fs::path Write(std::string_view name, const DbaseWriter& writer) const {
        const fs::path path = temp_.Path() / name;
        writer.WriteTo(path);
        return path;
    }

    // GoogleTest builds a new fixture object for each test, so the tests don't share this member.
    testing::TempFolder temp_{"tv-freetab-tables"};
};

TEST_F(FreeTabTablesTest, CheckGivesTheStatusAndSize) {
    const DbaseWriter writer = DbaseWriter({{"COD", 6}}).AddRow({"6920"});
    const fs::path path = Write("caen.dbf", writer);
    EXPECT_EQ(FreeTabTables::Check(path),
              (FreeTabTables::FileCheck{VfpFileStatus::Read, static_cast<std::int64_t>(writer.Bytes().size()),
                                        std::nullopt}));
    // No bic.dbf was written, and a default FileCheck is exactly the missing result: status
    // Missing, size 0, no error.
    EXPECT_EQ(FreeTabTables::Check(temp_.Path() / "bic.dbf"), FreeTabTables::FileCheck{});
    // A folder exists but can't be read as a file, which brings out Unreadable with an error text,
    // as opposed to Missing.
    const auto folder = FreeTabTables::Check(temp_.Path());
    EXPECT_EQ(folder.status, VfpFileStatus::Unreadable);
    EXPECT_EQ(folder.size, 0);
    EXPECT_TRUE(folder.error.has_value());
    EXPECT_EQ(FreeTabTables::Tables, (std::array<std::string_view, 2>{"FreeTab/bic.dbf", "FreeTab/caen.dbf"}));
}

TEST_F(FreeTabTablesTest, DescribeParseSumsUpATable) {
    DbaseWriter caen({{"COD", 6}, {"DESCRIERE", 40}});
    for (int code = 1; code <= 600; ++code) caen.AddRow({std::to_string(code), fmt::format("Activitatea {}", code)});
    // The deleted row still counts in the header but not as live, hence 601 records, 600 live and
    // 600 codes below.
    caen.AddRow({"601", "Ștearsă"}, /*deleted=*/true);

    DbaseWriter bic({{"BIC", 11}, {"DENUMIRE", 40}});
    // One row feeds each counter: TREZ701 is the treasury branch, the two ABCDRO22 forms share a
    // bank code and make it ambiguous, and EFGHRO22 is the one clear bank code.
    bic.AddRow({"TREZ701", "Trezorerie"})
        .AddRow({"ABCDRO22", "A"})
        .AddRow({"ABCDRO22XXX", "A"})
        .AddRow({"EFGHRO22", "E"});

    struct Case {
        const char* name;
        fs::path path;
        const char* table;
        const char* text;
    };
    // The "bic" case spells the table name in mixed case to show that case is ignored, and the
    // last case shows that an unknown table name is checked for the CAEN fields.
    const Case cases[] = {
        {"caen", Write("caen.dbf", caen), "FreeTab/caen.dbf",
         "parse: Loaded; header 601 record(s), 600 live; fields found: COD, DESCRIERE; missing: (none); codes 600"},
        {"bic", Write("bic.dbf", bic), "freetab/BIC.DBF",
         "parse: Loaded; header 4 record(s), 4 live; fields found: BIC, DENUMIRE; missing: (none); "
         "treasury branches 1, bank codes 1, ambiguous bank codes 1"},
        {"bic without names", Write("bic-nume.dbf", DbaseWriter({{"BIC", 11}, {"NUME", 40}}).AddRow({"ABCDRO22", "A"})),
         "FreeTab/bic.dbf",
         "parse: Unrecognised \u2014 required field(s) missing: DENUMIRE; header 1 record(s), 1 live; "
         "fields found: BIC; missing: DENUMIRE; treasury branches 0, bank codes 0, ambiguous bank codes 0"},
        {"caen without descriptions",
         Write("caen-gol.dbf", DbaseWriter({{"COD", 6}, {"DESCRIERE", 40}}).AddRow({"6920", ""})), "FreeTab/caen.dbf",
         "parse: Unrecognised \u2014 no row carries both required values; header 1 record(s), 1 live; "
         "fields found: COD, DESCRIERE; missing: (none); codes 0"},
        {"other table read as caen", Write("alt.dbf", DbaseWriter({{"X", 3}}).AddRow({"x"})), "FreeTab/alt.dbf",
         "parse: Unrecognised \u2014 required field(s) missing: COD, DESCRIERE; header 1 record(s), 1 live; "
         "fields found: (none); missing: COD, DESCRIERE; codes 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FreeTabTables::DescribeParse(c.path, c.table), c.text);
    }
    EXPECT_EQ(FreeTabTables::DescribeParse(temp_.Path() / "lipsa.dbf", "FreeTab/caen.dbf"), std::nullopt);

    auto bytes = DbaseWriter({{"COD", 6}, {"DESCRIERE", 40}}).AddRow({"6920", "x"}).Bytes();
    // Byte 10 is the low byte of the record length in a dBASE header. The real length is 1 + 6 +
    // 40 = 47; with 30, DESCRIERE, which starts at offset 7 and needs 40 bytes, runs past the end
    // of the record.
    bytes[10] = 30;
    testing::WriteFileBytes(temp_.Path() / "stricat.dbf", bytes);
    EXPECT_THROW(FreeTabTables::DescribeParse(temp_.Path() / "stricat.dbf", "FreeTab/caen.dbf"), std::out_of_range);
}

}  // namespace
}  // namespace tallyvane::data
