/*
 * Writes rows through TableWriter into a scratch Firebird database and reads them back to compare.
 * Each test gets a new folder, database and table T from the fixture. One test checks the stored
 * values and the strings handed back to the caller; the other checks the exceptions for values and
 * names that do not fit.
 */
#include "testing/saga/table_writer.h"

#include <gtest/gtest.h>

#include "testing/saga/firebird_database.h"
#include "testing/saga/raw_firebird_query.h"
#include "testing/saga/temp_folder.h"

namespace tallyvane::testing {
namespace {

class TableWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        database_ = std::make_unique<FirebirdDatabase>(FirebirdDatabase::Create(file_));
        database_->ExecuteScript(
            "CREATE TABLE T (CODE CHAR(6), NAME VARCHAR(40), MODERN VARCHAR(40) CHARACTER SET UTF8, "
            "AMOUNT NUMERIC(15, 2), RATE NUMERIC(15, 4), N SMALLINT, DAY_ DATE);");
    }

    // Declaration order matters: file_ is built from folder_, and members are destroyed in
    // reverse, so the database object goes before its folder is removed.
    TempFolder folder_;
    std::string file_ = (folder_.Path() / "t.fdb").string();
    std::unique_ptr<FirebirdDatabase> database_;
};

TEST_F(TableWriterTest, WritesWhatTheColumnsHoldAndTellsTheCaller) {
    std::string code = "AB", name = "Ștefan Țăranu", modern = "Ștefan Țăranu";
    std::optional<std::string> absent;
    {
        // The block ends the writer before the database is closed.
        TableWriter writer(*database_, "T", {"CODE", "NAME", "MODERN", "AMOUNT", "RATE", "N", "DAY_"});
        writer.Text(code)
            .Text(name)
            .Text(modern)
            .Number(12345, -2)
            .Number(5, -1)
            .Number(-7)
            .Date(std::chrono::year{2024} / 2 / 29)
            .Insert();
        // RATE is filled here too, because the rows are read back in its order: 0.5, then 3.
        writer.Text(absent).Null().Null().Number(std::optional<std::int64_t>{}, -2).Number(3).Null().Null().Insert();
    }
    database_->Close();

    EXPECT_EQ(name, "Ştefan Ţăranu") << "the WIN1250 column cannot hold comma-below letters";
    EXPECT_EQ(modern, "Ștefan Țăranu") << "the UTF8 column keeps them";
    const auto rows = RawQuery(file_, "SELECT CODE, NAME, MODERN, AMOUNT, RATE, N, DAY_ FROM T ORDER BY RATE");
    ASSERT_EQ(rows.size(), 2u);
    // CHAR(6) pads AB with four spaces, and 5 × 10^-1 in a column with four decimals reads as
    // 0.5000.
    EXPECT_EQ(rows[0], (RawRow{"AB    ", "Ştefan Ţăranu", "Ștefan Țăranu", "123.45", "0.5000", "-7", "2024-02-29"}));
    EXPECT_EQ(rows[1],
              (RawRow{std::nullopt, std::nullopt, std::nullopt, std::nullopt, "3.0000", std::nullopt, std::nullopt}));
}

TEST_F(TableWriterTest, RefusesRowsThatDoNotFit) {
    TableWriter writer(*database_, "T", {"CODE", "N"});
    std::string code = "X";
    // EXPECT_THROW also accepts derived exceptions, and std::invalid_argument is a
    // std::logic_error.
    EXPECT_THROW(writer.Number(1), std::logic_error) << "a number for a text column";
    EXPECT_THROW(writer.Text(code).Insert(), std::logic_error) << "a row without all its values";
    TableWriter numbers(*database_, "T", {"N"});
    EXPECT_THROW(numbers.Number(150, -2), std::invalid_argument) << "1.50 into a column without decimals";
    std::string too_long(100, 'x');
    TableWriter names(*database_, "T", {"NAME"});
    EXPECT_THROW(names.Text(too_long).Insert(), std::runtime_error)
        << "the engine's truncation error, with its message";
    EXPECT_THROW(TableWriter(*database_, "t; DROP TABLE T", {"N"}), std::invalid_argument);
}

}  // namespace
}  // namespace tallyvane::testing
