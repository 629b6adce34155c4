/*
 * Checks the reader, the loose column helpers, the statement recorder and the replacement of lost
 * connections, mostly against a real Firebird database. The DbReaderTest cases run once per route,
 * Server and Embedded, on one shared database and with a new connection for each test; they are
 * skipped when the environment offers no server. They rely on two sample rows: ID 1 is filled, and
 * ID 2 is null in every column but its key. Leaked transactions are found by counting them on the
 * same connection after a statement. The plain tests further down cover the recorder's slots, the
 * failure message and a connection scope whose attachment is ended from outside.
 */
#include "core/data/db_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

#include "core/common/operation_canceled.h"
#include "core/connection/connection_failure_classifier.h"
#include "core/connection/fb_exception.h"
#include "core/connection/firm_connection_scope.h"
#include "core/connection/i_connection_provider.h"
#include "core/data/db_reader_extensions.h"
#include "core/data/statement_recorder.h"
#include "core/models/firm_info.h"
#include "testing/connection/db_test_database.h"
#include "testing/connection/fb_test_connection.h"

namespace tallyvane::data {
namespace {

using namespace std::chrono_literals;
using common::Decimal;
using connection::FbConnection;
using connection::FbRoute;

// Runs until cancelled: billions of rows.
constexpr const char* kEndlessCount = "SELECT COUNT(*) FROM RDB$FIELDS a, RDB$FIELDS b, RDB$FIELDS c, RDB$FIELDS d";

// The parameter is the route by which the test reaches the database. Tests share the sample rows,
// so none may depend on having changed them.
class DbReaderTest : public ::testing::TestWithParam<FbRoute> {
protected:
    // Runs once for the whole parameterized suite, so both routes read the same database.
    static void SetUpTestSuite() { database_ = new DbTestDatabase(); }
    static void TearDownTestSuite() {
        delete database_;
        database_ = nullptr;
    }
    void SetUp() override {
        const auto options = connection::TestConnectionOptions(GetParam(), database_->Path());
        // A skip in SetUp returns from it and keeps the test body from running, so the bodies may
        // dereference connection_ without a check.
        if (!options) GTEST_SKIP() << "no Firebird server in the environment";
        connection_.emplace(FbConnection::Open(*options));
    }

    //! Transactions of this connection still open (the one asking included).
    int OpenTransactions() {
        // COUNT(*) arrives as a 64-bit integer and QueryScalar converts nothing, so T must be
        // std::int64_t here. The query runs in a transaction of its own and counts that too: 1
        // means nothing leaked, 2 would mean one was left open.
        return static_cast<int>(DbReader::QueryScalar<std::int64_t>(
            *connection_, "SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    }

    static inline DbTestDatabase* database_ = nullptr;
    // Optional because the connection can only be opened in SetUp, once the options are known to
    // exist.
    std::optional<FbConnection> connection_;
};

TEST_P(DbReaderTest, ReadsEveryColumnKind) {
    struct Sample {
        std::string name, code, code_trimmed, memo, wide, wide_code;
        Decimal amount, rate, small_amount, mid_amount;
        std::chrono::year_month_day day;
        DbDateTime stamp;
        double ratio;
        float single_ratio;
        bool flag;
        std::int64_t big;
        std::int16_t small;
    };
    // The ordinals follow the column order of the SAMPLE table, since the query selects *. A new
    // column in the middle of that table would shift them here and in the null test below.
    const auto rows = DbReader::Query(*connection_, "SELECT * FROM SAMPLE WHERE ID = 1", [](const DbRow& row) {
        return Sample{row.GetString(1),
                      row.GetString(2),
                      DbReaderExtensions::GetStringTrimmed(row, 2),
                      row.GetString(9),
                      row.GetString(15),
                      row.GetString(16),
                      row.GetDecimal(3),
                      row.GetDecimal(4),
                      row.GetDecimal(5),
                      row.GetDecimal(6),
                      row.GetDate(7),
                      row.GetDateTime(8),
                      row.GetDouble(10),
                      std::get<float>(row.GetValue(11)),
                      row.GetBoolean(12),
                      row.GetInt64(13),
                      row.GetInt16(17)};
    });
    // An assertion that ends the test, because front() on an empty vector is undefined.
    ASSERT_EQ(rows.size(), 1u);
    const Sample& s = rows.front();
    EXPECT_EQ(s.name, "Şoseaua Ştefan cel Mare, ţară");
    // A CHAR column arrives padded with blanks to its declared length; only GetStringTrimmed takes
    // them off.
    EXPECT_EQ(s.code, "AB    ");
    EXPECT_EQ(s.code_trimmed, "AB");
    EXPECT_EQ(s.memo, "memo îşţ");
    EXPECT_EQ(s.wide, "ăîâșț€");
    EXPECT_EQ(s.wide_code, "ș  ");
    // Exact, with the column's scale.
    EXPECT_EQ(s.amount.ToString(), "1234.56");
    EXPECT_EQ(s.rate.ToString(), "-0.0001");
    EXPECT_EQ(s.small_amount.ToString(), "12.34");
    EXPECT_EQ(s.mid_amount.ToString(), "-123456.789");
    EXPECT_EQ(s.day, std::chrono::year{2024} / 2 / 29);
    // Firebird stores times in units of a tenth of a millisecond, so 123400us is 1234 whole units
    // and comes back unchanged.
    EXPECT_EQ(s.stamp, std::chrono::local_days(std::chrono::year{2024} / 3 / 1) + 13h + 45min + 30s + 123400us);
    // Plain equality is intended for both ratios: the double must come back bit for bit, and 0.25
    // is exact in binary.
    EXPECT_EQ(s.ratio, 0.1);
    EXPECT_EQ(s.single_ratio, 0.25f);
    EXPECT_TRUE(s.flag);
    // This is 2^53 + 1, which a double cannot hold; a detour through one would give
    // 9007199254740992.
    EXPECT_EQ(s.big, 9007199254740993);
    EXPECT_EQ(s.small, -7);
}

TEST_P(DbReaderTest, NullsReadAsNothing) {
    const auto rows = DbReader::Query(*connection_, "SELECT * FROM SAMPLE WHERE ID = 2", [](const DbRow& row) {
        // Starts at 1 because column 0 is the key, the one value this row has.
        for (int i = 1; i < row.FieldCount(); ++i) {
            EXPECT_TRUE(row.IsDBNull(i)) << row.GetName(i);
            EXPECT_TRUE(std::holds_alternative<std::monostate>(row.GetValue(i))) << row.GetName(i);
        }
        // The typed getters of the row refuse a null, while the extension readers below turn it
        // into an empty string, nullopt or 0.
        EXPECT_THROW(row.GetString(1), InvalidCastException);
        EXPECT_THROW(row.GetDecimal(3), InvalidCastException);
        EXPECT_EQ(DbReaderExtensions::GetStringTrimmed(row, 1), "");
        EXPECT_EQ(DbReaderExtensions::GetDecimalOrNull(row, 3), std::nullopt);
        EXPECT_EQ(DbReaderExtensions::GetDateTimeOrNull(row, 8), std::nullopt);
        EXPECT_EQ(DbReaderExtensions::GetDecimalLoose(row, 10), Decimal(0));
        EXPECT_EQ(DbReaderExtensions::GetInt32Loose(row, 3), 0);
        return row.GetInt32(0);
    });
    // Also proves that the map function ran: with no row, none of the expectations inside it would
    // have been checked.
    EXPECT_EQ(rows, std::vector<std::int32_t>{2});
}

// The parameter list has no value for @nothing, so taking either comment's text for a marker would
// end in std::invalid_argument.
TEST_P(DbReaderTest, ParametersBindByNameEvenInsideLiteralsAndComments) {
    // A name used twice binds both markers; '@' in literals, quoted names and comments is text.
    const auto texts = DbReader::Query(
        *connection_,
        "SELECT CAST(@v AS VARCHAR(10)) || '/@v/' || CAST(@V AS VARCHAR(10)) AS \"@v\" -- @nothing\n"
        "FROM RDB$DATABASE /* @nothing */",
        [](const DbRow& row) { return row.GetString(0) + "|" + row.GetName(0); }, {{"v", std::string("ă")}});
    // Traced: the markers @v and @V both take the value ă, as names ignore case, and the literal
    // between them stays /@v/. After the bar comes the column name, which is the quoted alias @v.
    EXPECT_EQ(texts, std::vector<std::string>{"ă/@v/ă|@v"});
}

TEST_P(DbReaderTest, ValuesAreBoundInTheStatementsTypes) {
    // Gives the IDs of the matching rows, so each check below shows by the row it finds whether
    // the bound value kept its meaning.
    const auto ids = [&](std::string_view sql, DbParameters parameters) {
        return DbReader::Query(
            *connection_, sql, [](const DbRow& row) { return row.GetInt32(0); }, parameters);
    };
    using Ids = std::vector<std::int32_t>;
    const auto day = std::chrono::year{2024} / 2 / 29;
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE DAY_DATE = @d", {{"d", day}}), Ids{1});
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE DAY_DATE = @d", {{"d", DbDateTime(std::chrono::local_days(day))}}),
              Ids{1});
    // A date bound against a timestamp counts as its midnight: the stamp of 1 March 2024, 13:45:30
    // lies before 2 March.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE STAMP < @d",
                  {{"d", std::chrono::year_month_day(std::chrono::year{2024} / 3 / 2)}}),
              Ids{1});
    // Three places against a column of two: the last one is zero, so the value is still the stored
    // 1234.56.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE AMOUNT = @a", {{"a", Decimal::Parse("1234.560")}}), Ids{1});
    // More places than the marker's NUMERIC(15,2) holds: the server converts it by its own rules.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE AMOUNT = @a", {{"a", Decimal::Parse("1234.5601")}}), Ids{1});
    // Rounded to two places this is 1234.57, which misses the stored 1234.56, while 1234.5601
    // above rounds to it and matches.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE AMOUNT = @a", {{"a", Decimal::Parse("1234.566")}}), Ids{});
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE AMOUNT > @a", {{"a", 1234}}), Ids{1});
    // A 64-bit value against a 16-bit column: the width of the caller's integer need not match
    // that of the column.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE SMALL = @s", {{"s", std::int64_t{-7}}}), Ids{1});
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE BIG = @b", {{"b", std::int64_t{9007199254740993}}}), Ids{1});
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE RATIO = @r", {{"r", 0.1}}), Ids{1});
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE FLAG = @f", {{"f", true}}), Ids{1});
    // The stored code is padded to AB and four blanks; SQL comparison ignores the padding, so
    // callers can pass the bare text.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE CODE = @c", {{"c", std::string("AB")}}), Ids{1});
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE NAME = @n", {{"n", std::string("Şoseaua Ştefan cel Mare, ţară")}}),
              Ids{1});
    // Longer than the marker's VARCHAR(40): the server refuses it, as a query failure.
    EXPECT_THROW(ids("SELECT ID FROM SAMPLE WHERE NAME = @n", {{"n", std::string(60, 'x')}}),
                 connection::InvalidOperationException);
    // Text against an integer key is converted, not refused.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE ID = @i", {{"i", std::string("2")}}), Ids{2});
    // A null value reaches the server as null.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE CAST(@n AS INTEGER) IS NULL ORDER BY ID", {{"n", std::monostate{}}}),
              (Ids{1, 2}));
    // Comparing with null is never true in SQL, so this finds no row, whereas the IS NULL test
    // above holds for both rows.
    EXPECT_EQ(ids("SELECT ID FROM SAMPLE WHERE ID = @n", {{"n", std::monostate{}}}), Ids{});
}

TEST_P(DbReaderTest, AMissingParameterIsTheCallersMistake) {
    // Reported as std::invalid_argument and not as the InvalidOperationException of a database
    // error, so the two can be told apart.
    EXPECT_THROW(DbReader::Query(*connection_, "SELECT ID FROM SAMPLE WHERE ID = @id",
                                 [](const DbRow& row) { return row.GetInt32(0); }),
                 std::invalid_argument);
    // The failed call must not leave a transaction behind; only the counting one is open.
    EXPECT_EQ(OpenTransactions(), 1);
}

TEST_P(DbReaderTest, EveryStatementEndsItsTransaction) {
    const auto none = DbReader::Query(*connection_, "SELECT ID FROM SAMPLE WHERE ID = 99",
                                      [](const DbRow& row) { return row.GetInt32(0); });
    EXPECT_TRUE(none.empty());
    // First the ordinary way out, with an empty result; the count after the throwing map function
    // covers the way out by exception.
    EXPECT_EQ(OpenTransactions(), 1);
    // The map function's own error passes unchanged, and the transaction still ends.
    EXPECT_THROW(
        DbReader::Query(*connection_, "SELECT ID FROM SAMPLE", [](const DbRow& row) { return row.GetString(0); }),
        InvalidCastException);
    EXPECT_EQ(OpenTransactions(), 1);
}

TEST_P(DbReaderTest, TheTransactionCannotWrite) {
    // Caught by hand and not with EXPECT_THROW because the message is examined too: the server
    // must have refused the write itself, not the statement for some other reason.
    try {
        DbReader::Query(*connection_, "UPDATE SAMPLE SET NAME = 'x'", [](const DbRow&) { return 0; });
        FAIL() << "the update ran";
    } catch (const connection::InvalidOperationException& error) {
        EXPECT_NE(std::string(error.what()).find("read-only transaction"), std::string::npos) << error.what();
    }
    // Read by a separate statement afterwards, which shows that the row kept its name.
    EXPECT_EQ(DbReader::QueryScalar<std::string>(*connection_, "SELECT NAME FROM SAMPLE WHERE ID = 1"),
              "Şoseaua Ştefan cel Mare, ţară");
}

TEST_P(DbReaderTest, ScalarIsTheFirstValueOrZero) {
    // Two rows match; the value comes from the first by ID, and the null amount of the second
    // plays no part.
    EXPECT_EQ(DbReader::QueryScalar<Decimal>(*connection_, "SELECT AMOUNT FROM SAMPLE ORDER BY ID").ToString(),
              "1234.56");
    // Row 2 has a null amount and, in the next check, row 3 does not exist: both give the zero of
    // T, so a caller cannot tell them apart.
    EXPECT_EQ(DbReader::QueryScalar<Decimal>(*connection_, "SELECT AMOUNT FROM SAMPLE WHERE ID = 2"), Decimal(0));
    EXPECT_EQ(DbReader::QueryScalar<Decimal>(*connection_, "SELECT AMOUNT FROM SAMPLE WHERE ID = 3"), Decimal(0));
    // ID is an integer column, and QueryScalar throws where the loose readers would convert.
    EXPECT_THROW(DbReader::QueryScalar<Decimal>(*connection_, "SELECT ID FROM SAMPLE WHERE ID = 1"),
                 InvalidCastException);
}

TEST_P(DbReaderTest, LooseReadersTolerateSagasColumnTypes) {
    // The first five columns come from the table; the casts after them, ordinals 5 to 14, build
    // edge cases the sample row lacks: blank text, group commas, halves, fractions of both signs
    // and values out of range.
    DbReader::Query(*connection_, R"(SELECT TEXT_NUMBER, BIG, RATIO, SINGLE_RATIO, MID_AMOUNT,
            CAST('  ' AS VARCHAR(5)), CAST('1,234.5' AS VARCHAR(10)), CAST(2.5 AS DOUBLE PRECISION),
            CAST(3.5 AS DOUBLE PRECISION), CAST(7.9 AS NUMERIC(5,1)), CAST(-7.9 AS NUMERIC(5,1)),
            CAST(3000000000 AS BIGINT), CAST('12' AS VARCHAR(5)), CAST('abc' AS VARCHAR(5)),
            CAST(1e20 AS DOUBLE PRECISION)
            FROM SAMPLE WHERE ID = 1)",
                    [](const DbRow& row) {
                        using X = DbReaderExtensions;
                        // Text keeps the zeros it was written with, while a double loses its
                        // trailing zeros in the conversion.
                        EXPECT_EQ(X::GetDecimalLoose(row, 0).ToString(), "12.50");
                        EXPECT_EQ(X::GetDecimalLoose(row, 1).ToString(), "9007199254740993");
                        // At 15 significant digits the binary error of 0.1 disappears; 17 digits
                        // would show 0.10000000000000001.
                        EXPECT_EQ(X::GetDecimalLoose(row, 2).ToString(), "0.1");
                        // A single is printed with 7 digits, 2.500000e-01, and loses five zeros to
                        // leave 25 with scale 2.
                        EXPECT_EQ(X::GetDecimalLoose(row, 3).ToString(), "0.25");
                        EXPECT_EQ(X::GetDecimalLoose(row, 5), Decimal(0));
                        EXPECT_EQ(X::GetDecimalLoose(row, 6).ToString(), "1234.5");
                        // Here the scale is negative: 15 digits with scale -6, which is
                        // 100000000000000 times 10^6.
                        EXPECT_EQ(X::GetDecimalLoose(row, 14).ToString(), "100000000000000000000");
                        EXPECT_THROW(X::GetDecimalLoose(row, 13), std::invalid_argument);
                        // Halves go to the even neighbour, so 2.5 gives 2 and, on the next line,
                        // 3.5 gives 4.
                        EXPECT_EQ(X::GetInt32Loose(row, 7), 2);
                        EXPECT_EQ(X::GetInt32Loose(row, 8), 4);
                        EXPECT_EQ(X::GetInt32Loose(row, 9), 7);
                        EXPECT_EQ(X::GetInt32Loose(row, 10), -7);
                        // A Decimal is cut, not rounded: -123456.789 would round to -123457.
                        EXPECT_EQ(X::GetInt32Loose(row, 4), -123456);
                        EXPECT_EQ(X::GetInt32Loose(row, 5), 0);
                        EXPECT_EQ(X::GetInt32Loose(row, 12), 12);
                        // 3000000000 is above 2147483647, the largest 32-bit integer, and must
                        // fail, not wrap around.
                        EXPECT_THROW(X::GetInt32Loose(row, 11), std::overflow_error);
                        EXPECT_THROW(X::GetInt32Loose(row, 13), std::invalid_argument);
                        return 0;
                    });
}

TEST_P(DbReaderTest, AStopRequestCancelsTheRunningStatement) {
    std::stop_source stop;
    // Declared after the stop source it refers to, so it is destroyed first: the jthread joins
    // before the source goes away.
    std::jthread canceller([&] {
        // Gives the statement time to start, so that the request meets it while running; the next
        // test covers a request made before the call.
        std::this_thread::sleep_for(300ms);
        stop.request_stop();
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_THROW(DbReader::QueryScalar<std::int64_t>(*connection_, kEndlessCount, {}, stop.get_token()),
                 common::OperationCanceled);
    // The count would take far longer than ten seconds, so returning earlier shows that it was
    // really cut short.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
    // The connection is still good, and nothing was left open.
    EXPECT_EQ(OpenTransactions(), 1);
}

TEST_P(DbReaderTest, ATokenAlreadyStoppedRunsNothing) {
    std::stop_source stop;
    // Stopped before the call, so this case involves no timing.
    stop.request_stop();
    EXPECT_THROW(DbReader::Query(
                     *connection_, "SELECT ID FROM SAMPLE", [](const DbRow& row) { return row.GetInt32(0); }, {},
                     stop.get_token()),
                 common::OperationCanceled);
}

TEST_P(DbReaderTest, TheRecorderKeepsEachStatementWithTheTimeItTook) {
    // A lambda, so that the statement runs only when called below, with the recorder already in
    // place.
    const auto count = [this] {
        return DbReader::QueryScalar<std::int64_t>(*connection_, "SELECT COUNT(*) FROM SAMPLE");
    };
    const StatementRecorder recorder;
    count();
    // A statement the server refuses is recorded as well, so it counts as the second run below.
    EXPECT_THROW(DbReader::QueryScalar<std::int64_t>(*connection_, "SELECT NO_SUCH_COLUMN FROM SAMPLE"),
                 connection::InvalidOperationException);
    const std::vector<StatementRecorder::Run> runs = recorder.Runs();
    // Ends the test on a wrong size, since the checks below index into the vector.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].sql, "SELECT COUNT(*) FROM SAMPLE");
    EXPECT_GT(runs[0].took.count(), 0);
    EXPECT_EQ(runs[1].sql, "SELECT NO_SUCH_COLUMN FROM SAMPLE");
    EXPECT_EQ(runs[1].took.count(), 0) << "a statement that failed has no time";
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(recorder.Statements(),
              (std::vector<std::string>{"SELECT COUNT(*) FROM SAMPLE", "SELECT NO_SUCH_COLUMN FROM SAMPLE"}));
}

TEST(StatementRecorder, ATimeNeverLandsOnALaterRecordersStatement) {
    // Declared outside the block so that it outlives the recorder it was made under.
    StatementRecorder::Slot first_slot;
    {
        const StatementRecorder first;
        first_slot = StatementRecorder::Record("SELECT 1 FROM RDB$DATABASE");
    }
    const StatementRecorder second;
    // This statement is the first of its recorder, as the earlier one was of its own; a slot that
    // held only a position would match it.
    StatementRecorder::Record("SELECT 2 FROM RDB$DATABASE");
    // The late time belongs to a recorder that is gone and has to be dropped, so the run below
    // still shows 0.
    StatementRecorder::Took(first_slot, std::chrono::milliseconds(5));
    ASSERT_EQ(second.Runs().size(), 1u);
    EXPECT_EQ(second.Runs()[0].took.count(), 0);
}

// The time-out is read once per process from the environment, so the
// timed-out statement runs in a child process of its own.
TEST_P(DbReaderTest, TheCommandTimeOutFailsTheStatement) {
    // In this style the child starts the test program afresh instead of continuing from a fork, so
    // it has not yet read the time-out when the variable is set.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto options = *connection::TestConnectionOptions(GetParam(), database_->Path());
    EXPECT_EXIT(
        {
            ::setenv("TALLYVANE_CommandTimeoutSeconds", " 1 ", 1);
            FbConnection connection = FbConnection::Open(options);
            const auto started = std::chrono::steady_clock::now();
            try {
                DbReader::QueryScalar<std::int64_t>(connection, kEndlessCount);
            } catch (const connection::InvalidOperationException& error) {
                // The lower bound shows that the statement ran until the one-second limit and did
                // not fail at once; the upper bound shows that the limit took effect. The child
                // exits with 0 when both hold, 2 when the wait was wrong and 3 when nothing was
                // thrown.
                const auto waited = std::chrono::steady_clock::now() - started;
                const auto reason = connection::ConnectionFailureClassifier::Classify(error);
                // The death test matches its pattern against the child's standard error, so the
                // classification and the message are printed there. The expected token query_error
                // shows that a time-out does not count as a connection failure.
                std::fprintf(stderr, "[%s] %s\n", std::string(models::ToTelemetryToken(reason)).c_str(), error.what());
                std::exit(waited >= 900ms && waited < 10s ? 0 : 2);
            }
            std::exit(3);
        },
        ::testing::ExitedWithCode(0),
        R"(\[query_error\] Interogarea a eșuat \(SELECT COUNT\(\*\) FROM RDB\$FIELDS a, .* …\): operation was cancelled)");
}

// Runs every TEST_P of the fixture once per route and ends each test's name with the route's, so a
// failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(Routes, DbReaderTest, ::testing::Values(FbRoute::Server, FbRoute::Embedded),
                         [](const auto& info) { return std::string(connection::ToString(info.param)); });

TEST(DbReaderDescribe, HeadIsTheStatementsFirstLineCutTo120Characters) {
    // Built by hand, so the message can be checked without a database.
    const connection::FbException error("Column unknown", "42S22", {335544578});
    struct Case {
        std::string sql;
        std::string message;
    };
    const std::string long_line(300, 'x');
    // The first case skips the line break and blanks in front, then stops at the end of the first
    // line with text. The fourth is 121 characters long: the cut at 120 leaves 119 letters and a
    // blank, and the blank then goes, so the cut comes before the trimming.
    const std::vector<Case> cases = {
        {"\r\n  SELECT A\r\nFROM T", "Interogarea a eșuat (SELECT A …): Column unknown"},
        {"SELECT 1", "Interogarea a eșuat (SELECT 1 …): Column unknown"},
        {long_line, "Interogarea a eșuat (" + std::string(120, 'x') + " …): Column unknown"},
        {std::string(119, 'y') + " z", "Interogarea a eșuat (" + std::string(119, 'y') + " …): Column unknown"},
        {"SELECT 'ăîș' FROM T", "Interogarea a eșuat (SELECT 'ăîș' FROM T …): Column unknown"},
    };
    for (const auto& c : cases) EXPECT_EQ(DbReader::Describe(c.sql, error).what(), c.message);
}

}  // namespace
}  // namespace tallyvane::data

namespace tallyvane::data {
namespace {

//! Opens connections to one database, as the Saga provider would.
class DirectProvider : public connection::IConnectionProvider {
public:
    explicit DirectProvider(connection::FbConnectionOptions options) : options_(std::move(options)) {}
    FbConnection OpenMaster(std::stop_token stop) override { return FbConnection::Open(options_, stop); }
    // The database name is ignored: whatever is asked for, the connection goes to the one in
    // options_.
    FbConnection OpenMaster(std::string_view, std::stop_token stop) override {
        return FbConnection::Open(options_, stop);
    }
    FbConnection OpenFirm(const models::FirmInfo&, std::stop_token stop) override {
        // Only firm connections are counted, and before the opening, so an attempt that fails
        // counts too.
        ++opens;
        return FbConnection::Open(options_, stop);
    }
    int opens = 0;

private:
    connection::FbConnectionOptions options_;
};

// A report period shares one attachment; when the server ends that attachment
// under a statement, the statement fails and the next report of the period
// gets a fresh attachment instead of failing on the dead one too.
TEST(DbReaderLostConnection, AScopeReplacesAnAttachmentTheServerEnded) {
    DbTestDatabase database;
    // Fixed to the Server route, because a second client has to reach the same server to end the
    // attachment.
    const auto options = connection::TestConnectionOptions(FbRoute::Server, database.Path());
    if (!options) GTEST_SKIP() << "no Firebird server in the environment";
    DirectProvider provider(*options);
    connection::FirmConnectionScope scope(provider, std::make_shared<models::FirmInfo>());
    // Asks the scope for its connection on each call and keeps no reference, so it sees a
    // replacement as soon as the scope makes one.
    const auto attachment_id = [&] {
        return DbReader::QueryScalar<std::int64_t>(scope.GetConnection({}),
                                                   "SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    };
    const std::int64_t first = attachment_id();

    // Ends the attachment from another one, as an administrator (or a server
    // shutdown) would.
    const std::string end_it =
        "echo 'DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = " + std::to_string(first) +
        "; COMMIT;' | ISC_USER=\"$TALLYVANE_TEST_FB_USER\" ISC_PASSWORD=\"$TALLYVANE_TEST_FB_PASSWORD\" "
        "isql-fb -q \"$TALLYVANE_TEST_FB_HOST/$TALLYVANE_TEST_FB_PORT:" +
        database.Path().string() + "\"";
    // The shell gives the status of the last command in the pipe, which is isql. Without an ended
    // attachment the checks below would mean nothing, so the test stops here on failure.
    ASSERT_EQ(std::system(end_it.c_str()), 0);

    // The scope still hands out the dead attachment here; the loss shows only when a statement
    // fails on it.
    EXPECT_THROW(attachment_id(), connection::InvalidOperationException);
    const std::int64_t second = attachment_id();
    // A different number proves a new attachment, not a revived one.
    EXPECT_NE(second, first);
    // One opening for the first statement and one for the replacement; the failed statement in
    // between must not cause another.
    EXPECT_EQ(provider.opens, 2);
}

}  // namespace
}  // namespace tallyvane::data
