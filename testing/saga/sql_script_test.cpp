/*
 * Runs SplitSqlScript over a table of small scripts and compares the whole list of statements, so
 * number, order and inner spacing all count.
 */
#include "testing/saga/sql_script.h"

#include <gtest/gtest.h>

namespace tallyvane::testing {
namespace {

// One script with the statements expected from it; the name also becomes part of the test's name.
struct SplitCase {
    const char* name;
    const char* script;
    std::vector<std::string> statements;
};

// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// raw bytes.
void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class SplitSqlScriptTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSqlScriptTest, CutsLikeIsql) { EXPECT_EQ(SplitSqlScript(GetParam().script), GetParam().statements); }

// CommentsDropped expects two spaces before X: one replaces the comment and one stood after it. In
// the procedure case "SET TERM ; ^" still ends with the old terminator, and only the text after it
// is cut at ";" again. The names must be unique and hold only letters, digits or underscores, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(
    Cases, SplitSqlScriptTest,
    ::testing::Values(
        SplitCase{"TwoStatements",
                  "CREATE TABLE A (X INTEGER);\n  CREATE TABLE B (Y INTEGER) ;\n",
                  {"CREATE TABLE A (X INTEGER)", "CREATE TABLE B (Y INTEGER)"}},
        SplitCase{"LastWithoutTerminator",
                  "SELECT 1 FROM RDB$DATABASE; SELECT 2 FROM RDB$DATABASE",
                  {"SELECT 1 FROM RDB$DATABASE", "SELECT 2 FROM RDB$DATABASE"}},
        SplitCase{"EmptyStatementsAndCommentsOnly", ";;\n-- only a comment;\n/* and; another */ ;", {}},
        SplitCase{"CommentsDropped",
                  "-- header; with a semicolon\nCREATE TABLE A (/* why; */ X INTEGER); -- tail",
                  {"CREATE TABLE A (  X INTEGER)"}},
        SplitCase{"TerminatorsInQuotes",
                  "INSERT INTO A VALUES ('a;b', 'it''s; -- no comment');\nSELECT \"x;y\" FROM A;",
                  {"INSERT INTO A VALUES ('a;b', 'it''s; -- no comment')", "SELECT \"x;y\" FROM A"}},
        SplitCase{
            "SetTermForProcedureBodies",
            "SET TERM ^ ;\nCREATE PROCEDURE P RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END^\nSET TERM ; ^\n"
            "CREATE TABLE A (X INTEGER);",
            {"CREATE PROCEDURE P RETURNS (X INTEGER) AS BEGIN X = 1; SUSPEND; END", "CREATE TABLE A (X INTEGER)"}},
        SplitCase{"SetTermIgnoresCase",
                  "set term !! ;\nEXECUTE BLOCK AS BEGIN END!!\nset term ; !!\nSELECT 1 FROM RDB$DATABASE;",
                  {"EXECUTE BLOCK AS BEGIN END", "SELECT 1 FROM RDB$DATABASE"}}),
    [](const ::testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallyvane::testing
