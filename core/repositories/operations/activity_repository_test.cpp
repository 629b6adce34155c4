/*
 * Checks the repository in two layers: the static helpers on plain values, then the queries
 * against embedded databases. The fixture tests share one installation built from Books, whose log
 * rows sit on the edges of a single day. Tables of other layouts come from small scripts that the
 * last test runs for itself.
 */
#include "core/repositories/operations/activity_repository.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/models/firm_info.h"
#include "testing/connection/embedded_saga_provider.h"
#include "testing/connection/scripted_installation.h"
#include "testing/saga/saga_fixture.h"

namespace tallyvane::repositories {
namespace {

using namespace std::chrono;
using Stamp = local_time<microseconds>;

// Builds a local time from a day count plus durations. No time zone takes part, so no clock change
// can shift an expected value.
constexpr Stamp At(year_month_day day, int h, int m, int s, int us = 0) {
    return Stamp{local_days{day}} + hours{h} + minutes{m} + seconds{s} + microseconds{us};
}

TEST(ActivityStatements, TheWindowEndsAtTheMidnightAfterTheLastDay) {
    const auto [start, end] = ActivityRepository::Window(2024y / 3 / 4, 2024y / 3 / 4);
    EXPECT_EQ(start, At(2024y / 3 / 4, 0, 0, 0));
    EXPECT_EQ(end, At(2024y / 3 / 5, 0, 0, 0));
    // 2024 is a leap year, so the day after 29 February is 1 March; this covers the step into the
    // next month.
    EXPECT_EQ(ActivityRepository::Window(2024y / 2 / 1, 2024y / 2 / 29).second, At(2024y / 3 / 1, 0, 0, 0));
}

TEST(ActivityStatements, OperatorsAreReadThroughTheKnownColumnsOnly) {
    struct Case {
        std::vector<std::string> columns;
        std::optional<std::string> sql;
    };
    // The first case mixes order, letter case and surrounding blanks, and includes a password
    // column: the statement still comes out in the program's order and without PAROLA. The cases
    // lacking COD give no statement, even when name columns exist.
    const Case cases[] = {
        {{"PAROLA", "prenume", "NUME", "UTILIZATOR", " COD "},
         "SELECT o.cod, o.utilizator, o.nume, o.prenume FROM oameni o"},
        {{"COD", "NUME"}, "SELECT o.cod, o.nume FROM oameni o"},
        {{"COD"}, "SELECT o.cod FROM oameni o"},
        {{"NUME", "PRENUME", "PAROLA"}, std::nullopt},
        {{}, std::nullopt},
        // Probed names are only compared, never written into the statement.
        {{"COD", "NUME FROM oameni; --"}, "SELECT o.cod FROM oameni o"},
    };
    for (const Case& c : cases) EXPECT_EQ(ActivityRepository::BuildOperatorsSql(c.columns), c.sql);
}

//! Firm 0001 with a modification log around 4 March 2024, firm 0002 without
//! one, firm 0003 with an empty one; the installation's operators with their
//! log-ins and passwords.
testing::SagaInstallationData Books() {
    testing::SagaInstallationData data;
    // Operator 1 has an empty last name and operator 3 has no log-in, so the reads must tell an
    // empty text from a missing one. Both passwords contain "taina", the text that the operator
    // test searches for.
    data.people = {{1, "", "Supervizor", "supervizor", "taina-supervizor"},
                   {2, "Pop", "Ana", "apop", "taina-apop"},
                   {3, "Ionescu", "Mihai", std::nullopt, std::nullopt}};
    for (int id = 1; id <= 3; ++id) {
        testing::SagaFirm firm;
        firm.id = id;
        firm.code = "000" + std::to_string(id);
        firm.name = "Activitate " + std::to_string(id) + " SRL";
        firm.cif = "RO1" + std::to_string(id);
        firm.tables = {false, false, false, false, false};
        data.firms.push_back(std::move(firm));
    }
    const auto write = [](std::optional<std::string> user, std::optional<std::string> table,
                          std::optional<std::string> operation, Stamp at) {
        // The 0 is a placeholder id, replaced by the numbering loop below once the list is
        // complete.
        return testing::SagaActivityWrite{0, std::move(user), std::move(table), std::move(operation), at};
    };
    const year_month_day day = 2024y / 3 / 4;
    // Of these ten writes, x and X are left out by the statement. A window of 4 March alone also
    // drops the one at 23:59:59 on 3 March and the one at midnight on 5 March, which leaves six.
    data.firms[0].activity = {
        write("2", "INTRARI", "A", At(day, 9, 0, 0)),
        write("2", "INTRARI", "x", At(day, 9, 5, 0)),
        write("2", "INTRARI", "X", At(day, 9, 6, 0)),
        write("1", " REGISTRU ", "m", At(day, 23, 59, 59, 999900)),
        write("1", "REGISTRU", "V", At(2024y / 3 / 5, 0, 0, 0)),
        write("2", "IESIRI", std::nullopt, At(day, 8, 30, 0)),
        write("2", "IESIRI", " ", At(day, 10, 0, 0)),
        write(std::nullopt, std::nullopt, "P", At(day, 12, 0, 0)),
        write("1", "CONTURI", "S", At(2024y / 3 / 3, 23, 59, 59)),
        write(" 7", "ARTICOLE", "D", At(day, 0, 0, 0)),
    };
    for (std::size_t i = 0; i < data.firms[0].activity.size(); ++i)
        data.firms[0].activity[i].id = static_cast<int>(i) + 1;
    data.firms[1].tables.activity_log = false;
    return data;
}

class ActivityRepositoryTest : public ::testing::Test {
protected:
    // Built once for the suite and shared by its tests, which therefore must only read from it;
    // the matching teardown deletes it.
    static void SetUpTestSuite() { saga_ = new testing::SagaFixture(Books()); }
    static void TearDownTestSuite() {
        delete saga_;
        saga_ = nullptr;
    }
    static std::string Root() { return saga_->Installation().root.string(); }
    static models::FirmInfo Firm(int id) {
        return {.code = "000" + std::to_string(id), .install_root = Root(), .name = "Activitate SRL"};
    }

    static inline testing::SagaFixture* saga_ = nullptr;
    // GoogleTest makes a new fixture object for each test, so the provider's counter is not
    // carried over from another test. It is declared before the repository, which keeps a
    // reference to it and so must be destroyed first.
    testing::EmbeddedSagaProvider provider_;
    ActivityRepository repository_{provider_};
};

TEST_F(ActivityRepositoryTest, OneDayByOperatorThenTimeWithoutSagasOwnWrites) {
    const auto operations = repository_.GetOperations(Firm(1), 2024y / 3 / 4, 2024y / 3 / 4, {});
    ASSERT_TRUE(operations.has_value());
    const year_month_day day = 2024y / 3 / 4;
    // The database sorts by the stored user text, while the rows carry the trimmed one, which is
    // why "7" stands ahead of "1". Within operator 2 the order is by time alone, so the tables
    // alternate.
    const std::vector<ActivityOperation> expected = {
        {"", "", U'P', At(day, 12, 0, 0)},                     // no operator and no table: empty texts, first
        {"7", "ARTICOLE", U'D', At(day, 0, 0, 0)},             // " 7" sorts before "1"; the day's first moment
        {"1", "REGISTRU", U'm', At(day, 23, 59, 59, 999900)},  // the day's last moment, trimmed, case kept
        {"2", "IESIRI", U' ', At(day, 8, 30, 0)},              // no operation code: a blank
        {"2", "INTRARI", U'A', At(day, 9, 0, 0)},
        {"2", "IESIRI", U' ', At(day, 10, 0, 0)},  // a blank code: a blank
    };
    EXPECT_EQ(*operations, expected) << "X and x are Saga's own writes; the next midnight is the next day";
}

TEST_F(ActivityRepositoryTest, NoLogIsNoneAndAnEmptyWindowIsEmpty) {
    // Firm 2 has no log table and gives none; firm 3 has the table without rows and gives an empty
    // vector.
    EXPECT_EQ(repository_.GetOperations(Firm(2), 2024y / 3 / 1, 2024y / 3 / 31, {}), std::nullopt);
    const auto empty = repository_.GetOperations(Firm(3), 2024y / 3 / 1, 2024y / 3 / 31, {});
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    const auto before = repository_.GetOperations(Firm(1), 2024y / 2 / 1, 2024y / 2 / 29, {});
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->empty());
    // The month takes in the writes of 3 and 5 March as well, so just x and X are missing from the
    // ten.
    EXPECT_EQ(repository_.GetOperations(Firm(1), 2024y / 3 / 1, 2024y / 3 / 31, {})->size(), 8u);
}

TEST_F(ActivityRepositoryTest, OperatorsOfTheInstallationWithoutTheirPasswords) {
    const ActivityOperatorMap operators = repository_.GetOperators(Root(), {});
    // The inner values are code, login, last name, first name, whereas Books lists the last and
    // first name before the log-in.
    const ActivityOperatorMap expected = {
        {"1", {"1", "supervizor", "", "Supervizor"}},
        {"2", {"2", "apop", "Pop", "Ana"}},
        {"3", {"3", std::nullopt, "Ionescu", "Mihai"}},
    };
    EXPECT_EQ(operators, expected);
    for (const auto& [code, op] : operators) {
        for (const auto& text : {op.login, op.last_name, op.first_name}) {
            EXPECT_EQ(text.value_or("").find("taina"), std::string::npos) << code;
        }
    }
    // GetOperators was called once in this test, and it opens the master database once for both
    // the column probe and the operator query.
    EXPECT_EQ(provider_.master_opens, 1);
}

TEST_F(ActivityRepositoryTest, OperatorTablesOfOtherLayouts) {
    // This layout lacks UTILIZATOR and PRENUME, so those fields must come back as none. The rows
    // cover a repeated code, a blank one, a null one and one with a leading blank, which is kept
    // because only trailing blanks are removed from a code.
    const testing::ScriptedInstallation only_names(
        {"CREATE TABLE OAMENI (COD CHAR(5), NUME CHAR(30), PAROLA VARCHAR(40));",
         "INSERT INTO OAMENI VALUES ('A1  ', ' Pop ', 'secret1');\n"
         "INSERT INTO OAMENI VALUES ('A1', 'Ionescu', 'secret2');\n"
         "INSERT INTO OAMENI VALUES ('   ', 'Fără cod', 'secret3');\n"
         "INSERT INTO OAMENI VALUES (NULL, 'Nul', 'secret4');\n"
         "INSERT INTO OAMENI VALUES (' B2', NULL, 'secret5');"},
        {});
    const ActivityOperatorMap expected = {
        {" B2", {" B2", std::nullopt, std::nullopt, std::nullopt}},
        {"A1", {"A1", std::nullopt, "Pop", std::nullopt}},  // the first row of a code wins
    };
    EXPECT_EQ(repository_.GetOperators(only_names.root().string(), {}), expected);

    const testing::ScriptedInstallation no_code(
        {"CREATE TABLE OAMENI (NUME CHAR(30));", "INSERT INTO OAMENI VALUES ('Pop');"}, {});
    // The table exists but has no COD, so the selection is cleared and no operator query is run.
    EXPECT_TRUE(repository_.GetOperators(no_code.root().string(), {}).empty());
    const testing::ScriptedInstallation no_table({"CREATE TABLE FIRME (COD INTEGER);"}, {});
    // Without the table the column probe returns no names, which leads to the same empty map.
    EXPECT_TRUE(repository_.GetOperators(no_table.root().string(), {}).empty());
    // An installation that does not exist is an error and not an empty map: GetOperators catches
    // nothing, so the failure reaches its caller.
    EXPECT_THROW(repository_.GetOperators(no_table.root().string() + "-missing", {}), std::runtime_error);
}

}  // namespace
}  // namespace tallyvane::repositories
